/*
 * Builds a pyramid of reduced copies of one image and draws it at any zoom from cached per-block
 * graphics bitmaps, with a tile cache for one zoom on top. Build sets up the levels: level 0 is
 * the full size and has no pixels of its own, and LevelPixels makes each reduced copy the first
 * time it is needed. Draw picks a level with LevelFor, lists the blocks that meet the visible area
 * with VisibleBlocks, and fetches or makes each block with FindOrMake and Keep. GiveBackBeyond
 * then evicts blocks in order of m_clock. When the source is slow, full-size blocks come only from
 * ReadBlocks, which raises m_generation so that ZoomedTiles remakes tiles that were drawn
 * incomplete.
 */
#include "ui/controls/ImagePyramid.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>

namespace
{
// An invalid image gives a null bitmap, and Keep then stores nothing.
wxGraphicsBitmap MakeBitmap(const wxImage& image)
{
    if (!image.IsOk())
        return wxGraphicsBitmap();
    return wxGraphicsRenderer::GetDefaultRenderer()->CreateBitmapFromImage(image);
}

// Whether pixel (x, y) counts: not of the mask colour when there is a mask.
struct Opacity
{
    // Takes the alpha pointer and the mask colour once per image, so At does no lookups per pixel;
    // the pointer is only good while the image's alpha stays as it is.
    explicit Opacity(const wxImage& image)
        : alpha(image.GetAlpha()), masked(image.HasMask()), maskRed(image.GetMaskRed()),
          maskGreen(image.GetMaskGreen()), maskBlue(image.GetMaskBlue())
    {
    }

    // The mask colour outranks alpha: a masked pixel weighs 0 even where it has alpha, and without
    // alpha every other pixel weighs 255.
    unsigned At(const unsigned char* rgb, std::size_t pixel) const
    {
        if (masked && rgb[0] == maskRed && rgb[1] == maskGreen && rgb[2] == maskBlue)
            return 0;
        return alpha ? alpha[pixel] : 255;
    }

    const unsigned char* alpha;
    bool masked;
    unsigned char maskRed, maskGreen, maskBlue;
};

// An opaque image reduced by 2^shift in one pass, whole rows at a time: each pixel the
// rounded average of the square it covers, cut at the right and bottom edges.
wxImage ReduceOpaque(const wxImage& image, int shift)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Sizes round up: width 1001 with shift 2 gives unit 4 and (1001 + 3) >> 2 = 251 columns, and
    // the last column covers one source pixel.
    const int unit = 1 << shift;
    const int reducedWidth = (width + unit - 1) >> shift;
    const int reducedHeight = (height + unit - 1) >> shift;
    wxImage reduced(reducedWidth, reducedHeight, false);
    if (!reduced.IsOk())
        return reduced;
    const unsigned char* source = image.GetData();
    // Channel totals for one output row, accumulated over up to `unit` source rows before they are
    // divided.
    std::vector<unsigned> sums(static_cast<std::size_t>(reducedWidth) * 3);
    for (int y = 0; y < reducedHeight; ++y)
    {
        std::fill(sums.begin(), sums.end(), 0u);
        // The last output row may cover fewer rows: height 1001, unit 4, y = 250 gives 1001 - 1000
        // = 1 row.
        const int rows = std::min(unit, height - y * unit);
        for (int row = 0; row < rows; ++row)
        {
            // The pointer walks the whole source row across the x loop, because the trimmed column
            // counts add up to exactly `width`.
            const unsigned char* pixel = source + (static_cast<std::size_t>(y) * unit + row) * width * 3;
            for (int x = 0; x < reducedWidth; ++x)
            {
                const int columns = std::min(unit, width - x * unit);
                unsigned red = 0, green = 0, blue = 0;
                for (int column = 0; column < columns; ++column, pixel += 3)
                {
                    red += pixel[0];
                    green += pixel[1];
                    blue += pixel[2];
                }
                sums[3 * x] += red;
                sums[3 * x + 1] += green;
                sums[3 * x + 2] += blue;
            }
        }
        unsigned char* target = reduced.GetData() + static_cast<std::size_t>(y) * reducedWidth * 3;
        for (int x = 0; x < reducedWidth; ++x)
        {
            // The number of source pixels averaged, cut at both edges; adding count / 2 rounds to
            // nearest, so a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
            const unsigned count = static_cast<unsigned>(rows * std::min(unit, width - x * unit));
            for (int channel = 0; channel < 3; ++channel)
                target[3 * x + channel] = static_cast<unsigned char>((sums[3 * x + channel] + count / 2) / count);
        }
    }
    return reduced;
}

