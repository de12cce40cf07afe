/*
 * Tests the message hub: one process-wide vctSubject that GetSubject creates on first use and
 * ReleaseSubject drops. Observers attach to it and detach from it. RecordingObserver logs every
 * delivery to a shared journal and can run an action during a delivery. That lets the tests
 * detach, attach, destroy or send again in the middle of a Notify loop. The fixture releases the
 * subject before and after each test so no observer carries over. The expected journals fix the
 * delivery order, the skipping of the sender, the copying of messages and the kind numbers.
 */
#include "model/notify/Observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

// Writes "<name>:<class>:<kind>" for every message it receives and can run an action
// while handling one.
class RecordingObserver : public Observer
{
public:
    // Attaching in the constructor makes the delivery order follow the order of construction. An
    // observer without a window id is never skipped as the sender.
    RecordingObserver(std::string name, Journal& journal, std::optional<std::int32_t> windowId = std::nullopt)
        : m_name(std::move(name)), m_journal(journal), m_windowId(windowId)
    {
        GetSubject().Attach(this);
    }
    // The entry is written before detaching, so the journal shows the exact point during a
    // delivery at which the observer died.
    ~RecordingObserver() override
    {
        m_journal.push_back(m_name + ":destroyed");
        GetSubject().Detach(this);
    }

    void Update(vctMsgPathNameChange message) override { Record("name", message); }
    void Update(vctMsgMapChange message) override { Record("map", message); }
    void Update(vctMsgSkinChange message) override { Record("skin", message); }
    // The message arrives by value. The copy is saved first and then altered, and the next
    // observer must still see the original name and points.
    void Update(vctMsgEditPath message) override
    {
        lastEdit = message;
        // Changing the copy must not reach the next observer.
        message.Points[99].push_back(99);
        message.Name = "changed by " + m_name;
        Record("edit", message);
    }
    void Update(vctMsgProject message) override { Record("project", message); }

    // The subject compares this id with the message's sender and skips the observer when they are
    // equal.
    std::optional<std::int32_t> ObserverWindowId() const override { return m_windowId; }

    // Runs for every message received, as the last use of this object, so that it may
    // delete the observer.
    std::function<void()> onMessage;
    vctMsgEditPath lastEdit;

private:
    // The action is copied before it runs because it may destroy this observer, and onMessage with
    // it. Nothing after the call touches a member.
    void Record(const char* what, const vctMsgbase& message)
    {
        m_journal.push_back(m_name + ":" + what + ":" + std::to_string(message.GetKind()));
        if (onMessage)
        {
            const std::function<void()> action = onMessage; // survives the observer
            action();
        }
    }

    std::string m_name;
    Journal& m_journal;
    std::optional<std::int32_t> m_windowId;
};

vctMsgEditPath EditMessage(std::int32_t sender, std::int32_t kind)
{
    vctMsgEditPath message;
    message.SetSender(sender);
    message.SetKind(kind);
    return message;
}

class NotifyTest : public ::testing::Test
{
protected:
    // Releasing in both SetUp and TearDown starts each test with no subject and no leftover
    // observers.
    void SetUp() override { ReleaseSubject(); }
    void TearDown() override { ReleaseSubject(); }

    Journal journal;
};

// Rename has sender 200, so list is skipped; the map message has sender 100, so frame is skipped.
// No observer has the skin message's sender 300. The project message's sender is 0, which matches
// no id, and an unset sender reaches everyone.
TEST_F(NotifyTest, DeliversEveryClassInRegistrationOrderAndSkipsTheSender)
{
    RecordingObserver frame("frame", journal, 100);
    RecordingObserver list("list", journal, 200);
    RecordingObserver plain("plain", journal);

    vctMsgPathNameChange rename(200, MsgKind::PathRenamed);
    GetSubject().Notify(rename);
    vctMsgMapChange map(100, MsgKind::MapNameChanged);
    GetSubject().Notify(map);
    vctMsgSkinChange skin(300, MsgKind::SkinChanged);
    GetSubject().Notify(skin);
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectOpened));
    GetSubject().Notify(EditMessage(MSG_SENDER_UNSET, MsgKind::CanvasSelectionCleared));

    EXPECT_EQ(journal, (Journal{"frame:name:29", "plain:name:29",                  //
                                "list:map:18", "plain:map:18",                     //
                                "frame:skin:15", "list:skin:15", "plain:skin:15", //
                                "frame:project:1", "list:project:1", "plain:project:1",
                                "frame:edit:30", "list:edit:30", "plain:edit:30"}));
}

