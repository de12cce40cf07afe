// The stage in the main window: a small project opened through the document manager, the
// path edit canvas driven with the UI action simulator, and the frame's reactions read back
// from the model, the change messages, the modified flag and the painted pixels.
#include "base/Config.h"
#include "document/ProjectGlobals.h"
#include "document/VistacraftDoc.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/PathEditPanel.h"
#include "ui/frame/VistacraftFrm.h"
#include "ui/panels/PathListPage.h"
#include "ui/panels/PathListPanel.h"
#include "ui/panels/PointPropertyPnl.h"

#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using AppPaths::Join;
using Component::PathEditCanvasCtrl;

const wxColour PATH_COLOUR(0, 81, 229);
const wxColour POINT_COLOUR(255, 0, 0);
const wxSize PLAN_SIZE(1200, 900);

struct PointRow
{
    double x, y;
    bool anchor;
};

void AddPath(vctMap& map, const std::vector<PointRow>& points, bool locked)
{
    auto path = std::make_unique<vctPath>(&map);
    path->PathColor = PATH_COLOUR;
    path->PointColor = POINT_COLOUR;
    path->SetWidth(3);
    for (const PointRow& row : points)
    {
        auto point = std::make_unique<vctPoint>(path.get());
        point->X = row.x;
        point->Y = row.y;
        point->IsAnchor = row.anchor;
        point->SetName(wxString::Format("P%d", point->GetIndex()));
        path->AddPoint(std::move(point));
    }
    path->IsLocked = locked;
    path->SetIndex(map.GetPathCount()); // paths 0, 1, 2
    map.AddPath(std::move(path));
}

// Stage.vct: a light 1200 x 900 plan; path 0 with two anchors and two points between them,
// path 1 with three anchors, path 2 locked.
wxString WriteStageProject(const wxString& folder, bool brokenPlan = false)
{
    const wxString file = Join(folder, "Stage.vct");
    EXPECT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
    const wxString mapFolder = Join(ProjectFolderOf(file), "Map");
    EXPECT_TRUE(wxFileName::Mkdir(mapFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString plan = Join(mapFolder, "plan.png");
    wxImage image(PLAN_SIZE, false);
    image.SetRGB(wxRect(PLAN_SIZE), 235, 235, 225);
    EXPECT_TRUE(image.SaveFile(plan, wxBITMAP_TYPE_PNG));

    vctSkin skin(wizardtest::ShippedSkins());
    vctMap map(plan, file);
    AddPath(map, {{100, 100, true}, {200, 100, false}, {300, 100, false}, {400, 100, true}}, false);
    AddPath(map, {{100, 300, true}, {400, 300, true}, {700, 300, true}}, false);
    AddPath(map, {{100, 500, true}, {400, 500, true}}, true);
    EXPECT_TRUE(WriteProjectFile(file, skin, map));
    if (brokenPlan)
        vcttest::WriteTextFile(plan, "this is no picture");
    return file;
}

// Every edit message delivered, in order.
class MessageLog : public Observer
{
public:
    MessageLog() { GetSubject().Attach(this); }
    ~MessageLog() override { GetSubject().Detach(this); }

    // The frame's own messages; the path list answers some of them with its own.
    void Update(vctMsgEditPath message) override
    {
        if (message.GetSender() == frameId)
            messages.push_back(message);
    }
    using Observer::Update;

    std::int32_t frameId = 0;

    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const vctMsgEditPath& message : messages)
            kinds.push_back(message.GetKind());
        return kinds;
    }
    const vctMsgEditPath* Last(int kind) const
    {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->GetKind() == kind)
                return &*it;
        return nullptr;
    }

    std::vector<vctMsgEditPath> messages;
};

// Answers a message box with `answer` and keeps its text.
class ExpectMessage : public wxExpectModal<wxMessageDialog>
{
public:
    ExpectMessage(int answer, wxString* text) : wxExpectModal<wxMessageDialog>(answer), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_text = dialog->GetMessage();
        EXPECT_EQ(dialog->GetTitle(), "Sightway Vistacraft");
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    wxString* m_text;
};

