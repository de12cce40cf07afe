/*
 * Draws the panel pictures: four header pictures and small pictures for list buttons and item
 * states. Each public function hands Art::Paint a painter, so every picture starts on a
 * transparent canvas. Small pictures go through PaintSmall, which first lets PaintCommand draw the
 * button pictures and draws the state pictures itself only when PaintCommand returns false. Apart
 * from a few light fills, all colours come from the shared palette.
 */
#include "ui/art/PanelArt.h"

#include "ui/art/Paint.h"
#include "ui/art/Palette.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace PanelArt
{
namespace
{
using namespace Palette;

// The parts are drawn in order, each over the one before: the frame, a vertical sky gradient from
// light at y 8 to darker at y 22, unoutlined hills over its lower part, and three dots at x 10, 15
// and 20 on the strip below.
void PaintSkin(wxGraphicsContext& gc)
{
    // A player window: title bar, a panorama inside, a control strip below.
    gc.SetPen(wxPen(OUTLINE, 2));
    gc.SetBrush(wxBrush(wxColour(236, 242, 247)));
    gc.DrawRoundedRectangle(2, 4, 28, 24, 3);
    gc.SetBrush(gc.CreateLinearGradientBrush(4, 8, 4, 22, SKY_LIGHT, SKY));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawRectangle(5, 8, 22, 14);
    gc.SetBrush(wxBrush(GROUND));
    wxGraphicsPath hills = gc.CreatePath();
    hills.MoveToPoint(5, 22);
    hills.AddLineToPoint(11, 15);
    hills.AddLineToPoint(16, 19);
    hills.AddLineToPoint(21, 13);
    hills.AddLineToPoint(27, 22);
    hills.CloseSubpath();
    gc.FillPath(hills);
    gc.SetBrush(wxBrush(OUTLINE));
    for (int i = 0; i < 3; ++i)
        gc.DrawEllipse(10 + 5 * i, 23.5, 3, 3);
}

// The sheet zigzags between y 4 and 7 along the top and between 25 and 28 along the bottom, so its
// three panels look folded. The fold lines are drawn in a lighter version of the outline colour.
void PaintMap(wxGraphicsContext& gc)
{
    // A folded sheet with a walk drawn on it.
    wxGraphicsPath sheet = gc.CreatePath();
    sheet.MoveToPoint(3, 7);
    sheet.AddLineToPoint(11, 4);
    sheet.AddLineToPoint(21, 7);
    sheet.AddLineToPoint(29, 4);
    sheet.AddLineToPoint(29, 25);
    sheet.AddLineToPoint(21, 28);
    sheet.AddLineToPoint(11, 25);
    sheet.AddLineToPoint(3, 28);
    sheet.CloseSubpath();
    gc.SetPen(wxPen(OUTLINE, 2));
    gc.SetBrush(wxBrush(PAPER));
    gc.DrawPath(sheet);
    gc.SetPen(wxPen(OUTLINE.ChangeLightness(150), 1));
    gc.StrokeLine(11, 4, 11, 25);
    gc.StrokeLine(21, 7, 21, 28);
    wxGraphicsPath walk = gc.CreatePath();
    walk.MoveToPoint(6, 22);
    // A single Bezier from (6, 22) to (25, 11), whose control points pull it up and then down,
    // drawn dashed in the route colour.
    walk.AddCurveToPoint(10, 12, 18, 24, 25, 11);
    gc.SetPen(wxPen(ROUTE, 2, wxPENSTYLE_SHORT_DASH));
    gc.StrokePath(walk);
}

// The line is drawn first, so the white discs (7 wide, centred on each point) cover its joints.
void PaintPath(wxGraphicsContext& gc)
{
    // Points joined by a line, the way the stage draws a path.
    const wxPoint2DDouble points[] = {{5, 25}, {12, 12}, {20, 20}, {27, 7}};
    gc.SetPen(wxPen(ROUTE, 3));
    gc.StrokeLines(4, points);
    gc.SetPen(wxPen(OUTLINE, 1.5));
    gc.SetBrush(*wxWHITE_BRUSH);
    for (const wxPoint2DDouble& point : points)
        gc.DrawEllipse(point.m_x - 3.5, point.m_y - 3.5, 7, 7);
}

void PaintPoint(wxGraphicsContext& gc)
{
    // A location pin over a small panorama ring.
    gc.SetPen(wxPen(OUTLINE, 1.5));
    gc.SetBrush(wxBrush(SKY_LIGHT));
    gc.DrawEllipse(4, 22, 24, 8);
    wxGraphicsPath pin = gc.CreatePath();
    pin.MoveToPoint(16, 27);
    pin.AddCurveToPoint(11, 19, 7, 15, 7, 11);
    // The arc is the pin's round head, radius 9 about (16, 11). It joins the left curve at (7, 11)
    // and the right curve at (25, 11), and both curves taper to the tip at (16, 27).
    pin.AddArc(16, 11, 9, M_PI, 0, true);
    pin.AddCurveToPoint(25, 15, 21, 19, 16, 27);
    pin.CloseSubpath();
    gc.SetPen(wxPen(OUTLINE, 2));
    gc.SetBrush(wxBrush(ROUTE));
    gc.DrawPath(pin);
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.SetPen(*wxTRANSPARENT_PEN);
    // A white disc of diameter 7 centred on (16, 11), the centre of the pin head.
    gc.DrawEllipse(12.5, 7.5, 7, 7);
}
}


namespace
{
// Draws a triangle head and a 4 x 5 shaft in the outline colour. Pointing up, the tip is at y 2
// and the shaft covers y 9..14 under the base; pointing down, the tip is at y 14 and the shaft
// covers y 2..7 above the base.
void PaintArrow(wxGraphicsContext& gc, bool up)
{
    wxGraphicsPath head = gc.CreatePath();
    const double tip = up ? 2 : 14;
    const double base = up ? 9 : 7;
    head.MoveToPoint(8, tip);
    head.AddLineToPoint(2, base);
    head.AddLineToPoint(14, base);
    head.CloseSubpath();
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(OUTLINE));
    gc.FillPath(head);
    gc.DrawRectangle(6, up ? 9 : 2, 4, 5);
}

// When closed, the shackle's right leg reaches the body at y 8; when open it stops at y 4. The
// body is filled with the route colour when locked and the ground colour when unlocked.
void PaintPadlock(wxGraphicsContext& gc, bool closed)
{
    gc.SetPen(wxPen(OUTLINE, 2));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxGraphicsPath shackle = gc.CreatePath();
    shackle.MoveToPoint(5, 8);
    shackle.AddLineToPoint(5, 5);
    shackle.AddArc(8, 5, 3, M_PI, 0, true);
    shackle.AddLineToPoint(11, closed ? 8 : 4);
    gc.StrokePath(shackle);
    gc.SetBrush(wxBrush(closed ? ROUTE : GROUND));
    gc.SetPen(wxPen(OUTLINE, 1));
    gc.DrawRoundedRectangle(3, 8, 10, 7, 1.5);
}

// The arc of radius 5 about (8, 8) starts at its top point (8, 3), where the filled head with tip
// (12, 3) sits, and ends at its left point (3, 8).
void PaintTurn(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(OUTLINE, 2));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxGraphicsPath turn = gc.CreatePath();
    turn.AddArc(8, 8, 5, -M_PI / 2, M_PI, false);
    gc.StrokePath(turn);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(OUTLINE));
    wxGraphicsPath head = gc.CreatePath();
    head.MoveToPoint(8, 0);
    head.AddLineToPoint(12, 3);
    head.AddLineToPoint(8, 6);
    head.CloseSubpath();
    gc.FillPath(head);
}

