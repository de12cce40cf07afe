/*
 * Draws the program's control pictures in code: the navigation strip's buttons and its tiled
 * background, the splitter sash buttons and the hotspot add cursor. StripButton paints the face
 * for a look with FillFace, then the glyph over it with DrawGlyph, both through a memory DC
 * selected into the bitmap. The strip background uses the same two gradient colours as the Normal
 * face, so buttons that are not hovered blend into the strip. The cursor is built pixel by pixel
 * on a transparent 32 x 32 image with an alpha channel.
 */
#include "ui/art/ControlArt.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/brush.h>

#include <cmath>
#include <vector>

namespace ControlArt
{
namespace
{
const wxColour STRIP_TOP(236, 240, 245);
const wxColour STRIP_BOTTOM(196, 206, 218);
const wxColour GLYPH(40, 60, 90);

// Hover and Pressed each add a one-pixel outline over their gradient. Pressed runs dark at the top
// to light at the bottom, the reverse of Hover.
void FillFace(wxDC& dc, StripLook look)
{
    const wxRect face(0, 0, STRIP_BUTTON_SIZE, STRIP_BUTTON_SIZE);
    switch (look)
    {
    case StripLook::Normal:
        dc.GradientFillLinear(face, STRIP_TOP, STRIP_BOTTOM, wxSOUTH);
        break;
    case StripLook::Hover:
        dc.GradientFillLinear(face, wxColour(250, 252, 255), wxColour(170, 200, 235), wxSOUTH);
        dc.SetPen(wxPen(wxColour(90, 130, 180)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(face);
        break;
    case StripLook::Pressed:
        dc.GradientFillLinear(face, wxColour(150, 180, 215), wxColour(205, 220, 240), wxSOUTH);
        dc.SetPen(wxPen(wxColour(60, 90, 130)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(face);
        break;
    }
}

void Triangle(wxDC& dc, const wxPoint& a, const wxPoint& b, const wxPoint& c)
{
    const wxPoint points[] = {a, b, c};
    dc.DrawPolygon(3, points);
}

// Centres the glyph on c, which is the button centre (9) plus shift; ids outside 6019..6026 draw
// nothing and leave a bare face. The triangles span about 8 by 11 pixels; for example, left with c
// = 9 covers columns 5 to 12 and rows 4 to 14.
void DrawGlyph(wxDC& dc, int buttonId, int shift)
{
    dc.SetPen(wxPen(GLYPH));
    dc.SetBrush(wxBrush(GLYPH));
    const int c = STRIP_BUTTON_SIZE / 2 + shift;
    switch (buttonId)
    {
    case 6019: // left
        Triangle(dc, {c - 4, c}, {c + 3, c - 5}, {c + 3, c + 5});
        break;
    case 6020: // right
        Triangle(dc, {c + 4, c}, {c - 3, c - 5}, {c - 3, c + 5});
        break;
    case 6021: // up
        Triangle(dc, {c, c - 4}, {c - 5, c + 3}, {c + 5, c + 3});
        break;
    case 6022: // down
        Triangle(dc, {c, c + 4}, {c - 5, c - 3}, {c + 5, c - 3});
        break;
    case 6023: // zoom in
        dc.DrawRectangle(c - 5, c - 1, 11, 3);
        dc.DrawRectangle(c - 1, c - 5, 3, 11);
        break;
    case 6024: // zoom out
        dc.DrawRectangle(c - 5, c - 1, 11, 3);
        break;
    case 6025: // play
        Triangle(dc, {c - 3, c - 5}, {c - 3, c + 5}, {c + 4, c});
        break;
    // The arc runs from 100 to 420 degrees, leaving a gap from 60 to 100 degrees near the top
    // where the arrow head is drawn.
    case 6026: // reset: a ring with a gap and an arrow head
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(GLYPH, 2));
        dc.DrawEllipticArc(c - 5, c - 5, 11, 11, 100, 420);
        dc.SetPen(wxPen(GLYPH));
        dc.SetBrush(wxBrush(GLYPH));
        Triangle(dc, {c - 1, c - 8}, {c + 3, c - 5}, {c - 1, c - 2});
        break;
    default:
        break;
    }
}
}

bool HasStripButton(int buttonId)
{
    return buttonId >= 6019 && buttonId <= 6026;
}

wxBitmap StripButton(int buttonId, StripLook look)
{
    wxBitmap bitmap(STRIP_BUTTON_SIZE, STRIP_BUTTON_SIZE);
    wxMemoryDC dc(bitmap);
    FillFace(dc, look);
    // A pressed button moves its glyph one pixel right and down, so it looks pushed in.
    DrawGlyph(dc, buttonId, look == StripLook::Pressed ? 1 : 0);
    // The bitmap is released from the memory DC before it is returned, because a bitmap still
    // selected into a DC should not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap StripBackground()
{
    wxBitmap bitmap(1, STRIP_BUTTON_SIZE);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(0, 0, 1, STRIP_BUTTON_SIZE), STRIP_TOP, STRIP_BOTTOM, wxSOUTH);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The picture is ACROSS by ALONG (6 x 32) for a vertical sash and ALONG by ACROSS for a horizontal
// one. Each head has its tip at across-coordinate 1 when pointing to the start, or ACROSS - 2 = 4
// otherwise, with its base on the opposite side.
wxBitmap SashButton(bool verticalSash, bool pointsToStart)
{
    constexpr int ALONG = SASH_BUTTON_ALONG;
    constexpr int ACROSS = SASH_BUTTON_ACROSS;
    const int width = verticalSash ? ACROSS : ALONG;
    const int height = verticalSash ? ALONG : ACROSS;
    wxBitmap bitmap(width, height);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(120, 150, 185)));
    dc.Clear();
    dc.SetPen(wxPen(*wxWHITE));
    dc.SetBrush(*wxWHITE_BRUSH);
    // Two small arrow heads, one near each end of the picture.
    for (int offset : {7, ALONG - 11})
    {
        std::vector<wxPoint> head;
        if (verticalSash)
        {
            const int tip = pointsToStart ? 1 : ACROSS - 2;
            const int base = pointsToStart ? ACROSS - 2 : 1;
            head = {{tip, offset + 2}, {base, offset}, {base, offset + 4}};
        }
        else
        {
            const int tip = pointsToStart ? 1 : ACROSS - 2;
            const int base = pointsToStart ? ACROSS - 2 : 1;
            head = {{offset + 2, tip}, {offset, base}, {offset + 4, base}};
        }
        dc.DrawPolygon(static_cast<int>(head.size()), head.data());
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxCursor HotspotAddCursor()
{
    // A small cross at the top left and a ring with a dot whose centre is the hot spot.
    wxImage picture(32, 32);
    // Every pixel starts fully transparent; put makes a single pixel opaque grey.
    picture.InitAlpha();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.SetAlpha(x, y, 0);
    auto put = [&picture](int x, int y, unsigned char grey) {
        picture.SetRGB(x, y, grey, grey, grey);
        picture.SetAlpha(x, y, 255);
    };
    // The cross arms run from 2 to 12 along row 7 and column 7. Each arm is a black centre line
    // with a white line on each side, so it shows on both dark and light backgrounds.
    for (int i = 2; i <= 12; ++i)
    {
        for (int w = -1; w <= 1; ++w)
        {
            put(i, 7 + w, w == 0 ? 0 : 255);
            put(7 + w, i, w == 0 ? 0 : 255);
        }
    }
    // The ring covers distances 6.5 to 8.5 from (16, 16), black inside 7.5 and white outside it. A
    // black dot within 1.6 marks the centre.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const double d = std::hypot(x - 16, y - 16);
            if (d >= 6.5 && d < 8.5)
                put(x, y, d < 7.5 ? 0 : 255);
            else if (d < 1.6)
                put(x, y, 0);
        }
    // The hot spot is the centre of the ring, at (16, 16).
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 16);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 16);
    return wxCursor(picture);
}
}
