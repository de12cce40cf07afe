// The colours of the program's own pictures and captions: one palette, so that toolbar,
// panel headers, the wizard and the fold bars match.
#pragma once

#include <wx/colour.h>

namespace Palette
{
inline const wxColour OUTLINE(38, 78, 112);
inline const wxColour PAPER(250, 247, 236);
inline const wxColour SKY(110, 163, 191);
inline const wxColour SKY_LIGHT(155, 208, 220);
inline const wxColour GROUND(86, 140, 96);
inline const wxColour ROUTE(214, 84, 48); // walks, accents
inline const wxColour FOLDER(240, 190, 80);
inline const wxColour FOLDER_DARK(196, 140, 40);
inline const wxColour DISK(64, 112, 168);
inline const wxColour NIGHT(24, 62, 104);
inline const wxColour SUN(255, 214, 120);
}
