// The icon picker of the hotspot panel: a transient pop-up with a grid of the icon
// library's pictures, one row per icon with its "Normal", "Over" and "Down" pictures.
#pragma once

#include "model/IconLib.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/grid.h>
#include <wx/popupwin.h>

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The picker's choice: the row and the icon's picture paths for "Normal", "Over" and
// "Down", in that order. Queued on the picker's parent.
class vctIconSelectedEvent : public wxCommandEvent
{
public:
    vctIconSelectedEvent(wxEventType type = wxEVT_NULL, int id = 0, int row = -1,
                         const wxArrayString& imagePaths = wxArrayString())
        : wxCommandEvent(type, id), m_row(row), m_imagePaths(imagePaths)
    {
    }
    wxEvent* Clone() const override { return new vctIconSelectedEvent(*this); }

    int GetRow() const { return m_row; }
    const wxArrayString& GetImagePaths() const { return m_imagePaths; }

private:
    int m_row;
    wxArrayString m_imagePaths;
};

wxDECLARE_EVENT(vctEVT_ICON_SELECTED, vctIconSelectedEvent);

// A grid whose cells show pictures it does not own.
class vctBitmapGrid : public wxGrid
{
public:
    vctBitmapGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                  const wxString& name = wxGridNameStr);

    // Pictures of the three cells of `row`; nullptr for a missing one. They must outlive
    // the grid.
    void SetRowImages(int row, const wxBitmap* normal, const wxBitmap* over, const wxBitmap* down);
    // The valid picture of a cell, else nullptr.
    const wxBitmap* GetCellBitmap(int row, int column) const;

private:
    std::map<std::pair<int, int>, const wxBitmap*> m_cellBitmaps;
};

// Draws the cell's background, then its picture centred.
class vctBitmapGridCellBitmapRenderer : public wxGridCellRenderer
{
public:
    explicit vctBitmapGridCellBitmapRenderer(const vctBitmapGrid& grid) : m_grid(grid) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override;

private:
    const vctBitmapGrid& m_grid;
};

// The top-left corner for a window of `size` that should start at `wanted`: moved as little
// as needed to lie wholly inside `area` (its top-left corner wins when it is too large).
wxPoint PlaceInside(const wxRect& area, const wxPoint& wanted, const wxSize& size);

class vctSimpleTransientPopup : public wxPopupTransientWindow
{
public:
    static constexpr int GRID_ID = 30212;
    static constexpr int GRID_WIDTH = 170;
    static constexpr int CELL_SIZE = 50;

    // Keeps its own copy of `icons`. The grid shows all its rows, or as many as `room` (the
    // most the picker may take, usually the screen's) holds, and scrolls the rest.
    vctSimpleTransientPopup(wxWindow* parent, const std::vector<std::unique_ptr<vctIconLibData>>& icons,
                            const wxSize& room);

    vctBitmapGrid* GetGrid() const { return m_grid; }

private:
    void OnCellLeftClick(wxGridEvent& event);
    void OnPaint(wxPaintEvent& event);

    std::vector<vctIconLibData> m_icons;
    std::vector<std::array<wxBitmap, 3>> m_pictures; // per row: normal, over, down
    vctBitmapGrid* m_grid;
};