std::string Html(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

class StageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GetConfig().SkinDir = wizardtest::ShippedSkins();
        m_manager = std::make_unique<VistacraftDocManager>();
        m_manager->RegisterProjectTemplate();
        m_frame = new VistacraftFrm(m_manager.get(), nullptr, wxID_ANY, "Vistacraft");
        SetMainFrame(m_frame);
        m_log.frameId = m_frame->GetId();
        // Tall enough that the box drags below see the top of the plan at 100 %.
        m_frame->SetSize(wxSize(1100, 900));
        m_frame->Move(0, 0);
        m_frame->Show();
        ASSERT_TRUE(vcttest::WaitFor([this] { return m_frame->IsShownOnScreen(); }));
        m_canvas = Component::GetPathEditCanvas();
        ASSERT_NE(m_canvas, nullptr);
        ASSERT_EQ(m_canvas->GetId(), 6016);
        ASSERT_EQ(m_frame->GetStagePanel()->GetCanvas(), m_canvas);
    }

    void TearDown() override
    {
        for (wxDocument* document : m_manager->GetDocumentsVector())
            document->Modify(false);
        m_manager.reset();
        SetMainFrame(nullptr);
        delete m_frame;
        ReleaseConfig();
    }

    void Open(bool brokenPlan = false)
    {
        const wxString file = WriteStageProject(m_work.Path(), brokenPlan);
        ASSERT_NE(m_manager->CreateDocument(file, wxDOC_SILENT), nullptr);
        m_map = GetProjectMap();
        ASSERT_NE(m_map, nullptr);
        vcttest::PumpEvents(200);
        if (!brokenPlan)
        {
            ASSERT_TRUE(m_canvas->IsLoaded());
        }
        m_log.messages.clear();
    }

    vctPoint* Point(int path, int index) const { return m_map->FindPathByIndex(path)->GetPoint(index); }
    bool Modified() const { return m_manager->GetCurrentDocument()->IsModified(); }
    void ClearModified() { m_manager->GetCurrentDocument()->Modify(false); }

    wxPoint WindowOf(double x, double y) const
    {
        const wxPoint2DDouble at = m_canvas->ImageToWindow(x, y);
        return wxPoint(static_cast<int>(std::lround(at.m_x)), static_cast<int>(std::lround(at.m_y)));
    }
    wxPoint WindowOf(const vctPoint* point) const { return WindowOf(point->X, point->Y); }

    // The real pointer moved onto the canvas, pressed, moved in steps and released.
    void MoveTo(const wxPoint& client)
    {
        m_simulator.MouseMove(m_canvas->ClientToScreen(client));
        vcttest::PumpEvents(30);
    }
    void Click(const wxPoint& client)
    {
        MoveTo(client);
        m_simulator.MouseClick();
        vcttest::PumpEvents(100);
    }
    void Drag(const wxPoint& from, const wxPoint& to, int steps = 4)
    {
        MoveTo(from);
        m_simulator.MouseDown();
        vcttest::PumpEvents(50);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * i / steps);
        m_simulator.MouseUp();
        vcttest::PumpEvents(100);
    }

    // A key pressed and released on the canvas.
    void Key(int code, bool control = false)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.SetControlDown(control);
        down.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(down);
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = code;
        up.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(up);
        vcttest::PumpEvents(50);
    }

    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(command);
        vcttest::PumpEvents(50);
    }

    wxImage Rendered() const
    {
        wxBitmap bitmap(m_canvas->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            m_canvas->Render(dc);
        }
        return bitmap.ConvertToImage();
    }
    static std::string PixelAt(const wxImage& image, const wxPoint& at)
    {
        if (!wxRect(image.GetSize()).Contains(at))
        {
            ADD_FAILURE() << "pixel " << at.x << ", " << at.y << " lies outside the canvas";
            return std::string();
        }
        return Html(wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y)));
    }

    wxComboBox* ZoomBox() const { return m_frame->GetStagePanel()->GetZoomBox(); }

    vcttest::TempDir m_work;
    std::unique_ptr<VistacraftDocManager> m_manager;
    VistacraftFrm* m_frame = nullptr;
    PathEditCanvasCtrl* m_canvas = nullptr;
    vctMap* m_map = nullptr;
    MessageLog m_log;
    wxUIActionSimulator m_simulator;
};
}

