// Pictures of the program's windows, drawn in code.
#pragma once


#include <wx/bitmap.h>

#include <functional>

class wxGraphicsContext;

namespace PanelArt
{
constexpr int HEADER_PICTURE_SIZE = 32;


// The pictures at the start of the property panels' header rows.
enum class Header
{
    Skin,
    Map,
    Path,
    Point
};
wxBitmap HeaderPicture(Header which);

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
