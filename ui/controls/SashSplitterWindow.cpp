/*
 * Replaces wxSplitterWindow's sash handling with one that keeps a set distance for the pane on one
 * chosen edge, so resizing the window changes only the other pane. m_fixedPosition holds that
 * distance. SizeWindows turns it into a clamped sash position and lays out both panes, and every
 * setter, drag and size event ends there. A button in the middle of the sash collapses that pane
 * to one pixel and restores it. Dragging the sash raises the usual splitter changing and changed
 * events.
 */
#include "ui/controls/SashSplitterWindow.h"

#include "ui/art/ControlArt.h"

#include <wx/dc.h>

#include <algorithm>
#include <climits>

wxSashSplitterWindow::wxSashSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name)
    : wxSplitterWindow(parent, id, pos, size, style | wxSP_LIVE_UPDATE, name)
{
    // All mouse input is ours, so that the toolkit's own sash handling never runs.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
                      wxEVT_LEAVE_WINDOW})
        Bind(type, &wxSashSplitterWindow::OnMouse, this);
    // Clears the drag state when the capture taken for a drag is lost.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxSashSplitterWindow::OnCaptureLost, this);
    Bind(wxEVT_SIZE, &wxSashSplitterWindow::OnSize, this);
}

bool wxSashSplitterWindow::SplitWithFixedEdge(wxWindow* window1, wxWindow* window2, vctSplitFixedEdge edge,
                                              int position)
{
    // An existing split is left untouched and reported as a failure.
    if (IsSplit())
        return false;
    m_edge = edge;
    m_fixedPosition = std::max(position, GetMinimumPaneSize());
    m_collapsed = false;
    const bool vertical = edge == vctSPLIT_FIXED_LEFT || edge == vctSPLIT_FIXED_RIGHT;
    // The base split is made at 0; SizeWindows then places the sash from the stored distance.
    const bool split = vertical ? wxSplitterWindow::SplitVertically(window1, window2, 0)
                                : wxSplitterWindow::SplitHorizontally(window1, window2, 0);
    SizeWindows();
    return split;
}

bool wxSashSplitterWindow::SplitVertically(wxWindow* window1, wxWindow* window2, int sashPosition)
{
    // The sign picks the edge: 200 keeps the left pane 200 wide, and -200 keeps the right pane 200
    // wide.
    return sashPosition >= 0 ? SplitWithFixedEdge(window1, window2, vctSPLIT_FIXED_LEFT, sashPosition)
                             : SplitWithFixedEdge(window1, window2, vctSPLIT_FIXED_RIGHT, -sashPosition);
}

bool wxSashSplitterWindow::SplitHorizontally(wxWindow* window1, wxWindow* window2, int sashPosition)
{
    return sashPosition >= 0 ? SplitWithFixedEdge(window1, window2, vctSPLIT_FIXED_TOP, sashPosition)
                             : SplitWithFixedEdge(window1, window2, vctSPLIT_FIXED_BOTTOM, -sashPosition);
}

void wxSashSplitterWindow::SetFixedPanePosition(int position)
{
    position = std::max(position, GetMinimumPaneSize());
    // While collapsed the new distance is only saved, for Restore to use.
    if (m_collapsed)
        m_savedPosition = position;
    else
        m_fixedPosition = position;
    SizeWindows();
}

void wxSashSplitterWindow::SetSashPosition(int position, bool)
{
    // Negative positions count from the far end: in a window 800 long, -250 becomes 550.
    if (position < 0)
        position += GetLength();
    // Stored as a distance from the chosen edge, so later resizes keep it.
    m_fixedPosition = FixedFromSashPosition(ClampSashPosition(position));
    SizeWindows();
}

