// The rules of editing paths on the stage, apart from the windows that offer the edits:
// end points, the selection grouped for the change messages, what a deletion takes away,
// and the points following a new map size.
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

// What deleting points of one path does.
enum class vctPointDeletion
{
    Nothing,   // the path is missing or locked: it keeps its points
    Points,    // at least two points remain: only the points go
    WholePath  // fewer than two would remain: a path of one point is no path, it goes whole
};

// The deletion of the points whose Index is in `pointIndexes` from the path with Index
// `pathIndex`; indexes of points the path does not hold take nothing away.
vctPointDeletion PlanPointDeletion(const vctMap& map, int pathIndex, const std::vector<int>& pointIndexes);

// Every point of every path follows the map from `oldSize` to `newSize` (x and y scaled
// apart). Nothing moves when the old size has no area.
void ScalePointsToMapSize(vctMap& map, const wxSize& oldSize, const wxSize& newSize);
