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
}
