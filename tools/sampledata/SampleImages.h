// Deterministic synthetic pictures for tests and demonstrations: panoramas whose columns
// and rows can be recognised again (also after JPEG or video coding), a floor plan, a
// colour-bar picture and an icon. Nothing here needs a display.
//
// Panorama layout: pan runs from -180 at the left edge to 180 at the right edge, with 0 at
// the centre column (width / 2). The 360 degrees are cut into 12 sectors of 30 degrees,
// centred on the multiples of 30: sector k covers pans [-195 + 30k, -165 + 30k), so sector
// 0 straddles the seam and sector 6 is centred on pan 0. Each sector has its own hue; a
// variant permutes the hues so that one pixel at a known pan tells variants 0..11 apart.
// The rows are cut into 6 bands of distinct brightness (darker at top and bottom). Marks
// (a black horizon line at the middle row, pan labels above it, the variant number below
// it) stay near the horizon and at least min(16, height / 24) rows away from the centre
// row of every band, so they never cover it (from a height of 12 rows up).
#pragma once

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

namespace vctsample
{
constexpr int SECTOR_COUNT = 12;
constexpr int BAND_COUNT = 6;
constexpr int MAX_IMAGE_SIDE = 20000; // larger requests give an invalid image

// Sector (0..11) that holds a pan angle in degrees; any angle, wrapped into -180..180.
int SectorOfPan(double panDegrees);
// Pan angle in degrees at the centre of sector 0..11 (-180, -150, ..., 150).
double PanOfSector(int sector);
// Pan angle of image column x: (x - width / 2) * 360 / width.
double PanOfColumn(int x, int width);
// Nearest image column of a pan angle, wrapped into 0..width-1 (pan 180 is column 0).
int ColumnOfPan(double panDegrees, int width);

// Brightness band (0..5, top to bottom) of image row y.
int BandOfRow(int y, int height);
// Centre row of a band; no mark ever covers it.
int CentreRowOfBand(int band, int height);
// HSV value (0..1) of a band.
double BandBrightness(int band);

// Colour of a sector at full band brightness for a variant (any integer).
wxColour SectorColour(int sector, int variant);
// Exact pixel colour of a panorama at a sector and band, away from the marks.
wxColour PanoramaColour(int sector, int band, int variant);
// True when every channel of a and b differs by at most tolerance.
bool ColourNear(const wxColour& a, const wxColour& b, int tolerance);
// Sector whose hue (for this variant) is nearest to a seen pixel, or -1 when the pixel is
// too grey or too dark to carry a hue (marks, lines).
int ClosestSector(const wxColour& seen, int variant);
// Band whose brightness is nearest to a seen panorama pixel.
int ClosestBand(const wxColour& seen);

// A panorama of that size (spherical when width == 2 * height); invalid image when a side
// is not in 1..MAX_IMAGE_SIDE.
wxImage MakePanorama(int width, int height, int variant = 0);
// Noise, smooth gradients and sharp-edged blocks laid over a picture, so that it costs a
// JPEG coder about what a photograph costs (flat colour areas code several times faster).
// The same seed gives the same picture.
void AddTexture(wxImage& image, unsigned seed);
// MakePanorama with AddTexture: the input of benchmarks.
wxImage MakeTexturedPanorama(int width, int height, int variant = 0);
// A floor plan: white sheet, dark walls of several rooms with door gaps, a scale bar.
wxImage MakeFloorPlan(int width, int height);
// Vertical bars in the 12 sector colours inside a dark frame (a pop-up picture).
wxImage MakeColourBars(int width, int height);
// A round marker with an alpha channel, transparent outside the disc (a hotspot icon).
wxImage MakeIcon(int size);

// Saves as JPEG (quality 90) for .jpg/.jpeg or PNG for .png; false with a one-line
// `error` on another extension or a write failure.
// Taken by value: the quality option is set on the image, so a temporary is not copied.
bool SaveSampleImage(wxImage image, const wxString& path, wxString* error);

// Writes the standard set into `folder` (created when missing):
//   floorplan.png 1200x800; sphere_1.jpg .. sphere_6.jpg 2048x1024 (variants 1..6);
//   sphere_big.jpg 8000x4000 (variant 0); sphere.png 1024x512 (variant 0);
//   cylinder_1.jpg, cylinder_2.jpg 3000x800 (variants 1, 2); cylinder.png 1600x400
//   (variant 0); popup.png 400x300 (colour bars); icon.png 64x64.
// False with a one-line `error` at the first failure.
bool WriteSampleSet(const wxString& folder, wxString* error);
}
