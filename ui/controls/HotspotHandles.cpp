#include "ui/controls/HotspotHandles.h"

namespace Component
{
int HandleAt(const wxRect& r, int px, int py)
{
    if (wxRect(r).Deflate(3).Contains(px, py))
        return HANDLE_MOVE;
    const int dy = py - r.y;
    const int dx = px - r.x;
    if (dy < 0 || dy > r.height || dx < 0 || dx > r.width)
        return 0;
    const bool middleColumn = (r.width - 6) / 2 <= dx && dx <= (r.width + 6) / 2;
    if (dy >= r.height - 6)
    {
        if (dx >= r.width - 6)
            return HANDLE_BOTTOM | HANDLE_RIGHT;
        if (middleColumn)
            return HANDLE_BOTTOM;
        if (dx <= 6)
            return HANDLE_BOTTOM | HANDLE_LEFT;
    }
    else if ((r.height - 6) / 2 <= dy && dy <= (r.height + 6) / 2)
    {
        if (dx >= r.width - 6)
            return HANDLE_RIGHT;
        if (dx <= 6)
            return HANDLE_LEFT;
    }
    else if (dy <= 6)
    {
        if (dx >= r.width - 6)
            return HANDLE_TOP | HANDLE_RIGHT;
        if (middleColumn)
            return HANDLE_TOP;
        if (dx <= 6)
            return HANDLE_TOP | HANDLE_LEFT;
    }
    return 0;
}
}
