/*
 * Builds a transient pop-up with a three-column grid, one row per icon, whose cells draw bitmaps
 * that the pop-up itself holds; a left click on a row queues a vctIconSelectedEvent with that
 * icon's three paths on the parent and closes the pop-up. The constructor first copies every icon
 * and turns its images into bitmaps, and only then gives the grid pointers into that bitmap
 * storage, so the storage must not grow once rows are set. Each cell renderer keeps a reference to
 * the grid and looks its picture up there on every draw.
 */
#include "ui/controls/IconPicker.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <algorithm>

wxDEFINE_EVENT(vctEVT_ICON_SELECTED, vctIconSelectedEvent);

// ---- vctBitmapGrid ----

vctBitmapGrid::vctBitmapGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxGrid(parent, id, pos, size, style, name)
{
}

void vctBitmapGrid::SetRowImages(int row, const wxBitmap* normal, const wxBitmap* over, const wxBitmap* down)
{
    // Only pointers are stored, and a later call for the same row replaces them.
    m_cellBitmaps[{row, 0}] = normal;
    m_cellBitmaps[{row, 1}] = over;
    m_cellBitmaps[{row, 2}] = down;
}

const wxBitmap* vctBitmapGrid::GetCellBitmap(int row, int column) const
{
    const auto found = m_cellBitmaps.find({row, column});
    // A missing entry, a null pointer and an invalid bitmap (such as the empty one PictureOf makes
    // for a missing image) all leave the cell with its background only.
    if (found == m_cellBitmaps.end() || !found->second || !found->second->IsOk())
        return nullptr;
    return found->second;
}

// ---- vctBitmapGridCellBitmapRenderer ----

void vctBitmapGridCellBitmapRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                                           int col, bool isSelected)
{
    // The base renderer paints the cell background and the selection colour before the picture
    // goes on top.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    if (const wxBitmap* bitmap = m_grid.GetCellBitmap(row, col))
    {
        // With CELL_SIZE 50, a 32-pixel-wide bitmap starts (50 − 32) / 2 = 9 pixels in; a bitmap
        // wider than the cell gets a negative offset and overflows equally on both sides.
        dc.DrawBitmap(*bitmap, rect.x + (rect.width - bitmap->GetWidth()) / 2,
                      rect.y + (rect.height - bitmap->GetHeight()) / 2, true);
    }
}

wxSize vctBitmapGridCellBitmapRenderer::GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int)
{
    // This matches the column widths and row heights the pop-up sets, so every cell asks for
    // exactly one CELL_SIZE square.
    return wxSize(vctSimpleTransientPopup::CELL_SIZE, vctSimpleTransientPopup::CELL_SIZE);
}

wxGridCellRenderer* vctBitmapGridCellBitmapRenderer::Clone() const
{
    // The clone looks pictures up in the same grid.
    return new vctBitmapGridCellBitmapRenderer(m_grid);
}

// ---- vctSimpleTransientPopup ----

namespace
{
wxBitmap PictureOf(const wxImage* image)
{
    // A null image becomes an invalid bitmap, which GetCellBitmap later reports as nullptr.
    return image ? wxBitmap(*image) : wxBitmap();
}
}

wxPoint PlaceInside(const wxRect& area, const wxPoint& wanted, const wxSize& size)
{
    // Example: area (0, 0, 1920, 1080), size 200 × 300 and wanted (1800, 900) give x = min(1800,
    // 1720) = 1720 and y = min(900, 780) = 780; the outer max keeps the area's top-left corner
    // when the window is larger than the area.
    return wxPoint(std::max(area.x, std::min(wanted.x, area.GetRight() + 1 - size.x)),
                   std::max(area.y, std::min(wanted.y, area.GetBottom() + 1 - size.y)));
}

vctSimpleTransientPopup::vctSimpleTransientPopup(wxWindow* parent,
                                                 const std::vector<std::unique_ptr<vctIconLibData>>& icons,
                                                 const wxSize& room)
    : wxPopupTransientWindow(parent)
{
    for (const auto& icon : icons)
    {
        // Null icons are skipped in both vectors, so row numbers count the non-null icons only and
        // m_icons[row] is the icon shown in that grid row.
        if (!icon)
            continue;
        m_icons.push_back(*icon);
        m_pictures.push_back({PictureOf(icon->GetNormalImage()), PictureOf(icon->GetOverImage()),
                              PictureOf(icon->GetDownImage())});
    }

    SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_grid = new vctBitmapGrid(this, GRID_ID, wxDefaultPosition, wxSize(GRID_WIDTH, room.y), wxBORDER_NONE);
    // The grid starts with no rows; one row per icon is appended below.
    m_grid->CreateGrid(0, 3, wxGrid::wxGridSelectRows);
    m_grid->HideRowLabels();
    m_grid->EnableEditing(false);
    m_grid->EnableDragGridSize(false);
    m_grid->DisableDragColSize();
    m_grid->DisableDragRowSize();
    const wxString columnLabels[] = {_("Normal"), _("Over"), _("Down")};
    for (int column = 0; column < 3; ++column)
    {
        m_grid->SetColLabelValue(column, columnLabels[column]);
        m_grid->SetColSize(column, CELL_SIZE);
    }
    // m_pictures is complete before this loop, so the addresses handed to SetRowImages stay valid
    // while the vector is not changed.
    for (size_t index = 0; index < m_pictures.size(); ++index)
    {
        const int row = m_grid->GetNumberRows();
        m_grid->AppendRows(1);
        for (int column = 0; column < 3; ++column)
            m_grid->SetCellRenderer(row, column, new vctBitmapGridCellBitmapRenderer(*m_grid));
        const auto& pictures = m_pictures[index];
        m_grid->SetRowImages(row, &pictures[0], &pictures[1], &pictures[2]);
        m_grid->SetRowSize(row, CELL_SIZE);
    }
    // Example: with four icons the rows take 4 × 50 = 200 pixels plus the label row; when room.y
    // is smaller, the grid takes room.y and scrolls.
    const int allRows = m_grid->GetColLabelSize() + m_grid->GetNumberRows() * CELL_SIZE;
    m_grid->SetInitialSize(wxSize(GRID_WIDTH, std::min(allRows, room.y)));
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizerAndFit(sizer);

    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &vctSimpleTransientPopup::OnCellLeftClick, this);
    Bind(wxEVT_PAINT, &vctSimpleTransientPopup::OnPaint, this);
}

void vctSimpleTransientPopup::OnCellLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    // A click on the label row (row −1) or below the last row does nothing, and nor does any click
    // when there is no parent to tell.
    if (row >= 0 && row < static_cast<int>(m_icons.size()) && GetParent())
    {
        const vctIconLibData& icon = m_icons[row];
        wxArrayString paths;
        paths.Add(icon.GetNormalPath());
        paths.Add(icon.GetOverPath());
        paths.Add(icon.GetDownPath());
        vctIconSelectedEvent selected(vctEVT_ICON_SELECTED, GetId(), row, paths);
        selected.SetEventObject(this);
        // The event is queued rather than processed at once, so the parent handles it in a later
        // pass of the event loop.
        GetParent()->GetEventHandler()->AddPendingEvent(selected);
        Dismiss();
    }
    // Skipping lets the grid still carry out its own click handling, such as selecting the row.
    event.Skip();
}

void vctSimpleTransientPopup::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Clears to the white background colour set in the constructor.
    dc.Clear();
}
