/*
 * Runs a drawing callback on a fully transparent image of the given size and turns the result into
 * a bitmap. If no graphics context can be made, the bitmap stays transparent.
 */
#include "ui/art/Paint.h"

#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <memory>

namespace Art
{
wxBitmap Paint(int width, int height, const std::function<void(wxGraphicsContext&)>& paint)
{
    wxImage image(width, height);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), width * height, static_cast<unsigned char>(0));
    {
        // The context writes into the image when it goes.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc)
        {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            paint(*gc);
        }
    }
    return wxBitmap(image);
}
}