TEST_F(StageTest, OpeningAProjectShowsItsPlanFittedAndClosingEmptiesTheStage)
{
    EXPECT_FALSE(ZoomBox()->IsEnabled());
    Open();
    EXPECT_TRUE(ZoomBox()->IsEnabled());
    EXPECT_EQ(m_canvas->GetMap(), m_map);
    EXPECT_TRUE(m_canvas->IsFitMode());
    EXPECT_EQ(ZoomBox()->GetValue(), "Best Fit");
    const wxSize client = m_canvas->GetClientSize();
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(),
                     std::min(double(client.x) / PLAN_SIZE.x, double(client.y) / PLAN_SIZE.y));

    m_manager->CloseDocuments(true);
    vcttest::PumpEvents(100);
    EXPECT_FALSE(m_canvas->IsLoaded());
    EXPECT_EQ(m_canvas->GetMap(), nullptr);
    EXPECT_FALSE(ZoomBox()->IsEnabled());
}

TEST_F(StageTest, AnUndecodablePlanLeavesTheStageEmptySaysSoAndLogs)
{
    vcttest::CapturedLog log;
    vcttest::CapturedMessages messages;
    Open(true);
    EXPECT_FALSE(m_canvas->IsLoaded());
    EXPECT_TRUE(log.Contains("the map image can not be shown")) << "log";
    EXPECT_TRUE(messages.Contains("cannot be read. The project opens without it")) << "message";
    Click(wxPoint(50, 50)); // the empty stage takes clicks without harm
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(StageTest, AClickPicksThePointUnderItAtEveryZoomAndTheFrameReacts)
{
    Open();
    struct Case
    {
        double percent; // 0: Best Fit
        int path, index;
        bool scroll;
    };
    const Case cases[] = {{0, 1, 1, false}, {100, 0, 2, false}, {300, 1, 2, true}};
    for (const Case& c : cases)
    {
        if (c.percent > 0)
            m_canvas->SetZoomPercent(c.percent);
        vctPoint* target = Point(c.path, c.index);
        m_canvas->CenterOn(target->X, target->Y);
        if (c.scroll)
        {
            ASSERT_GT(m_canvas->GetOrigin().m_x, 100) << "the view is scrolled";
        }
        ClearModified();
        const bool wasAnchor = target->IsAnchor;
        m_log.messages.clear();
        // A few pixels off the centre still hits: the point is 10 map pixels wide.
        Click(WindowOf(target) + wxPoint(2, -2));
        SCOPED_TRACE(c.percent);
        ASSERT_EQ(m_canvas->GetSelection(), std::vector<vctPoint*>{target});
        EXPECT_EQ(target->GetSelection(), 1);
        EXPECT_TRUE(target->IsAnchor) << "a clicked point is an anchor";
        int selected = 0;
        for (const auto& path : m_map->GetPaths())
            for (const auto& point : path->GetPoints())
                selected += point->GetSelection();
        EXPECT_EQ(selected, 1) << "the click selects it alone";
        EXPECT_EQ(m_canvas->GetMode(), PathEditCanvasCtrl::MODE_DRAG);

        // The frame: point panel, modified when the click made an anchor, then messages 22
        // and 21.
        EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_POINT);
        EXPECT_EQ(Modified(), !wasAnchor) << "a click that changes nothing is no edit";
        // Press and release each report the selection: 22 and 21 for each (the path list
        // answers each 22 with a 24 of its own).
        const std::vector<int> pair = {MsgKind::CanvasPointSelected, MsgKind::CanvasSelection};
        std::vector<int> fromFrame;
        for (const vctMsgEditPath& message : m_log.messages)
            if (message.GetSender() == m_frame->GetId())
                fromFrame.push_back(message.GetKind());
        ASSERT_EQ(fromFrame, (std::vector<int>{pair[0], pair[1], pair[0], pair[1]}));
        const vctMsgEditPath& picked = m_log.messages[0];
        EXPECT_EQ(picked.GetSender(), m_frame->GetId());
        EXPECT_EQ(picked.PathId, c.path);
        EXPECT_EQ(picked.PointIndex, c.index);
        EXPECT_TRUE(picked.Flag);
        EXPECT_EQ(picked.Name, target->GetName());
        EXPECT_EQ(m_log.messages[1].Points, (PointSet{{c.path, {c.index}}}));
    }

    // Empty map: the selection is cleared and the map panel comes back.
    Command(FrameId::BestFit);
    m_log.messages.clear();
    Click(WindowOf(900, 800));
    EXPECT_TRUE(m_canvas->GetSelection().empty());
    EXPECT_EQ(Point(1, 2)->GetSelection(), 0);
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_MAP);
    EXPECT_EQ(m_log.Kinds(), std::vector<int>{MsgKind::CanvasSelectionCleared});

    // A point of the locked path cannot be picked.
    m_log.messages.clear();
    Click(WindowOf(Point(2, 0)));
    EXPECT_TRUE(m_canvas->GetSelection().empty());
    EXPECT_EQ(Point(2, 0)->GetSelection(), 0);
    EXPECT_EQ(m_canvas->GetMode(), PathEditCanvasCtrl::MODE_IDLE);
}