// The same for an image with transparency: colours are weighted by their opacity, so that
// transparent pixels do not darken the edges of what is visible.
void HalveTransparentRow(const wxImage& image, const Opacity& opacity, int y, unsigned char* target,
                         unsigned char* targetAlpha)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* source = image.GetData();
    // At an odd height the last output row reads the final source row twice; the columns are
    // clamped the same way, so there are always four samples and alpha is their plain average.
    const int rows[2] = {2 * y, std::min(2 * y + 1, height - 1)};
    for (int x = 0; x < (width + 1) / 2; ++x)
    {
        // Width 5 and x = 2 give columns {4, 4}, so the edge pixel counts twice.
        const int columns[2] = {2 * x, std::min(2 * x + 1, width - 1)};
        unsigned sum[3] = {0, 0, 0};
        unsigned alphaSum = 0;
        for (int row : rows)
            for (int column : columns)
            {
                const std::size_t pixel = static_cast<std::size_t>(row) * width + column;
                const unsigned char* rgb = source + 3 * pixel;
                const unsigned weight = opacity.At(rgb, pixel);
                for (int channel = 0; channel < 3; ++channel)
                    sum[channel] += rgb[channel] * weight;
                alphaSum += weight;
            }
        for (int channel = 0; channel < 3; ++channel)
            target[3 * x + channel] =
                static_cast<unsigned char>(alphaSum ? (sum[channel] + alphaSum / 2) / alphaSum : 0);
        // Weights 255, 255, 0 and 0 give alphaSum 510 and alpha (510 + 2) / 4 = 128.
        targetAlpha[x] = static_cast<unsigned char>((alphaSum + 2) / 4);
    }
}
}

// Opaque images take the one-pass path; otherwise the result always carries an alpha channel, so a
// mask turns into alpha 0.
wxImage ImagePyramid::Halve(const wxImage& image)
{
    if (!image.HasAlpha() && !image.HasMask())
        return ReduceOpaque(image, 1);
    const int halfWidth = (image.GetWidth() + 1) / 2;
    const int halfHeight = (image.GetHeight() + 1) / 2;
    wxImage half(halfWidth, halfHeight, false);
    if (!half.IsOk())
        return half;
    // The alpha buffer must exist before the rows are written, because HalveTransparentRow fills
    // every byte of it.
    half.InitAlpha();
    const Opacity opacity(image);
    for (int y = 0; y < halfHeight; ++y)
        HalveTransparentRow(image, opacity, y, half.GetData() + static_cast<std::size_t>(y) * halfWidth * 3,
                            half.GetAlpha() + static_cast<std::size_t>(y) * halfWidth);
    return half;
}

// An invalid image or a shift of 0 or less returns the image itself. Transparent images are halved
// repeatedly, and nested round-ups give the same size as one: ceil(ceil(5 / 2) / 2) = 2 = ceil(5 /
// 4). Halving stops early if a step yields an invalid image.
wxImage ImagePyramid::Reduce(const wxImage& image, int shift)
{
    if (!image.IsOk() || shift <= 0)
        return image;
    if (!image.HasAlpha() && !image.HasMask())
        return ReduceOpaque(image, shift);
    wxImage reduced = image;
    for (int step = 0; step < shift && reduced.IsOk(); ++step)
        reduced = Halve(reduced);
    return reduced;
}

// Finds the smallest shift with the longer side at most max(1, maxSide) << shift: 5000 pixels with
// maxSide 1024 fails at 4096 and passes at 8192, so shift 3 gives 625.
wxImage ImagePyramid::ReducedCopy(const wxImage& image, int maxSide)
{
    int shift = 0;
    while (image.IsOk() && std::max(image.GetWidth(), image.GetHeight()) > std::max(1, maxSide) << shift)
        ++shift;
    return Reduce(image, shift);
}

// Clears first, so a Build that fails here leaves the pyramid empty. Level 0 holds no pixels; its
// blocks come from m_source.
bool ImagePyramid::Start(const wxSize& imageSize, const wxSize& blockSize)
{
    Clear();
    if (imageSize.x <= 0 || imageSize.y <= 0 || blockSize.x <= 0 || blockSize.y <= 0)
        return false;
    m_imageSize = imageSize;
    m_blockSize = blockSize;
    m_levels.push_back({imageSize, 0, wxImage()});
    return true;
}

