/*
 * Draws the toolbar's pictures with vector paths on a wxGraphicsContext. ToolPicture picks one
 * painter function per Tool value and hands it to Art::Paint at TOOL_PICTURE_SIZE on both sides,
 * and every coordinate below stays inside that 24-unit square. The painters share no state. Each
 * one sets its own pen and brush before drawing because the context keeps the last ones set.
 * PaintNew builds on PaintPage, so the new-document picture is the page plus a spark.
 */
#include "ui/art/ToolbarArt.h"

#include "ui/art/Paint.h"
#include "ui/art/Palette.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cmath>

namespace ToolbarArt
{
namespace
{
using namespace Palette;

void PaintPage(wxGraphicsContext& gc)
{
    wxGraphicsPath page = gc.CreatePath();
    page.MoveToPoint(5, 2);
    page.AddLineToPoint(14, 2);
    page.AddLineToPoint(19, 7);
    page.AddLineToPoint(19, 22);
    page.AddLineToPoint(5, 22);
    page.CloseSubpath();
    gc.SetPen(wxPen(OUTLINE, 1.5));
    gc.SetBrush(wxBrush(PAPER));
    gc.DrawPath(page);
    // The fold line reuses the outline pen still set above, and StrokePath leaves the folded
    // triangle unfilled.
    wxGraphicsPath corner = gc.CreatePath();
    corner.MoveToPoint(14, 2);
    corner.AddLineToPoint(14, 7);
    corner.AddLineToPoint(19, 7);
    gc.StrokePath(corner);
}

void PaintNew(wxGraphicsContext& gc)
{
    PaintPage(gc);
    // A spark in the corner: something new.
    gc.SetPen(wxPen(ROUTE, 2));
    const double cx = 17.5, cy = 17.5;
    // Four lines cross at (17.5, 17.5) at 0, 45, 90 and 135 degrees, each 9 units long, giving
    // eight points; for i = 2 the angle is pi/2 and the line runs from (17.5, 13) to (17.5, 22).
    for (int i = 0; i < 4; ++i)
    {
        const double angle = i * M_PI / 4.0;
        gc.StrokeLine(cx - 4.5 * std::cos(angle), cy - 4.5 * std::sin(angle), cx + 4.5 * std::cos(angle),
                      cy + 4.5 * std::sin(angle));
    }
}

void PaintOpen(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(FOLDER_DARK, 1.5));
    gc.SetBrush(wxBrush(FOLDER_DARK));
    wxGraphicsPath back = gc.CreatePath();
    back.MoveToPoint(2, 5);
    back.AddLineToPoint(9, 5);
    back.AddLineToPoint(11, 7);
    back.AddLineToPoint(20, 7);
    back.AddLineToPoint(20, 20);
    back.AddLineToPoint(2, 20);
    back.CloseSubpath();
    gc.DrawPath(back);
    gc.SetBrush(wxBrush(FOLDER));
    // The front flap is as wide as the back's bottom but its top edge is shifted 3 units right (5
    // to 23 against 2 to 20), so it reads as tipped open over the back.
    wxGraphicsPath front = gc.CreatePath();
    front.MoveToPoint(5, 10);
    front.AddLineToPoint(23, 10);
    front.AddLineToPoint(20, 20);
    front.AddLineToPoint(2, 20);
    front.CloseSubpath();
    gc.DrawPath(front);
}

void PaintSave(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(OUTLINE, 1.5));
    gc.SetBrush(wxBrush(DISK));
    gc.DrawRoundedRectangle(3, 3, 18, 18, 2);
    gc.SetBrush(wxBrush(PAPER));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawRectangle(6, 4, 12, 7);
    gc.SetBrush(wxBrush(OUTLINE));
    gc.DrawRectangle(14, 5, 2.5, 5);
    gc.SetBrush(wxBrush(wxColour(220, 228, 236)));
    gc.DrawRectangle(7, 14, 10, 6);
}

void PaintPreview(wxGraphicsContext& gc)
{
    // A screen showing a panorama, with a play mark.
    gc.SetPen(wxPen(OUTLINE, 1.5));
    // The gradient spans y = 3 to 17, exactly the screen rectangle's top and bottom, so the screen
    // shades from SKY_LIGHT at the top edge to SKY at the bottom.
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 3, 0, 17, SKY_LIGHT, SKY));
    gc.DrawRoundedRectangle(2, 3, 20, 14, 2);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(GROUND));
    wxGraphicsPath hills = gc.CreatePath();
    hills.MoveToPoint(3, 16);
    hills.AddLineToPoint(8, 11);
    hills.AddLineToPoint(12, 14);
    hills.AddLineToPoint(16, 10);
    hills.AddLineToPoint(21, 16);
    hills.CloseSubpath();
    gc.FillPath(hills);
    // A stand is drawn below the screen: a short upright and a foot.
    gc.SetPen(wxPen(OUTLINE, 2));
    gc.StrokeLine(12, 17, 12, 21);
    gc.StrokeLine(7, 21.5, 17, 21.5);
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.SetPen(wxPen(OUTLINE, 1));
    wxGraphicsPath play = gc.CreatePath();
    play.MoveToPoint(10, 6.5);
    play.AddLineToPoint(15.5, 10);
    play.AddLineToPoint(10, 13.5);
    play.CloseSubpath();
    gc.DrawPath(play);
}

void PaintPublish(wxGraphicsContext& gc)
{
    // A globe with an arrow going out to it.
    gc.SetPen(wxPen(OUTLINE, 1.5));
    gc.SetBrush(wxBrush(SKY_LIGHT));
    gc.DrawEllipse(2, 6, 16, 16);
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    // An ellipse of the same height but only 7 wide, centred in the globe, draws a meridian; the
    // line after it is the equator.
    gc.DrawEllipse(6.5, 6, 7, 16);
    gc.StrokeLine(2, 14, 18, 14);
    gc.SetPen(wxPen(ROUTE, 2.5));
    gc.StrokeLine(13, 11, 21, 3);
    gc.SetBrush(wxBrush(ROUTE));
    gc.SetPen(*wxTRANSPARENT_PEN);
    // The filled triangle is the arrow head at the shaft's upper-right end, (21, 3).
    wxGraphicsPath head = gc.CreatePath();
    head.MoveToPoint(23, 1);
    head.AddLineToPoint(22, 8.5);
    head.AddLineToPoint(15.5, 2);
    head.CloseSubpath();
    gc.FillPath(head);
}
}

wxBitmap ToolPicture(Tool tool)
{
    // The lambda only fixes the square size so that each case names just its painter.
    const auto paint = [](void (*painter)(wxGraphicsContext&)) {
        return Art::Paint(TOOL_PICTURE_SIZE, TOOL_PICTURE_SIZE, painter);
    };
    switch (tool)
    {
    case Tool::New:
        return paint(PaintNew);
    case Tool::Open:
        return paint(PaintOpen);
    case Tool::Save:
        return paint(PaintSave);
    case Tool::Preview:
        return paint(PaintPreview);
    case Tool::Publish:
        return paint(PaintPublish);
    }
    // Reached only when tool holds a value that is none of the named cases; callers then get an
    // invalid bitmap.
    return wxBitmap();
}
}
