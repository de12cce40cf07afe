/*
 * Builds synthetic test pictures and decodes colours read back from them. A panorama is painted
 * band by band: each column takes the hue of the pan sector it faces, shifted per variant, and
 * each horizontal band takes its own brightness, so ClosestSector and ClosestBand can turn a pixel
 * sampled from a rendered view back into sector and band. Pan labels and the variant number are
 * drawn on top in a small bitmap font through FillRectWrapped, whose boxes may cross the
 * left-right seam. The floor plan, colour bars and icon reuse FillRect, and WriteSampleSet creates
 * the folder and saves a fixed list of pictures through SaveSampleImage, stopping at the first
 * failure.
 */
#include "tools/sampledata/SampleImages.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace vctsample
{
namespace
{
// Opaque colour in the byte order wxImage stores, three bytes per pixel.
struct Rgb
{
    unsigned char r, g, b;
};

// Width of one pan sector; sector centres lie at whole multiples of it from -180.
constexpr double SECTOR_DEGREES = 360.0 / SECTOR_COUNT;
// Moving each variant by 5 hue steps (5 and 12 share no factor) gives every variant
// 0..11 its own hue at every sector.
constexpr int VARIANT_HUE_STEP = 5;
constexpr double PANORAMA_SATURATION = 0.85;
// Brightness (HSV value) per band from top to bottom; ClosestBand matches against these, so two
// equal entries could not be told apart, and the lower band would always win.
constexpr std::array<double, BAND_COUNT> BAND_BRIGHTNESS = {0.35, 0.55, 0.75, 0.95, 0.85, 0.65};

constexpr Rgb BLACK = {0, 0, 0};
constexpr Rgb WHITE = {255, 255, 255};
constexpr Rgb WALL = {40, 40, 40};

// 5 x 7 glyphs, one byte per row, bit 4 is the left column.
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
// Entries 0 to 9 are indexed by digit value and entry 10 by '-', as GlyphIndex maps them.
constexpr std::array<std::array<unsigned char, GLYPH_HEIGHT>, 11> GLYPHS = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, // -
}};

// A text box is the glyphs with one blank unit between them and around them.
int TextBoxUnitsWide(const wxString& text)
{
    // E.g. "-150" has 4 glyphs: 4 * 6 + 1 = 25 units wide.
    return static_cast<int>(text.length()) * (GLYPH_WIDTH + 1) + 1;
}
// Seven glyph rows plus one blank unit above and one below.
constexpr int TEXT_BOX_UNITS_HIGH = GLYPH_HEIGHT + 2;

