// Small pictures of the hotspot and link dialogs' buttons, drawn in code.
#pragma once

#include <wx/bitmap.h>

namespace DialogArt
{
enum class Picture
{
    AddHotspot,   // a frame with a plus
    Delete,       // a cross
    IconLibrary,  // a grid of badges
    Replace,      // a picture with a turning arrow
    Browse,       // an opened folder
    TextStyle,    // a capital A
    HintStyle,    // a speech bubble
    Bold,         // B
    Italic,       // I
    Font,         // a small "Aa"
    AddIcon,      // a badge with a plus
};

// 20 x 20 picture.
wxBitmap Make(Picture picture);
}
