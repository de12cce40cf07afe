/*
 * Draws the 20 x 20 button pictures of the hotspot and link dialogs with a graphics context. Make
 * hands Art::Paint a lambda that calls Paint, which selects one drawing for each Picture value on
 * the transparent canvas. Outlines and letters use the shared palette's outline colour, while the
 * accent blue, red and paper colours are local to this file.
 */
#include "ui/art/DialogArt.h"

#include "ui/art/Paint.h"
#include "ui/art/Palette.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace DialogArt
{
namespace
{
constexpr int SIZE = 20;
const wxColour& INK = Palette::OUTLINE;
const wxColour ACCENT(0, 122, 204);
const wxColour RED(200, 50, 40);
const wxColour PAPER(250, 250, 250);

// Centres the text in the square from its measured extent. For example, a glyph 8 wide and 14 high
// is drawn starting at (6, 3).
void Letter(wxGraphicsContext& gc, const wxString& text, int pointSize, wxFontWeight weight, wxFontStyle style)
{
    gc.SetFont(wxFont(pointSize, wxFONTFAMILY_SWISS, style, weight), INK);
    double width, height;
    gc.GetTextExtent(text, &width, &height);
    gc.DrawText(text, (SIZE - width) / 2, (SIZE - height) / 2);
}

// A closed outline whose top edge steps down from y 5 to y 7 between x 8 and x 10, which forms the
// tab at the top left.
void Folder(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(INK, 1));
    gc.SetBrush(wxBrush(wxColour(240, 200, 90)));
    wxGraphicsPath folder = gc.CreatePath();
    folder.MoveToPoint(2, 5);
    folder.AddLineToPoint(8, 5);
    folder.AddLineToPoint(10, 7);
    folder.AddLineToPoint(18, 7);
    folder.AddLineToPoint(18, 16);
    folder.AddLineToPoint(2, 16);
    folder.CloseSubpath();
    gc.DrawPath(folder);
}

// The tail is an open subpath below the rounded body, running from (6, 13) down to its point at
// (5, 18) and back up to (10, 13).
void SpeechBubble(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(INK, 1));
    gc.SetBrush(wxBrush(wxColour(255, 250, 205)));
    wxGraphicsPath bubble = gc.CreatePath();
    bubble.AddRoundedRectangle(2, 3, 16, 10, 3);
    bubble.MoveToPoint(6, 13);
    bubble.AddLineToPoint(5, 18);
    bubble.AddLineToPoint(10, 13);
    gc.DrawPath(bubble);
}

void Paint(wxGraphicsContext& gc, Picture picture)
{
    switch (picture)
    {
    case Picture::AddHotspot:
        gc.SetPen(wxPen(INK, 1, wxPENSTYLE_SHORT_DASH));
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Half-pixel coordinates keep the one-pixel dashed outline on whole pixel rows and
        // columns, so anti-aliasing does not smear it across two.
        gc.DrawRectangle(2.5, 2.5, 15, 15);
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(wxBrush(ACCENT));
        // Both bars are centred on (10, 10): one is 2 x 10 and the other 10 x 2, together forming
        // the plus.
        gc.DrawRectangle(9, 5, 2, 10);
        gc.DrawRectangle(5, 9, 10, 2);
        break;
    case Picture::Delete:
        gc.SetPen(wxPen(RED, 3));
        gc.StrokeLine(5, 5, 15, 15);
        gc.StrokeLine(15, 5, 5, 15);
        break;
    case Picture::IconLibrary:
        gc.SetPen(wxPen(INK, 1));
        gc.SetBrush(wxBrush(ACCENT));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                gc.DrawEllipse(2 + column * 9, 2 + row * 9, 7, 7);
        break;
    case Picture::Replace:
        gc.SetPen(wxPen(INK, 1));
        gc.SetBrush(wxBrush(PAPER));
        gc.DrawRectangle(2.5, 4.5, 11, 9);
        gc.SetPen(wxPen(ACCENT, 2));
        // The arrow runs along the bottom and up the right side, and its two-stroke head meets at
        // (17, 9).
        gc.StrokeLine(9, 16, 17, 16);
        gc.StrokeLine(17, 16, 17, 9);
        gc.StrokeLine(14, 12, 17, 9);
        gc.StrokeLine(17, 9, 19.5, 12);
        break;
    case Picture::Browse:
        Folder(gc);
        break;
    case Picture::TextStyle:
        Letter(gc, "A", 12, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL);
        break;
    case Picture::HintStyle:
        SpeechBubble(gc);
        break;
    case Picture::Bold:
        Letter(gc, "B", 11, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL);
        break;
    case Picture::Italic:
        Letter(gc, "I", 11, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC);
        break;
    case Picture::Font:
        Letter(gc, "Aa", 9, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL);
        break;
    case Picture::AddIcon:
        gc.SetPen(wxPen(INK, 1));
        gc.SetBrush(wxBrush(ACCENT));
        gc.DrawEllipse(2, 2, 16, 16);
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(*wxWHITE_BRUSH);
        gc.DrawRectangle(9, 5, 2, 10);
        gc.DrawRectangle(5, 9, 10, 2);
        break;
    }
}
}

wxBitmap Make(Picture picture)
{
    return Art::Paint(SIZE, SIZE, [picture](wxGraphicsContext& gc) { Paint(gc, picture); });
}
}