void wxSashSplitterWindow::Collapse()
{
    if (m_collapsed || !IsSplit())
        return;
    m_savedPosition = std::max(m_fixedPosition, GetMinimumPaneSize());
    // The minimum pane size is saved and lowered to 1 so that the pane can shrink to a single
    // pixel.
    m_savedMinimumPaneSize = GetMinimumPaneSize();
    m_collapsed = true;
    m_fixedPosition = 1;
    SetMinimumPaneSize(1);
    SizeWindows();
}

void wxSashSplitterWindow::Restore()
{
    if (!m_collapsed)
        return;
    m_collapsed = false;
    m_fixedPosition = m_savedPosition;
    SetMinimumPaneSize(m_savedMinimumPaneSize);
    SizeWindows();
}

void wxSashSplitterWindow::ToggleCollapse()
{
    if (m_collapsed)
        Restore();
    else
        Collapse();
}

int wxSashSplitterWindow::GetLength() const
{
    const wxSize client = GetClientSize();
    return IsVerticalSplit() ? client.x : client.y;
}

int wxSashSplitterWindow::ClampSashPosition(int sashPosition) const
{
    const int length = GetLength();
    const int minimum = GetMinimumPaneSize();
    sashPosition = std::min(sashPosition, length - SASH_WIDTH - minimum);
    // The upper bound leaves room for the sash and the second pane's minimum. For example, with
    // sash width w, length 40 and minimum 50 give 40 - w - 50 here, then 50, and the last line
    // pulls the result to 40 - w.
    sashPosition = std::max(sashPosition, minimum);
    // Too small for both minimums: keep the sash inside the window.
    return std::max(0, std::min(sashPosition, std::max(0, length - SASH_WIDTH)));
}

int wxSashSplitterWindow::ComputeSashPosition() const
{
    // A distance held from the far edge is counted back from there: length 800 and distance 200
    // give 800 - 200 - SASH_WIDTH.
    const int position = IsFixedAtStart() ? m_fixedPosition : GetLength() - m_fixedPosition - SASH_WIDTH;
    return ClampSashPosition(position);
}

int wxSashSplitterWindow::FixedFromSashPosition(int sashPosition) const
{
    // Inverse of the conversion in ComputeSashPosition.
    return IsFixedAtStart() ? sashPosition : GetLength() - sashPosition - SASH_WIDTH;
}

int wxSashSplitterWindow::AlongSash(const wxPoint& point) const
{
    return IsVerticalSplit() ? point.x : point.y;
}

void wxSashSplitterWindow::SizeWindows()
{
    // Keep the toolkit's delayed positioning from moving the sash again at idle time.
    m_requestedSashPosition = INT_MAX;
    m_needUpdating = false;

    const wxSize client = GetClientSize();
    if (!IsSplit())
    {
        if (m_windowOne)
            m_windowOne->SetSize(0, 0, client.x, client.y);
        return;
    }
    m_sashPosition = ComputeSashPosition();
    const int second = m_sashPosition + SASH_WIDTH;
    if (IsVerticalSplit())
    {
        m_windowOne->SetSize(0, 0, m_sashPosition, client.y);
        // The second pane starts right after the sash, and its size never goes negative when the
        // sash is pushed to the end.
        m_windowTwo->SetSize(second, 0, std::max(0, client.x - second), client.y);
    }
    else
    {
        m_windowOne->SetSize(0, 0, client.x, m_sashPosition);
        m_windowTwo->SetSize(0, second, client.x, std::max(0, client.y - second));
    }
    Refresh();
}

wxRect wxSashSplitterWindow::GetSashRect() const
{
    if (!IsSplit())
        return wxRect();
    const wxSize client = GetClientSize();
    return IsVerticalSplit() ? wxRect(m_sashPosition, 0, SASH_WIDTH, client.y)
                             : wxRect(0, m_sashPosition, client.x, SASH_WIDTH);
}

