// One raster image prepared for fast drawing at any scale: the full-size image cut into
// blocks, plus reduced copies (each half the size of the one before) so that drawing a
// big image small never has to shrink the whole full-size image.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// A piece of one level: the part it covers, in that level's pixels, and the pixels of
// `area`, which is that part with a border of one neighbouring pixel where the level goes
// on. Scaled drawing blends each pixel with its neighbours; the border gives the edge
// pixels their true neighbours, so no seams show between blocks.
struct ImageBlock
{
    wxRect rect;
    wxRect area;
    wxGraphicsBitmap bitmap;
};

// The image at one resolution.
struct ImageLevel
{
    wxSize size;                    // pixels of this level
    std::vector<ImageBlock> blocks; // row by row, left to right within a row
};

class ImagePyramid
{
public:
    // Reduced copies are made until the longer side is at most this many pixels.
    static constexpr int SMALLEST_LEVEL_SIDE = 256;

    // Cuts `image` into blocks of `blockSize` (one block without blockMode) and makes the
    // reduced copies. False, with nothing kept, when a block cannot be made; a reduced copy
    // that cannot be made only ends the series.
    bool Build(const wxImage& image, bool blockMode, const wxSize& blockSize);
    void Clear();

    bool IsEmpty() const { return m_levels.empty(); }
    // Level 0 is the full-size image.
    const std::vector<ImageLevel>& Levels() const { return m_levels; }
    // The smallest level that still has at least `zoom` pixels per image pixel.
    std::size_t LevelFor(double zoom) const;
    // Bytes of pixels held, at four bytes a pixel.
    std::size_t ByteSize() const;

    // Draws the image so that image pixel (x, y) lands on device point
    // (x * zoom - origin.x, y * zoom - origin.y); only blocks that meet `visible` (device
    // pixels) are drawn. Block edges fall on whole device pixels, so no seams show.
    void Draw(wxGraphicsContext& gc, double zoom, const wxPoint2DDouble& origin, const wxRect& visible) const;

    // `image` reduced to half its size (odd sizes round up), each pixel the average of the
    // two by two pixels it covers; a mask becomes transparency.
    static wxImage Halve(const wxImage& image);

private:
    std::vector<ImageLevel> m_levels;
    wxSize m_imageSize;
};

// The image at the current zoom in tiles of whole window pixels, made from the pyramid with
// its filtering once and kept while the zoom stays: a repaint, a scroll or a drag of the
// overlay then only copies ready tiles. A bounded number of tiles is kept.
class ZoomedTiles
{
public:
    static constexpr int TILE_SIDE = 1024;
    static constexpr std::size_t MAX_TILES = 12;

    void Clear();
    // Paints the pyramid's image at `zoom` so that image pixel (x, y) lands on window point
    // (x * zoom - origin.x, y * zoom - origin.y), the origin rounded to whole pixels, over
    // the window area `client`. Tiles are made with `background` behind the image.
    void Draw(wxDC& dc, const ImagePyramid& pyramid, const wxSize& imageSize, double zoom,
              const wxPoint2DDouble& origin, const wxSize& client, const wxColour& background);
    std::size_t TileCount() const { return m_tiles.size(); }

private:
    struct Tile
    {
        wxBitmap bitmap;
        unsigned long lastUse;
    };
    wxBitmap MakeTile(const ImagePyramid& pyramid, double zoom, const wxRect& area, const wxColour& background) const;

    double m_zoom = 0;
    std::map<std::pair<int, int>, Tile> m_tiles;
    unsigned long m_paints = 0;
};