// Keeps the result in 0..modulus-1 for negative values too, where % keeps the sign; e.g. Wrap(-30,
// 2048) = 2018.
int Wrap(int value, int modulus)
{
    const int rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

// Both arguments are wrapped first, so any ints are accepted; each variant step moves the hue
// index by VARIANT_HUE_STEP, a shift ClosestSector subtracts again.
int HueIndex(int sector, int variant)
{
    return Wrap(Wrap(sector, SECTOR_COUNT) + VARIANT_HUE_STEP * Wrap(variant, SECTOR_COUNT), SECTOR_COUNT);
}

// The hue index over SECTOR_COUNT gives an HSV hue in 0..1; saturation is fixed, so panorama
// colours differ only in hue and brightness.
wxColour HsvColour(int hueIndex, double brightness)
{
    const wxImage::RGBValue rgb = wxImage::HSVtoRGB(
        wxImage::HSVValue(static_cast<double>(hueIndex) / SECTOR_COUNT, PANORAMA_SATURATION, brightness));
    return wxColour(rgb.red, rgb.green, rgb.blue);
}

Rgb ToRgb(const wxColour& colour)
{
    return {colour.Red(), colour.Green(), colour.Blue()};
}

// Every Make function returns an empty, not-ok image when this fails, which SaveSampleImage
// reports as "no image".
bool ValidSize(int width, int height)
{
    return width >= 1 && height >= 1 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE;
}

// Fills the part of the rectangle that lies inside the image, one row span copied per row.
void FillRect(wxImage& image, int x, int y, int width, int height, Rgb colour)
{
    // Clipping to the image first lets callers pass rectangles that run off any edge or have
    // negative size; an empty overlap draws nothing.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, image.GetWidth());
    const int bottom = std::min(y + height, image.GetHeight());
    if (left >= right || top >= bottom)
        return;
    // The coloured row span is built once and memcpy'd into each row instead of setting pixels one
    // by one.
    const size_t spanBytes = static_cast<size_t>(right - left) * 3;
    std::vector<unsigned char> span(spanBytes);
    for (size_t i = 0; i < spanBytes; i += 3)
    {
        span[i] = colour.r;
        span[i + 1] = colour.g;
        span[i + 2] = colour.b;
    }
    unsigned char* data = image.GetData();
    const size_t stride = static_cast<size_t>(image.GetWidth()) * 3;
    for (int row = top; row < bottom; ++row)
        std::memcpy(data + row * stride + static_cast<size_t>(left) * 3, span.data(), spanBytes);
}

// As FillRect, but columns wrap around the panorama's seam.
void FillRectWrapped(wxImage& image, int x, int y, int width, int height, Rgb colour)
{
    // Capping the width keeps the two parts from covering the same columns. The first part runs
    // from the wrapped left edge to the right border, the rest from column 0; e.g. image width
    // 2048, x -30, width 100: left 2018, 30 columns there and 70 at 0..69. Rows are not wrapped,
    // only clipped.
    const int imageWidth = image.GetWidth();
    width = std::min(width, imageWidth);
    const int left = Wrap(x, imageWidth);
    const int firstPart = std::min(width, imageWidth - left);
    FillRect(image, left, y, firstPart, height, colour);
    FillRect(image, 0, y, width - firstPart, height, colour);
}

// Only digits and '-' reach here, since DrawTextBox gets its text from "%d" formatting alone.
int GlyphIndex(wxUniChar character)
{
    if (character == '-')
        return 10;
    return static_cast<int>(character.GetValue() - '0');
}

// Draws `text` (digits and '-') centred on column centreX in a box whose top row is `top`;
// every font unit is scale x scale pixels.
void DrawTextBox(wxImage& image, const wxString& text, int centreX, int top, int scale, Rgb ink, Rgb paper)
{
    // boxLeft may be negative or past the right edge; FillRectWrapped carries the overhang across
    // the seam, so a box centred on column 0 shows half on each side.
    const int boxWidth = TextBoxUnitsWide(text) * scale;
    const int boxLeft = centreX - boxWidth / 2;
    FillRectWrapped(image, boxLeft, top, boxWidth, TEXT_BOX_UNITS_HIGH * scale, paper);
    for (size_t i = 0; i < text.length(); ++i)
    {
        const auto& glyph = GLYPHS[GlyphIndex(text[i])];
        // Each glyph takes GLYPH_WIDTH + 1 units, and the leading 1 is the blank unit at the box's
        // left edge; 0x10 >> column tests the leftmost column first.
        const int glyphLeft = boxLeft + (1 + static_cast<int>(i) * (GLYPH_WIDTH + 1)) * scale;
        for (int row = 0; row < GLYPH_HEIGHT; ++row)
            for (int column = 0; column < GLYPH_WIDTH; ++column)
                if (glyph[row] & (0x10 >> column))
                    FillRectWrapped(image, glyphLeft + column * scale, top + (1 + row) * scale, scale, scale, ink);
    }
}

// Largest scale (at most `wanted`) at which a text box of `unitsWide` fits `maxWidth`.
int ScaleThatFits(int wanted, int unitsWide, int maxWidth)
{
    // Integer division rounds down, and 0 means the text fits at no scale, which callers take as
    // "draw nothing"; e.g. wanted 6, 25 units, maxWidth 100: min(6, 4) = 4.
    return std::max(0, std::min(wanted, maxWidth / unitsWide));
}

void DrawPanoramaMarks(wxImage& image, int variant)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // The horizon line is height / 256 rows thick, at least one, centred on the middle row; e.g.
    // height 1024: 4 rows, lineTop 510, lineBottom 514.
    const int lineHeight = std::max(1, height / 256);
    const int lineTop = height / 2 - lineHeight / 2;
    const int lineBottom = lineTop + lineHeight; // first row below the line
    FillRect(image, 0, lineTop, width, lineHeight, BLACK);

    // Marks keep this many rows away from the band centre rows, so that the blocks of JPEG
    // or video coding do not mix mark pixels into them.
    const int clearance = std::min(16, height / 24);

    // Pan labels above the line, shrunk until they leave the centre row of band 2 clear.
    int labelScale = ScaleThatFits(height / 160, TextBoxUnitsWide("-150"), width / SECTOR_COUNT * 4 / 5);
    // Each label may use 4/5 of a sector's width, and its box top sits one row above the line's
    // top minus its height; the scale drops until that top lies more than `clearance` rows below
    // band 2's centre row.
    while (labelScale > 0
           && lineTop - 1 - TEXT_BOX_UNITS_HIGH * labelScale <= CentreRowOfBand(2, height) + clearance)
        --labelScale;
    if (labelScale > 0)
    {
        for (int sector = 0; sector < SECTOR_COUNT; ++sector)
        {
            // Sector 0 is at pan -180, the same direction as 180, and is labelled 180.
            const int pan = sector == 0 ? 180 : static_cast<int>(PanOfSector(sector));
            DrawTextBox(image, wxString::Format("%d", pan), ColumnOfPan(pan, width),
                        lineTop - 1 - TEXT_BOX_UNITS_HIGH * labelScale, labelScale, WHITE, BLACK);
        }
    }

    // The variant number below the line every 90 degrees, clear of band 3's centre row.
    const wxString variantText = wxString::Format("%d", variant);
    // The number is repeated at four pans, so each copy may use 4/5 of a quarter of the width.
    int variantScale = ScaleThatFits(height / 128, TextBoxUnitsWide(variantText), width / 4 * 4 / 5);
    // Mirror of the label rule: shrinks until the box's bottom edge ends at least `clearance` rows
    // above band 3's centre row.
    while (variantScale > 0
           && lineBottom + 1 + TEXT_BOX_UNITS_HIGH * variantScale > CentreRowOfBand(3, height) - clearance)
        --variantScale;
    if (variantScale > 0)
    {
        // Pan 180 maps to column 0, so that copy is split across the seam by FillRectWrapped.
        for (int pan : {-90, 0, 90, 180})
            DrawTextBox(image, variantText, ColumnOfPan(pan, width), lineBottom + 1, variantScale, BLACK, WHITE);
    }
}

