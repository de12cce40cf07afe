/*
 * Implements a stack of collapsible panels. vctFoldPanelBar keeps an ordered list of vctFoldPanel
 * children; each is headed by a vctCaptionBar and holds Items that place its windows with spacing.
 * A caption click goes through ToggleFromCaption, which expands or collapses the panel, lays out
 * the bar again and sends an expanded or collapsed event. Layout stacks panels from their computed
 * heights and, when m_lastPanelFills is set, gives the last expanded panel the bar's spare height,
 * which that panel passes to its last item. RemoveChild is overridden at both levels so the item
 * and panel lists follow the real children.
 */
#include "ui/controls/FoldPanelBar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(vctEVT_FOLDPANEL_COLLAPSED, vctFoldPanelEvent);
wxDEFINE_EVENT(vctEVT_FOLDPANEL_EXPANDED, vctFoldPanelEvent);

namespace
{
constexpr int CAPTION_TEXT_MARGIN = 6;
constexpr int CAPTION_MIN_HEIGHT = 20;
constexpr int MARKER_SIZE = 8;

// A caption is at least 20 high, otherwise the character height plus 8; a 15-pixel character
// height gives 23.
int CaptionHeightFor(const wxWindow& window)
{
    return std::max(CAPTION_MIN_HEIGHT, window.GetCharHeight() + 8);
}
}

// ---- vctCaptionBarStyle ----

vctCaptionBarStyle::vctCaptionBarStyle()
    : firstColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)),
      secondColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)),
      captionColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT))
{
}

// ---- vctCaptionBar ----

vctCaptionBar::vctCaptionBar(vctFoldPanel* panel, const wxString& caption)
    : wxWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "captionBar"), m_panel(panel),
      m_caption(caption)
{
    // OnPaint covers the whole area with a gradient, so the background is never erased separately.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &vctCaptionBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &vctCaptionBar::OnLeftDown, this);
}

void vctCaptionBar::SetCaptionStyle(const vctCaptionBarStyle& style)
{
    m_style = style;
    Refresh();
}

wxSize vctCaptionBar::DoGetBestSize() const
{
    // The width fits the caption text with a margin on each side, plus the marker and 8 more.
    return wxSize(GetTextExtent(m_caption).x + 2 * CAPTION_TEXT_MARGIN + MARKER_SIZE + 8, CaptionHeightFor(*this));
}

void vctCaptionBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect area(GetClientSize());
    const bool vertical = m_style.gradient == vctCaptionBarStyle::Gradient::Vertical;
    // The vertical style runs from the first colour at the top to the second at the bottom; any
    // other style runs from left to right.
    dc.GradientFillLinear(area, m_style.firstColour, m_style.secondColour, vertical ? wxSOUTH : wxEAST);

    dc.SetFont(GetFont());
    dc.SetTextForeground(m_style.captionColour);
    const wxSize text = dc.GetTextExtent(m_caption);
    dc.DrawText(m_caption, CAPTION_TEXT_MARGIN, (area.height - text.y) / 2);

    // Marker at the right: pointing down while expanded, right while collapsed.
    const int cx = area.width - CAPTION_TEXT_MARGIN - MARKER_SIZE / 2;
    const int cy = area.height / 2;
    const int half = MARKER_SIZE / 2;
    wxPoint marker[3];
    // With a width of 200 the marker centre x is 190 and half is 4; expanded, the points are (186,
    // cy-2), (194, cy-2) and (190, cy+3).
    if (m_panel->IsExpanded())
    {
        marker[0] = wxPoint(cx - half, cy - half / 2);
        marker[1] = wxPoint(cx + half, cy - half / 2);
        marker[2] = wxPoint(cx, cy + half / 2 + 1);
    }
    else
    {
        marker[0] = wxPoint(cx - half / 2, cy - half);
        marker[1] = wxPoint(cx - half / 2, cy + half);
        marker[2] = wxPoint(cx + half / 2 + 1, cy);
    }
    dc.SetPen(wxPen(m_style.captionColour));
    dc.SetBrush(wxBrush(m_style.captionColour));
    dc.DrawPolygon(3, marker);
}

void vctCaptionBar::OnLeftDown(wxMouseEvent&)
{
    // The click goes through the bar, so state change, layout and event all come from one place.
    m_panel->m_bar->ToggleFromCaption(m_panel);
}