// The pictures of the buttons; false for the others.
bool PaintCommand(wxGraphicsContext& gc, Small which)
{
    switch (which)
    {
    case Small::Add:
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(wxBrush(GROUND));
        // Two 3-pixel bars, both centred on (8, 8), form the plus.
        gc.DrawRectangle(6.5, 2, 3, 12);
        gc.DrawRectangle(2, 6.5, 12, 3);
        return true;
    case Small::Delete:
        gc.SetPen(wxPen(ROUTE, 3));
        gc.StrokeLine(3.5, 3.5, 12.5, 12.5);
        gc.StrokeLine(12.5, 3.5, 3.5, 12.5);
        return true;
    case Small::Replace:
        PaintTurn(gc);
        return true;
    case Small::MoveUp:
    case Small::MoveDown:
        PaintArrow(gc, which == Small::MoveUp);
        return true;
    case Small::Browse:
        gc.SetPen(wxPen(OUTLINE, 1));
        gc.SetBrush(wxBrush(wxColour(240, 200, 90)));
        gc.DrawRectangle(1.5, 4.5, 13, 9);
        // The second rectangle is the folder's tab, overlapping the top edge of the body.
        gc.DrawRectangle(1.5, 3, 5, 2);
        return true;
    default:
        return false;
    }
}

