// What every picture of the program's own art is drawn with.
#pragma once

#include <wx/bitmap.h>

#include <functional>

class wxGraphicsContext;

namespace Art
{
// A transparent picture of that size with `paint` drawn on it (anti-aliased).
wxBitmap Paint(int width, int height, const std::function<void(wxGraphicsContext&)>& paint);
}
