// The main frame as the hub: the panels in their slots, what the frame does with each
// change message and with the stage canvas's edit events (the handlers are members of
// the frame, defined in FrameReactions.cpp).
#pragma once

#include "model/notify/Messages.h"

#include <wx/gdicmn.h>

#include <vector>

class vctMap;
class vctPath;
class vctPoint;

// The points grouped by the Index of their path, each group in the given order.
PointSet GroupByPath(const std::vector<vctPoint*>& points);
// The first or the last point of the path.
bool IsEndPoint(const vctPath& path, int pointIndex);

// Every point of every path follows the map from `oldSize` to `newSize` (x and y scaled
// apart). Nothing moves when the old size has no area.
void ScalePointsToMapSize(vctMap& map, const wxSize& oldSize, const wxSize& newSize);

// Heights of the side panels in their fold panels.
constexpr int SKIN_PANEL_HEIGHT = 240;
constexpr int MAP_PANEL_HEIGHT = 220;
constexpr int PATH_LIST_PANEL_HEIGHT = 420;