TEST_F(StageTest, ABoxSelectsThePointsInsideTheBandButNotThoseOfALockedPath)
{
    Open(); // fitted: the whole plan is in view
    // The band takes path 0 whole (intermediate points too), the first two points of path 1
    // and both points of the locked path.
    const wxPoint from = WindowOf(60, 60);
    const wxPoint to = WindowOf(450, 520);
    MoveTo(from);
    m_simulator.MouseDown();
    vcttest::PumpEvents(50);
    MoveTo((from + to) / 2);
    MoveTo(WindowOf(450, 320)); // the band over path 0 and the first point of path 1
    EXPECT_EQ(m_canvas->GetMode(), PathEditCanvasCtrl::MODE_BOX);
    const wxRect band = m_canvas->GetSelectionBox();
    EXPECT_EQ(band.GetTopLeft(), from);
    // The band is drawn inverted over the plan.
    const wxImage shown = Rendered();
    EXPECT_EQ(PixelAt(shown, wxPoint(band.x + band.width / 2, band.y)), Html(wxColour(20, 20, 30)));
    MoveTo(to);
    m_simulator.MouseUp();
    vcttest::PumpEvents(100);

    std::vector<vctPoint*> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(Point(0, i));
    expected.push_back(Point(1, 0));
    expected.push_back(Point(1, 1));
    EXPECT_EQ(m_canvas->GetSelection(), expected);
    EXPECT_EQ(Point(2, 0)->GetSelection(), 0) << "locked path";
    EXPECT_EQ(Point(1, 2)->GetSelection(), 0) << "outside the band";
    EXPECT_TRUE(m_canvas->GetSelectionBox().IsEmpty());
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_POINT);
    EXPECT_FALSE(m_frame->GetPropertyPanel()->IsEnabled()) << "several points: the panel is disabled";
    const vctMsgEditPath* many = m_log.Last(MsgKind::CanvasPointsSelected);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->Points, (PointSet{{0, {0, 1, 2, 3}}, {1, {0, 1}}}));
}

TEST_F(StageTest, DraggingMovesThePointsByTheDraggedDistanceInMapPixels)
{
    Open();
    m_canvas->SetZoomPercent(200);
    vctPoint* point = Point(1, 1);
    m_canvas->CenterOn(point->X, point->Y);
    ClearModified();
    Drag(WindowOf(point), WindowOf(point) + wxPoint(40, 20));
    EXPECT_NEAR(point->X, 420, 1e-9) << "40 window pixels at 200 % are 20 map pixels";
    EXPECT_NEAR(point->Y, 310, 1e-9);
    EXPECT_TRUE(Modified());
    EXPECT_NE(m_log.Last(MsgKind::CanvasSelection), nullptr) << "the end of the move is announced";

    // A multiple selection moves together: select path 0 by box, then drag one of them.
    m_canvas->SetZoomPercent(100);
    m_canvas->CenterOn(250, 100);
    Drag(WindowOf(60, 60), WindowOf(450, 150));
    ASSERT_EQ(m_canvas->GetSelection().size(), 4u);
    Drag(WindowOf(Point(0, 3)), WindowOf(Point(0, 3)) + wxPoint(0, 30));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Point(0, i)->Y, 130, 1e-9) << i;

    // Never off the plan: a drag far past the top edge stops at it.
    m_canvas->SetZoomPercent(100);
    vctPoint* first = Point(1, 0);
    m_canvas->CenterOn(first->X, 0);
    Drag(WindowOf(first), WindowOf(first) - wxPoint(0, 400), 8);
    EXPECT_GE(first->Y, 0);
    EXPECT_NEAR(first->X, 100, 1e-9);

    // A press on the locked path starts a box selection: its points stay put.
    vctPoint* locked = Point(2, 1);
    m_canvas->CenterOn(locked->X, locked->Y);
    Drag(WindowOf(locked), WindowOf(locked) + wxPoint(50, 50));
    EXPECT_EQ(locked->X, 400);
    EXPECT_EQ(locked->Y, 500);
}

