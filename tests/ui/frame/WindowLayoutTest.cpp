// The main window at a laptop's 1280 x 800 with the sample project: every control of the
// panels shown whole, names whole in the lists; and where the window was left (size,
// place, sashes) comes back through the configuration.
#include "base/Config.h"
#include "document/ProjectGlobals.h"
#include "model/Map.h"
#include "model/Path.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/SashSplitterWindow.h"
#include "ui/frame/VistacraftFrm.h"
#include "ui/frame/WindowPlacement.h"
#include "ui/panels/MapPanel.h"
#include "ui/panels/PathListPage.h"
#include "ui/panels/PathListPanel.h"
#include "ui/panels/PathPropertyPnl.h"
#include "ui/panels/SkinPanel.h"

#include <wx/anybutton.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

namespace
{
using AppPaths::Join;

// Where a window's client area is on the screen.
wxRect ScreenClientRect(const wxWindow* window)
{
    // ClientToScreen of the origin gives the client area's top-left corner in screen coordinates,
    // so the result can be compared directly with a child's GetScreenRect.
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// `window` lies whole inside the client area of each of its parents up to `top`.
wxString ClippedBy(const wxWindow* window, const wxWindow* top)
{
    // The whole window, border included, in screen coordinates: a control that reaches even one
    // pixel past a parent's client edge counts as clipped.
    const wxRect rect = window->GetScreenRect();
    // Walks upward until it has checked `top` or runs out of parents; if `top` is not an ancestor,
    // the walk goes on to the outermost window.
    for (const wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent())
    {
        // Contains needs the whole rectangle inside, so any overlap of an edge fails; the message
        // names the control's class, label and rectangle and the parent's class.
        if (!ScreenClientRect(parent).Contains(rect))
            return wxString::Format("%s \"%s\" at %d,%d %dx%d outside %s", window->GetClassInfo()->GetClassName(),
                                    window->GetLabel(), rect.x, rect.y, rect.width, rect.height,
                                    parent->GetClassInfo()->GetClassName());
        // `top` is tested before the break, so its own client area counts, while windows above it
        // are never checked.
        if (parent == top)
            break;
    }
    // An empty string means nothing clips the window; callers test it with empty().
    return wxString();
}

// The shown controls under `root`; the parts composite controls are made of are theirs.
void CollectControls(wxWindow* root, std::vector<wxWindow*>& controls)
{
    // Depth-first, so each parent is added before its children.
    for (wxWindow* child : root->GetChildren())
    {
        // A hidden window's whole subtree is skipped, and top-level children are separate windows
        // outside this layout.
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        controls.push_back(child);
        // A collapsed fold panel keeps its windows below its caption, out of sight.
        const auto* fold = dynamic_cast<const vctFoldPanel*>(child);
        // The fold panel itself was already added; when collapsed, only its caption bar is checked
        // instead of the children it hides.
        if (fold && fold->IsCollapsed())
            controls.push_back(fold->GetCaptionBar());
        else if (!wxDynamicCast(child, wxListCtrl) && !wxDynamicCast(child, wxControl))
            CollectControls(child, controls);
    }
}

class WindowLayoutTest : public frametest::FrameTest
{
protected:
    // Order matters: the sample project is made before it is opened, and the frame is sized to
    // 1280 x 800 before the document loads, so the panels are first laid out at that size.
    void SetUp() override
    {
        FrameTest::SetUp();
        const vcttest::ProcessOutcome made =
            vcttest::RunProcess(Join(vcttest::ProgramFolder(), "vct_sampleproject"), {m_work.Path()});
        // A failed ASSERT in SetUp ends the test before its body runs; Describe puts the helper
        // program's output into the failure.
        ASSERT_EQ(made.exitCode, 0) << vcttest::Describe(made);
        // SkinDir is stored with a trailing "/".
        GetConfig().SkinDir = Join(vcttest::ProgramFolder(), "Skin") + "/";
        m_frame->SetSize(0, 0, 1280, 800);
        ASSERT_NE(m_manager->CreateDocument(m_work.File("Sample.vct"), wxDOC_SILENT), nullptr);
        // Settle, so the panels of the opened project have been laid out before any test measures
        // them.
        Settle();
    }

    void Settle()
    {
        // Layout first, then pumping lets the pending size and paint events be handled before
        // geometry is read.
        m_frame->Layout();
        vcttest::PumpEvents(300);
    }

    // Every shown control of the property panel and the side panels, each named by what
    // clips it.
    std::vector<wxString> ClippedControls()
    {
        std::vector<wxWindow*> controls;
        CollectControls(m_frame->GetPropertiesFoldBar(), controls);
        CollectControls(m_frame->GetSideFoldBar(), controls);
        std::vector<wxString> clipped;
        for (wxWindow* control : controls)
        {
            // With the frame as `top`, each control is checked against every parent's client area
            // up to and including the frame's.
            const wxString why = ClippedBy(control, m_frame);
            if (!why.empty())
                clipped.push_back(why);
        }
        return clipped;
    }

    // at() throws std::out_of_range instead of reading past the end when the project has fewer
    // paths than `index` needs.
    vctPath* Path(size_t index) const { return GetProjectMap()->GetPaths().at(index).get(); }
};

// Column 0's texts of `list` that do not fit their column with the row's picture.
std::vector<wxString> CutNames(const wxListCtrl* list, int column)
{
    std::vector<wxString> cut;
    // The column width in pixels, read once for every row.
    const int width = list->GetColumnWidth(column);
    for (long row = 0; row < list->GetItemCount(); ++row)
    {
        wxListItem item;
        item.SetId(row);
        item.SetColumn(column);
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
        // The mask asks only for the text and the picture index; GetItem's return value is not
        // checked.
        list->GetItem(item);
        // The picture, the margins the rows are drawn with, and the text.
        const int needed = (item.GetImage() >= 0 ? PanelArt::SMALL_PICTURE_SIZE + 5 : 0) + 8 +
                           list->GetTextExtent(item.GetText()).x;
        // Strictly greater, so a text that exactly fills the column passes.
        if (needed > width)
            cut.push_back(wxString::Format("%s (%d > %d)", item.GetText(), needed, width));
    }
    return cut;
}
}

TEST_F(WindowLayoutTest, At1280x800EveryPanelShowsAllItsControlsWhole)
{
    const struct
    {
        const char* what;
        std::function<void()> show;
    } panels[] = {
        {"map", [&] { m_frame->BindMapPropertyPanel(); }},
        {"path",
         [&] {
             // An ASSERT inside the lambda only returns from the lambda: the failure is recorded
             // and the loop goes on to the next panel.
             auto* panel = dynamic_cast<vctPathPropertyPnl*>(m_frame->ShowPropertyPanel(PROPERTY_KIND_PATH));
             ASSERT_NE(panel, nullptr);
             panel->SetDataObject(Path(0));
         }},
        {"point", [&] { m_frame->BindPointPropertyPanel(Path(1)->GetPoint(1), false, false); }},
        {"skin", [&] { m_frame->ShowPropertyPanel(PROPERTY_KIND_SKIN); }},
    };
    // The side panels as an open project shows them: "Map" and "Path".
    ASSERT_TRUE(m_frame->GetSideFoldBar()->GetFoldPanel(SIDE_PANEL_PATH)->IsExpanded());
    for (const auto& panel : panels)
    {
        // Each panel is shown and then settled, so it is measured only after its layout is
        // complete.
        panel.show();
        Settle();
        std::vector<wxString> clipped = ClippedControls();
        wxString list;
        for (const wxString& line : clipped)
            list += "\n  " + line;
        // EXPECT rather than ASSERT, so every panel reports, each with its clipped controls on
        // separate indented lines.
        EXPECT_TRUE(clipped.empty()) << panel.what << " panel:" << list;
    }
}

TEST_F(WindowLayoutTest, NamesInTheSideListsAreShownWhole)
{
    // A long point name, as a panorama's file name gives one.
    vctPathListPage* page = m_frame->GetPathListPanel()->GetPage(0);
    ASSERT_NE(page, nullptr);
    // The point is renamed before measuring, so at least one name is long.
    ASSERT_TRUE(page->RenamePoint(1, "pano_0123_entrance_hall"));
    // Lets the list handle the rename before widths are read.
    Settle();

    const struct
    {
        const char* what;
        const wxListCtrl* list;
        int column;
    } lists[] = {
        {"skins", m_frame->GetSkinPanel()->GetList(), 0},
        {"map", m_frame->GetMapPanel()->GetList(), 0},
        {"points", page->GetList(), 0},
    };
    for (const auto& list : lists)
    {
        // An empty list would have no names to cut and would pass silently, so at least one row is
        // required.
        ASSERT_GT(list.list->GetItemCount(), 0) << list.what;
        // Each cut name is its own failure, so all of them show in one run.
        for (const wxString& cut : CutNames(list.list, list.column))
            ADD_FAILURE() << list.what << ": " << cut;
    }
}

TEST(WindowPlacement, WhereTheWindowOpens)
{
    // The primary display is at the origin, the second directly to its right, spanning x 1920 to
    // 3200.
    const wxRect primary(0, 0, 1920, 1080);
    const wxRect second(1920, 0, 1280, 1024);
    const wxSize minimum(800, 600);
    // Expected values traced from the data: first start is 90% of the primary, centred (1728 = 0.9
    // × 1920, 96 on each side; 972 = 0.9 × 1080, 54 above and below); the lost-display rect lands
    // at 1920 − 900 = 1020 and 1080 − 700 = 380; the tall one is cut to the second display's 1024
    // height at y 0; 300 x 200 grows to the 800 x 600 minimum in place.
    const struct
    {
        const char* what;
        wxRect remembered;
        bool maximized;
        wxRect expected;
        bool expectMaximized;
    } cases[] = {
        {"first start: most of the primary display, maximized", wxRect(), false, wxRect(96, 54, 1728, 972), true},
        {"where it was left", wxRect(100, 80, 1000, 700), false, wxRect(100, 80, 1000, 700), false},
        {"maximized as it was left", wxRect(100, 80, 1000, 700), true, wxRect(100, 80, 1000, 700), true},
        {"on the second display", wxRect(2000, 100, 900, 700), false, wxRect(2000, 100, 900, 700), false},
        {"a display that is gone: onto the primary", wxRect(5000, 3000, 900, 700), false, wxRect(1020, 380, 900, 700),
         false},
        {"larger than its display: shrunk", wxRect(1950, 10, 1000, 2000), false, wxRect(1950, 0, 1000, 1024), false},
        {"smaller than the minimum: grown", wxRect(10, 10, 300, 200), false, wxRect(10, 10, 800, 600), false},
    };
    for (const auto& c : cases)
    {
        // A fresh config for each case, so nothing carries over between cases.
        vctConfig config;
        config.WindowRect = c.remembered;
        config.WindowMaximized = c.maximized;
        // The primary display is passed first in the list.
        const vctWindowPlacement placement = PlaceMainWindow(config, {primary, second}, minimum);
        EXPECT_EQ(placement.Rect, c.expected) << c.what;
        EXPECT_EQ(placement.Maximized, c.expectMaximized) << c.what;
    }
}

TEST(WindowPlacement, SizePlaceAndSashesSurviveACloseAndTheNextStart)
{
    vcttest::TempDir folder;
    VistacraftDocManager manager;
    manager.RegisterProjectTemplate();
    const auto open = [&](vctConfig& config) {
        auto* frame = new VistacraftFrm(&manager, nullptr, wxID_ANY, "Vistacraft");
        frame->SetMinSize(wxSize(800, 600));
        // Placement is applied before Show, and the frame's minimum matches the 800 x 600 used by
        // the placement cases.
        RestoreWindowPlacement(*frame, config);
        frame->Show();
        EXPECT_TRUE(vcttest::WaitFor([frame] { return frame->IsShownOnScreen(); }));
        vcttest::PumpEvents(300);
        return frame;
    };
    const auto close = [](VistacraftFrm* frame) {
        // The weak reference turns null once the frame is destroyed, which is what the wait below
        // watches for.
        wxWeakRef<VistacraftFrm> gone(frame);
        frame->Close();
        EXPECT_TRUE(vcttest::WaitFor([&] { return !gone; }));
    };

    // Nothing sets WindowRect or the sashes on this object before it is saved, so the checks below
    // expect closing the frame to write them into this same config.
    vctConfig config;
    config.WindowRect = wxRect(100, 100, 900, 700);
    VistacraftFrm* frame = open(config);
    // Differs from the rectangle the window opened with, so the saved value can only come from the
    // resize.
    const wxRect left(40, 30, 1100, 760);
    frame->SetSize(left);
    frame->GetOuterSplitter()->SetFixedPanePosition(310);
    frame->GetInnerSplitter()->SetFixedPanePosition(240);
    // The window system may apply the new rectangle late; the wait stops the close from recording
    // an older one.
    ASSERT_TRUE(vcttest::WaitFor([&] { return frame->GetRect() == left; }));
    close(frame);
    // Saved to a file in the temporary folder, then loaded from that folder into a separate config
    // object.
    ASSERT_TRUE(config.Save(folder.File(CONFIG_FILE_NAME)));

    vctConfig next;
    ASSERT_TRUE(next.Load(folder.Path()));
    EXPECT_EQ(next.WindowRect, left);
    EXPECT_FALSE(next.WindowMaximized);
    frame = open(next);
    EXPECT_TRUE(vcttest::WaitFor([&] { return frame->GetRect() == left; }));
    EXPECT_EQ(frame->GetOuterSplitter()->GetFixedPanePosition(), 310);
    // The side fold bar's width equals the outer sash position: it is the fixed pane of that
    // splitter.
    EXPECT_EQ(frame->GetSideFoldBar()->GetSize().x, 310);
    EXPECT_EQ(frame->GetInnerSplitter()->GetFixedPanePosition(), 240);

    close(frame);

    // Left maximized: maximized again, and the size it had before stays for the restore.
    next.WindowMaximized = true;
    frame = open(next);
    EXPECT_TRUE(frame->IsMaximized());
    close(frame);
    // Closing a maximized window keeps the flag and leaves the remembered rectangle at the
    // unmaximized one.
    EXPECT_TRUE(next.WindowMaximized);
    EXPECT_EQ(next.WindowRect, left);
}
