// The hotspot editor driven through its windows: drawing, moving and resizing hotspots on
// the canvas, the property fields and their validator, the values that reach the project
// file, Cancel, and the zoom box.
#include "model/Hotspot.h"
#include "model/IconLib.h"
#include "tests/ui/ControlTestHelpers.h"
#include "tests/ui/HotspotTestSupport.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/CustomToggleCtrl.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/controls/IconPicker.h"
#include "ui/dialogs/HotspotDlg.h"
#include "ui/dialogs/HotspotPropertyPnl.h"
#include "ui/dialogs/ScenePropertyPnl.h"
#include "ui/dialogs/TextHintSetDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
using Component::HotspotCanvasCtrl;
using controltest::SendMouse;
using controltest::Settle;

// Runs `drive` on a modal dialog of type T instead of showing it; its result ends it.
template <typename T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>>
{
public:
    // The callable gets the dialog by reference in place of the modal loop, and the int it returns
    // becomes what the dialog's ShowModal returns to the code under test.
    explicit ExpectDialog(std::function<int(T&)> drive) : m_drive(std::move(drive)) {}

protected:
    // The dialog is not shown here, so a drive that needs a laid-out canvas shows and hides it
    // itself, as the Cancel test's edit lambda does.
    int OnInvoked(T* dialog) const override { return m_drive(*dialog); }

private:
    std::function<int(T&)> m_drive;
};

// Each test gets one hotspot dialog, opened modelessly on the fixture's `point`; the base fixture
// supplies the project, `point`, `projectFolder`, `messages` and `SavedProject`.
class HotspotEditorTest : public hotspottest::ProjectFixture
{
protected:
    // Order matters: the base SetUp makes the project and its scene, PrepareScene may then
    // overwrite the scene picture before the dialog reads it, SetPoint must succeed before the
    // dialog is shown, and only a shown dialog gets a sized canvas.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        PrepareScene();
        dialog = new vctHotspotDlg(nullptr, GetConfig(), nullptr);
        ASSERT_TRUE(dialog->SetPoint(point));
        dialog->Show();
        // Waits until the canvas is wider than 300 pixels, the layout that WindowOf and the hit
        // tests below rely on; Settle then lets the first paints finish.
        vcttest::WaitFor([this] { return canvas()->GetCanvasClientSize().x > 300; });
        Settle();
    }

    // The dialog goes before the base fixture tears down the project it edits; Destroy on a
    // top-level window is deferred, so Settle lets it actually run.
    void TearDown() override
    {
        dialog->Destroy();
        Settle();
        ProjectFixture::TearDown();
    }

    // Runs before the dialog opens on the first scene.
    virtual void PrepareScene() {}

    // Fetched from the dialog on each call.
    HotspotCanvasCtrl* canvas() const { return dialog->GetCanvas(); }

    // Maps a scene position to canvas window pixels and rounds each axis to the nearest integer,
    // so 100.6 becomes 101; the one-pixel tolerance of ExpectRect absorbs this rounding.
    wxPoint WindowOf(double x, double y) const
    {
        const wxPoint2DDouble p = canvas()->ImageToWindow(x, y);
        return wxPoint(static_cast<int>(std::lround(p.m_x)), static_cast<int>(std::lround(p.m_y)));
    }

    // A press, moves in steps while the button is held, and a release, in window pixels.
    void Drag(const wxPoint& from, const wxPoint& to)
    {
        // Synthetic events go straight to the canvas, so the real pointer and focus play no part;
        // the four motions carry the held-button flag and use integer steps, so from (0, 0) to
        // (60, 30) they pass (15, 7), (30, 15), (45, 22) and (60, 30).
        SendMouse(canvas(), wxEVT_LEFT_DOWN, from);
        for (int step = 1; step <= 4; ++step)
            SendMouse(canvas(), wxEVT_MOTION, from + (to - from) * step / 4, true);
        SendMouse(canvas(), wxEVT_LEFT_UP, to);
        Settle();
    }

    void PressAddButton()
    {
        // A press and release at (5, 5) in the button's own client coordinates toggles it; the
        // assertion stops only this helper, not the calling test.
        SendMouse(dialog->GetAddButton(), wxEVT_LEFT_DOWN, wxPoint(5, 5));
        SendMouse(dialog->GetAddButton(), wxEVT_LEFT_UP, wxPoint(5, 5));
        ASSERT_TRUE(canvas()->IsAddMode());
    }

    // A hotspot at (x, y, 40 x 40) made through the canvas: add mode and a click.
    vctHotspot* ClickNewHotspot(int x, int y)
    {
        // A press and release on the same spot is a drag of no size, which in add mode makes a
        // hotspot of the default size; the count taken before checks that exactly one was added,
        // and the newest is taken from the back of the list.
        PressAddButton();
        const size_t before = point->GetHotspots().size();
        SendMouse(canvas(), wxEVT_LEFT_DOWN, WindowOf(x, y));
        SendMouse(canvas(), wxEVT_LEFT_UP, WindowOf(x, y));
        Settle();
        EXPECT_EQ(point->GetHotspots().size(), before + 1);
        return point->GetHotspots().back().get();
    }

    // One scene pixel of slack per value covers the rounding between window and scene pixels.
    static void ExpectRect(const vctHotspot& hotspot, double x, double y, double width, double height)
    {
        EXPECT_NEAR(hotspot.GetX(), x, 1.0);
        EXPECT_NEAR(hotspot.GetY(), y, 1.0);
        EXPECT_NEAR(hotspot.GetExtentWidth(), width, 1.0);
        EXPECT_NEAR(hotspot.GetExtentHeight(), height, 1.0);
    }

    vctHotspotDlg* dialog = nullptr;
};