// Each size is the image size divided by 2^shift, rounded up. For 5000 x 3000 from shift 1 that
// gives 2500, 1250, 625, 313 and 157, stopping there because 157 <= 256. Shift 30 also stops the
// loop so that 1 << shift stays within int.
void ImagePyramid::AddReducedLevels(int firstShift)
{
    for (int shift = firstShift;; ++shift)
    {
        const int unit = 1 << shift;
        const wxSize size((m_imageSize.x + unit - 1) >> shift, (m_imageSize.y + unit - 1) >> shift);
        m_levels.push_back({size, shift, wxImage()});
        if (std::max(size.x, size.y) <= SMALLEST_LEVEL_SIDE || shift >= 30)
            break;
    }
}

// Level 0 always returns its empty pixels. For other levels the search runs toward level 1 and
// reduces by the difference in shifts, so level 3 made from level 1 is reduced by 2^2.
const wxImage& ImagePyramid::LevelPixels(std::size_t index)
{
    ImageLevel& level = m_levels[index];
    if (level.pixels.IsOk() || index == 0)
        return level.pixels;
    // Made from the nearest finer copy already held, else from the full size in one pass.
    for (std::size_t finer = index - 1; finer >= 1; --finer)
        if (m_levels[finer].pixels.IsOk())
        {
            level.pixels = Reduce(m_levels[finer].pixels, level.shift - m_levels[finer].shift);
            return level.pixels;
        }
    level.pixels = Reduce(m_image, level.shift);
    return level.pixels;
}

// The capture shares the image's pixels, which makes level-0 blocks quick to make during drawing.
// An image whose longer side is at most 256 gets no reduced levels.
bool ImagePyramid::Build(const wxImage& image, const wxSize& blockSize)
{
    if (!image.IsOk() || !Start(image.GetSize(), blockSize))
        return false;
    // A copy of a wxImage shares its pixels: nothing is copied here, and the pixels stay
    // while the pyramid needs them even if the owner's image is replaced.
    m_image = image;
    m_source = [image](const wxRect& area) { return image.GetSubImage(area); };
    m_sourceIsQuick = true;
    if (std::max(image.GetWidth(), image.GetHeight()) > SMALLEST_LEVEL_SIDE)
        AddReducedLevels(1);
    return true;
}

// The given copy becomes level 1, whose shift is `shift` and not necessarily 1. Its size must
// equal the rounded-up division: 10000 x 6000 with shift 3 needs 1250 x 750, or everything is
// cleared again.
bool ImagePyramid::Build(const wxSize& imageSize, const wxImage& reduced, int shift, ImageRegionSource source,
                         const wxSize& blockSize)
{
    if (!reduced.IsOk() || shift < 1 || !source || !Start(imageSize, blockSize))
        return false;
    m_source = std::move(source);
    m_sourceIsQuick = false;
    AddReducedLevels(shift);
    if (m_levels[1].size != reduced.GetSize())
    {
        Clear();
        return false;
    }
    m_levels[1].pixels = reduced;
    return true;
}

// m_clock and m_generation keep counting and m_blockSize stays; Start sets the block size again.
void ImagePyramid::Clear()
{
    m_levels.clear();
    m_image = wxImage();
    m_blocks.clear();
    m_blockBytes = 0;
    m_source = nullptr;
    m_imageSize = wxSize();
}

// Levels shrink with their index, so this takes the last level whose width ratio is still at least
// `zoom`. For a 5000-wide image at zoom 0.3, level 1 (0.5) qualifies and level 2 (0.25) stops the
// loop, giving level 1; any zoom of 1 or more keeps level 0.
std::size_t ImagePyramid::LevelFor(double zoom) const
{
    std::size_t chosen = 0;
    for (std::size_t level = 1; level < m_levels.size(); ++level)
    {
        const double scale = static_cast<double>(m_levels[level].size.x) / m_imageSize.x;
        if (scale < zoom)
            break;
        chosen = level;
    }
    return chosen;
}

std::vector<wxRect> ImagePyramid::BlockRects(std::size_t level) const
{
    std::vector<wxRect> rects;
    if (level >= m_levels.size())
        return rects;
    const wxSize size = m_levels[level].size;
    for (int top = 0; top < size.y; top += m_blockSize.y)
        for (int left = 0; left < size.x; left += m_blockSize.x)
            rects.emplace_back(left, top, std::min(m_blockSize.x, size.x - left), std::min(m_blockSize.y, size.y - top));
    return rects;
}

