/*
 * Tests the fixed-edge splitter and the fold panel bar, and then the two combined as in the
 * frame's bottom pane. The splitter tests cover four behaviours. The pane on the chosen edge keeps
 * its size through resizes, and the minimum pane size bounds its position. The sash button
 * collapses and restores that pane. Dragging the sash stores the new size measured from the fixed
 * edge. The fold bar tests cover how panels stack under their captions and how caption clicks
 * toggle panels and raise events after relayout. They also check that destroyed content is
 * forgotten. Each test builds a fresh fixture and waits through Resize until the real size has
 * been applied before measuring.
 */
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"

#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/SashSplitterWindow.h"

#include <gtest/gtest.h>

#include <wx/panel.h>

using controltest::Centre;
using controltest::HostFrame;
using controltest::Recorder;
using controltest::SendMouse;

namespace
{
// Gives `window` a size and waits until it has taken it.
void Resize(wxWindow* window, const wxSize& size)
{
    window->SetSize(size);
    // Sizes are applied asynchronously on some platforms, so this waits up to 3000 ms and then
    // lets pending events run.
    ASSERT_TRUE(vcttest::WaitFor([&] { return window->GetClientSize() == size; }, 3000));
    controltest::Settle();
}

struct SplitFixture
{
    HostFrame frame;
    wxSashSplitterWindow* splitter;
    wxPanel* first;
    wxPanel* second;