// At each zoom the same 60 x 30 window-pixel drag must become 60 / scale by 30 / scale scene
// pixels, for example 120 x 60 at 50 %.
TEST_F(HotspotEditorTest, ADragInAddModeDrawsAHotspotInScenePixelsAtEveryZoom)
{
    struct Case
    {
        const char* zoom;
        double scale;
    };
    for (const Case& c : {Case{"100%", 1.0}, Case{"50%", 0.5}})
    {
        SCOPED_TRACE(c.zoom);
        // ApplyZoomText reports whether the text was accepted; the zoom it sets is checked right
        // after.
        ASSERT_TRUE(dialog->ApplyZoomText(c.zoom));
        ASSERT_DOUBLE_EQ(canvas()->GetZoom(), c.scale);
        PressAddButton();
        const wxPoint from = WindowOf(100, 80);
        const wxPoint to = from + wxPoint(60, 30); // window pixels
        const size_t before = point->GetHotspots().size();
        Drag(from, to);
        ASSERT_EQ(point->GetHotspots().size(), before + 1);
        const vctHotspot& drawn = *point->GetHotspots().back();
        // At 100 % the drawn hotspot is 60 x 30 scene pixels, at 50 % it is 120 x 60, both
        // starting at scene (100, 80).
        ExpectRect(drawn, 100, 80, 60 / c.scale, 30 / c.scale);
        EXPECT_FALSE(canvas()->IsAddMode()) << "one drag adds one hotspot";
        EXPECT_FALSE(dialog->GetAddButton()->IsPressed());
        EXPECT_EQ(drawn.GetSelection(), 1);
        ASSERT_NE(dialog->GetHotspotPanel(), nullptr);
        // The width field shows the width cut to a whole number, as the %d format does here.
        EXPECT_EQ(dialog->GetHotspotPanel()->GetField(vctHotspotPropertyPnl::ID_W)->GetValue(),
                  wxString::Format("%d", static_cast<int>(drawn.GetExtentWidth())));
        // New hotspots show the default icon, copied into the project.
        EXPECT_TRUE(drawn.GetAppearanceImage(IMAGE_NORMAL).StartsWith(projectFolder));
        // The default icon must be a file copied into the project folder, not a reference to the
        // library.
        EXPECT_TRUE(wxFileName::FileExists(drawn.GetAppearanceImage(IMAGE_NORMAL)));
    }
}

TEST_F(HotspotEditorTest, AClickInAddModeMakesADefaultHotspotAndAThinDragMakesNone)
{
    const vctHotspot* clicked = ClickNewHotspot(200, 100);
    ExpectRect(*clicked, 200, 100, 40, 40);

    // Near the right edge the default size is moved inside the panorama.
    const vctHotspot* edge = ClickNewHotspot(hotspottest::SCENE_WIDTH - 10, 100);
    // A default 40-pixel hotspot clicked 10 pixels from the right edge would run 30 pixels past
    // it, so it is shifted left to start at SCENE_WIDTH - 40.
    ExpectRect(*edge, hotspottest::SCENE_WIDTH - 40, 100, 40, 40);

    // A drag along a line has no height: nothing is made and add mode ends.
    PressAddButton();
    const size_t before = point->GetHotspots().size();
    // Both ends share y = 200, so the box has no height and nothing is made.
    Drag(WindowOf(300, 200), WindowOf(380, 200));
    EXPECT_EQ(point->GetHotspots().size(), before);
    EXPECT_FALSE(canvas()->IsAddMode());
}

TEST_F(HotspotEditorTest, TheMouseSelectsThenMovesAndResizesAndStaysInsideThePanorama)
{
    vctHotspot* hotspot = ClickNewHotspot(100, 100);
    // The selection is cleared in the model and in the canvas's own list, so the next press only
    // selects instead of moving.
    point->SetAllHotspotSelection(0);
    canvas()->Selection().clear();

    // The press that selects does not move.
    Drag(WindowOf(120, 120), WindowOf(150, 130));
    // The first drag picks the hotspot but must leave it where it was.
    ExpectRect(*hotspot, 100, 100, 40, 40);
    EXPECT_EQ(hotspot->GetSelection(), 1);

    // A second press inside moves it.
    Drag(WindowOf(120, 120), WindowOf(150, 130));
    // At the zoom the dialog opens with, the (30, 10) window-pixel drag moves it from (100, 100)
    // to (130, 110).
    ExpectRect(*hotspot, 130, 110, 40, 40);
    EXPECT_EQ(dialog->GetHotspotPanel()->GetField(vctHotspotPropertyPnl::ID_X)->GetValue(), "130");

    // The bottom-right handle resizes.
    Drag(WindowOf(168, 148), WindowOf(188, 158));
    ExpectRect(*hotspot, 130, 110, 60, 50);

    // Dragged far beyond the right edge it stops at the edge.
    Drag(WindowOf(160, 130), WindowOf(160 + 2000, 130));
    ExpectRect(*hotspot, hotspottest::SCENE_WIDTH - 60, 110, 60, 50);

    // The left handle dragged past the right edge stops at the last valid width.
    const double right = hotspot->GetX() + hotspot->GetExtentWidth();
    // Pulling the left edge 200 pixels right would turn the width negative; the width stays at
    // least MIN_EXTENT and the right edge recorded before stays put.
    Drag(WindowOf(hotspot->GetX() + 1, 135), WindowOf(hotspot->GetX() + 200, 135));
    EXPECT_GE(hotspot->GetExtentWidth(), HotspotCanvasCtrl::MIN_EXTENT);
    EXPECT_NEAR(hotspot->GetX() + hotspot->GetExtentWidth(), right, 1.0);
}

