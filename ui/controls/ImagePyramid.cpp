#include "ui/controls/ImagePyramid.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>

namespace
{
wxGraphicsBitmap MakeBitmap(const wxImage& image)
{
    if (!image.IsOk())
        return wxGraphicsBitmap();
    return wxGraphicsRenderer::GetDefaultRenderer()->CreateBitmapFromImage(image);
}

// Whether pixel (x, y) counts: not of the mask colour when there is a mask.
struct Opacity
{
    explicit Opacity(const wxImage& image)
        : alpha(image.GetAlpha()), masked(image.HasMask()), maskRed(image.GetMaskRed()),
          maskGreen(image.GetMaskGreen()), maskBlue(image.GetMaskBlue())
    {
    }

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
}

wxImage ImagePyramid::Halve(const wxImage& image)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int halfWidth = (width + 1) / 2;
    const int halfHeight = (height + 1) / 2;
    wxImage half(halfWidth, halfHeight, false);
    if (!half.IsOk())
        return half;
    const bool transparent = image.HasAlpha() || image.HasMask();
    if (transparent)
        half.InitAlpha();

    const Opacity opacity(image);
    const unsigned char* source = image.GetData();
    unsigned char* target = half.GetData();
    unsigned char* targetAlpha = half.GetAlpha();
    for (int y = 0; y < halfHeight; ++y)
    {
        const int rows[2] = {2 * y, std::min(2 * y + 1, height - 1)};
        for (int x = 0; x < halfWidth; ++x)
        {
            const int columns[2] = {2 * x, std::min(2 * x + 1, width - 1)};
            unsigned sum[3] = {0, 0, 0};
            unsigned alphaSum = 0;
            for (int row : rows)
                for (int column : columns)
                {
                    const std::size_t pixel = static_cast<std::size_t>(row) * width + column;
                    const unsigned char* rgb = source + 3 * pixel;
                    // Colours are weighted by their opacity, so that transparent pixels
                    // do not darken the edges of what is visible.
                    const unsigned weight = transparent ? opacity.At(rgb, pixel) : 1;
                    for (int channel = 0; channel < 3; ++channel)
                        sum[channel] += rgb[channel] * weight;
                    alphaSum += weight;
                }
            const std::size_t out = static_cast<std::size_t>(y) * halfWidth + x;
            for (int channel = 0; channel < 3; ++channel)
                target[3 * out + channel] =
                    static_cast<unsigned char>(alphaSum ? (sum[channel] + alphaSum / 2) / alphaSum : 0);
            if (transparent)
                targetAlpha[out] = static_cast<unsigned char>((alphaSum + 2) / 4);
        }
    }
    return half;
}

bool ImagePyramid::Build(const wxImage& image, bool blockMode, const wxSize& blockSize)
{
    Clear();
    if (!image.IsOk() || blockSize.x <= 0 || blockSize.y <= 0)
        return false;
    m_imageSize = image.GetSize();

    ImageLevel full;
    full.size = m_imageSize;
    const wxSize step = blockMode ? blockSize : m_imageSize;
    for (int top = 0; top < m_imageSize.y; top += step.y)
        for (int left = 0; left < m_imageSize.x; left += step.x)
        {
            const wxRect rect(left, top, std::min(step.x, m_imageSize.x - left), std::min(step.y, m_imageSize.y - top));
            const wxRect area = wxRect(rect).Inflate(1).Intersect(wxRect(m_imageSize));
            wxGraphicsBitmap bitmap = MakeBitmap(blockMode ? image.GetSubImage(area) : image);
            if (bitmap.IsNull())
                return false;
            full.blocks.push_back({rect, area, bitmap});
        }
    m_levels.push_back(std::move(full));

    // Each reduced copy is made from the one before, so only one of them is held as an
    // image at a time.
    wxImage previous;
    const wxImage* source = &image;
    while (std::max(source->GetWidth(), source->GetHeight()) > SMALLEST_LEVEL_SIDE)
    {
        wxImage half = Halve(*source);
        wxGraphicsBitmap bitmap = MakeBitmap(half);
        if (bitmap.IsNull())
            break;
        m_levels.push_back({half.GetSize(), {{wxRect(half.GetSize()), wxRect(half.GetSize()), bitmap}}});
        previous = std::move(half);
        source = &previous;
    }
    return true;
}