void HorizontalWall(wxImage& image, int x0, int x1, int y, int thickness)
{
    // The wall reaches thickness / 2 past each end, so walls meeting at a corner overlap and leave
    // no notch.
    FillRect(image, x0 - thickness / 2, y - thickness / 2, x1 - x0 + thickness, thickness, WALL);
}

void VerticalWall(wxImage& image, int x, int y0, int y1, int thickness)
{
    FillRect(image, x - thickness / 2, y0 - thickness / 2, thickness, y1 - y0 + thickness, WALL);
}

// Opens a door of `size` centred at (x, y) in a wall of `thickness`.
void DoorGap(wxImage& image, int x, int y, bool inHorizontalWall, int size, int thickness)
{
    // Clears twice the wall thickness across, so the gap passes through the wall however thickness
    // / 2 rounded; WHITE matches the plan's background.
    if (inHorizontalWall)
        FillRect(image, x - size / 2, y - thickness, size, 2 * thickness, WHITE);
    else
        FillRect(image, x - thickness, y - size / 2, 2 * thickness, size, WHITE);
}

void DrawScaleBar(wxImage& image, int left, int top, int length, int barHeight, int line)
{
    constexpr int SEGMENTS = 5;
    // Segments are at least one pixel. The bar is 5 segments plus one line wide so the closing
    // tick sits on it; odd segments are hollowed inside a line-wide border, giving alternating
    // dark and white blocks, and ticks rise above the bar, full height at the two ends and half
    // height between.
    const int segment = std::max(1, length / SEGMENTS);
    FillRect(image, left, top, segment * SEGMENTS + line, barHeight, WALL);
    for (int i = 0; i < SEGMENTS; ++i)
    {
        if (i % 2 == 1)
            FillRect(image, left + i * segment + line, top + line, segment - line, barHeight - 2 * line, WHITE);
        const int tickHeight = i == 0 ? barHeight : barHeight / 2;
        FillRect(image, left + i * segment, top - tickHeight, line, tickHeight, WALL);
    }
    FillRect(image, left + SEGMENTS * segment, top - barHeight, line, barHeight, WALL);
}
}