TEST_F(HotspotEditorTest, TheGeometryFieldsMoveAndResizeWithinTheScene)
{
    vctHotspot* hotspot = ClickNewHotspot(100, 100);
    vctHotspotPropertyPnl* panel = dialog->GetHotspotPanel();
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        int field;
        const char* text;
        bool accepted;
        double x, y, width, height;
        const char* message;
    };
    // The rows run in order on one hotspot, each starting from the state the row before left:
    // rejected rows keep the previous geometry, x 790 with width 90 would end past the right edge
    // and is pulled back to 710, and width 500 is cut to the 90 that is left before the edge.
    const Case cases[] = {
        {vctHotspotPropertyPnl::ID_W, "90", true, 100, 100, 90, 40, nullptr},
        {vctHotspotPropertyPnl::ID_H, "70", true, 100, 100, 90, 70, nullptr},
        {vctHotspotPropertyPnl::ID_X, "250", true, 250, 100, 90, 70, nullptr},
        // Inside the scene but too far right for the width: moved in.
        {vctHotspotPropertyPnl::ID_X, "790", true, 710, 100, 90, 70, nullptr},
        {vctHotspotPropertyPnl::ID_Y, "395", true, 710, 330, 90, 70, nullptr},
        {vctHotspotPropertyPnl::ID_X, "900", false, 710, 330, 90, 70, "must stay inside the panorama"},
        {vctHotspotPropertyPnl::ID_W, "0", false, 710, 330, 90, 70, "must stay inside the panorama"},
        {vctHotspotPropertyPnl::ID_W, "40000", false, 710, 330, 90, 70, "Out of range!"},
        {vctHotspotPropertyPnl::ID_Y, "abc", false, 710, 330, 90, 70, "Out of range!"},
        // Wider than what is left of the scene: cut at the edge.
        {vctHotspotPropertyPnl::ID_W, "500", true, 710, 330, 90, 70, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("field %d text %s", c.field, c.text).ToStdString());
        // Cleared per row so that each row's message check sees only its own box.
        messages.Clear();
        // ChangeValue sets the text without a text event, so only CommitGeometry applies it.
        panel->GetField(c.field)->ChangeValue(c.text);
        EXPECT_EQ(panel->CommitGeometry(c.field), c.accepted);
        ExpectRect(*hotspot, c.x, c.y, c.width, c.height);
        if (c.message)
        {
            EXPECT_TRUE(messages.Contains(c.message));
        }
        else
        {
            EXPECT_TRUE(messages.Texts().empty());
        }
        // The field shows what the hotspot has.
        const wxString shown = panel->GetField(c.field)->GetValue();
        // The value to compare is chosen by the field under test; after a rejected commit the
        // field must show the hotspot's unchanged value again.
        const double expected = c.field == vctHotspotPropertyPnl::ID_X   ? c.x
                                : c.field == vctHotspotPropertyPnl::ID_Y ? c.y
                                : c.field == vctHotspotPropertyPnl::ID_W ? c.width
                                                                         : c.height;
        EXPECT_EQ(shown, wxString::Format("%d", static_cast<int>(expected)));
    }
}

TEST_F(HotspotEditorTest, TypingIntoAGeometryFieldSwallowsKeysThatLeaveTheRange)
{
    ClickNewHotspot(100, 100);
    wxTextCtrl* width = dialog->GetHotspotPanel()->GetField(vctHotspotPropertyPnl::ID_W);
    // Starts from an empty field so that only the typed keys make up the value.
    width->ChangeValue(wxString());
    // The keys are 5, 0, 0, 0 and x; the expected 500 means the fourth 0, which would make 5000,
    // and the letter are both refused.
    for (const char key : wxString("5000x"))
    {
        // Both key fields are filled since a validator may read either.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.m_uniChar = key;
        // A key counts as let through when the validator does not handle it or handles it and
        // skips it; only then is it inserted.
        event.SetEventObject(width);
        // The validator filters first; a key it lets through is inserted as typing would.
        if (!width->GetValidator()->ProcessEvent(event) || event.GetSkipped())
            width->WriteText(wxString(key));
    }
    EXPECT_EQ(width->GetValue(), "500");
}

// Answers the text settings dialog: right aligned, 12 points bold, red, no wrap.
int ChooseTextStyle(vctTextSetDlg& dialog)
{
    // The size list starts at vctFontRow::MIN_SIZE, so 12 points is index 12 - MIN_SIZE.
    dialog.GetAlignList()->SetSelection(ALIGN_RIGHT);
    dialog.GetWrapBox()->SetValue(false);
    dialog.GetFontRow().GetSizeList()->SetSelection(12 - vctFontRow::MIN_SIZE);
    dialog.GetFontRow().GetBoldToggle()->SetValue(true);
    dialog.GetFontRow().GetItalicToggle()->SetValue(false);
    dialog.GetFontRow().GetColourPicker()->SetColour(wxColour(200, 0, 0));
    // OK makes the caller apply the chosen style.
    return wxID_OK;
}

int ChooseHintStyle(vctHintSetDlg& dialog)
{
    // Index 0 is the smallest size in the list.
    dialog.GetFontRow().GetSizeList()->SetSelection(0);
    dialog.GetBackgroundPicker()->SetColour(wxColour(255, 250, 205));
    dialog.GetBorderPicker()->SetColour(wxColour(40, 40, 40));
    return wxID_OK;
}

