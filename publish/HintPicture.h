// The picture of a hotspot's hint, as the player shows it over the scene.
#pragma once

#include <wx/image.h>

class vctHotspot;

// Widest line of a hint picture, in pixels.
constexpr int HINT_LINE_WIDTH = 150;

// The hint text (trimmed) broken into lines no wider than HINT_LINE_WIDTH in the hint font,
// on the hint background with a one-pixel border. Invalid when the trimmed text is empty.
wxImage MakeHintPicture(const vctHotspot& hotspot);