// For block (256, 0, 256, 256) in a 600 x 300 level, the inflated rectangle (255, -1, 258, 258) is
// cut to (255, 0, 258, 257).
wxRect ImagePyramid::BlockArea(const wxRect& rect, const wxSize& levelSize)
{
    return wxRect(rect).Inflate(1).Intersect(wxRect(levelSize));
}

// Reduced copies count 3 or 4 bytes a pixel; blocks are counted as Keep counted them, bordered
// area times 4.
std::size_t ImagePyramid::ByteSize() const
{
    std::size_t bytes = m_blockBytes;
    for (const ImageLevel& level : m_levels)
        if (level.pixels.IsOk())
            bytes += static_cast<std::size_t>(level.size.x) * level.size.y * (level.pixels.HasAlpha() ? 4 : 3);
    return bytes;
}

std::vector<ImagePyramid::Placed> ImagePyramid::VisibleBlocks(std::size_t levelIndex, double zoom,
                                                              const wxPoint2DDouble& origin,
                                                              const wxRect& visible) const
{
    std::vector<Placed> placed;
    const ImageLevel& level = m_levels[levelIndex];
    // Device pixels per level pixel.
    const double scaleX = zoom * m_imageSize.x / level.size.x;
    // A 5000-wide image with a 1250-wide level at zoom 0.2 gives 0.2 * 5000 / 1250 = 0.8 device
    // pixels per level pixel.
    const double scaleY = zoom * m_imageSize.y / level.size.y;
    const int columns = (level.size.x + m_blockSize.x - 1) / m_blockSize.x;
    const int rows = (level.size.y + m_blockSize.y - 1) / m_blockSize.y;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const int left = column * m_blockSize.x;
            const int top = row * m_blockSize.y;
            const wxRect rect(left, top, std::min(m_blockSize.x, level.size.x - left),
                              std::min(m_blockSize.y, level.size.y - top));
            // The covered part lands on whole device pixels.
            const double x0 = std::round(rect.x * scaleX - origin.m_x);
            const double y0 = std::round(rect.y * scaleY - origin.m_y);
            const double x1 = std::round((rect.x + rect.width) * scaleX - origin.m_x);
            const double y1 = std::round((rect.y + rect.height) * scaleY - origin.m_y);
            const wxRect device(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                static_cast<int>(y1 - y0));
            // Blocks that round to zero device width or height are skipped.
            if (!device.IsEmpty() && device.Intersects(visible))
                placed.push_back({{static_cast<int>(levelIndex), column, row}, rect, device});
        }
    return placed;
}

// The stamp is the current m_clock, so the block survives eviction within the drawing or read that
// made it.
void ImagePyramid::Keep(const BlockKey& key, const wxImage& pixels)
{
    wxGraphicsBitmap bitmap = MakeBitmap(pixels);
    if (bitmap.IsNull())
        return;
    const std::size_t bytes = static_cast<std::size_t>(pixels.GetWidth()) * pixels.GetHeight() * 4;
    m_blocks[key] = {bitmap, bytes, m_clock};
    m_blockBytes += bytes;
}

// Blocks of reduced levels are cut from the level's copy, which LevelPixels may make now. Level-0
// blocks are made here only from a quick source; otherwise null is returned and DrawLevel falls
// back to a coarser level.
const ImagePyramid::Block* ImagePyramid::FindOrMake(const Placed& placed)
{
    auto found = m_blocks.find(placed.key);
    if (found == m_blocks.end())
    {
        const std::size_t level = placed.key[0];
        const wxRect area = BlockArea(placed.rect, m_levels[level].size);
        if (level > 0)
            Keep(placed.key, LevelPixels(level).GetSubImage(area));
        else if (m_sourceIsQuick)
            Keep(placed.key, m_source(area));
        found = m_blocks.find(placed.key);
        if (found == m_blocks.end())
            return nullptr;
    }
    found->second.lastUse = m_clock;
    return &found->second;
}

// Each eviction scans the whole map for the smallest stamp. The loop stops at a block stamped with
// the current clock, so the total may stay above `bytes`.
void ImagePyramid::GiveBackBeyond(std::size_t bytes)
{
    // Blocks used longest ago go first; those of the drawing under way always stay.
    while (m_blockBytes > bytes)
    {
        const auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        if (oldest == m_blocks.end() || oldest->second.lastUse == m_clock)
            break;
        m_blockBytes -= oldest->second.bytes;
        m_blocks.erase(oldest);
    }
}