TEST_F(HotspotEditorTest, AppearanceCaptionAndHintReachTheProjectFile)
{
    vctHotspot* first = ClickNewHotspot(100, 100);
    vctHotspot* second = ClickNewHotspot(300, 100);
    // Both selected: the panel applies to both.
    point->SetAllHotspotSelection(1);
    canvas()->Selection() = {first, second};
    vctHotspotEvent select(vctEVT_HOTSPOT, canvas()->GetId(), HOTSPOT_SELECTED);
    select.SetHotspots({first, second});
    canvas()->GetEventHandler()->ProcessEvent(select);
    vctHotspotPropertyPnl* panel = dialog->GetHotspotPanel();
    ASSERT_NE(panel, nullptr);
    // With two hotspots, position and name fields are disabled, since they can only belong to one
    // hotspot.
    EXPECT_FALSE(panel->GetField(vctHotspotPropertyPnl::ID_X)->IsEnabled());
    EXPECT_FALSE(panel->GetField(vctHotspotPropertyPnl::ID_NAME)->IsEnabled());

    const vctIconLibrary library = vctIconLibrary::Installed();
    ASSERT_TRUE(library.HasIcon("Arrow Forward"));
    // The icon's pictures are applied to both selected hotspots; the check below shows they end up
    // copied into the project folder.
    panel->ApplyIcon(library.Pictures("Arrow Forward"));
    panel->GetField(vctHotspotPropertyPnl::ID_TEXT)->ChangeValue("Garden");
    // As with the geometry fields, ChangeValue alone changes nothing; the Commit calls apply the
    // text.
    panel->CommitText();
    panel->GetField(vctHotspotPropertyPnl::ID_HINT)->ChangeValue("Walk to the garden");
    panel->CommitHint();
    // Each style dialog is answered by its Choose function instead of being shown modally.
    wxTEST_DIALOG(panel->EditTextStyle(), ExpectDialog<vctTextSetDlg>(ChooseTextStyle));
    wxTEST_DIALOG(panel->EditHintStyle(), ExpectDialog<vctHintSetDlg>(ChooseHintStyle));

    for (const vctHotspot* hotspot : {first, second})
    {
        EXPECT_EQ(hotspot->GetAppearanceStyle(), APPEARANCE_IMAGES);
        EXPECT_TRUE(hotspot->GetAppearanceImage(IMAGE_MOUSE_OVER).StartsWith(projectFolder));
        EXPECT_EQ(hotspot->GetAlign(), ALIGN_RIGHT);
        EXPECT_EQ(hotspot->GetTextFont().PointSize, 12);
        EXPECT_TRUE(hotspot->GetTextFont().Bold);
        EXPECT_EQ(hotspot->GetHintFont().PointSize, 8);
    }
    // The styles become the defaults for new hotspots.
    EXPECT_EQ(GetConfig().TextAlign, ALIGN_RIGHT);
    EXPECT_EQ(GetConfig().HintBgColor, wxColour(255, 250, 205));

    // The project is written out and read back as text, so the checks below see the file, not the
    // model.
    const wxString saved = SavedProject();
    EXPECT_EQ(saved.Freq('\n') > 0, true);
    // Style 1 stands for pictures here, style 0 for none below; the mouse-over picture is expected
    // under the project's Hotspot folder.
    for (const char* expected :
         {"<TextValue>Garden</TextValue>", "<HintValue>Walk to the garden</HintValue>", "<AppearanceStyle>1</AppearanceStyle>",
          "<Align>1</Align>", "<IsWrap>0</IsWrap>", "<Size>12</Size>", "<Bold>1</Bold>", "Hotspot\\1.png</MouseOverImage>"})
        EXPECT_TRUE(saved.Contains(expected)) << expected;

    // "None" drops the pictures of both and shows the built-in look.
    panel->SetAppearanceStyle(APPEARANCE_NONE);
    EXPECT_TRUE(first->GetAppearanceImage(IMAGE_NORMAL).empty());
    EXPECT_TRUE(SavedProject().Contains("<AppearanceStyle>0</AppearanceStyle>"));
}

// Library icons that share file names must be copied to distinct project files; each copy is
// compared by size with the first picture of its own library icon.
TEST_F(HotspotEditorTest, TwoLibraryIconsWithTheSameFileNamesKeepTheirOwnPictures)
{
    vctHotspot* first = ClickNewHotspot(100, 100);
    const vctIconLibrary library = vctIconLibrary::Installed();
    dialog->GetHotspotPanel()->ApplyIcon(library.Pictures("Arrow Left"));
    vctHotspot* second = ClickNewHotspot(300, 100);
    dialog->GetHotspotPanel()->ApplyIcon(library.Pictures("Arrow Right"));
    EXPECT_NE(first->GetAppearanceImage(IMAGE_NORMAL), second->GetAppearanceImage(IMAGE_NORMAL));
    EXPECT_EQ(wxFileName::GetSize(first->GetAppearanceImage(IMAGE_NORMAL)),
              wxFileName::GetSize(library.Pictures("Arrow Left")[0]));
    EXPECT_EQ(wxFileName::GetSize(second->GetAppearanceImage(IMAGE_NORMAL)),
              wxFileName::GetSize(library.Pictures("Arrow Right")[0]));
}

