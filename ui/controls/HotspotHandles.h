// Where on a hotspot's rectangle a point lies: inside it (to move it), on one of its eight
// handles (to resize it by that side or corner), or nowhere.
#pragma once

#include <wx/gdicmn.h>

#include <array>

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

// Side of a drawn handle, window pixels, at every zoom.
constexpr int HANDLE_SIDE = 6;
// How far beside a drawn handle a press still takes it, window pixels.
constexpr int HANDLE_GRAB = 2;

struct HotspotHandle
{
    int flags;
    wxRect square; // as drawn, window pixels
};

// The eight handles of a hotspot shown at `box` (window pixels), corners first.
std::array<HotspotHandle, 8> HandlesOf(const wxRect& box);

// The handle of the hotspot shown at `box` under `at`, both in window pixels: HANDLE_MOVE
// well inside, a side or corner on or just beside its drawn handle, 0 elsewhere.
int HandleAt(const wxRect& box, const wxPoint& at);
}
