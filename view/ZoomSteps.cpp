/*
 * Moves a zoom to the neighbouring entry of a fixed table, and clamps a zoom outside
 * MIN_ZOOM..MAX_ZOOM to the nearer end instead.
 */
#include "view/ZoomSteps.h"

namespace ZoomSteps
{
const std::vector<double>& Table()
{
    static const std::vector<double> steps = {0.03, 0.06, 0.12, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 8.0};
    return steps;
}

double Next(double zoom)
{
    if (zoom < MIN_ZOOM)
        return MIN_ZOOM;
    if (zoom > MAX_ZOOM)
        return MAX_ZOOM;
    for (double step : Table())
        if (step > zoom + ZOOM_EPSILON)
            return step;
    // Nothing lies above the top step; stay there rather than step to a zero zoom.
    return MAX_ZOOM;
}

double Previous(double zoom)
{
    if (zoom < MIN_ZOOM)
        return MIN_ZOOM;
    if (zoom > MAX_ZOOM)
        return MAX_ZOOM;
    double previous = MIN_ZOOM;
    for (double step : Table())
    {
        // A zoom within ZOOM_EPSILON of a step counts as that step, so Previous(0.5) stops at 0.5
        // and returns 0.25.
        if (step >= zoom - ZOOM_EPSILON)
            break;
        previous = step;
    }
    return previous;
}
}