// Every observer alters its own copy, so each one must still see the sent fields, and the sender's
// message must keep its name.
TEST_F(NotifyTest, EveryObserverGetsTheMessageAsSent)
{
    RecordingObserver first("first", journal);
    RecordingObserver second("second", journal);

    vctMsgEditPath message = EditMessage(7, MsgKind::CanvasPointSelected);
    message.PathId = 3;
    message.PointIndex = 4;
    message.Flag = true;
    message.Name = "scene01";
    message.Points[3] = {4, 5};
    GetSubject().Notify(message);

    for (const RecordingObserver* observer : {&first, &second})
    {
        const vctMsgEditPath& seen = observer->lastEdit;
        EXPECT_EQ(seen.GetSender(), 7);
        EXPECT_EQ(seen.GetKind(), MsgKind::CanvasPointSelected);
        EXPECT_EQ(seen.PathId, 3);
        EXPECT_EQ(seen.PointIndex, 4);
        EXPECT_TRUE(seen.Flag);
        EXPECT_EQ(seen.Name, "scene01");
        EXPECT_EQ(seen.Points, (PointSet{{3, {4, 5}}}));
    }
    EXPECT_EQ(message.Name, "scene01");
}

// b detaches during its own delivery of NewProject (0), and c still receives it. On ProjectClosing
// (2), b is gone.
TEST_F(NotifyTest, ObserverDetachingItselfDuringDeliveryKeepsTheOthers)
{
    RecordingObserver a("a", journal);
    RecordingObserver b("b", journal);
    RecordingObserver c("c", journal);
    b.onMessage = [&] { GetSubject().Detach(&b); };

    GetSubject().Notify(vctMsgProject(MsgKind::NewProject));
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectClosing));

    EXPECT_EQ(journal, (Journal{"a:project:0", "b:project:0", "c:project:0", "a:project:2", "c:project:2"}));
    EXPECT_FALSE(GetSubject().IsAttached(&b));
}

// During PathDeleted (7), b's action removes c before c is reached, so c never gets it. On
// PathAdded (6), b runs the action again, which shows that detaching an observer that is not
// attached does nothing.
TEST_F(NotifyTest, ObserverDetachedBeforeItIsReachedIsSkipped)
{
    RecordingObserver a("a", journal);
    RecordingObserver b("b", journal);
    RecordingObserver c("c", journal);
    b.onMessage = [&] {
        GetSubject().Detach(&c);
        GetSubject().Detach(&a); // already reached: nothing changes for this message
    };

    GetSubject().Notify(EditMessage(1, MsgKind::PathDeleted));
    GetSubject().Notify(EditMessage(1, MsgKind::PathAdded));

    EXPECT_EQ(journal, (Journal{"a:edit:7", "b:edit:7", "b:edit:6"}));
}

// page is created while a handles the first message and is appended after b, so it receives that
// same message last.
TEST_F(NotifyTest, ObserverAttachedDuringDeliveryGetsTheMessageInFlight)
{
    RecordingObserver a("a", journal);
    std::unique_ptr<RecordingObserver> page;
    a.onMessage = [&] {
        if (!page)
            page = std::make_unique<RecordingObserver>("page", journal);
    };
    RecordingObserver b("b", journal);

    GetSubject().Notify(EditMessage(1, MsgKind::PathAdded));
    GetSubject().Notify(EditMessage(1, MsgKind::PathLocked));

    // Appended after b, so it is reached last.
    EXPECT_EQ(journal, (Journal{"a:edit:6", "b:edit:6", "page:edit:6", "a:edit:8", "b:edit:8", "page:edit:8"}));
}

// list destroys page before page is reached, and other destroys itself inside its own Update. The
// second message reaches only list, whose action then resets an already empty pointer.
TEST_F(NotifyTest, ObserverDestroyedDuringDeliveryIsNeverTouchedAgain)
{
    RecordingObserver list("list", journal);
    auto page = std::make_unique<RecordingObserver>("page", journal);
    auto otherPage = std::make_unique<RecordingObserver>("other", journal);
    list.onMessage = [&] { page.reset(); };
    otherPage->onMessage = [&] { otherPage.reset(); }; // destroys itself while running

    GetSubject().Notify(EditMessage(1, MsgKind::PathDeleted));
    GetSubject().Notify(EditMessage(1, MsgKind::PathDeleted));

    EXPECT_EQ(journal, (Journal{"list:edit:7", "page:destroyed", "other:edit:7", "other:destroyed", "list:edit:7"}));
}

