/*
 * Holds the bodies of three small display windows: a coloured separator line, a picture box that
 * scales one picture to fit, and a scrolled window that shows a picture at its own size. Each one
 * binds its own paint handler in its constructor. The picture box recomputes a scale and an offset
 * whenever its picture or size changes, and painting only reads those values. The scrolled window
 * sizes its virtual area to the bitmap and centres the picture when the picture is smaller than
 * the window.
 */
#include "ui/controls/SimpleControls.h"
#include "base/PictureReader.h"

#include <wx/dcclient.h>
#include <wx/filename.h>

#include <algorithm>

// ---- wxCustomColorLine ----

wxCustomColorLine::wxCustomColorLine(wxWindow* parent, wxWindowID id, const wxColour& colour, const wxPoint& pos,
                                     const wxSize& size, bool vertical)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE, "customColorLine"), m_colour(colour), m_vertical(vertical)
{
    // Makes the best size fill in any part of `size` left at its default, so a default line
    // measures 100 x 2 (or 2 x 100).
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &wxCustomColorLine::OnPaint, this);
}

wxSize wxCustomColorLine::DoGetBestSize() const
{
    return m_vertical ? wxSize(THICKNESS, DEFAULT_LENGTH) : wxSize(DEFAULT_LENGTH, THICKNESS);
}

wxRect wxCustomColorLine::GetLineRect() const
{
    // Along the window's whole length, so a sizer can stretch the line.
    const wxSize client = GetClientSize();
    return m_vertical ? wxRect(0, 0, THICKNESS, client.y) : wxRect(0, 0, client.x, THICKNESS);
}

void wxCustomColorLine::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_colour));
    dc.DrawRectangle(GetLineRect());
}

// ---- Component::vctStaticPictureBox ----

namespace Component
{
vctStaticPictureBox::vctStaticPictureBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    // The paint handler clears the whole window itself, so the toolkit is told not to erase the
    // background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &vctStaticPictureBox::OnPaint, this);
    Bind(wxEVT_SIZE, &vctStaticPictureBox::OnSize, this);
}

void vctStaticPictureBox::SetImageFile(const wxString& path)
{
    if (path != m_path)
        m_path = path;
    // An empty path skips the reader. A failed read gives an invalid image, which leaves an
    // invalid bitmap and so a blank box.
    const wxImage image = path.empty() ? wxImage() : ReadPicture(path);
    m_bitmap = image.IsOk() ? wxBitmap(image) : wxBitmap();
    UpdatePlacement();
    Refresh();
}

void vctStaticPictureBox::SetImage(const wxImage& image)
{
    m_bitmap = image.IsOk() ? wxBitmap(image) : wxBitmap();
    UpdatePlacement();
    Refresh();
}

void vctStaticPictureBox::UpdatePlacement()
{
    const wxSize client = GetClientSize();
    // With no usable picture, painting draws nothing, and the scale and offset are reset so the
    // getters report neutral values.
    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() <= 0 || m_bitmap.GetHeight() <= 0)
    {
        m_scale = 1.0;
        m_offset = wxPoint();
        return;
    }
    // The smaller ratio keeps the proportions. For example, a 400 x 300 client and an 800 x 400
    // bitmap give ratios 0.5 and 0.75, so the scale is 0.5 and the scaled picture is 400 x 200.
    // The offset is then (0, 50).
    m_scale = std::min(static_cast<double>(client.x) / m_bitmap.GetWidth(),
                       static_cast<double>(client.y) / m_bitmap.GetHeight());
    m_offset = wxPoint(static_cast<int>((client.x - m_bitmap.GetWidth() * m_scale) / 2),
                       static_cast<int>((client.y - m_bitmap.GetHeight() * m_scale) / 2));
}

void vctStaticPictureBox::OnSize(wxSizeEvent& event)
{
    UpdatePlacement();
    Refresh();
    // Skipped so the toolkit's own size handling still runs.
    event.Skip();
}

void vctStaticPictureBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!m_bitmap.IsOk() || m_scale <= 0)
        return;
    // The user scale multiplies every drawing coordinate, so the offset is divided by the scale
    // first. In the example above, 50 / 0.5 = 100 is drawn back at 50 device pixels.
    dc.SetUserScale(m_scale, m_scale);
    dc.DrawBitmap(m_bitmap, static_cast<wxCoord>(m_offset.x / m_scale), static_cast<wxCoord>(m_offset.y / m_scale),
                  true);
}
}

// ---- vctLoadWindow ----

vctLoadWindow::vctLoadWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name)
{
    // One scroll unit equals one pixel, so the virtual size set below is counted in pixels.
    SetScrollRate(1, 1);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &vctLoadWindow::OnPaint, this);
}

void vctLoadWindow::SetBitmap(const wxBitmap& bitmap)
{
    m_bitmap = bitmap.IsOk() ? bitmap : wxBitmap();
    // The virtual area matches the bitmap, so scrollbars appear only along a side where the
    // picture is larger than the window.
    SetVirtualSize(m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(0, 0));
    Refresh();
}

wxPoint vctLoadWindow::GetBitmapPosition() const
{
    const wxSize client = GetClientSize();
    const wxSize picture = m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize();
    // A 300-pixel-wide picture in a 500-pixel-wide client starts at x = 100. A picture wider than
    // the client starts at 0 and scrolls instead.
    return wxPoint(picture.x < client.x ? (client.x - picture.x) / 2 : 0,
                   picture.y < client.y ? (client.y - picture.y) / 2 : 0);
}

void vctLoadWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the origin by the scroll position, so the position above is given in unscrolled
    // coordinates.
    DoPrepareDC(dc);
    // The area around a smaller picture takes the parent's colour.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, GetBitmapPosition(), true);
}
