// The main frame as the hub between the panels: the panels in their slots, and what the
// frame does with each change message (the members live in FrameReactions.cpp).
#pragma once

#include <wx/gdicmn.h>

class vctMap;

// Every point of every path follows the map from `oldSize` to `newSize` (x and y scaled
// apart). Nothing moves when the old size has no area.
void ScalePointsToMapSize(vctMap& map, const wxSize& oldSize, const wxSize& newSize);

// Heights of the side panels in their fold panels.
constexpr int SKIN_PANEL_HEIGHT = 240;
constexpr int MAP_PANEL_HEIGHT = 220;
constexpr int PATH_LIST_PANEL_HEIGHT = 420;