TEST_F(HotspotEditorTest, TheZoomBoxTakesPercentagesWithinItsRange)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double zoom;
        const char* shown;
    };
    // Rows run in order: 4 % is taken as it is, a bare 2 counts as percent and rises to the 3 %
    // minimum, 900 % is capped at 800 %, and the refused text leaves the 1.5 set by the row
    // before.
    for (const Case& c : {Case{"4%", true, 0.04, "4%"}, Case{"2", true, 0.03, "3%"}, Case{"900%", true, 8.0, "800%"},
                          Case{"150%", true, 1.5, "150%"}, Case{"abc", false, 1.5, nullptr}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dialog->ApplyZoomText(c.text), c.accepted);
        EXPECT_NEAR(canvas()->GetZoom(), c.zoom, 1e-9);
        if (c.shown)
        {
            EXPECT_EQ(dialog->GetZoomBox()->GetValue(), c.shown);
        }
    }
    // A zoom the list does not hold shows "Best Fit".
    vctZoomEvent zoomed(vctEVT_ZOOM, canvas()->GetId(), 37);
    canvas()->GetEventHandler()->ProcessEvent(zoomed);
    EXPECT_EQ(dialog->GetZoomBox()->GetValue(), "Best Fit");
}

TEST_F(HotspotEditorTest, DeleteRemovesTheSelectedHotspots)
{
    ClickNewHotspot(100, 100);
    vctHotspot* kept = ClickNewHotspot(300, 100);
    const int keptIndex = kept->GetIndex();
    // Only one of the three is removed by the Delete key below; the middle hotspot, made before
    // the last, must survive.
    ClickNewHotspot(500, 100);
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    canvas()->GetEventHandler()->ProcessEvent(del);
    Settle();
    ASSERT_EQ(point->GetHotspots().size(), 2u);
    EXPECT_NE(point->FindHotspotByIndex(keptIndex), nullptr);
    // With no hotspot left selected, the scene panel is shown.
    EXPECT_NE(dialog->GetScenePanel(), nullptr);
}

TEST_F(HotspotEditorTest, BoxSelectionAndGroupMovesReportWhatTheyDid)
{
    vctHotspot* left = ClickNewHotspot(100, 100);
    vctHotspot* right = ClickNewHotspot(200, 100);
    point->SetAllHotspotSelection(0);
    canvas()->Selection().clear();
    // Records every hotspot event the canvas sends from here on.
    controltest::Recorder<vctHotspotEvent> events(canvas(), vctEVT_HOTSPOT);

    // A box around nothing: "selected" with an empty list, and the scene panel.
    vcttest::CapturedLog log;
    // The box from (400, 250) to (450, 300) holds no hotspot, yet a selected event with an empty
    // list is still sent and the log notes it.
    Drag(WindowOf(400, 250), WindowOf(450, 300));
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(events.events.back().GetKind(), HOTSPOT_SELECTED);
    EXPECT_TRUE(events.events.back().GetHotspots().empty());
    EXPECT_TRUE(log.Contains("No hotspot selected!"));
    EXPECT_NE(dialog->GetScenePanel(), nullptr);

    // A box around both selects both; dragging one moves both and reports no single change.
    Drag(WindowOf(90, 90), WindowOf(250, 150));
    EXPECT_EQ(events.events.back().GetHotspots().size(), 2u);
    EXPECT_EQ(left->GetSelection() + right->GetSelection(), 2);
    events.events.clear();
    // Pressing inside the left one and dragging by (10, 20) moves both, to (110, 120) and (210,
    // 120).
    Drag(WindowOf(120, 120), WindowOf(130, 140));
    ExpectRect(*left, 110, 120, 40, 40);
    ExpectRect(*right, 210, 120, 40, 40);
    // A group move must not be reported as a change of one hotspot.
    for (const vctHotspotEvent& event : events.events)
        EXPECT_NE(event.GetKind(), HOTSPOT_CHANGED);
}

TEST_F(HotspotEditorTest, WheelAndKeysZoomWithinTheLimits)
{
    controltest::Recorder<vctZoomEvent> zooms(canvas(), vctEVT_ZOOM);
    // A wheel event of one notch in either direction, with a delta of 120 as mouse wheels send it.
    auto wheel = [this](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        canvas()->GetEventHandler()->ProcessEvent(event);
        Settle();
    };
    ASSERT_TRUE(dialog->ApplyZoomText("800%"));
    // At the 800 % top the wheel up changes nothing and sends no zoom event.
    wheel(120);
    EXPECT_DOUBLE_EQ(canvas()->GetZoom(), 8.0);
    EXPECT_TRUE(zooms.events.empty());
    wheel(-120);
    // One notch down lowers the zoom and sends exactly one event; the box then shows the new zoom
    // as a rounded percentage.
    EXPECT_LT(canvas()->GetZoom(), 8.0);
    EXPECT_EQ(zooms.events.size(), 1u);
    EXPECT_EQ(dialog->GetZoomBox()->GetValue(), wxString::Format("%d%%", static_cast<int>(std::lround(canvas()->GetZoom() * 100))));

    zooms.events.clear();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = '0';
    key.SetControlDown(true);
    // Ctrl+0 asks for the fitted view; both zoom events it produces carry -1 and the box shows
    // Best Fit.
    canvas()->GetEventHandler()->ProcessEvent(key);
    Settle();
    ASSERT_EQ(zooms.events.size(), 2u);
    EXPECT_EQ(zooms.events[0].GetPercent(), -1);
    EXPECT_EQ(zooms.events[1].GetPercent(), -1);
    EXPECT_EQ(dialog->GetZoomBox()->GetValue(), "Best Fit");
}

