/*
 * Small helpers for the walkthrough direction editor: they choose the view mode, turn a tilt band
 * into a field of view, reset unusable tilt rows to the whole image, and fit a preview into 320 x
 * 240.
 */
#include "model/DirectionRules.h"

#include "model/Map.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double PI = 3.14159265358979323846;
const wxSize DEFAULT_DIRECTION_PREVIEW(320, 240);
}

int WalkthroughDirectionMode(int panoType, int tiltMin, int tiltMax, int imageHeight)
{
    // Mode 1 needs exactly the whole-image band that NormaliseTiltRows falls back to: tiltMax 0
    // and tiltMin equal to imageHeight.
    return panoType == PANO_TYPE_SPHERICAL && tiltMax == 0 && tiltMin == imageHeight ? 1 : 3;
}

double FovOfTiltBand(double rowA, double rowB, int imageWidth)
{
    // Example: imageWidth 3600 with rows 0 and 1146 gives atan(1.0), about 45 degrees; a width of
    // 0 or less is divided as 1.
    return 180.0 / PI * std::atan(PI * std::abs(rowA - rowB) / std::max(imageWidth, 1));
}

void NormaliseTiltRows(int& tiltMin, int& tiltMax, int imageHeight)
{
    const int gap = static_cast<int>(TILT_LINE_MIN_GAP);
    if (tiltMax < 0 || tiltMin > imageHeight || tiltMin - tiltMax < gap)
    {
        tiltMin = imageHeight;
        tiltMax = 0;
    }
}

wxSize DirectionPreviewSize(const wxSize& viewerSize)
{
    if (viewerSize.GetWidth() <= 0 || viewerSize.GetHeight() <= 0)
        return DEFAULT_DIRECTION_PREVIEW;
    // Example: 800 x 300 gives min(0.4, 0.8) = 0.4, so 320 x 120; a smaller viewer is scaled up.
    const double scale = std::min(320.0 / viewerSize.GetWidth(), 240.0 / viewerSize.GetHeight());
    return wxSize(static_cast<int>(viewerSize.GetWidth() * scale), static_cast<int>(viewerSize.GetHeight() * scale));
}