// Values that neither switch handles leave the picture transparent.
void PaintSmall(wxGraphicsContext& gc, Small which)
{
    if (PaintCommand(gc, which))
        return;
    switch (which)
    {
    case Small::Map:
        gc.SetPen(wxPen(OUTLINE, 1));
        gc.SetBrush(wxBrush(PAPER));
        gc.DrawRectangle(1.5, 2.5, 13, 11);
        gc.SetPen(wxPen(ROUTE, 1.5));
        gc.StrokeLine(3, 11, 8, 6);
        gc.StrokeLine(8, 6, 13, 9);
        break;
    case Small::PlainPoint:
        gc.SetPen(wxPen(OUTLINE, 1.5));
        gc.SetBrush(*wxWHITE_BRUSH);
        gc.DrawEllipse(4, 4, 8, 8);
        break;
    case Small::AnchorPoint:
        gc.SetPen(wxPen(OUTLINE, 1.5));
        gc.SetBrush(wxBrush(ROUTE));
        gc.DrawEllipse(2, 2, 12, 12);
        gc.SetBrush(*wxWHITE_BRUSH);
        gc.DrawEllipse(6, 6, 4, 4);
        break;
    case Small::Hotspots:
        gc.SetPen(wxPen(ROUTE, 1.5));
        gc.SetBrush(wxBrush(wxColour(255, 230, 160)));
        gc.DrawRectangle(2.5, 4.5, 11, 7);
        break;
    case Small::ChosenSkin:
        gc.SetPen(wxPen(GROUND, 2.5));
        gc.StrokeLine(3, 8, 7, 12);
        gc.StrokeLine(7, 12, 13, 3);
        break;
    case Small::Locked:
    case Small::Unlocked:
        PaintPadlock(gc, which == Small::Locked);
        break;
    default:
        break;
    }
}
}

wxBitmap SmallPicture(Small which)
{
    return Art::Paint(SMALL_PICTURE_SIZE, SMALL_PICTURE_SIZE, [which](wxGraphicsContext& gc) { PaintSmall(gc, which); });
}

// Passes the painter functions themselves to Art::Paint. A value outside the four headers falls
// out of the switch and gives an empty bitmap.
wxBitmap HeaderPicture(Header which)
{
    switch (which)
    {
    case Header::Skin:
        return Art::Paint(HEADER_PICTURE_SIZE, HEADER_PICTURE_SIZE, PaintSkin);
    case Header::Map:
        return Art::Paint(HEADER_PICTURE_SIZE, HEADER_PICTURE_SIZE, PaintMap);
    case Header::Path:
        return Art::Paint(HEADER_PICTURE_SIZE, HEADER_PICTURE_SIZE, PaintPath);
    case Header::Point:
        return Art::Paint(HEADER_PICTURE_SIZE, HEADER_PICTURE_SIZE, PaintPoint);
    }
    return wxBitmap();
}
}
