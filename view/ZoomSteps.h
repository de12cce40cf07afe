// The zoom steps of the image canvases: zooming in or out goes to the neighbouring entry
// of a fixed table, and a zoom outside the table's range (a fitted one) steps back into it.
#pragma once

#include <vector>

namespace ZoomSteps
{
constexpr double MIN_ZOOM = 0.03;
constexpr double MAX_ZOOM = 8.0;
// Zooms closer than this are the same zoom.
constexpr double ZOOM_EPSILON = 1e-6;

// Window pixels per image pixel, ascending from MIN_ZOOM to MAX_ZOOM.
const std::vector<double>& Table();
// The smallest entry above `zoom` (MAX_ZOOM at the top); MIN_ZOOM or MAX_ZOOM outside the range.
double Next(double zoom);
// The largest entry below `zoom` (MIN_ZOOM at the bottom); MIN_ZOOM or MAX_ZOOM outside the range.
double Previous(double zoom);
}
