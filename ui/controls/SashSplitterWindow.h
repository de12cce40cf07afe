// Splitter whose pane on one fixed edge keeps its size when the window is resized, with an
// 8-pixel sash carrying a button that collapses that pane.
#pragma once

#include <wx/splitter.h>

// The edge whose pane keeps its size; the position is measured from it.
enum vctSplitFixedEdge : int
{
    vctSPLIT_FIXED_LEFT = 16,
    vctSPLIT_FIXED_RIGHT = 32,
    vctSPLIT_FIXED_TOP = 64,
    vctSPLIT_FIXED_BOTTOM = 128
};

class wxSashSplitterWindow : public wxSplitterWindow
{
public:
    static constexpr int SASH_WIDTH = 8;
    static constexpr int SASH_TOLERANCE = 5;

    wxSashSplitterWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxSP_LIVE_UPDATE | wxSP_NOBORDER,
                         const wxString& name = "splitter");

    // Splits with the pane on `edge` `position` pixels wide (or high); the position is at
    // least the minimum pane size.
    bool SplitWithFixedEdge(wxWindow* window1, wxWindow* window2, vctSplitFixedEdge edge, int position);
    // The toolkit's splits: a position of 0 or more fixes the left (top) pane, a negative
    // one the right (bottom) pane, measured from that edge.
    bool SplitVertically(wxWindow* window1, wxWindow* window2, int sashPosition = 0) override;
    bool SplitHorizontally(wxWindow* window1, wxWindow* window2, int sashPosition = 0) override;

    vctSplitFixedEdge GetFixedEdge() const { return m_edge; }
    // Size of the pane on the fixed edge as requested (the window may be too small for it).
    int GetFixedPanePosition() const { return m_fixedPosition; }
    // Gives the pane on the fixed edge this size (at least the minimum pane size). While
    // collapsed, the size is kept for the restore.
    void SetFixedPanePosition(int position);
    // Measured from the left (top), as the toolkit's splitter does.
    void SetSashPosition(int position, bool redraw = true);
    int GetSashSize() const { return SASH_WIDTH; }

    // Shrinks the pane on the fixed edge to 1 pixel; Restore puts its size and the minimum
    // pane size back. While collapsed the sash cannot be dragged.
    void Collapse();
    void Restore();
    void ToggleCollapse();
    bool IsCollapsed() const { return m_collapsed; }

    // Rectangle of the sash and of its button, in client coordinates (empty when unsplit).
    wxRect GetSashRect() const;
    wxRect GetSashButtonRect() const;

    void SizeWindows() override;
    void DrawSash(wxDC& dc) override;
    bool SashHitTest(int x, int y) override;

private:
    bool IsVerticalSplit() const { return GetSplitMode() == wxSPLIT_VERTICAL; }
    bool IsFixedAtStart() const { return m_edge == vctSPLIT_FIXED_LEFT || m_edge == vctSPLIT_FIXED_TOP; }
    int GetLength() const;   // client width (vertical split) or height
    int ComputeSashPosition() const;
    int ClampSashPosition(int sashPosition) const;
    int FixedFromSashPosition(int sashPosition) const;
    int AlongSash(const wxPoint& point) const;

    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDrag();
    wxBitmap ButtonBitmap() const;

    vctSplitFixedEdge m_edge = vctSPLIT_FIXED_LEFT;
    int m_fixedPosition = 0;
    bool m_collapsed = false;
    int m_savedPosition = 0;
    int m_savedMinimumPaneSize = 0;
    bool m_dragging = false;
    int m_dragStartMouse = 0;
    int m_dragStartSash = 0;
};
