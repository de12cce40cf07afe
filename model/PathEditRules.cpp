/*
 * Free functions that apply the path-editing rules to the map they are given, keeping no state of
 * their own: grouping points by their path's Index, telling end points, judging what a deletion
 * leaves, and scaling every point to a new map size.
 */
#include "model/PathEditRules.h"

#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"

#include <algorithm>

PointSet GroupByPath(const std::vector<vctPoint*>& points)
{
    PointSet groups;
    // Each path appears once, holding its points' Indexes in the order given; a point passed twice
    // is listed twice.
    for (const vctPoint* point : points)
        groups[point->GetPath()->GetIndex()].push_back(point->GetIndex());
    return groups;
}

bool IsEndPoint(const vctPath& path, int pointIndex)
{
    return pointIndex == 0 || pointIndex == path.GetPointCount() - 1;
}

vctPointDeletion PlanPointDeletion(const vctMap& map, int pathIndex, const std::vector<int>& pointIndexes)
{
    const vctPath* path = map.FindPathByIndex(pathIndex);
    if (!path || path->IsLocked)
        return vctPointDeletion::Nothing;
    const auto held = [path](int index) {
        return std::any_of(path->GetPoints().begin(), path->GetPoints().end(),
                           [index](const auto& point) { return point->GetIndex() == index; });
    };
    // Counts only the requested indexes the path holds, and an index listed twice counts twice.
    // With 3 points, deleting one leaves 2 (Points), while deleting two leaves 1 (WholePath).
    const int deleted = static_cast<int>(std::count_if(pointIndexes.begin(), pointIndexes.end(), held));
    return path->GetPointCount() - deleted >= 2 ? vctPointDeletion::Points : vctPointDeletion::WholePath;
}

void ScalePointsToMapSize(vctMap& map, const wxSize& oldSize, const wxSize& newSize)
{
    // A size that is not a picture's (a plan that could not be read) moves no point.
    if (oldSize.x <= 0 || oldSize.y <= 0 || newSize.x <= 0 || newSize.y <= 0)
        return;
    const double scaleX = static_cast<double>(newSize.x) / oldSize.x;
    const double scaleY = static_cast<double>(newSize.y) / oldSize.y;
    for (const auto& path : map.GetPaths())
        for (const auto& point : path->GetPoints())
        {
            point->X *= scaleX;
            point->Y *= scaleY;
        }
}
