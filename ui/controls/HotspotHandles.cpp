/*
 * Lays out the eight resize handles around a hotspot's window rectangle and decides which handle,
 * if any, a point falls on; HandleAt tests the squares that HandlesOf returns, so the drawing and
 * the hit-testing share one geometry.
 */
#include "ui/controls/HotspotHandles.h"

namespace Component
{
std::array<HotspotHandle, 8> HandlesOf(const wxRect& box)
{
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    const int s = HANDLE_SIDE;
    // Each square is centred on its edge or corner: with a side of 6, half is 3, so the top-left
    // handle of a box at x spans x − 3 to x + 3.
    const int half = s / 2;
    const auto square = [s](int left, int top) { return wxRect(left, top, s, s); };
    // Corners come first because HandleAt returns the first square that matches, so on a small box
    // where corner and side squares overlap, the corner wins.
    return {{{HANDLE_TOP | HANDLE_LEFT, square(x - half, y - half)},
             {HANDLE_TOP | HANDLE_RIGHT, square(x + w - half, y - half)},
             {HANDLE_BOTTOM | HANDLE_RIGHT, square(x + w - half, y + h - half)},
             {HANDLE_BOTTOM | HANDLE_LEFT, square(x - half, y + h - half)},
             {HANDLE_TOP, square(x + (w - s) / 2, y - half)},
             {HANDLE_RIGHT, square(x + w - half, y + (h - s) / 2)},
             {HANDLE_BOTTOM, square(x + (w - s) / 2, y + h - half)},
             {HANDLE_LEFT, square(x - half, y + (h - s) / 2)}}};
}

int HandleAt(const wxRect& box, const wxPoint& at)
{
    // Deep inside is always a move, so that a small hotspot can still be dragged whole.
    if (wxRect(box).Deflate(HANDLE_SIDE / 2 + 1).Contains(at))
        return HANDLE_MOVE;
    for (const HotspotHandle& handle : HandlesOf(box))
        if (wxRect(handle.square).Inflate(HANDLE_GRAB).Contains(at))
            return handle.flags;
    // A point near the border but on no handle still moves the hotspot while it is inside the box,
    // and anything outside it gives 0.
    return box.Contains(at) ? HANDLE_MOVE : 0;
}
}