TEST_F(HotspotEditorTest, TheWordsBesideAToolActLikeItsPicture)
{
    // The label beside the add tool is found by its text; a real click 4 pixels inside its right
    // end, halfway down, must act like a click on the tool itself.
    wxWindow* caption = wxWindow::FindWindowByLabel("Add Hotspot", dialog);
    ASSERT_NE(caption, nullptr);
    const wxRect shown = caption->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(wxPoint(shown.GetRight() - 4, shown.y + shown.height / 2));
    Settle();
    mouse.MouseClick();
    Settle();
    EXPECT_TRUE(canvas()->IsAddMode());
    EXPECT_TRUE(dialog->GetAddButton()->IsPressed());
    // Waits 600 ms so the second click is not taken as a double click.
    vcttest::PumpEvents(600); // not a double click
    mouse.MouseClick();
    Settle();
    EXPECT_FALSE(canvas()->IsAddMode()) << "a second click ends add mode";
}

// At each zoom a new hotspot shows 40 x 40 window pixels, so its scene size is 40 / scale, for
// example 160 x 160 at 25 %; the positions are chosen apart from hotspots made in earlier rows.
TEST_F(HotspotEditorTest, FarOutNewHotspotsKeepTheirSizeOnScreenAndTheirHandlesCanBeGrabbed)
{
    struct Case
    {
        const char* zoom;
        int x, y; // apart from the hotspots of the cases before
    };
    for (const Case& c : {Case{"25%", 50, 50}, Case{"Best Fit", 450, 280}, Case{"200%", 400, 150}})
    {
        SCOPED_TRACE(c.zoom);
        ASSERT_TRUE(dialog->ApplyZoomText(c.zoom));
        Settle();
        const double scale = canvas()->GetZoom();
        vctHotspot* hotspot = ClickNewHotspot(c.x, c.y);
        const wxRect shown = canvas()->WindowRect(*hotspot);
        EXPECT_NEAR(shown.width, 40, 2);
        EXPECT_NEAR(shown.height, 40, 2);
        // The bottom-right handle, taken beside the frame where it is drawn, pulled further.
        const double width = hotspot->GetExtentWidth();
        const double height = hotspot->GetExtentHeight();
        // The handle is grabbed 3 pixels outside the frame's bottom-right corner, where it is
        // drawn, and the hit test must name it.
        const wxPoint corner = shown.GetBottomRight() + wxPoint(3, 3);
        EXPECT_EQ(canvas()->HitTestHandle(corner), Component::HANDLE_BOTTOM | Component::HANDLE_RIGHT);
        Drag(corner, corner + wxPoint(20, 10));
        EXPECT_EQ(hotspot->GetSelection(), 1);
        // 20 window pixels at 25 % are 80 scene pixels, with 2 window pixels of slack, here 8
        // scene pixels.
        EXPECT_NEAR(hotspot->GetExtentWidth(), width + 20 / scale, 2 / scale);
        EXPECT_NEAR(hotspot->GetExtentHeight(), height + 10 / scale, 2 / scale);
        // Inside the frame the press moves it.
        const double x = hotspot->GetX();
        // A press 20 pixels inside the frame's top-left corner falls on the body, so the drag
        // moves instead of resizing.
        const wxPoint inside = canvas()->WindowRect(*hotspot).GetPosition() + wxPoint(20, 20);
        Drag(inside, inside + wxPoint(8, 0));
        EXPECT_NEAR(hotspot->GetX(), x + 8 / scale, 2 / scale);
    }
}

// The first scene replaced by a 16384 x 8192 photograph-like JPEG, more than a whole decode
// may take: the dialog shows it from a reduced copy and reads the full-size parts in view.
class BigPanoramaHotspotTest : public HotspotEditorTest
{
protected:
    static constexpr int BIG_WIDTH = 16384;
    static constexpr int BIG_HEIGHT = 8192;

    // Runs before the dialog opens, so the dialog reads this picture instead of the fixture's
    // scene.
    void PrepareScene() override
    {
        // A textured 2048 x 1024 panorama repeated: photograph-like to the coder, quick to make.
        wxImage tile = vctsample::MakePanorama(2048, 1024, 4);
        vctsample::AddTexture(tile, 5);
        wxImage big(BIG_WIDTH, BIG_HEIGHT, false);
        // Bytes in one RGB row of the tile, 2048 x 3 = 6144; each big row gets eight copies of
        // tile row y % 1024, filling 16384 pixels across.
        const std::size_t tileRow = static_cast<std::size_t>(tile.GetWidth()) * 3;
        for (int y = 0; y < BIG_HEIGHT; ++y)
            for (int x = 0; x < BIG_WIDTH; x += tile.GetWidth())
                std::memcpy(big.GetData() + (static_cast<std::size_t>(y) * BIG_WIDTH + x) * 3,
                            tile.GetData() + (y % tile.GetHeight()) * tileRow, tileRow);
        // JPEG quality for the saved file.
        big.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        ASSERT_TRUE(big.SaveFile(point->GetFilePath(), wxBITMAP_TYPE_JPEG));
    }

    // True when the canvas's image pyramid needs nothing more read for the current zoom, origin
    // and client area.
    bool FullSizeInView() const
    {
        const ImagePyramid& pyramid = canvas()->GetPyramid();
        const wxRect client(canvas()->GetCanvasClientSize());
        return !pyramid.NeedsReading(canvas()->GetZoom(), canvas()->GetOrigin(), client);
    }
};

