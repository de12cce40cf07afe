// Pictures of the main frame's toolbar, drawn in code.
#pragma once

#include <wx/bitmap.h>

namespace ToolbarArt
{
constexpr int TOOL_PICTURE_SIZE = 24;

enum class Tool
{
    New,
    Open,
    Save,
    Preview,
    Publish
};

wxBitmap ToolPicture(Tool tool);
}
