/*
 * Works out where the main window opens from the remembered configuration and the displays' work
 * areas, and writes the placement back when the window closes. RestoreWindowPlacement collects the
 * areas through DisplayAreas and lets PlaceMainWindow choose the rectangle. It then sets the frame
 * and both sashes and binds size, move and close handlers to the frame. The size and move handlers
 * share one heap rectangle with the close handler, so the last normal-state rectangle survives
 * until StorePlacement copies it into the configuration. The close handler holds `config` by
 * reference, so the configuration passed in must outlive the frame.
 */
#include "ui/frame/WindowPlacement.h"

#include "base/Config.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/SashSplitterWindow.h"
#include "ui/frame/VistacraftFrm.h"

#include <wx/display.h>

#include <algorithm>
#include <memory>

namespace
{
// Share of the primary display a first start takes, before it is maximized.
constexpr double FIRST_START_SHARE = 0.9;

// The primary display's client area is put first and the others follow in display order, because
// PlaceMainWindow treats front() as the primary area. With no display the vector is empty.
std::vector<wxRect> DisplayAreas()
{
    std::vector<wxRect> areas;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i)
    {
        const wxDisplay display(i);
        if (display.IsPrimary())
            areas.insert(areas.begin(), display.GetClientArea());
        else
            areas.push_back(display.GetClientArea());
    }
    return areas;
}

// Only the size and position of the frame in its normal state are worth keeping: a maximized
// or iconized frame says nothing about where it goes when restored.
void StorePlacement(const VistacraftFrm& frame, const wxRect& normal, vctConfig& config)
{
    config.WindowRect = normal;
    config.WindowMaximized = frame.IsMaximized();
    config.SideBarWidth = frame.GetOuterSplitter()->GetFixedPanePosition();
    // The properties height is saved only while its fold panel is expanded, so the sash position
    // of a collapsed pane is never remembered as its height.
    if (frame.GetPropertiesFoldBar()->GetFoldPanel(0)->IsExpanded())
        config.PropertiesHeight = frame.GetInnerSplitter()->GetFixedPanePosition();
}
}

vctWindowPlacement PlaceMainWindow(const vctConfig& config, const std::vector<wxRect>& areas, const wxSize& minSize)
{
    // With no display areas, a rectangle of minSize at the origin stands in as the primary area.
    const wxRect primary = areas.empty() ? wxRect(wxPoint(0, 0), minSize) : areas.front();
    vctWindowPlacement placement;
    // A non-positive remembered width or height means nothing was remembered. For example, a
    // 1920x1040 primary area gives 1728x936 (90%, never below minSize), centred in that area and
    // then maximized.
    if (config.WindowRect.width <= 0 || config.WindowRect.height <= 0)
    {
        placement.Rect.SetSize(wxSize(std::max(minSize.x, static_cast<int>(primary.width * FIRST_START_SHARE)),
                                      std::max(minSize.y, static_cast<int>(primary.height * FIRST_START_SHARE))));
        placement.Rect = placement.Rect.CentreIn(primary);
        placement.Maximized = true;
        return placement;
    }
    // The display that holds the middle of the window, else the primary one: a display may
    // be gone since.
    wxRect area = primary;
    // The middle of the remembered window picks the area; if areas overlap, the last one that
    // matches wins.
    for (const wxRect& candidate : areas)
        if (candidate.Contains(config.WindowRect.GetPosition() + config.WindowRect.GetSize() / 2))
            area = candidate;
    wxRect rect = config.WindowRect;
    // The size is clamped to the area but never below minSize. The position is then pulled inside:
    // with an area spanning x 0..1919 and a width of 800 at x 1500, x becomes min(1500,
    // 1920-800)=1120. If minSize is wider than the area, the left edge wins.
    rect.width = std::max(minSize.x, std::min(rect.width, area.width));
    rect.height = std::max(minSize.y, std::min(rect.height, area.height));
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    placement.Rect = rect;
    placement.Maximized = config.WindowMaximized;
    return placement;
}

void RestoreWindowPlacement(VistacraftFrm& frame, vctConfig& config)
{
    const vctWindowPlacement placement = PlaceMainWindow(config, DisplayAreas(), frame.GetMinSize());
    frame.SetSize(placement.Rect);
    // Zero or negative remembered sash positions leave the splitters where they are.
    if (config.SideBarWidth > 0)
        frame.GetOuterSplitter()->SetFixedPanePosition(config.SideBarWidth);
    if (config.PropertiesHeight > 0)
        frame.GetInnerSplitter()->SetFixedPanePosition(config.PropertiesHeight);
    // Maximize runs after SetSize, so the frame's normal rectangle is the placed one.
    if (placement.Maximized)
        frame.Maximize();

    // Shared ownership lets both follow bindings and the close lambda reach the same rectangle
    // after this function returns.
    auto normal = std::make_shared<wxRect>(placement.Rect);
    const auto follow = [&frame, normal](wxEvent& event) {
        // The rectangle is recorded only in the shown normal state; a maximize, iconize or
        // full-screen size event keeps the last normal rectangle.
        if (frame.IsShown() && !frame.IsMaximized() && !frame.IsIconized() && !frame.IsFullScreen())
            *normal = frame.GetRect();
        // Skip lets the frame's default size and move handling run as well.
        event.Skip();
    };
    frame.Bind(wxEVT_SIZE, follow);
    frame.Bind(wxEVT_MOVE, follow);
    frame.Bind(wxEVT_CLOSE_WINDOW, [&frame, &config, normal](wxCloseEvent& event) {
        StorePlacement(frame, *normal, config);
        // Skip lets the close go on after the placement is stored.
        event.Skip();
    });
}
