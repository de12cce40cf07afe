// Pictures of the program's windows, drawn in code.
#pragma once

#include "ui/panels/PropertyPnlBase.h"

#include <wx/bitmap.h>

#include <functional>

class wxGraphicsContext;

namespace PanelArt
{
constexpr int HEADER_PICTURE_SIZE = 32;

// A transparent picture of that size with `paint` drawn on it (anti-aliased).
wxBitmap Paint(int width, int height, const std::function<void(wxGraphicsContext&)>& paint);

// The picture at the start of a property panel's header row.
wxBitmap HeaderPicture(vctPropertyKind kind);

constexpr int SMALL_PICTURE_SIZE = 16;

// 16 x 16 pictures of the side panels' lists and buttons.
enum class Small
{
    Map,          // the map row
    PlainPoint,   // a point spaced between anchors
    AnchorPoint,  // a point placed on the map
    Hotspots,     // the point has hotspots
    ChosenSkin,   // the skin the project uses
    Locked,       // a locked path
    Unlocked,     // an editable path
    Add,
    Delete,
    Replace,
    MoveUp,
    MoveDown,
    Browse
};
wxBitmap SmallPicture(Small which);
}