int SectorOfPan(double panDegrees)
{
    // Shifting by 180 puts pan -180 at 0; fmod keeps the sign, so negatives are moved up into
    // 0..360.
    double turn = std::fmod(panDegrees + 180.0, 360.0);
    if (turn < 0)
        turn += 360.0;
    // Adding half a sector rounds to the nearest sector centre; a result of SECTOR_COUNT, just
    // below pan +180, wraps to sector 0, the same as pan -180.
    return static_cast<int>(std::floor((turn + SECTOR_DEGREES / 2) / SECTOR_DEGREES)) % SECTOR_COUNT;
}

double PanOfSector(int sector)
{
    // Sector centres: sector 0 at -180, each next one SECTOR_DEGREES further; the sector is
    // wrapped first, so any int is accepted.
    return -180.0 + SECTOR_DEGREES * Wrap(sector, SECTOR_COUNT);
}

double PanOfColumn(int x, int width)
{
    // Column width / 2 faces pan 0, and column 0 faces -180; e.g. width 2048, column 1536: (1536 -
    // 1024) * 360 / 2048 = 90.
    return (x - width / 2) * 360.0 / width;
}

int ColumnOfPan(double panDegrees, int width)
{
    // Inverse of PanOfColumn, rounded to a column and wrapped into 0..width-1, so 180 and -180
    // both give column 0; e.g. pan 90 at width 2048: 512 + 1024 = 1536.
    return Wrap(static_cast<int>(std::lround(panDegrees * width / 360.0)) + width / 2, width);
}

int BandOfRow(int y, int height)
{
    // The 64-bit product keeps y * BAND_COUNT from overflowing, and the clamp maps rows outside
    // the picture to the first or last band.
    return std::clamp(static_cast<int>(static_cast<long long>(y) * BAND_COUNT / height), 0, BAND_COUNT - 1);
}

int CentreRowOfBand(int band, int height)
{
    // The middle row of band's share of the height, (2 * band + 1) / (2 * BAND_COUNT) of it, in
    // integer arithmetic.
    return (2 * band + 1) * height / (2 * BAND_COUNT);
}

double BandBrightness(int band)
{
    // Out-of-range bands are clamped to the first or last band instead of indexing past the array.
    return BAND_BRIGHTNESS[std::clamp(band, 0, BAND_COUNT - 1)];
}

wxColour SectorColour(int sector, int variant)
{
    // Full brightness, unlike the panorama's band colours; MakeColourBars uses it with variant 0.
    return HsvColour(HueIndex(sector, variant), 1.0);
}

wxColour PanoramaColour(int sector, int band, int variant)
{
    return HsvColour(HueIndex(sector, variant), BandBrightness(band));
}

bool ColourNear(const wxColour& a, const wxColour& b, int tolerance)
{
    // True only when every channel differs by at most tolerance, inclusive.
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance
        && std::abs(a.Blue() - b.Blue()) <= tolerance;
}

int ClosestSector(const wxColour& seen, int variant)
{
    const wxImage::HSVValue hsv = wxImage::RGBtoHSV(wxImage::RGBValue(seen.Red(), seen.Green(), seen.Blue()));
    // The black line and the black or white text boxes have no usable hue and give -1, as does any
    // dark or greyish colour.
    if (hsv.value < 0.15 || hsv.saturation < 0.35)
        return -1;
    // Rounds the hue to the nearest index; % folds a hue just under 1, which rounds to
    // SECTOR_COUNT, back to 0, and subtracting the variant shift undoes HueIndex.
    const int hueIndex = static_cast<int>(std::lround(hsv.hue * SECTOR_COUNT)) % SECTOR_COUNT;
    return Wrap(hueIndex - VARIANT_HUE_STEP * Wrap(variant, SECTOR_COUNT), SECTOR_COUNT);
}

