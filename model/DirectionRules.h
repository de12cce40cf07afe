// The walkthrough direction of a path: which view mode its first panorama opens in, the
// field of view its tilt band shows, and the tilt limit rows that can be edited.
#pragma once

#include <wx/gdicmn.h>

// The field of view the player accepts.
constexpr double PLAYER_FOV_MIN = 10.0;
constexpr double PLAYER_FOV_MAX = 150.0;
// Fewest rows between the upper and the lower tilt limit.
constexpr double TILT_LINE_MIN_GAP = 20.0;

// Mode 1: a spherical panorama without tilt limits; mode 3: any other.
int WalkthroughDirectionMode(int panoType, int tiltMin, int tiltMax, int imageHeight);
// Field of view that shows a band of |rowA - rowB| rows of a panorama imageWidth wide.
double FovOfTiltBand(double rowA, double rowB, int imageWidth);
// Tilt limit rows that make a band that can be edited: inside the image, the lower at
// least TILT_LINE_MIN_GAP below the upper; anything else becomes the whole image.
void NormaliseTiltRows(int& tiltMin, int& tiltMax, int imageHeight);
// Preview size for a skin's panorama viewer size, scaled into 320 x 240.
wxSize DirectionPreviewSize(const wxSize& viewerSize);
