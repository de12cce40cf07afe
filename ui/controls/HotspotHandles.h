// Where on a hotspot's rectangle a point lies: inside it (to move it), on one of its eight
// handles (to resize it by that side or corner), or nowhere.
#pragma once

#include <wx/gdicmn.h>

namespace Component
{
// Handle flags; a corner is the sum of its two sides.
enum : int
{
    HANDLE_TOP = 1,
    HANDLE_RIGHT = 2,
    HANDLE_BOTTOM = 4,
    HANDLE_LEFT = 8,
    HANDLE_MOVE = 256,
};

// The handle of `rect` at (x, y), all in scene pixels: HANDLE_MOVE more than 3 pixels
// inside, a side or corner within 6 pixels of it, 0 elsewhere.
int HandleAt(const wxRect& rect, int x, int y);
}
