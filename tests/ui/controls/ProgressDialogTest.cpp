/*
 * Tests the progress dialog and the ProgbarSetter helper that maps percentages onto a slice of the
 * dialog's range. The behaviours checked are the mapping itself, skipping of repeated values,
 * auto-hide at the maximum, which windows are disabled while work runs, scaling of large ranges
 * for the gauge, and a Cancel click making later updates fail. Every setter shares one remembered
 * last value, so each test that sends a value through a setter first resets it with
 * ForgetEarlierTests. OtherFrame supplies a second shown window so the tests can observe
 * disabling.
 */
#include "ui/controls/ProgressDialog.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

using Component::vctProgressDialog;

namespace
{
const wxString TITLE = "Sightway Vistacraft";
const wxString MESSAGE = "Loading images...";

// The last value sent is shared by every setter of the process; after this it is 0, so a
// test whose first value differs from 0 does not depend on what ran before.
void ForgetEarlierTests(vctProgressDialog& dialog)
{
    ProgbarSetter(&dialog, wxString(), 0, 0).SetPos(0);
}

// A shown frame of its own, destroyed with the test.
class OtherFrame
{
public:
    // The frame is shown at once, so the dialog created afterwards sees it as an existing
    // top-level window when it disables windows.
    OtherFrame() : m_frame(new wxFrame(nullptr, wxID_ANY, "other"))
    {
        m_frame->Show();
    }
    // Destroy is used instead of delete, so the toolkit tears the frame down.
    ~OtherFrame() { m_frame->Destroy(); }
    wxFrame* operator->() const { return m_frame; }
    wxFrame* Get() const { return m_frame; }

private:
    wxFrame* m_frame; // owned by the toolkit once shown
};

TEST(ProgbarSetterTest, MapsPercentagesOntoItsRange)
{
    vctProgressDialog dialog(TITLE, MESSAGE, 100, nullptr, wxPD_AUTO_HIDE);
    ForgetEarlierTests(dialog);
    ProgbarSetter setter(&dialog, MESSAGE, 20, 60);

    const struct
    {
        double percent;
        int value;
    } cases[] = {{50, 40}, {0, 20}, {12.5, 25}, {99, 59}, {100, 60}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(setter.SetPos(c.percent));
        EXPECT_EQ(dialog.GetValue(), c.value) << c.percent << "%";
    }
}

TEST(ProgbarSetterTest, RepeatedValueReachesDialogOnce)
{
    vctProgressDialog dialog(TITLE, MESSAGE, 100, nullptr, wxPD_AUTO_HIDE);
    ForgetEarlierTests(dialog);
    ProgbarSetter setter(&dialog, MESSAGE, 0, 100);

    // 30.2% of 0..100 truncates to 30, which becomes the shared last value.
    ASSERT_TRUE(setter.SetPos(30.2));
    ASSERT_EQ(dialog.GetValue(), 30);
    dialog.Update(10); // marks whether the next call reaches the dialog

    EXPECT_TRUE(setter.SetPos(30.9)) << "30.9 % gives the same value 30";
    EXPECT_EQ(dialog.GetValue(), 10);

    // The memory is shared: a second setter sending 30 is left out too.
    EXPECT_TRUE(ProgbarSetter(&dialog, MESSAGE, 30, 40).SetPos(0));
    EXPECT_EQ(dialog.GetValue(), 10);

    EXPECT_TRUE(setter.SetPos(31));
    EXPECT_EQ(dialog.GetValue(), 31);
}

TEST(ProgressDialogTest, ReachingMaximumHidesAutoHideDialogAndReenablesWindows)
{
    OtherFrame other;
    vctProgressDialog dialog(TITLE, MESSAGE, 100, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    ForgetEarlierTests(dialog);
    ProgbarSetter setter(&dialog, MESSAGE, 0, 100);

    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.IsEnabled());
    EXPECT_FALSE(other->IsEnabled()) << "application-modal while working";

    // 99.9% truncates to 99, so the maximum of 100 is not reached yet.
    EXPECT_TRUE(setter.SetPos(99.9));
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_FALSE(other->IsEnabled());

    EXPECT_TRUE(setter.SetPos(100));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_TRUE(other->IsEnabled());
}

TEST(ProgressDialogTest, WithoutAppModalOnlyParentIsDisabledAndWithoutAutoHideStaysShown)
{
    OtherFrame parent;
    OtherFrame unrelated;
    {
        // With flags 0 there is neither app-modal nor auto-hide, and the dialog's parent is the
        // frame named parent.
        vctProgressDialog dialog(TITLE, MESSAGE, 100, parent.Get(), 0);
        EXPECT_FALSE(parent->IsEnabled());
        EXPECT_TRUE(unrelated->IsEnabled());

        EXPECT_TRUE(dialog.Update(100));
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_TRUE(parent->IsEnabled()) << "finished work gives the parent back";
    }
    // Leaving the scope destroys the dialog, and the parent must stay enabled afterwards.
    EXPECT_TRUE(parent->IsEnabled());
}

TEST(ProgressDialogTest, LargeMaximumIsScaledForGauge)
{
    vctProgressDialog dialog(TITLE, MESSAGE, 200000, nullptr, wxPD_AUTO_HIDE);
    wxGauge* found = nullptr;
    // The gauge is found as a dialog child by type, because no accessor for it is used.
    for (wxWindow* child : dialog.GetChildren())
        if (auto* candidate = dynamic_cast<wxGauge*>(child))
            found = candidate;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetRange(), 200000 / 4) << "factor 200000 / 65536 + 1 = 4";
    dialog.Update(100000);
    // The gauge holds 100000 / 4 = 25000, while GetValue still reports the unscaled value.
    EXPECT_EQ(found->GetValue(), 25000);
    EXPECT_EQ(dialog.GetValue(), 100000);
}

TEST(ProgressDialogTest, ClickingCancelMakesUpdatesFailFromThenOn)
{
    OtherFrame other;
    vctProgressDialog dialog(TITLE, "Publishing...", 100, nullptr,
                             wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    ForgetEarlierTests(dialog);
    ProgbarSetter setter(&dialog, "Publishing...", 0, 100);
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(cancel, nullptr);
    // The simulated mouse click only lands once the button is actually on screen.
    ASSERT_TRUE(vcttest::WaitFor([&] { return cancel->IsShownOnScreen(); }));
    EXPECT_TRUE(setter.SetPos(10));

    // A real click, and no event processing here but Update's own: that is what lets the
    // user stop work that never returns to the event loop.
    wxUIActionSimulator mouse;
    mouse.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
    mouse.MouseClick();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool going = true;
    for (int step = 0; going && std::chrono::steady_clock::now() < deadline; ++step)
    {
        // Values cycle through 11..90, so they never reach the maximum of 100, where auto-hide
        // would close the dialog. Each Update gives the dialog a chance to see the queued click.
        going = dialog.Update(11 + step % 80);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(going) << "the click never reached the dialog";

    EXPECT_FALSE(cancel->IsEnabled());
    EXPECT_FALSE(dialog.Update(50));
    // Picks a value different from the dialog's current one, so the call actually reaches the
    // dialog.
    EXPECT_FALSE(setter.SetPos(dialog.GetValue() == 60 ? 70 : 60));
    EXPECT_FALSE(setter.SetPos(100)) << "reaching the end does not undo Cancel";
    EXPECT_FALSE(other->IsEnabled()) << "windows come back when the owner ends the dialog";
}
}