TEST_F(BigPanoramaHotspotTest, OpensFromAReducedCopyAndPlacesDragsAndSavesHotspotsAtEveryZoom)
{
    ASSERT_TRUE(canvas()->IsLoaded());
    EXPECT_EQ(canvas()->GetSceneSize(), wxSize(BIG_WIDTH, BIG_HEIGHT));
    EXPECT_DOUBLE_EQ(canvas()->GetZoom(), 1.0);
    const ImagePyramid& pyramid = canvas()->GetPyramid();
    ASSERT_GE(pyramid.Levels().size(), 2u);
    // Level 1 holds 8192 x 4096, half the scene in each direction.
    EXPECT_EQ(pyramid.Levels()[1].size, wxSize(BIG_WIDTH / 2, BIG_HEIGHT / 2)) << "the copy held is reduced";
    EXPECT_FALSE(pyramid.Levels()[0].pixels.IsOk()) << "the full size is never held whole";

    // At 100 % the full-size blocks in view are read after the reduced copy was shown.
    EXPECT_TRUE(vcttest::WaitFor([this] {
        canvas()->Refresh();
        return FullSizeInView();
    }));

    // A hotspot drawn in the middle of the scene at 100 %, moved at 12 %, saved.
    canvas()->CenterOn(9200, 4200);
    Settle();
    PressAddButton();
    // At 100 % the 400 x 200 window-pixel drag makes a hotspot of 400 x 200 scene pixels.
    Drag(WindowOf(9000, 4100), WindowOf(9000, 4100) + wxPoint(400, 200));
    ASSERT_EQ(point->GetHotspots().size(), 1u);
    vctHotspot* hotspot = point->GetHotspots().back().get();
    ExpectRect(*hotspot, 9000, 4100, 400, 200);
    // At 12 % a window pixel covers about 8.3 scene pixels.
    ASSERT_TRUE(dialog->ApplyZoomText("12%"));
    canvas()->CenterOn(9200, 4200);
    Settle();
    point->SetAllHotspotSelection(0);
    canvas()->Selection().clear();
    // The first drag only selects; the identical second one moves by 12 / 0.12 = 100 and 6 / 0.12
    // = 50 scene pixels, from (9000, 4100) to (9100, 4150).
    Drag(WindowOf(9200, 4200), WindowOf(9200, 4200) + wxPoint(12, 6)); // selects
    Drag(WindowOf(9200, 4200), WindowOf(9200, 4200) + wxPoint(12, 6)); // moves 100 x 50 scene pixels
    ExpectRect(*hotspot, 9100, 4150, 400, 200);
    EXPECT_TRUE(FullSizeInView()) << "a reduced copy serves 12 %";

    const wxString saved = SavedProject();
    // The new position must reach the saved file as written attributes.
    EXPECT_TRUE(saved.Contains("X=\"9100\" Y=\"4150\"")) << saved;
}

TEST_F(HotspotEditorTest, TheIconPickerShowsEveryRowOnTheScreen)
{
    ClickNewHotspot(100, 100);
    vctHotspotPropertyPnl* panel = dialog->GetHotspotPanel();
    ASSERT_NE(panel, nullptr);
    wxWindow* button = panel->GetControl(vctHotspotPropertyPnl::ID_ICON_LIBRARY);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    wxUIActionSimulator mouse;
    // A real click on the centre of the icon library button opens the picker.
    mouse.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    Settle();
    mouse.MouseClick();
    ASSERT_TRUE(vcttest::WaitFor([&] { return panel->GetIconPicker() && panel->GetIconPicker()->IsShown(); }));
    const vctSimpleTransientPopup* picker = panel->GetIconPicker();
    const vctBitmapGrid* grid = picker->GetGrid();
    const int rows = grid->GetNumberRows();
    // The grid has one row per icon of the installed library.
    ASSERT_EQ(rows, static_cast<int>(ListIconLibrary(vctIconLibrary::Installed()).size()));
    // The client height must hold the column labels and every row at the picker's cell size, so no
    // row is clipped.
    EXPECT_GE(grid->GetClientSize().y, grid->GetColLabelSize() + rows * vctSimpleTransientPopup::CELL_SIZE)
        << "all " << rows << " rows unclipped";
    // The client area of the display that holds the picker must contain the whole picker.
    const wxRect screen = wxDisplay(static_cast<unsigned>(wxDisplay::GetFromWindow(picker))).GetClientArea();
    EXPECT_TRUE(screen.Contains(picker->GetScreenRect())) << "on the screen";
    panel->CloseIconPicker();
}

// No dialog is opened in SetUp; each test runs the dialog modally through EditPointHotspots.
class HotspotCancelTest : public hotspottest::ProjectFixture
{
};