int ClosestBand(const wxColour& seen)
{
    // HSV value is the largest channel; the nearest band brightness wins, and ties go to the lower
    // band because the comparison is strict.
    const double value = std::max({seen.Red(), seen.Green(), seen.Blue()}) / 255.0;
    int closest = 0;
    for (int band = 1; band < BAND_COUNT; ++band)
        if (std::abs(BAND_BRIGHTNESS[band] - value) < std::abs(BAND_BRIGHTNESS[closest] - value))
            closest = band;
    return closest;
}

wxImage MakePanorama(int width, int height, int variant)
{
    if (!ValidSize(width, height))
        return wxImage();
    // Pixels are left uninitialised here; the memcpy loop below overwrites every row.
    wxImage image(width, height, false);

    // One finished row per band, copied into every row of that band.
    const size_t stride = static_cast<size_t>(width) * 3;
    // Colour depends only on column and band, so each band's row is built once and copied into all
    // its rows.
    std::vector<unsigned char> bandRows(stride * BAND_COUNT);
    for (int band = 0; band < BAND_COUNT; ++band)
    {
        std::array<Rgb, SECTOR_COUNT> colours;
        for (int sector = 0; sector < SECTOR_COUNT; ++sector)
            colours[sector] = ToRgb(PanoramaColour(sector, band, variant));
        unsigned char* row = bandRows.data() + band * stride;
        for (int x = 0; x < width; ++x)
        {
            // Going column to pan to sector places sector boundaries exactly where SectorOfPan
            // puts them.
            const Rgb& colour = colours[SectorOfPan(PanOfColumn(x, width))];
            row[3 * x] = colour.r;
            row[3 * x + 1] = colour.g;
            row[3 * x + 2] = colour.b;
        }
    }
    unsigned char* data = image.GetData();
    for (int y = 0; y < height; ++y)
        std::memcpy(data + y * stride, bandRows.data() + BandOfRow(y, height) * stride, stride);

    // Marks come after the bands so they paint over them.
    DrawPanoramaMarks(image, variant);
    return image;
}

void AddTexture(wxImage& image, unsigned seed)
{
    if (!image.IsOk())
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    unsigned char* data = image.GetData();
    // The state feeds a xorshift generator advanced once per pixel, so one seed always gives the
    // same texture.
    std::uint32_t state = seed * 2654435761u + 0x9e3779b9u;
    for (int y = 0; y < height; ++y)
    {
        // A slow wave down the picture and a sawtooth across it: gradients with seams.
        const int wave = static_cast<int>(14 * std::sin(y * 6.2831853 / 700.0));
        for (int x = 0; x < width; ++x)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // (x + 2y) % 320 / 10 gives 0..31, minus 16 gives -16..15, climbing along diagonals
            // and dropping back; e.g. x + 2y = 319 gives 15, 320 gives -16.
            const int ramp = (x + 2 * y) % 320 / 10 - 16;
            // Checkerboard of 53 x 41 blocks at +14 or -14; the seed's low bit swaps which blocks
            // are lighter.
            const int block = ((x / 53) ^ (y / 41) ^ seed) & 1 ? 14 : -14;
            const int shared = wave + ramp + block;
            for (int channel = 0; channel < 3; ++channel)
            {
                // Each channel reads its own byte of the state, keeping 5 bits: -16..15.
                const int noise = static_cast<int>((state >> (channel * 8)) & 31) - 16;
                unsigned char& value = data[(static_cast<size_t>(y) * width + x) * 3 + channel];
                // Clamping makes bright and dark pixels saturate instead of wrapping around.
                value = static_cast<unsigned char>(std::clamp(value + shared + noise, 0, 255));
            }
        }
    }
}

wxImage MakeTexturedPanorama(int width, int height, int variant)
{
    wxImage image = MakePanorama(width, height, variant);
    // AddTexture returns at once on an invalid image, so a rejected size still gives an empty
    // image; the variant is the seed, giving each variant its own texture.
    AddTexture(image, static_cast<unsigned>(variant));
    return image;
}