bool ImagePyramid::NeedsReading(double zoom, const wxPoint2DDouble& origin, const wxRect& visible) const
{
    // Only a slow source drawn at level 0 ever needs reading.
    if (m_levels.empty() || m_sourceIsQuick || zoom <= 0 || LevelFor(zoom) != 0)
        return false;
    for (const Placed& placed : VisibleBlocks(0, zoom, origin, visible))
        if (!m_blocks.count(placed.key))
            return true;
    return false;
}

bool ImagePyramid::ReadBlocks(double zoom, const wxPoint2DDouble& origin, const wxRect& visible)
{
    if (!NeedsReading(zoom, origin, visible))
        return true;
    // Advancing the clock and stamping the blocks already held keeps them out of the eviction
    // below.
    ++m_clock;
    std::vector<Placed> missing;
    wxRect part;
    for (const Placed& placed : VisibleBlocks(0, zoom, origin, visible))
    {
        if (auto kept = m_blocks.find(placed.key); kept != m_blocks.end())
        {
            kept->second.lastUse = m_clock;
            continue;
        }
        const wxRect area = BlockArea(placed.rect, m_imageSize);
        // The missing blocks' bordered areas are joined into one rectangle and read in a single
        // call, which can include pixels of blocks already held.
        part = part.IsEmpty() ? area : part.Union(area);
        missing.push_back(placed);
    }
    // Room is made first, so that the part read and the blocks held stay within the bound.
    std::size_t incoming = 0;
    for (const Placed& placed : missing)
        incoming += static_cast<std::size_t>(BlockArea(placed.rect, m_imageSize).GetWidth()) *
                    BlockArea(placed.rect, m_imageSize).GetHeight() * 4;
    // A cache of 192 MiB with 10 MiB incoming evicts down to 182 MiB; if more is incoming than the
    // whole cache, everything not stamped with the current clock goes.
    GiveBackBeyond(m_cacheBytes > incoming ? m_cacheBytes - incoming : 0);
    const wxImage pixels = m_source(part);
    // On failure nothing is kept and the generation stays, so tiles drawn incomplete are not
    // remade.
    if (!pixels.IsOk() || pixels.GetSize() != part.GetSize())
        return false;
    for (const Placed& placed : missing)
    {
        const wxRect area = BlockArea(placed.rect, m_imageSize);
        // Each block is cut from the part read, at its offset from the part's top left.
        Keep(placed.key, pixels.GetSubImage(wxRect(area.GetPosition() - part.GetPosition(), area.GetSize())));
    }
    ++m_generation;
    return true;
}

bool ImagePyramid::DrawLevel(wxGraphicsContext& gc, std::size_t levelIndex, double zoom,
                             const wxPoint2DDouble& origin, const wxRect& visible)
{
    // Coarser levels are drawn first, by the recursion below, so that this level's ready blocks
    // paint over them. The result reports only this level's completeness.
    const std::vector<Placed> placed = VisibleBlocks(levelIndex, zoom, origin, visible);
    std::vector<std::pair<const Placed*, const Block*>> ready;
    bool complete = true;
    for (const Placed& one : placed)
    {
        if (const Block* block = FindOrMake(one))
            ready.emplace_back(&one, block);
        else
            complete = false;
    }
    // What is not read yet shows from the finest reduced copy, under the blocks that are.
    if (!complete && levelIndex + 1 < m_levels.size())
        DrawLevel(gc, levelIndex + 1, zoom, origin, visible);

    const ImageLevel& level = m_levels[levelIndex];
    for (const auto& [one, block] : ready)
    {
        const wxRect area = BlockArea(one->rect, level.size);
        const wxRect& device = one->device;
        // Device pixels per level pixel, taken from the block's rounded device rectangle. The
        // bordered bitmap is stretched at the same ratio, which puts its one-pixel border just
        // outside the clip: with a 256-pixel block on 205 device pixels, the border starts about
        // 0.8 pixels to the left.
        const double unitX = static_cast<double>(device.width) / one->rect.width;
        const double unitY = static_cast<double>(device.height) / one->rect.height;
        // The border beyond the covered part is clipped.
        gc.PushState();
        gc.Clip(device.x, device.y, device.width, device.height);
        gc.DrawBitmap(block->bitmap, device.x + (area.x - one->rect.x) * unitX, device.y + (area.y - one->rect.y) * unitY,
                      area.width * unitX, area.height * unitY);
        gc.PopState();
    }
    return complete;
}