void ImagePyramid::Clear()
{
    m_levels.clear();
    m_imageSize = wxSize();
}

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

std::size_t ImagePyramid::ByteSize() const
{
    std::size_t bytes = 0;
    for (const ImageLevel& level : m_levels)
        bytes += static_cast<std::size_t>(level.size.x) * level.size.y * 4;
    return bytes;
}

void ImagePyramid::Draw(wxGraphicsContext& gc, double zoom, const wxPoint2DDouble& origin,
                        const wxRect& visible) const
{
    if (m_levels.empty() || zoom <= 0)
        return;
    const ImageLevel& level = m_levels[LevelFor(zoom)];
    // Device pixels per level pixel.
    const double scaleX = zoom * m_imageSize.x / level.size.x;
    const double scaleY = zoom * m_imageSize.y / level.size.y;

    for (const ImageBlock& block : level.blocks)
    {
        // The covered part lands on whole device pixels; the border beyond it is clipped.
        const double left = std::round(block.rect.x * scaleX - origin.m_x);
        const double top = std::round(block.rect.y * scaleY - origin.m_y);
        const double right = std::round((block.rect.x + block.rect.width) * scaleX - origin.m_x);
        const double bottom = std::round((block.rect.y + block.rect.height) * scaleY - origin.m_y);
        const wxRect device(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                            static_cast<int>(bottom - top));
        if (device.IsEmpty() || !device.Intersects(visible))
            continue;
        const double unitX = (right - left) / block.rect.width;
        const double unitY = (bottom - top) / block.rect.height;
        gc.PushState();
        gc.Clip(left, top, right - left, bottom - top);
        gc.DrawBitmap(block.bitmap, left + (block.area.x - block.rect.x) * unitX,
                      top + (block.area.y - block.rect.y) * unitY, block.area.width * unitX,
                      block.area.height * unitY);
        gc.PopState();
    }
}

void ZoomedTiles::Clear()
{
    m_tiles.clear();
    m_zoom = 0;
}

wxBitmap ZoomedTiles::MakeTile(const ImagePyramid& pyramid, double zoom, const wxRect& area,
                               const wxColour& background) const
{
    wxBitmap bitmap(area.GetSize(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        pyramid.Draw(*gc, zoom, wxPoint2DDouble(area.x, area.y), wxRect(area.GetSize()));
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void ZoomedTiles::Draw(wxDC& dc, const ImagePyramid& pyramid, const wxSize& imageSize, double zoom,
                       const wxPoint2DDouble& origin, const wxSize& client, const wxColour& background)
{
    if (pyramid.IsEmpty() || zoom <= 0)
        return;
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
    const wxRect seen = wxRect(shiftX, shiftY, client.x, client.y).Intersect(wxRect(0, 0, zoomedWidth, zoomedHeight));
    if (seen.IsEmpty())
        return;
    for (int row = seen.y / TILE_SIDE; row <= seen.GetBottom() / TILE_SIDE; ++row)
        for (int column = seen.x / TILE_SIDE; column <= seen.GetRight() / TILE_SIDE; ++column)
        {
            const wxRect area = wxRect(column * TILE_SIDE, row * TILE_SIDE, TILE_SIDE, TILE_SIDE)
                                    .Intersect(wxRect(0, 0, zoomedWidth, zoomedHeight));
            Tile& tile = m_tiles[{column, row}];
            if (!tile.bitmap.IsOk())
                tile.bitmap = MakeTile(pyramid, zoom, area, background);
            tile.lastUse = m_paints;
            dc.DrawBitmap(tile.bitmap, area.x - shiftX, area.y - shiftY);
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
