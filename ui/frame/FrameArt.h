// Pictures of the main frame's toolbar, drawn in code.
#pragma once

#include <wx/bitmap.h>

namespace FrameArt
{
constexpr int TOOL_PICTURE_SIZE = 24;

// The picture of toolbar tool `toolId` (New, Open, Save, Preview, Publish); an empty
// picture for any other id.
wxBitmap ToolPicture(int toolId);
}