// The clock advances before drawing so that every block used now gets a fresh stamp; eviction
// follows the drawing, so none of them goes.
bool ImagePyramid::Draw(wxGraphicsContext& gc, double zoom, const wxPoint2DDouble& origin, const wxRect& visible)
{
    if (m_levels.empty() || zoom <= 0)
        return true;
    ++m_clock;
    const bool complete = DrawLevel(gc, LevelFor(zoom), zoom, origin, visible);
    GiveBackBeyond(m_cacheBytes);
    return complete;
}

void ZoomedTiles::Clear()
{
    m_tiles.clear();
    m_zoom = 0;
}

ZoomedTiles::Tile ZoomedTiles::MakeTile(ImagePyramid& pyramid, double zoom, const wxRect& area,
                                        const wxColour& background) const
{
    // The tile's pyramid drawing uses the tile's top left in zoomed-image pixels as its origin and
    // the tile's own size as the visible area; the pyramid's generation at this moment is recorded
    // with the tile.
    Tile tile{wxBitmap(area.GetSize(), 24), m_paints, true, pyramid.Generation()};
    wxMemoryDC dc(tile.bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        tile.complete = pyramid.Draw(*gc, zoom, wxPoint2DDouble(area.x, area.y), wxRect(area.GetSize()));
    // The bitmap is selected out of the memory DC before it is returned and drawn elsewhere.
    dc.SelectObject(wxNullBitmap);
    return tile;
}

void ZoomedTiles::Draw(wxDC& dc, ImagePyramid& pyramid, const wxSize& imageSize, double zoom,
                       const wxPoint2DDouble& origin, const wxSize& client, const wxColour& background)
{
    if (pyramid.IsEmpty() || zoom <= 0)
        return;
    // A change of zoom drops every tile, because tiles are keyed by their position at one zoom.
    if (zoom != m_zoom)
    {
        m_tiles.clear();
        m_zoom = zoom;
    }
    ++m_paints;
    // Tiles lie on a grid of the zoomed image; the whole-pixel shift keeps them sharp.
    const int shiftX = static_cast<int>(std::lround(origin.m_x));
    const int shiftY = static_cast<int>(std::lround(origin.m_y));
    const int zoomedWidth = static_cast<int>(std::ceil(imageSize.x * zoom));
    const int zoomedHeight = static_cast<int>(std::ceil(imageSize.y * zoom));
    // Tiles are addressed in zoomed-image pixels. For origin (1500.4, 300), a client of 800 x 600
    // and a zoomed image of 4000 x 3000, seen is (1500, 300, 800, 600), which gives tile columns 1
    // to 2 (1500 / 1024 to 2299 / 1024) and row 0.
    const wxRect seen = wxRect(shiftX, shiftY, client.x, client.y).Intersect(wxRect(0, 0, zoomedWidth, zoomedHeight));
    if (seen.IsEmpty())
        return;
    for (int row = seen.y / TILE_SIDE; row <= seen.GetBottom() / TILE_SIDE; ++row)
        for (int column = seen.x / TILE_SIDE; column <= seen.GetRight() / TILE_SIDE; ++column)
        {
            const wxRect area = wxRect(column * TILE_SIDE, row * TILE_SIDE, TILE_SIDE, TILE_SIDE)
                                    .Intersect(wxRect(0, 0, zoomedWidth, zoomedHeight));
            auto kept = m_tiles.find({column, row});
            // A held tile is remade only when it was incomplete and the pyramid has read new
            // blocks since.
            if (kept == m_tiles.end() || (!kept->second.complete && kept->second.generation != pyramid.Generation()))
                kept = m_tiles.insert_or_assign({column, row}, MakeTile(pyramid, zoom, area, background)).first;
            kept->second.lastUse = m_paints;
            dc.DrawBitmap(kept->second.bitmap, area.x - shiftX, area.y - shiftY);
        }
    // The tiles used longest ago go first; those of this paint always stay.
    while (m_tiles.size() > MAX_TILES)
    {
        const auto oldest = std::min_element(m_tiles.begin(), m_tiles.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        if (oldest->second.lastUse == m_paints)
            break;
        m_tiles.erase(oldest);
    }
}