TEST_F(StageTest, ArrowKeysNudgeTheSelectionAndTheReleaseEndsTheMove)
{
    Open();
    vctPoint* point = Point(1, 1);
    Click(WindowOf(point));
    m_log.messages.clear();
    Key(WXK_RIGHT);
    EXPECT_EQ(point->X, 401);
    Key(WXK_RIGHT, true);
    EXPECT_EQ(point->X, 406) << "Ctrl moves by 5";
    Key(WXK_UP);
    Key(WXK_LEFT);
    Key(WXK_DOWN, true);
    EXPECT_EQ(point->X, 405);
    EXPECT_EQ(point->Y, 304);
    EXPECT_EQ(m_log.Kinds(), std::vector<int>(5, MsgKind::CanvasSelection)) << "each release ends one move";
}

TEST_F(StageTest, DeletingAsksFirstAndNoLeavesEverything)
{
    Open(); // fitted: the whole plan is in view
    // The first two points of path 1 (of three) by box.
    Drag(WindowOf(60, 260), WindowOf(450, 340));
    ASSERT_EQ(m_canvas->GetSelection().size(), 2u);

    wxString question;
    wxTEST_DIALOG(Key(WXK_DELETE), ExpectMessage(wxNO, &question));
    EXPECT_EQ(question, "Are you sure to delete selected item?");
    EXPECT_EQ(m_map->FindPathByIndex(1)->GetPointCount(), 3);

    // Yes, then No to deleting the path that would keep one point: all three stay.
    wxString pathQuestion;
    m_log.messages.clear();
    wxTEST_DIALOG(Key(WXK_DELETE), ExpectMessage(wxYES, &question), ExpectMessage(wxNO, &pathQuestion));
    EXPECT_EQ(pathQuestion, "The path will be deleted, Continue or not?");
    ASSERT_NE(m_map->FindPathByIndex(1), nullptr);
    EXPECT_EQ(m_map->FindPathByIndex(1)->GetPointCount(), 3);
    EXPECT_TRUE(m_log.messages.empty());

    // Delete with nothing selected asks nothing.
    Click(WindowOf(900, 800));
    Key(WXK_DELETE); // a message box here would fail: no answer is expected

    // One point of three: deleted without the path question, message 11.
    Click(WindowOf(Point(1, 1)));
    m_log.messages.clear();
    wxTEST_DIALOG(Key(WXK_DELETE), ExpectMessage(wxYES, &question));
    EXPECT_EQ(m_map->FindPathByIndex(1)->GetPointCount(), 2);
    ASSERT_NE(m_log.Last(MsgKind::PointsDeleted), nullptr);
    EXPECT_EQ(m_log.Last(MsgKind::PointsDeleted)->Points, (PointSet{{1, {1}}}));

    // One of the two left: Yes deletes the whole path, message 7.
    Click(WindowOf(Point(1, 0)));
    wxTEST_DIALOG(Key(WXK_DELETE), ExpectMessage(wxYES, &question), ExpectMessage(wxYES, &pathQuestion));
    EXPECT_EQ(m_map->FindPathByIndex(1), nullptr);
    ASSERT_NE(m_log.Last(MsgKind::PathDeleted), nullptr);
    EXPECT_EQ(m_log.Last(MsgKind::PathDeleted)->PathId, 1);
    Key(WXK_RIGHT); // the canvas no longer holds the deleted points
    EXPECT_TRUE(m_canvas->GetSelection().empty());
}

