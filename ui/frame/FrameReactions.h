// The main frame as the hub: what it does with the change messages and with the stage
// canvas's edit events (the handlers are members of the frame, defined in
// FrameReactions.cpp).
#pragma once

#include "model/notify/Messages.h"

#include <vector>

class vctPath;
class vctPoint;

// The points grouped by the Index of their path, each group in the given order.
PointSet GroupByPath(const std::vector<vctPoint*>& points);
// The first or the last point of the path.
bool IsEndPoint(const vctPath& path, int pointIndex);