wxImage MakeFloorPlan(int width, int height)
{
    if (!ValidSize(width, height))
        return wxImage();
    wxImage image(width, height, false);
    FillRect(image, 0, 0, width, height, WHITE);

    // Sizes follow the shorter side; e.g. 1200 x 800 as WriteSampleSet asks: unit 800, wall 8,
    // margin 40, bottom 800 - 120 = 680, door 66.
    const int unit = std::min(width, height);
    const int wall = std::max(2, unit / 100);
    const int margin = std::max(wall, unit / 20);
    const int left = margin;
    const int top = margin;
    const int right = width - margin;
    const int bottom = height - 3 * margin; // room for the scale bar below
    const int door = std::max(3 * wall, unit / 12);

    // Outer walls with the entrance at the bottom.
    HorizontalWall(image, left, right, top, wall);
    HorizontalWall(image, left, right, bottom, wall);
    VerticalWall(image, left, top, bottom, wall);
    VerticalWall(image, right, top, bottom, wall);

    // Two full-height walls split the house into three wings; the outer wings are split
    // again into two rooms each.
    const int westWall = left + (right - left) * 2 / 5;
    const int eastWall = left + (right - left) * 7 / 10;
    const int westRoomsWall = top + (bottom - top) * 11 / 20;
    const int eastRoomsWall = top + (bottom - top) * 2 / 5;
    VerticalWall(image, westWall, top, bottom, wall);
    VerticalWall(image, eastWall, top, bottom, wall);
    HorizontalWall(image, left, westWall, westRoomsWall, wall);
    HorizontalWall(image, eastWall, right, eastRoomsWall, wall);

    // Gaps are painted after every wall so they cut through them; this one is the entrance in the
    // bottom wall, between the two inner walls.
    DoorGap(image, (westWall + eastWall) / 2, bottom, true, door, wall);
    DoorGap(image, westWall, top + (bottom - top) / 4, false, door, wall);
    DoorGap(image, westWall, top + (bottom - top) * 4 / 5, false, door, wall);
    DoorGap(image, eastWall, top + (bottom - top) * 3 / 4, false, door, wall);
    DoorGap(image, eastWall, top + (bottom - top) / 5, false, door, wall);
    DoorGap(image, (left + westWall) / 2, westRoomsWall, true, door, wall);
    DoorGap(image, (eastWall + right) / 2, eastRoomsWall, true, door, wall);

    const int barHeight = std::max(4, margin / 3);
    // The bar, a third of the house width, sits 1.5 margins below the bottom wall, at row 740 for
    // 1200 x 800.
    DrawScaleBar(image, left, bottom + margin * 3 / 2, (right - left) / 3, barHeight, std::max(1, wall / 2));
    return image;
}

wxImage MakeColourBars(int width, int height)
{
    if (!ValidSize(width, height))
        return wxImage();
    wxImage image(width, height, false);
    for (int bar = 0; bar < SECTOR_COUNT; ++bar)
    {
        // Bounds come from integer division, so the bars tile the whole width without gaps even
        // when it does not divide evenly.
        const int x0 = bar * width / SECTOR_COUNT;
        const int x1 = (bar + 1) * width / SECTOR_COUNT;
        FillRect(image, x0, 0, x1 - x0, height, ToRgb(SectorColour(bar, 0)));
    }
    // The frame, 1/40 of the shorter side, is painted over the bars' outer edges.
    const int frame = std::max(1, std::min(width, height) / 40);
    FillRect(image, 0, 0, width, frame, WALL);
    FillRect(image, 0, height - frame, width, frame, WALL);
    FillRect(image, 0, 0, frame, height, WALL);
    FillRect(image, width - frame, 0, frame, height, WALL);
    return image;
}

wxImage MakeIcon(int size)
{
    if (!ValidSize(size, size))
        return wxImage();
    wxImage image(size, size, false);
    // White first, so the ring and the transparent corners have a defined colour.
    FillRect(image, 0, 0, size, size, WHITE);
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    // For even sizes the centre falls between the two middle pixels. Pixels within outer are
    // opaque and those within inner (80% of it) get the fill, leaving a white ring; alpha is only
    // 0 or 255.
    const double centre = (size - 1) / 2.0;
    const double outer = size / 2.0;
    const double inner = outer * 0.8;
    const Rgb fill = {255, 140, 0};
    unsigned char* data = image.GetData();
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const double distance = std::hypot(x - centre, y - centre);
            const size_t pixel = static_cast<size_t>(y) * size + x;
            alpha[pixel] = distance <= outer ? 255 : 0;
            if (distance <= inner)
            {
                data[3 * pixel] = fill.r;
                data[3 * pixel + 1] = fill.g;
                data[3 * pixel + 2] = fill.b;
            }
        }
    }
    return image;
}