TEST_F(StageTest, ZoomBoxViewCommandsAndWheelAgreeWithTheStepTable)
{
    Open();
    ZoomBox()->SetSelection(7); // "100%"
    m_frame->GetStagePanel()->ChooseZoom(7);
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 1.0);
    Command(FrameId::ZoomIn);
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 1.5);
    EXPECT_EQ(ZoomBox()->GetValue(), "150%");
    Command(FrameId::ZoomOut);
    Command(FrameId::ZoomOut);
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 0.75);
    EXPECT_EQ(ZoomBox()->GetValue(), "75%");
    Command(FrameId::BestFit);
    EXPECT_TRUE(m_canvas->IsFitMode());
    EXPECT_EQ(ZoomBox()->GetValue(), "Best Fit");

    struct Typed
    {
        const char* text;
        const char* shown;
        double zoom;
    };
    for (const Typed& t : {Typed{"250", "250%", 2.5}, Typed{"1000", "800%", 8.0}, Typed{"0", "3%", 0.03},
                           Typed{"-5", "3%", 0.03}, Typed{"40%", "40%", 0.4}})
    {
        ZoomBox()->SetValue(t.text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ZoomBox()->GetId());
        enter.SetEventObject(ZoomBox());
        ZoomBox()->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(ZoomBox()->GetValue(), t.shown) << t.text;
        EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), t.zoom) << t.text;
    }
    EXPECT_FALSE(m_frame->GetStagePanel()->ApplyZoomText("abc"));
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 0.4) << "letters change nothing";

    // The wheel: in steps, and not past either end.
    m_canvas->SetZoomPercent(400);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    m_canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 8.0);
    m_canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 8.0);
    vcttest::PumpEvents(50);
    EXPECT_EQ(ZoomBox()->GetValue(), "800%");

    // Ctrl+0 fits again.
    Key('0', true);
    EXPECT_TRUE(m_canvas->IsFitMode());
    EXPECT_EQ(ZoomBox()->GetValue(), "Best Fit");
}

TEST_F(StageTest, PaintedLinesAndSelectedPointsLandWhereTheModelSays)
{
    Open();
    m_canvas->SetZoomPercent(100);
    vctPoint* point = Point(1, 1);
    m_canvas->CenterOn(point->X, point->Y);
    Click(WindowOf(point));
    const wxImage shown = Rendered();
    // Between the anchors of path 1 the line (3 map pixels wide) in the path colour.
    EXPECT_EQ(PixelAt(shown, WindowOf(550, 300)), Html(PATH_COLOUR));
    // The selected point's disc in the point colour; off the line, the plan.
    EXPECT_EQ(PixelAt(shown, WindowOf(point)), Html(POINT_COLOUR));
    EXPECT_EQ(PixelAt(shown, WindowOf(550, 320)), Html(wxColour(235, 235, 225)));
    // An unselected anchor: white inside its black ring.
    EXPECT_EQ(PixelAt(shown, WindowOf(Point(1, 2)) + wxPoint(0, -3)), Html(*wxWHITE));
}

TEST_F(StageTest, MenuShortcutsWorkWhileTheStageHasTheKeyboard)
{
    Open();
    vctPoint* point = Point(1, 1);
    Click(WindowOf(point));
    Click(WindowOf(point)); // its tab is shown now: the stage keeps the keyboard however that goes
    ASSERT_EQ(wxWindow::FindFocus(), m_canvas) << "the pointer on the stage gives it the keyboard";
    // The keys the stage uses stay with it ...
    m_simulator.Char(WXK_RIGHT);
    vcttest::PumpEvents(100);
    EXPECT_EQ(point->X, 401);
    ASSERT_TRUE(Modified());
    // ... every other one reaches the menu.
    m_simulator.Char('s', wxMOD_CONTROL);
    vcttest::PumpEvents(200);
    EXPECT_FALSE(Modified()) << "Ctrl+S saved the project";
    EXPECT_TRUE(vcttest::ReadTextFile(m_manager->GetCurrentDocument()->GetFilename()).Contains("X=\"401\""));
}

TEST_F(StageTest, APointOfAPathWhoseTabIsHiddenTakesTheKeysAtOnce)
{
    Open();
    wxAuiNotebook* tabs = m_frame->GetPathListPanel()->GetNotebook();
    ASSERT_NE(tabs->GetSelection(), 0) << "the tab of path 0 is not shown";
    vctPoint* point = Point(0, 0);
    Click(WindowOf(point));
    ASSERT_EQ(tabs->GetSelection(), 0) << "the path list follows the stage";
    EXPECT_EQ(wxWindow::FindFocus(), m_canvas);
    m_simulator.Char(WXK_RIGHT);
    vcttest::PumpEvents(100);
    EXPECT_EQ(point->X, 101) << "the first arrow moves the point";
}