    SplitFixture()
    {
        // A second child keeps the frame from sizing the splitter itself.
        new wxPanel(frame.Get(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        // The splitter is 400x300, so the tests' arithmetic starts from those lengths.
        splitter = new wxSashSplitterWindow(frame.Get(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        first = new wxPanel(splitter);
        second = new wxPanel(splitter);
    }
};

int Height(wxWindow* window)
{
    return window->GetSize().y;
}
}

// ---- wxSashSplitterWindow ----

TEST(SashSplitter, PaneOnTheFixedEdgeKeepsItsSize)
{
    const struct
    {
        vctSplitFixedEdge edge;
        bool secondIsFixed;
        bool vertical;
    } cases[] = {{vctSPLIT_FIXED_BOTTOM, true, false},
                 {vctSPLIT_FIXED_TOP, false, false},
                 {vctSPLIT_FIXED_RIGHT, true, true},
                 {vctSPLIT_FIXED_LEFT, false, true}};
    for (const auto& c : cases)
    {
        SplitFixture f;
        Resize(f.splitter, wxSize(400, 300));
        ASSERT_TRUE(f.splitter->SplitWithFixedEdge(f.first, f.second, c.edge, 150));
        auto fixedSize = [&] {
            wxWindow* fixed = c.secondIsFixed ? f.second : f.first;
            return c.vertical ? fixed->GetSize().x : fixed->GetSize().y;
        };
        auto otherSize = [&] {
            wxWindow* other = c.secondIsFixed ? f.first : f.second;
            return c.vertical ? other->GetSize().x : other->GetSize().y;
        };
        const int length = c.vertical ? 400 : 300;
        EXPECT_EQ(fixedSize(), 150) << c.edge;
        // The free pane takes what is left: for a bottom edge, 300 - 150 - SASH_WIDTH.
        EXPECT_EQ(otherSize(), length - 150 - wxSashSplitterWindow::SASH_WIDTH) << c.edge;

        Resize(f.splitter, wxSize(600, 500));
        EXPECT_EQ(fixedSize(), 150) << c.edge << " after growing";
        // The shrink stays above 150 plus the sash, so the fixed pane can keep its full size.
        Resize(f.splitter, wxSize(380, 280));
        EXPECT_EQ(fixedSize(), 150) << c.edge << " after shrinking";
        EXPECT_EQ(f.splitter->GetFixedPanePosition(), 150);
    }
}

TEST(SashSplitter, PositionIsAtLeastTheMinimumPaneSize)
{
    SplitFixture f;
    Resize(f.splitter, wxSize(600, 300));
    f.splitter->SetMinimumPaneSize(180);
    // A requested 50 is raised to the 180 minimum.
    ASSERT_TRUE(f.splitter->SplitWithFixedEdge(f.first, f.second, vctSPLIT_FIXED_RIGHT, 50));
    EXPECT_EQ(f.splitter->GetFixedPanePosition(), 180);
    EXPECT_EQ(f.second->GetSize().x, 180);

    f.splitter->SetFixedPanePosition(200);
    EXPECT_EQ(f.second->GetSize().x, 200);
    // The toolkit's negative position means "from the right" too.
    SplitFixture g;
    Resize(g.splitter, wxSize(600, 300));
    // SplitVertically with -220 is read as 220 from the right edge, so the right pane becomes the
    // fixed one.
    ASSERT_TRUE(g.splitter->SplitVertically(g.first, g.second, -220));
    EXPECT_EQ(g.splitter->GetFixedEdge(), vctSPLIT_FIXED_RIGHT);
    EXPECT_EQ(g.second->GetSize().x, 220);
}

TEST(SashSplitter, SashButtonCollapsesAndRestoresTheFixedPane)
{
    SplitFixture f;
    Resize(f.splitter, wxSize(400, 300));
    f.splitter->SetMinimumPaneSize(20);
    ASSERT_TRUE(f.splitter->SplitWithFixedEdge(f.first, f.second, vctSPLIT_FIXED_BOTTOM, 150));
    const wxRect sash = f.splitter->GetSashRect();
    EXPECT_EQ(sash.height, 8);
    const wxRect button = f.splitter->GetSashButtonRect();
    EXPECT_TRUE(sash.Contains(button)) << "the button sits on the sash";
    // 200 is half the splitter's 400-pixel width.
    EXPECT_EQ(Centre(button).x, 200) << "centred";

    SendMouse(f.splitter, wxEVT_LEFT_DOWN, Centre(button));
    SendMouse(f.splitter, wxEVT_LEFT_UP, Centre(button));
    EXPECT_TRUE(f.splitter->IsCollapsed());
    EXPECT_EQ(Height(f.second), 1);
    // Collapsing drops the minimum pane size to 1, so the pane can shrink to 1 pixel; restoring
    // puts back the earlier 20.
    EXPECT_EQ(f.splitter->GetMinimumPaneSize(), 1);

    // While collapsed the sash cannot be dragged.
    const wxPoint onSash(20, f.splitter->GetSashRect().y + 4);
    // x = 20 is away from the centred button, so a drag here would hit the sash itself if it were
    // draggable.
    EXPECT_FALSE(f.splitter->SashHitTest(onSash.x, onSash.y));
    SendMouse(f.splitter, wxEVT_LEFT_DOWN, onSash);
    SendMouse(f.splitter, wxEVT_MOTION, onSash - wxPoint(0, 60), true);
    SendMouse(f.splitter, wxEVT_LEFT_UP, onSash - wxPoint(0, 60));
    EXPECT_EQ(Height(f.second), 1);

    Resize(f.splitter, wxSize(400, 350));
    EXPECT_EQ(Height(f.second), 1) << "stays collapsed on resize";

    // Only a press is sent here, so a press alone restores the pane to its stored 150.
    SendMouse(f.splitter, wxEVT_LEFT_DOWN, Centre(f.splitter->GetSashButtonRect()));
    EXPECT_FALSE(f.splitter->IsCollapsed());
    EXPECT_EQ(Height(f.second), 150);
    EXPECT_EQ(f.splitter->GetMinimumPaneSize(), 20);
}

TEST(SashSplitter, DraggingTheSashStoresTheSizeFromTheFixedEdge)
{
    SplitFixture f;
    Resize(f.splitter, wxSize(400, 300));
    ASSERT_TRUE(f.splitter->SplitWithFixedEdge(f.first, f.second, vctSPLIT_FIXED_BOTTOM, 150));
    Recorder<wxSplitterEvent> changed(f.frame.Get(), wxEVT_SPLITTER_SASH_POS_CHANGED);

    // Away from the button, within the 5-pixel tolerance above the sash.
    const wxPoint start(20, f.splitter->GetSashRect().y - 3);
    SendMouse(f.splitter, wxEVT_LEFT_DOWN, start);
    // Moving up 30 pixels moves the sash up, so the bottom pane grows from 150 to 180.
    SendMouse(f.splitter, wxEVT_MOTION, start - wxPoint(0, 30), true);
    SendMouse(f.splitter, wxEVT_LEFT_UP, start - wxPoint(0, 30));
    EXPECT_EQ(Height(f.second), 180);
    EXPECT_EQ(f.splitter->GetFixedPanePosition(), 180);
    EXPECT_EQ(changed.events.size(), 1u);

    // The extra 100 pixels go to the top pane because the stored size belongs to the bottom edge.
    Resize(f.splitter, wxSize(400, 400));
    EXPECT_EQ(Height(f.second), 180);

    // Far from the sash nothing moves.
    SendMouse(f.splitter, wxEVT_LEFT_DOWN, wxPoint(20, 10));
    SendMouse(f.splitter, wxEVT_MOTION, wxPoint(20, 60), true);
    SendMouse(f.splitter, wxEVT_LEFT_UP, wxPoint(20, 60));
    EXPECT_EQ(Height(f.second), 180);
}

// ---- vctFoldPanelBar ----

namespace
{
struct BarFixture
{
    HostFrame frame;
    vctFoldPanelBar* bar;
    vctFoldPanel* skin;
    vctFoldPanel* map;
    vctFoldPanel* path;
    wxPanel* skinContent;
    wxPanel* mapContent;

    BarFixture()
    {
        new wxPanel(frame.Get(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        // The id 6018 is checked later as the id carried by fold panel events.
        bar = new vctFoldPanelBar(frame.Get(), 6018, wxPoint(0, 0), wxSize(200, 400));
        bar->SetCaptionColours(wxColour(155, 208, 220), wxColour(110, 163, 191));
        skin = bar->AddFoldPanel("Skin", false);
        // The tests show that false starts a panel expanded and true starts it collapsed.
        map = bar->AddFoldPanel("Map", true);
        path = bar->AddFoldPanel("Path", true);
        skinContent = new wxPanel(skin, wxID_ANY, wxDefaultPosition, wxSize(100, 60));
        // With the three 5s, the content sits 5 pixels below the caption and 5 in from each side,
        // as the rectangles in the next test show.
        bar->AddFoldPanelWindow(skin, skinContent, vctFPB_ALIGN_WIDTH, 5, 5, 5);
        mapContent = new wxPanel(map, wxID_ANY, wxDefaultPosition, wxSize(100, 80));
        bar->AddFoldPanelWindow(map, mapContent, vctFPB_ALIGN_WIDTH, 5, 5, 5);
    }
};
}

TEST(FoldPanelBar, PanelsStackUnderTheirCaptions)
{
    BarFixture f;
    Resize(f.bar, wxSize(200, 400));
    const int caption = f.bar->GetCaptionHeight();
    EXPECT_GE(caption, 20);
    EXPECT_LE(caption, 28) << "a collapsed panel must fit the frame's 28-pixel pane";

    ASSERT_EQ(f.bar->GetCount(), 3u);
    EXPECT_EQ(f.bar->GetFoldPanel(1), f.map);
    EXPECT_EQ(f.map->GetIndex(), 1);
    EXPECT_EQ(f.map->GetCaption(), "Map");
    EXPECT_TRUE(f.skin->IsExpanded());
    EXPECT_TRUE(f.map->IsCollapsed());

    // The expanded skin panel is its caption plus 5 plus its 60-pixel content, and the map panel
    // starts right below at caption + 65.
    EXPECT_EQ(f.skin->GetRect(), wxRect(0, 0, 200, caption + 5 + 60));
    EXPECT_EQ(f.map->GetRect(), wxRect(0, caption + 65, 200, caption));
    EXPECT_EQ(f.path->GetRect(), wxRect(0, 2 * caption + 65, 200, caption));
    EXPECT_EQ(f.skinContent->GetRect(), wxRect(5, caption + 5, 200 - 10, 60)) << "aligned to the width";
    EXPECT_EQ(f.skin->GetCaptionBar()->GetRect(), wxRect(0, 0, 200, caption));

    const vctCaptionBarStyle& style = f.path->GetCaptionBar()->GetCaptionStyle();
    EXPECT_EQ(style.firstColour, wxColour(155, 208, 220));
    EXPECT_EQ(style.secondColour, wxColour(110, 163, 191));

    Resize(f.bar, wxSize(260, 400));
    // Aligned to the width: 260 minus 5 on each side.
    EXPECT_EQ(f.skinContent->GetSize().x, 250);
}

TEST(FoldPanelBar, CaptionClickTogglesAndReportsAfterTheChange)
{
    BarFixture f;
    Resize(f.bar, wxSize(200, 400));
    const int caption = f.bar->GetCaptionHeight();
    std::vector<std::pair<bool, int>> seen; // (expanded when reported, panel height)
    // Records state while the event is being handled, to show the toggle and relayout have already
    // happened. Skip lets the event go on to other handlers.
    auto record = [&](vctFoldPanelEvent& event) {
        seen.emplace_back(event.GetFoldPanel()->IsExpanded(), event.GetFoldPanel()->GetSize().y);
        event.Skip();
    };
    f.frame->Bind(vctEVT_FOLDPANEL_EXPANDED, record);
    f.frame->Bind(vctEVT_FOLDPANEL_COLLAPSED, record);
    Recorder<vctFoldPanelEvent> expanded(f.frame.Get(), vctEVT_FOLDPANEL_EXPANDED);
    Recorder<vctFoldPanelEvent> collapsed(f.frame.Get(), vctEVT_FOLDPANEL_COLLAPSED);

    SendMouse(f.map->GetCaptionBar(), wxEVT_LEFT_DOWN, wxPoint(30, 5));
    ASSERT_EQ(expanded.events.size(), 1u);
    EXPECT_EQ(expanded.events[0].GetPanelIndex(), 1);
    EXPECT_EQ(expanded.events[0].GetId(), 6018);
    EXPECT_EQ(expanded.events[0].GetEventObject(), f.bar);
    EXPECT_TRUE(f.map->IsExpanded());
    EXPECT_EQ(f.map->GetSize().y, caption + 5 + 80);
    // The path panel moves down by the map's new height: the skin's caption + 65 plus the map's
    // caption + 85.
    EXPECT_EQ(f.path->GetPosition().y, caption + 65 + caption + 85) << "the panels below move down";

    SendMouse(f.map->GetCaptionBar(), wxEVT_LEFT_DOWN, wxPoint(30, 5));
    ASSERT_EQ(collapsed.events.size(), 1u);
    EXPECT_TRUE(f.map->IsCollapsed());

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, caption + 85));
    EXPECT_EQ(seen[1], std::make_pair(false, caption));

    // From code: the same layout, no events.
    f.bar->Collapse(f.skin);
    f.bar->Expand(f.path);
    EXPECT_TRUE(f.skin->IsCollapsed());
    EXPECT_TRUE(f.path->IsExpanded());
    EXPECT_EQ(f.skin->GetSize().y, caption);
    EXPECT_EQ(expanded.events.size(), 1u);
    EXPECT_EQ(collapsed.events.size(), 1u);
}

TEST(FoldPanelBar, ReplacedPanelWindowIsForgottenWhenDestroyed)
{
    BarFixture f;
    Resize(f.bar, wxSize(200, 400));
    const int caption = f.bar->GetCaptionHeight();

    // What the frame does to show another property panel.
    f.skinContent->Destroy();
    // Destroying the content is enough for the panel to drop it and shrink back to its caption.
    EXPECT_EQ(f.skin->GetWindowCount(), 0u);
    EXPECT_EQ(f.skin->GetSize().y, caption);
    auto* replacement = new wxPanel(f.skin, wxID_ANY, wxDefaultPosition, wxSize(100, 40));
    f.bar->AddFoldPanelWindow(f.skin, replacement, vctFPB_ALIGN_WIDTH, 5, 5, 5);
    EXPECT_EQ(f.skin->GetWindowCount(), 1u);
    // The new panel height is caption + 5 + 40, and the map panel below moves to match.
    EXPECT_EQ(f.skin->GetSize().y, caption + 45);
    EXPECT_EQ(f.map->GetPosition().y, caption + 45);
}

// The frame's bottom pane: the "Properties" bar in a splitter whose bottom pane follows the
// panel's state.
TEST(FoldPanelBar, PropertiesPaneFollowsItsPanel)
{
    SplitFixture f;
    Resize(f.splitter, wxSize(400, 500));
    auto* stage = new wxPanel(f.splitter);
    auto* properties = new vctFoldPanelBar(f.splitter, 6018);
    // The fixture's panes are replaced by the stage and the bar.
    f.first->Destroy();
    f.second->Destroy();
    ASSERT_TRUE(f.splitter->SplitWithFixedEdge(stage, properties, vctSPLIT_FIXED_BOTTOM, 150));
    vctFoldPanel* panel = properties->AddFoldPanel("Properties", false);
    properties->AddFoldPanelWindow(panel, new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(100, 300)));

    auto follow = [&](vctFoldPanelEvent& event) {
        // 28 keeps just the caption visible; 150 is the expanded pane size given to the split.
        f.splitter->SetFixedPanePosition(event.GetFoldPanel()->IsCollapsed() ? 28 : 150);
    };
    properties->Bind(vctEVT_FOLDPANEL_COLLAPSED, follow);
    properties->Bind(vctEVT_FOLDPANEL_EXPANDED, follow);

    // The Properties panel starts expanded, so this first press collapses it and the handler
    // shrinks the pane to 28.
    SendMouse(panel->GetCaptionBar(), wxEVT_LEFT_DOWN, wxPoint(10, 5));
    EXPECT_EQ(properties->GetSize().y, 28);
    EXPECT_LE(panel->GetCaptionBar()->GetSize().y, 28);
    SendMouse(panel->GetCaptionBar(), wxEVT_LEFT_DOWN, wxPoint(10, 5));
    EXPECT_EQ(properties->GetSize().y, 150);
}
