// One raster image prepared for fast drawing at any scale: reduced copies (each half the
// size of the one before) so that drawing a big image small never has to shrink the whole
// full-size image, and every level cut into blocks that are made only when a drawing needs
// them and given back, least recently used first, beyond a bound. The full size comes from
// the image in memory or, for a picture too big to hold, from its file a part at a time.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// Full-size pixels of a part of the image; an empty image when they cannot be had (the
// reading failed or was stopped).
using ImageRegionSource = std::function<wxImage(const wxRect& area)>;

// The image at one resolution.
struct ImageLevel
{
    wxSize size;    // pixels of this level
    int shift;      // a pixel of this level covers 2^shift x 2^shift image pixels
    wxImage pixels; // a reduced copy once a drawing needed it; never the full size
};

class ImagePyramid
{
public:
    // Reduced copies are made until the longer side is at most this many pixels.
    static constexpr int SMALLEST_LEVEL_SIDE = 256;
    // Bytes of block bitmaps kept by default, at four bytes a pixel.
    static constexpr std::size_t BLOCK_CACHE_BYTES = std::size_t(192) << 20;

    // Block bitmaps beyond `cacheBytes` are given back, those used longest ago first.
    explicit ImagePyramid(std::size_t cacheBytes = BLOCK_CACHE_BYTES) : m_cacheBytes(cacheBytes) {}

    // `image` (its pixels shared, not copied) in blocks of `blockSize`; each reduced copy is
    // made when a drawing first needs it. False, with nothing kept, for an invalid
    // image or block size.
    bool Build(const wxImage& image, const wxSize& blockSize);
    // A picture known by its size `imageSize` and a copy of it reduced by 2^shift (shift >= 1,
    // sizes rounded up); its full-size blocks come from `source`, which may be slow (a file),
    // so they are made only by ReadBlocks.
    bool Build(const wxSize& imageSize, const wxImage& reduced, int shift, ImageRegionSource source,
               const wxSize& blockSize);
    void Clear();

    bool IsEmpty() const { return m_levels.empty(); }
    // Level 0 is the full size.
    const std::vector<ImageLevel>& Levels() const { return m_levels; }
    // The smallest level that still has at least `zoom` pixels per image pixel.
    std::size_t LevelFor(double zoom) const;
    // The parts a level is cut into, in that level's pixels, row by row.
    std::vector<wxRect> BlockRects(std::size_t level) const;
    // The pixels a block's bitmap holds: its part with a border of one neighbouring pixel
    // where the level goes on. Scaled drawing blends each pixel with its neighbours; the
    // border gives the edge pixels their true neighbours, so no seams show between blocks.
    static wxRect BlockArea(const wxRect& rect, const wxSize& levelSize);
    // Block bitmaps made and not given back.
    std::size_t BlockCount() const { return m_blocks.size(); }
    // Bytes held: the reduced copies' pixels and the block bitmaps.
    std::size_t ByteSize() const;
    // Grows each time ReadBlocks brings new blocks.
    unsigned long Generation() const { return m_generation; }

    // Whether drawing at `zoom` (as Draw places it) over `visible` needs full-size blocks
    // that only ReadBlocks makes.
    bool NeedsReading(double zoom, const wxPoint2DDouble& origin, const wxRect& visible) const;
    // Reads those blocks from the source in one part; false when it gave nothing.
    bool ReadBlocks(double zoom, const wxPoint2DDouble& origin, const wxRect& visible);

    // Draws the image so that image pixel (x, y) lands on device point
    // (x * zoom - origin.x, y * zoom - origin.y); only blocks that meet `visible` (device
    // pixels) are drawn. Block edges fall on whole device pixels, so no seams show. Where
    // full-size blocks still have to be read, the finest reduced copy shows instead: false
    // then.
    bool Draw(wxGraphicsContext& gc, double zoom, const wxPoint2DDouble& origin, const wxRect& visible);

    // `image` reduced to half its size (odd sizes round up), each pixel the average of the
    // two by two pixels it covers; a mask becomes transparency.
    static wxImage Halve(const wxImage& image);
    // `image` reduced by 2^shift: each pixel the average of the square it covers (weighted by
    // opacity where there is transparency), sizes rounded up.
    static wxImage Reduce(const wxImage& image, int shift);
    // `image` reduced by the smallest power of two that brings its longer side to at most
    // `maxSide` (the image itself, shared, when it is not longer).
    static wxImage ReducedCopy(const wxImage& image, int maxSide);

private:
    using BlockKey = std::array<int, 3>; // level, column, row
    struct Block
    {
        wxGraphicsBitmap bitmap;
        std::size_t bytes;
        unsigned long lastUse;
    };
    // A block of a level that meets the visible part, and where it lands.
    struct Placed
    {
        BlockKey key;
        wxRect rect;
        wxRect device;
    };

    bool Start(const wxSize& imageSize, const wxSize& blockSize);
    // The levels from 1/2^firstShift down to the smallest, their pixels not made yet.
    void AddReducedLevels(int firstShift);
    const wxImage& LevelPixels(std::size_t level);
    std::vector<Placed> VisibleBlocks(std::size_t level, double zoom, const wxPoint2DDouble& origin,
                                      const wxRect& visible) const;
    // The block from the cache or, when it can be made at once, made now; null otherwise.
    const Block* FindOrMake(const Placed& placed);
    void Keep(const BlockKey& key, const wxImage& pixels);
    void GiveBackBeyond(std::size_t bytes);
    bool DrawLevel(wxGraphicsContext& gc, std::size_t level, double zoom, const wxPoint2DDouble& origin,
                   const wxRect& visible);

    std::vector<ImageLevel> m_levels;
    wxSize m_imageSize;
    wxSize m_blockSize;
    wxImage m_image;            // the full size, when it is in memory
    ImageRegionSource m_source; // full-size pixels
    bool m_sourceIsQuick = false;
    std::map<BlockKey, Block> m_blocks;
    std::size_t m_cacheBytes;
    std::size_t m_blockBytes = 0;
    unsigned long m_clock = 0;
    unsigned long m_generation = 0;
};

// The image at the current zoom in tiles of whole window pixels, made from the pyramid with
// its filtering once and kept while the zoom stays: a repaint, a scroll or a drag of the
// overlay then only copies ready tiles. A bounded number of tiles is kept. A tile made while
// full-size blocks were still being read is made again once the pyramid has new blocks.
class ZoomedTiles
{
public:
    static constexpr int TILE_SIDE = 1024;
    static constexpr std::size_t MAX_TILES = 12;

    void Clear();
    // Paints the pyramid's image at `zoom` so that image pixel (x, y) lands on window point
    // (x * zoom - origin.x, y * zoom - origin.y), the origin rounded to whole pixels, over
    // the window area `client`. Tiles are made with `background` behind the image.
    void Draw(wxDC& dc, ImagePyramid& pyramid, const wxSize& imageSize, double zoom, const wxPoint2DDouble& origin,
              const wxSize& client, const wxColour& background);
    std::size_t TileCount() const { return m_tiles.size(); }

private:
    struct Tile
    {
        wxBitmap bitmap;
        unsigned long lastUse;
        bool complete;
        unsigned long generation; // of the pyramid when made
    };
    Tile MakeTile(ImagePyramid& pyramid, double zoom, const wxRect& area, const wxColour& background) const;

    double m_zoom = 0;
    std::map<std::pair<int, int>, Tile> m_tiles;
    unsigned long m_paints = 0;
};