TEST_F(StageTest, RowsPickedInThePathListReplaceTheStageSelection)
{
    Open();
    vctPathListPage* page = m_frame->GetPathListPanel()->FindPage(1);
    ASSERT_NE(page, nullptr);
    Click(WindowOf(Point(1, 0)));
    ASSERT_EQ(m_frame->GetPathListPanel()->GetNotebook()->GetCurrentPage(), page);
    // Two rows of the list, one after the other, each alone.
    for (long row : {1, 2})
    {
        wxRect rect;
        ASSERT_TRUE(page->GetList()->GetItemRect(row, rect));
        // On the name, which stands at the right of the first column.
        const wxPoint name(page->GetList()->GetColumnWidth(0) - 10, rect.y + rect.height / 2);
        m_simulator.MouseMove(page->GetList()->ClientToScreen(name));
        vcttest::PumpEvents(30);
        m_simulator.MouseClick();
        vcttest::PumpEvents(100);
        ASSERT_EQ(page->GetSelectedRows(), std::vector<long>{row});
    }
    // Only the row picked last is selected, on the stage too: a click on it picks it alone.
    int selected = 0;
    for (const auto& path : m_map->GetPaths())
        for (const auto& point : path->GetPoints())
            selected += point->GetSelection();
    EXPECT_EQ(selected, 1);
    Click(WindowOf(Point(1, 2)));
    EXPECT_EQ(m_canvas->GetSelection(), std::vector<vctPoint*>{Point(1, 2)});
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_POINT);
    EXPECT_TRUE(m_frame->GetPropertyPanel()->IsEnabled()) << "one point: the panel is enabled";
}

TEST_F(StageTest, ThePointPanelFollowsThePointWhenItIsReanchoredOrReordered)
{
    Open();
    m_frame->SetSize(wxSize(1100, 1000)); // room for the path list's buttons
    vcttest::PumpEvents(100);
    vctPoint* point = Point(0, 1); // plain, between the anchors of path 0
    Click(WindowOf(point));
    auto* panel = dynamic_cast<vctPointPropertyPnl*>(m_frame->GetPropertyPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetPoint(), point);
    m_simulator.Char(WXK_DOWN, wxMOD_CONTROL);
    vcttest::PumpEvents(100);
    ASSERT_EQ(point->Y, 105);
    EXPECT_EQ(panel->GetYField()->GetValue(), "105");

    const auto chooseType = [panel](int type) {
        panel->GetTypeChoice()->SetSelection(type);
        wxCommandEvent chosen(wxEVT_CHOICE, panel->GetTypeChoice()->GetId());
        chosen.SetInt(type);
        chosen.SetEventObject(panel->GetTypeChoice());
        panel->GetTypeChoice()->GetEventHandler()->ProcessEvent(chosen);
        vcttest::PumpEvents(50);
    };
    // A plain point goes back onto the line between the anchors, and the fields with it.
    chooseType(0);
    EXPECT_EQ(point->Y, 100);
    EXPECT_EQ(panel->GetYField()->GetValue(), "100");
    chooseType(1);
    EXPECT_TRUE(panel->GetYField()->IsEnabled());
    EXPECT_EQ(panel->GetYField()->GetValue(), "100");

    // Moved down in the path list it takes the next place: (300, 100), then the end.
    vctPathListPage* page = m_frame->GetPathListPanel()->FindPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetSelectedRows(), std::vector<long>{1});
    wxWindow* down = page->GetButton(PathListId::MoveDown);
    for (const char* x : {"300", "400"})
    {
        ASSERT_TRUE(down->IsEnabled());
        m_simulator.MouseMove(down->GetScreenRect().GetPosition() + down->GetSize() / 2);
        vcttest::PumpEvents(30);
        m_simulator.MouseClick();
        vcttest::PumpEvents(600); // two clicks in a row would be a double click
        EXPECT_EQ(panel->GetPoint(), point);
        EXPECT_EQ(wxString::Format("%d", static_cast<int>(point->X)), x);
        EXPECT_EQ(panel->GetXField()->GetValue(), x);
    }
    EXPECT_FALSE(panel->GetTypeChoice()->IsEnabled()) << "the last point of its path stays an anchor";
}