TEST_F(HotspotCancelTest, CancelPutsEverythingBackAndOkKeepsTheEdits)
{
    // The hotspot and its texts exist before the dialog opens, so Cancel has something to restore.
    vctHotspot* original = point->AddHotspotAt(100, 100);
    original->SetTextValue("Original caption");
    original->SetHintValue("Original hint");
    // The saved file and scene name taken before the edit are compared after Cancel.
    const wxString before = SavedProject();
    const wxString name = point->GetName();

    // Adds a hotspot, moves and renames the first, deletes nothing else, renames the scene.
    auto edit = [this](vctHotspotDlg& dialog) {
        dialog.Show();
        vcttest::WaitFor([&] { return dialog.GetCanvas()->GetCanvasClientSize().x > 300; });
        HotspotCanvasCtrl* canvas = dialog.GetCanvas();
        dialog.GetScenePanel()->GetNameField()->ChangeValue("Renamed scene");
        dialog.GetScenePanel()->CommitName();
        canvas->SetAddMode(true);
        SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(300, 200));
        SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(300, 200));
        Settle();
        vctHotspot* first = point->GetHotspots().front().get();
        first->SetX(400);
        first->SetTextValue("Changed");
        EXPECT_EQ(point->GetName(), "Renamed scene");
        EXPECT_EQ(point->GetHotspots().size(), 2u);
        dialog.Hide();
        return 0;
    };
    // After Cancel the scene name, the hotspots and their texts, and the saved file must all be as
    // before.
    wxTEST_DIALOG(EXPECT_EQ(EditPointHotspots(nullptr, point, GetConfig(), nullptr), wxID_CANCEL),
                  ExpectDialog<vctHotspotDlg>([&edit](vctHotspotDlg& d) {
                      edit(d);
                      return static_cast<int>(wxID_CANCEL);
                  }));
    EXPECT_EQ(point->GetName(), name);
    EXPECT_EQ(SavedProject(), before);
    ASSERT_EQ(point->GetHotspots().size(), 1u);
    EXPECT_EQ(point->GetHotspots().front()->GetTextValue(), "Original caption");
    EXPECT_EQ(point->GetHotspots().front()->GetHintValue(), "Original hint");

    // The same edit ended with OK keeps the new name, both hotspots and the changed text and
    // position.
    wxTEST_DIALOG(EXPECT_EQ(EditPointHotspots(nullptr, point, GetConfig(), nullptr), wxID_OK),
                  ExpectDialog<vctHotspotDlg>([&edit](vctHotspotDlg& d) {
                      edit(d);
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(point->GetName(), "Renamed scene");
    EXPECT_EQ(point->GetHotspots().size(), 2u);
    const wxString after = SavedProject();
    EXPECT_TRUE(after.Contains("<TextValue>Changed</TextValue>"));
    EXPECT_TRUE(after.Contains("X=\"400\""));
    // A new hotspot never reuses the index of one handed out during the cancelled edit.
    EXPECT_NE(point->GetHotspots()[0]->GetIndex(), point->GetHotspots()[1]->GetIndex());
}

// The dialog run modally as the point panel runs it, driven from inside its own loop.
class HotspotCloseTest : public hotspottest::ProjectFixture
{
protected:
    // Runs EditPointHotspots; `drive` gets the shown dialog. The dialog's end code.
    int RunDialog(std::function<void(vctHotspotDlg&)> drive)
    {
        // CallAfter queues the drive, which runs once the modal loop started below processes
        // events; it takes the last modal hotspot dialog among the top-level windows.
        wxTheApp->CallAfter([drive] {
            vctHotspotDlg* shown = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<vctHotspotDlg*>(window); dialog && dialog->IsModal())
                    shown = dialog;
            ASSERT_NE(shown, nullptr);
            vcttest::WaitFor([shown] { return shown->GetCanvas()->GetCanvasClientSize().x > 300; });
            drive(*shown);
            // A dialog still open here has refused to close: end it as the test's failure.
            if (shown->IsModal())
            {
                ADD_FAILURE() << "the dialog stayed open";
                // Ending the dialog here keeps a dialog that refuses to close from hanging the
                // test.
                shown->EndModal(wxID_ABORT);
            }
        });
        // Returns the dialog's end code.
        return EditPointHotspots(nullptr, point, GetConfig(), nullptr);
    }

    static void AddHotspot(vctHotspotDlg& dialog)
    {
        dialog.GetCanvas()->SetAddMode(true);
        SendMouse(dialog.GetCanvas(), wxEVT_LEFT_DOWN, wxPoint(300, 200));
        SendMouse(dialog.GetCanvas(), wxEVT_LEFT_UP, wxPoint(300, 200));
        Settle();
    }

    // Escape pressed over the dialog.
    static void PressEscape(vctHotspotDlg& dialog)
    {
        // The real pointer is put over the canvas so the simulated Escape reaches this dialog.
        wxUIActionSimulator keys;
        keys.MouseMove(dialog.GetCanvas()->GetScreenRect().GetPosition() + wxPoint(20, 20));
        Settle();
        keys.Char(WXK_ESCAPE);
        Settle();
    }
};

TEST_F(HotspotCloseTest, TheCloseBoxAndEscapeAskBeforeDroppingChanges)
{
    // Unchanged: closes without a word.
    EXPECT_EQ(RunDialog([](vctHotspotDlg& dialog) { dialog.Close(); }), wxID_CANCEL);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(RunDialog(PressEscape), wxID_CANCEL);
    EXPECT_TRUE(messages.Texts().empty());

    // Changed, Escape, Cancel: the dialog stays with the edit; then the close box and No drop it.
    EXPECT_EQ(RunDialog([this](vctHotspotDlg& dialog) {
                  AddHotspot(dialog);
                  // The fixture's captured message box answers with this value.
                  messages.answer = wxCANCEL;
                  PressEscape(dialog);
                  // Cancel on the question keeps the dialog open with the added hotspot.
                  EXPECT_TRUE(dialog.IsModal()) << "Cancel goes on editing";
                  EXPECT_EQ(point->GetHotspotCount(), 1);
                  messages.answer = wxNO;
                  dialog.Close();
              }),
              wxID_CANCEL);
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], "The hotspots of this scene have been changed. Keep the changes?");
    // The question offers Yes, No and Cancel.
    EXPECT_EQ(messages.Styles()[0] & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
    EXPECT_EQ(point->GetHotspotCount(), 0) << "No drops the edit";

    // Changed, close box, Yes: kept as with OK.
    messages.Clear();
    // Yes to the question after a change keeps it, ends with wxID_OK and saves the hotspot.
    messages.answer = wxYES;
    EXPECT_EQ(RunDialog([](vctHotspotDlg& dialog) {
                  AddHotspot(dialog);
                  dialog.Close();
              }),
              wxID_OK);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(point->GetHotspotCount(), 1);
    EXPECT_TRUE(SavedProject().Contains("<Hotspot "));
}
}