wxRect wxSashSplitterWindow::GetSashButtonRect() const
{
    const wxRect sash = GetSashRect();
    if (sash.IsEmpty())
        return wxRect();
    const wxSize button = IsVerticalSplit() ? wxSize(ControlArt::SASH_BUTTON_ACROSS, ControlArt::SASH_BUTTON_ALONG)
                                            : wxSize(ControlArt::SASH_BUTTON_ALONG, ControlArt::SASH_BUTTON_ACROSS);
    return wxRect(sash.x + (sash.width - button.x) / 2, sash.y + (sash.height - button.y) / 2, button.x, button.y);
}

wxBitmap wxSashSplitterWindow::ButtonBitmap() const
{
    // The arrow shows where the pane on the fixed edge goes on the next press.
    const bool towardsStart = IsFixedAtStart() != m_collapsed;
    return ControlArt::SashButton(IsVerticalSplit(), towardsStart);
}

void wxSashSplitterWindow::DrawSash(wxDC& dc)
{
    if (!IsSplit())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(GetSashRect());
    dc.DrawBitmap(ButtonBitmap(), GetSashButtonRect().GetTopLeft());
}

bool wxSashSplitterWindow::SashHitTest(int x, int y)
{
    // A collapsed or hidden sash cannot be dragged; only the button works then.
    if (!IsSplit() || m_collapsed || IsSashInvisible())
        return false;
    const int along = AlongSash(wxPoint(x, y));
    // The hit area is the sash widened by SASH_TOLERANCE on both sides.
    return along >= m_sashPosition - SASH_TOLERANCE && along <= m_sashPosition + SASH_WIDTH + SASH_TOLERANCE;
}

void wxSashSplitterWindow::OnSize(wxSizeEvent&)
{
    SizeWindows();
}

void wxSashSplitterWindow::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const bool onButton = GetSashButtonRect().Contains(point);

    if (event.LeftDown())
    {
        // The button is tested first because it lies inside the sash area.
        if (onButton)
        {
            ToggleCollapse();
        }
        else if (SashHitTest(point.x, point.y))
        {
            m_dragging = true;
            m_dragStartMouse = AlongSash(point);
            // The start values are kept so that each motion is computed from the press point
            // rather than by adding up steps.
            m_dragStartSash = m_sashPosition;
            CaptureMouse();
        }
    }
    else if (event.LeftUp() && m_dragging)
    {
        EndDrag();
        // CHANGED is sent only once, when the drag ends, with the final position.
        wxSplitterEvent changed(wxEVT_SPLITTER_SASH_POS_CHANGED, this);
        changed.SetSashPosition(m_sashPosition);
        ProcessWindowEvent(changed);
    }
    else if (event.Dragging() && m_dragging)
    {
        wxSplitterEvent changing(wxEVT_SPLITTER_SASH_POS_CHANGING, this);
        // The proposed position is the start sash plus the mouse travel, clamped. A handler may
        // veto it or change it through SetSashPosition, and the result is clamped again before
        // use.
        changing.SetSashPosition(ClampSashPosition(m_dragStartSash + AlongSash(point) - m_dragStartMouse));
        ProcessWindowEvent(changing);
        if (changing.IsAllowed())
        {
            m_fixedPosition = FixedFromSashPosition(ClampSashPosition(changing.GetSashPosition()));
            SizeWindows();
        }
    }

    // The cursor is set on every mouse event: a resize cursor while dragging or over the sash
    // outside the button, the default one otherwise.
    const bool resizeCursor = m_dragging || (!onButton && SashHitTest(point.x, point.y));
    if (resizeCursor)
        SetCursor(wxCursor(IsVerticalSplit() ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    else
        SetCursor(wxNullCursor);
}

void wxSashSplitterWindow::EndDrag()
{
    m_dragging = false;
    // The capture may already be gone, so it is released only while held.
    if (HasCapture())
        ReleaseMouse();
}

void wxSashSplitterWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // No CHANGED event is sent for a drag that ends this way; the sash stays where the last motion
    // put it.
    m_dragging = false;
}
