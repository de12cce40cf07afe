// Small pictures of the program's own controls, drawn in code.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>

namespace ControlArt
{
// Size of a button of the navigation strip and height of its background.
constexpr int STRIP_BUTTON_SIZE = 18;

enum class StripLook
{
    Normal,
    Hover,
    Pressed
};

// True for the button ids that have pictures: 6019 to 6026.
bool HasStripButton(int buttonId);
// 18 x 18 picture of a strip button; an id without a picture gives an empty frame.
wxBitmap StripButton(int buttonId, StripLook look);
// 1 x 18 picture tiled behind the strip.
wxBitmap StripBackground();

// Size of the sash button along and across the sash.
constexpr int SASH_BUTTON_ALONG = 32;
constexpr int SASH_BUTTON_ACROSS = 6;

// Button on a splitter's sash: an arrow pointing towards the start (left or top) or the
// end (right or bottom) of a vertical or horizontal sash.
wxBitmap SashButton(bool verticalSash, bool pointsToStart);

// The hotspot canvas's cursor in add mode: a small cross at the top left and a ring with a
// dot whose centre is the hot spot.
wxCursor HotspotAddCursor();
}