bool SaveSampleImage(wxImage image, const wxString& path, wxString* error)
{
    // Stores the message only when the caller passed somewhere for it, and returns false so
    // callers can return its result.
    auto fail = [&](const wxString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!image.IsOk())
        return fail(wxString::Format("no image to write to %s", path));

    // The type depends only on the lower-cased extension; the handler is added only when none is
    // registered yet, so saving works without wxInitAllImageHandlers.
    const wxString extension = wxFileName(path).GetExt().Lower();
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    if (extension == "jpg" || extension == "jpeg")
    {
        type = wxBITMAP_TYPE_JPEG;
        if (!wxImage::FindHandler(type))
            wxImage::AddHandler(new wxJPEGHandler);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    }
    else if (extension == "png")
    {
        type = wxBITMAP_TYPE_PNG;
        if (!wxImage::FindHandler(type))
            wxImage::AddHandler(new wxPNGHandler);
    }
    else
    {
        return fail(wxString::Format("%s: unknown image type (use .jpg, .jpeg or .png)", path));
    }

    // The toolkit's own complaints would add a second, less precise message.
    wxLogNull quiet;
    // Creates or truncates the file before encoding.
    wxFileOutputStream out(path);
    if (!out.IsOk())
        return fail(wxString::Format("cannot create %s: %s", path, wxSysErrorMsgStr()));
    // After a failed encode or close, the partly written file is removed.
    if (!image.SaveFile(out, type) || !out.Close())
    {
        wxRemoveFile(path);
        return fail(wxString::Format("cannot write %s", path));
    }
    return true;
}

bool WriteSampleSet(const wxString& folder, wxString* error)
{
    {
        wxLogNull quiet;
        // An existing folder is used as it is; only a missing one is created, with its parents.
        if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        {
            if (error)
                *error = wxString::Format("cannot create folder %s: %s", folder, wxSysErrorMsgStr());
            return false;
        }
    }

    struct Entry
    {
        const char* name;
        std::function<wxImage()> make;
    };
    // Each image is made only when its turn comes in the loop, so at most one is held at a time;
    // sphere_big alone is 8000 * 4000 * 3 = 96 million bytes.
    const std::vector<Entry> entries = {
        {"floorplan.png", [] { return MakeFloorPlan(1200, 800); }},
        {"sphere_1.jpg", [] { return MakePanorama(2048, 1024, 1); }},
        {"sphere_2.jpg", [] { return MakePanorama(2048, 1024, 2); }},
        {"sphere_3.jpg", [] { return MakePanorama(2048, 1024, 3); }},
        {"sphere_4.jpg", [] { return MakePanorama(2048, 1024, 4); }},
        {"sphere_5.jpg", [] { return MakePanorama(2048, 1024, 5); }},
        {"sphere_6.jpg", [] { return MakePanorama(2048, 1024, 6); }},
        {"sphere_big.jpg", [] { return MakePanorama(8000, 4000, 0); }},
        {"sphere.png", [] { return MakePanorama(1024, 512, 0); }},
        {"cylinder_1.jpg", [] { return MakePanorama(3000, 800, 1); }},
        {"cylinder_2.jpg", [] { return MakePanorama(3000, 800, 2); }},
        {"cylinder.png", [] { return MakePanorama(1600, 400, 0); }},
        {"popup.png", [] { return MakeColourBars(400, 300); }},
        {"icon.png", [] { return MakeIcon(64); }},
    };
    for (const Entry& entry : entries)
    {
        // The first failure stops the set, leaving earlier files in place, with the message from
        // SaveSampleImage.
        if (!SaveSampleImage(entry.make(), wxFileName(folder, entry.name).GetFullPath(), error))
            return false;
    }
    return true;
}
}