// The outer CanvasPointSelected (22) comes from sender 99 and reaches all three. In the middle of
// it, frame sends CanvasSelection (21) as sender 10, so frame skips itself there. list receives 21
// and detaches, yet the outer loop must still go on to canvas with 22.
TEST_F(NotifyTest, NestedMessageReachesEveryoneBeforeTheOuterLoopGoesOn)
{
    RecordingObserver list("list", journal, 20);
    RecordingObserver frame("frame", journal, 10);
    RecordingObserver canvas("canvas", journal, 30);
    frame.onMessage = [&] {
        if (frame.lastEdit.GetKind() == MsgKind::CanvasPointSelected)
            GetSubject().Notify(EditMessage(10, MsgKind::CanvasSelection));
    };
    // Leaving during the inner delivery must not shift the outer loop past the canvas.
    list.onMessage = [&] {
        if (list.lastEdit.GetKind() == MsgKind::CanvasSelection)
            GetSubject().Detach(&list);
    };

    GetSubject().Notify(EditMessage(99, MsgKind::CanvasPointSelected));

    EXPECT_EQ(journal, (Journal{"list:edit:22", "frame:edit:22", "list:edit:21", "canvas:edit:21", "canvas:edit:22"}));
    EXPECT_FALSE(GetSubject().IsAttached(&list));
    EXPECT_TRUE(GetSubject().IsAttached(&canvas));
}

// FindSubject only looks and never creates. ReleaseSubject drops the subject without delivering
// anything, so "late" stays alive but unreached. A fresh subject made afterwards starts with no
// observers.
TEST_F(NotifyTest, SubjectIsCreatedOnFirstUseAndReleasedWithoutTouchingObservers)
{
    EXPECT_EQ(FindSubject(), nullptr);
    vctSubject& subject = GetSubject();
    EXPECT_EQ(&GetSubject(), &subject);

    auto observer = std::make_unique<RecordingObserver>("late", journal);
    ReleaseSubject();
    EXPECT_EQ(FindSubject(), nullptr);

    // An observer that outlives the subject detaches without bringing it back to life
    // when it leaves through the base class alone.
    struct Silent : Observer
    {
    };
    auto silent = std::make_unique<Silent>();
    GetSubject().Attach(silent.get());
    ReleaseSubject();
    silent.reset();
    EXPECT_EQ(FindSubject(), nullptr);

    GetSubject().Notify(vctMsgProject(MsgKind::NewProject));
    EXPECT_EQ(journal, Journal{});
    observer.reset();
}

// The base Observer's destructor detaches the object, so the next Notify does not reach it.
TEST_F(NotifyTest, ObserverLeavesTheSubjectWhenDestroyed)
{
    struct Forgetful : Observer
    {
        int received = 0;
        void Update(vctMsgProject) override { ++received; }
    };
    auto forgetful = std::make_unique<Forgetful>();
    GetSubject().Attach(forgetful.get());
    GetSubject().Notify(vctMsgProject(MsgKind::NewProject));
    EXPECT_EQ(forgetful->received, 1);

    const Forgetful* address = forgetful.get();
    forgetful.reset();
    EXPECT_FALSE(GetSubject().IsAttached(address));
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectClosing)); // must not reach freed memory
}

// An edit message defaults to sender -1 and kind 3, and a project message to sender 0. The numbers
// are fixed because the journals above compare kinds by number.
TEST_F(NotifyTest, MessageDefaultsAndKindNumbers)
{
    const vctMsgEditPath edit;
    EXPECT_EQ(edit.GetSender(), -1);
    EXPECT_EQ(edit.GetKind(), 3);
    EXPECT_FALSE(edit.Flag);
    EXPECT_EQ(edit.X, 0.0);
    EXPECT_EQ(edit.HotspotCount, 0);
    EXPECT_TRUE(edit.Points.empty());
    EXPECT_EQ(vctMsgProject(MsgKind::ProjectClosing).GetSender(), 0);

    const std::pair<std::int32_t, std::int32_t> kinds[] = {
        {MsgKind::NewProject, 0},          {MsgKind::ProjectOpened, 1},
        {MsgKind::ProjectClosing, 2},      {MsgKind::MapReplaced, 4},
        {MsgKind::PathAdded, 6},           {MsgKind::PathDeleted, 7},
        {MsgKind::PathUnlocked, 9},        {MsgKind::PointsDeleted, 11},
        {MsgKind::SkinChanged, 15},        {MsgKind::MapRowSelected, 16},
        {MsgKind::MapImageChanged, 17},    {MsgKind::MapNameChanged, 18},
        {MsgKind::PathPointsChanged, 19},  {MsgKind::PointAnchorChanged, 20},
        {MsgKind::CanvasSelection, 21},    {MsgKind::CanvasPointSelected, 22},
        {MsgKind::ListPointsSelected, 25}, {MsgKind::PathEditChosen, 26},
        {MsgKind::PointRenamed, 28},       {MsgKind::PathRenamed, 29},
        {MsgKind::CanvasSelectionCleared, 30}, {MsgKind::PointHotspotsEdited, 31},
    };
    for (const auto& [kind, number] : kinds)
        EXPECT_EQ(kind, number);
}
}