// ---- vctFoldPanel ----

vctFoldPanel::vctFoldPanel(vctFoldPanelBar* bar, const wxString& caption, bool collapsed)
    : wxPanel(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "foldPanel"),
      m_bar(bar), m_captionBar(new vctCaptionBar(this, caption)), m_collapsed(collapsed)
{
}

int vctFoldPanel::GetIndex() const
{
    // Linear search through the bar's list; -1 if the panel is not in it.
    for (size_t index = 0; index < m_bar->GetCount(); ++index)
    {
        if (m_bar->GetFoldPanel(index) == this)
            return static_cast<int>(index);
    }
    return -1;
}

int vctFoldPanel::GetItemHeight(const Item& item) const
{
    // In a bar whose last panel fills it, a window's size is the bar's doing, not its need.
    if (m_bar->m_lastPanelFills)
        return item.window->GetBestSize().y;
    // Otherwise the taller of the current size and the best size is used, so a window made taller
    // from code keeps that height.
    return std::max(item.window->GetSize().y, item.window->GetBestSize().y);
}

int vctFoldPanel::GetPanelHeight() const
{
    int height = CaptionHeightFor(*m_captionBar);
    // A collapsed panel is only its caption; its items add nothing.
    if (m_collapsed)
        return height;
    for (const Item& item : m_items)
        height += item.ySpacing + GetItemHeight(item);
    return height;
}

int vctFoldPanel::GetMinPanelHeight() const
{
    int height = CaptionHeightFor(*m_captionBar);
    if (m_collapsed)
        return height;
    for (const Item& item : m_items)
        height += item.ySpacing + item.window->GetEffectiveMinSize().y;
    return height;
}

void vctFoldPanel::LayoutItems(int panelHeight)
{
    const int width = GetClientSize().x;
    const int captionHeight = CaptionHeightFor(*m_captionBar);
    m_captionBar->SetSize(0, 0, width, captionHeight);
    m_captionBar->Refresh();

    // Windows of a collapsed panel keep their places below the caption, clipped away.
    int y = captionHeight;
    // Windows are placed even while collapsed, at y values past the caption height; the panel's
    // own height hides them.
    for (const Item& item : m_items)
    {
        y += item.ySpacing;
        int height = GetItemHeight(item);
        // Only the last item of an expanded filling panel is stretched, to whatever height
        // remains. With panelHeight 300 and y at 120 after that item's spacing, it gets 180. A
        // panelHeight of -1 means no stretching.
        if (panelHeight >= 0 && !m_collapsed && &item == &m_items.back())
            height = std::max(0, panelHeight - y);
        // With vctFPB_ALIGN_WIDTH the window spans the width between its side spacings; otherwise
        // it keeps its own width.
        const int itemWidth = (item.flags & vctFPB_ALIGN_WIDTH) ? width - item.leftSpacing - item.rightSpacing
                                                                : item.window->GetSize().x;
        item.window->SetSize(item.leftSpacing, y, std::max(0, itemWidth), height);
        y += height;
    }
}

void vctFoldPanel::AddItem(const Item& item)
{
    m_items.push_back(item);
}

void vctFoldPanel::RemoveChild(wxWindowBase* child)
{
    // The item is dropped before the base class detaches the child, so m_items never points at a
    // window that is leaving.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [child](const Item& item) { return item.window == child; }),
                  m_items.end());
    wxPanel::RemoveChild(child);
    // The caption bar is not an item, so its removal triggers no layout, and nothing is laid out
    // while the panel itself is being deleted.
    if (!IsBeingDeleted() && child != m_captionBar)
        m_bar->Layout();
}

// ---- vctFoldPanelBar ----

vctFoldPanelBar::vctFoldPanelBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    // Each resize of the bar re-stacks the panels.
    Bind(wxEVT_SIZE, &vctFoldPanelBar::OnSize, this);
}

vctFoldPanel* vctFoldPanelBar::AddFoldPanel(const wxString& caption, bool collapsed)
{
    auto* panel = new vctFoldPanel(this, caption, collapsed);
    // A new panel takes the bar's current caption style, so styles applied earlier also reach
    // panels added later.
    panel->GetCaptionBar()->SetCaptionStyle(m_captionStyle);
    m_panels.push_back(panel);
    Layout();
    return panel;
}

