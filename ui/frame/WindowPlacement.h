// Where the main window opens and what it remembers: its size, position and maximized
// state and the places of its two sashes, kept in the configuration between runs.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

class VistacraftFrm;
class vctConfig;

struct vctWindowPlacement
{
    wxRect Rect;
    bool Maximized = false;
};

// Where a window of at least `minSize` goes on displays with the work areas `areas` (the
// first is the primary): where it was left (`config`), moved and shrunk to lie on a
// display; at first start (nothing remembered) most of the primary display, maximized.
vctWindowPlacement PlaceMainWindow(const vctConfig& config, const std::vector<wxRect>& areas, const wxSize& minSize);

// Puts the frame and its sashes where the configuration says (or first-start places),
// then follows the frame so that closing it writes the placement back into `config`.
void RestoreWindowPlacement(VistacraftFrm& frame, vctConfig& config);