void vctFoldPanelBar::AddFoldPanelWindow(vctFoldPanel* panel, wxWindow* window, int flags, int ySpacing,
                                         int leftSpacing, int rightSpacing)
{
    // wxCHECK_RET asserts and returns without adding anything if either pointer is null.
    wxCHECK_RET(panel && window, "AddFoldPanelWindow needs a panel and a window");
    // The panel must be one of this bar's own, or its items would never be laid out here.
    wxCHECK_RET(std::find(m_panels.begin(), m_panels.end(), panel) != m_panels.end(),
                "the fold panel belongs to another bar");
    // The window is moved under the panel, so its position is in the panel's coordinates and it is
    // clipped with the panel.
    if (window->GetParent() != panel)
        window->Reparent(panel);
    panel->AddItem({window, flags, ySpacing, leftSpacing, rightSpacing});
    Layout();
}

void vctFoldPanelBar::Collapse(vctFoldPanel* panel)
{
    // A null or already collapsed panel leaves everything as it is, with no layout.
    if (!panel || panel->IsCollapsed())
        return;
    panel->SetCollapsed(true);
    Layout();
}

void vctFoldPanelBar::Expand(vctFoldPanel* panel)
{
    if (!panel || panel->IsExpanded())
        return;
    panel->SetCollapsed(false);
    Layout();
}

void vctFoldPanelBar::ApplyCaptionStyleAll(const vctCaptionBarStyle& style)
{
    m_captionStyle = style;
    for (vctFoldPanel* panel : m_panels)
        panel->GetCaptionBar()->SetCaptionStyle(style);
}

void vctFoldPanelBar::SetCaptionColours(const wxColour& first, const wxColour& second)
{
    // Starts from the current style, so the gradient direction and caption colour are kept.
    vctCaptionBarStyle style = m_captionStyle;
    style.firstColour = first;
    style.secondColour = second;
    ApplyCaptionStyleAll(style);
}

int vctFoldPanelBar::GetCaptionHeight() const
{
    // Measured with the bar's own font, while each panel measures its caption bar.
    return CaptionHeightFor(*this);
}

bool vctFoldPanelBar::Layout()
{
    const int width = GetClientSize().x;
    std::vector<int> heights;
    int total = 0;
    vctFoldPanel* filling = nullptr;
    for (vctFoldPanel* panel : m_panels)
    {
        heights.push_back(panel->GetPanelHeight());
        total += heights.back();
        // Later matches overwrite earlier ones, so the filling panel is the last expanded one.
        if (m_lastPanelFills && panel->IsExpanded())
            filling = panel;
    }
    int y = 0;
    for (size_t i = 0; i < m_panels.size(); ++i)
    {
        vctFoldPanel* panel = m_panels[i];
        int height = heights[i];
        if (panel == filling)
            height = std::max(panel->GetMinPanelHeight(), height + GetClientSize().y - total);
        panel->SetSize(0, y, width, height);
        // Only the filling panel receives its height; -1 tells the others not to stretch their
        // last item.
        panel->LayoutItems(panel == filling ? height : -1);
        y += height;
    }
    return true;
}

void vctFoldPanelBar::RemoveChild(wxWindowBase* child)
{
    // Children are compared by pointer, so removing a window that is not a panel leaves the list
    // unchanged.
    m_panels.erase(std::remove(m_panels.begin(), m_panels.end(), child), m_panels.end());
    wxPanel::RemoveChild(child);
    if (!IsBeingDeleted())
        Layout();
}

void vctFoldPanelBar::OnSize(wxSizeEvent& event)
{
    Layout();
    // Skip lets the default size handling run as well.
    event.Skip();
}

void vctFoldPanelBar::ToggleFromCaption(vctFoldPanel* panel)
{
    // The direction is read before the change, so the event reports what was just done.
    const bool expand = panel->IsCollapsed();
    if (expand)
        Expand(panel);
    else
        Collapse(panel);
    // The event carries the panel and its current index in the bar.
    vctFoldPanelEvent event(expand ? vctEVT_FOLDPANEL_EXPANDED : vctEVT_FOLDPANEL_COLLAPSED, GetId(), panel,
                            panel->GetIndex());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
