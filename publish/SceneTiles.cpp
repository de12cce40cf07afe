/*
 * Cuts a scene picture into a pyramid of JPEG tiles plus one small preview, reading the picture
 * one row at a time. vctTileLayout fixes the levels: the last level is full size, and each lower
 * level halves both sides, rounded up, until the width is at most twice the tile size.
 * WriteSceneTiles feeds each full-size row to TilePyramid. TilePyramid writes a row of tiles
 * whenever a level's band fills, and passes averaged rows down to the next smaller level. After
 * the last row, the preview is encoded from one captured level.
 */
#include "publish/SceneTiles.h"

#include "base/FolderUtils.h"
#include "base/JpegFailure.h"
#include "base/PictureReader.h"

#include <wx/image.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

const char* const SCENE_PREVIEW_FILE = "preview.jpg";
const char* const SCENE_TILES_FOLDER = "tiles";

namespace
{
// Scene pictures may be as large as stitched panoramas get.
constexpr PictureBudget TILING_BUDGET{32768, 32768LL * 16384};

// No C++ object lives between setjmp and a longjmp.
bool EncodeJpegInto(const unsigned char* rgb, int width, int height, std::size_t stride, int quality,
                    unsigned char** bytes, unsigned long* size)
{
    jpeg_compress_struct info;
    JpegFailure failure;
    ReportJpegFailures(info, failure);
    // When a libjpeg call fails, the handler set by ReportJpegFailures jumps back here with a
    // nonzero value; the compressor is then destroyed and false is returned.
    if (setjmp(failure.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // jpeg_mem_dest lets libjpeg allocate and grow the output buffer, which EncodeJpeg frees
    // afterwards.
    jpeg_mem_dest(&info, bytes, size);
    SetJpegPicture(info, width, height, quality);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // Rows are `stride` bytes apart, so a tile can be encoded straight from the middle of a
        // wider band.
        JSAMPROW row = const_cast<unsigned char*>(rgb + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// A baseline JPEG of the RGB block; empty when the encoder fails.
std::string EncodeJpeg(const unsigned char* rgb, int width, int height, std::size_t stride, int quality)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    std::string jpeg;
    if (EncodeJpegInto(rgb, width, height, stride, quality, &bytes, &size))
        jpeg.assign(reinterpret_cast<const char*>(bytes), size);
    // The buffer is freed on both paths, whether the encoding succeeded or not.
    std::free(bytes);
    return jpeg;
}

// Averages two rows of `width` pixels (the same row twice at an odd last row) into one
// of half the width, rounded up: the last pixel of an odd row stands alone.
void HalveRows(const unsigned char* upper, const unsigned char* lower, int width, unsigned char* half)
{
    const int halfWidth = (width + 1) / 2;
    for (int x = 0; x < halfWidth; ++x)
    {
        const int left = 2 * x * 3;
        // The right pixel is clamped to the last one: width 5 gives 3 pixels, and the third
        // averages source pixel 4 with itself.
        const int right = std::min(2 * x + 1, width - 1) * 3;
        for (int channel = 0; channel < 3; ++channel)
            half[x * 3 + channel] = static_cast<unsigned char>(
                (upper[left + channel] + upper[right + channel] + lower[left + channel] + lower[right + channel] + 2)
                / 4);
    }
}

// The levels of one set, filled from the full-size rows down: each level keeps the band
// of rows that makes its next row of tiles, and the row waiting for its partner below.
class TilePyramid
{
public:
    TilePyramid(const vctTileLayout& layout, const wxString& folder) : m_layout(layout), m_folder(folder)
    {
        for (int level = 0; level < layout.LevelCount(); ++level)
        {
            Level made;
            made.size = layout.LevelSize(level);
            // band holds up to tileSize rows of this level; pending holds one row that waits for
            // its partner.
            made.band.resize(Stride(level) * layout.tileSize);
            made.pending.resize(Stride(level));
            m_levels.push_back(std::move(made));
        }
        // The preview is scaled from the coarsest level at least as wide as it.
        const int previewWidth = std::min(SCENE_PREVIEW_WIDTH, layout.width);
        m_previewLevel = layout.LevelCount() - 1;
        // Starting at full size, the level steps down while the next smaller level is still at
        // least previewWidth wide. A picture narrower than SCENE_PREVIEW_WIDTH has previewWidth
        // equal to its own width, so it stays at full size.
        while (m_previewLevel > 0 && layout.LevelSize(m_previewLevel - 1).x >= previewWidth)
            --m_previewLevel;
        // Each level receives exactly its height in rows, so Push fills every row of this image.
        m_preview.Create(layout.LevelSize(m_previewLevel), false);
    }

    // Full-size rows enter at the last level, and Push recurses down towards level 0.
    bool AddFullSizeRow(const unsigned char* row) { return Push(static_cast<int>(m_levels.size()) - 1, row); }
    const wxImage& PreviewSource() const { return m_preview; }

private:
    struct Level
    {
        wxSize size;
        std::vector<unsigned char> band;
        int bandRows = 0;
        // The row index of the tiles written next, as used in their names.
        int bandIndex = 0;
        // The rows received so far; it reaches size.y once the level is complete.
        int received = 0;
        std::vector<unsigned char> pending;
        bool hasPending = false;
    };

    std::size_t Stride(int level) const { return static_cast<std::size_t>(m_layout.LevelSize(level).x) * 3; }

    bool Push(int level, const unsigned char* row)
    {
        Level& at = m_levels[level];
        const std::size_t stride = Stride(level);
        std::memcpy(at.band.data() + stride * at.bandRows, row, stride);
        if (level == m_previewLevel)
            std::memcpy(m_preview.GetData() + stride * at.received, row, stride);
        ++at.bandRows;
        ++at.received;
        const bool last = at.received == at.size.y;
        // A band is written when it holds tileSize rows or the level's last row has come. For
        // example, height 1000 with tileSize 512 gives bands of 512 and 488 rows.
        if ((at.bandRows == m_layout.tileSize || last) && !WriteBand(level))
            return false;
        // Level 0 is the smallest, so its rows go no further.
        if (level == 0)
            return true;
        std::vector<unsigned char> half(Stride(level - 1));
        // Rows pair up: the first of a pair waits in pending, and the second is halved with it
        // into one row for the level below. For example, 5 rows give 3 rows below, from rows 0+1,
        // 2+3 and 4 with itself.
        if (at.hasPending)
        {
            HalveRows(at.pending.data(), row, at.size.x, half.data());
            at.hasPending = false;
            return Push(level - 1, half.data());
        }
        if (!last)
        {
            std::memcpy(at.pending.data(), row, stride);
            at.hasPending = true;
            return true;
        }
        HalveRows(row, row, at.size.x, half.data());
        return Push(level - 1, half.data());
    }

    bool WriteBand(int level)
    {
        Level& at = m_levels[level];
        const std::size_t stride = Stride(level);
        for (int column = 0; column < m_layout.Columns(level); ++column)
        {
            const int left = column * m_layout.tileSize;
            // The last column may be narrower: width 1000 with tileSize 512 gives tiles 512 and
            // 488 wide.
            const int width = std::min(m_layout.tileSize, at.size.x - left);
            const std::string jpeg =
                EncodeJpeg(at.band.data() + left * 3, width, at.bandRows, stride, SCENE_TILE_QUALITY);
            const wxString file = m_folder + vctTileLayout::TileName(level, at.bandIndex, column);
            // An encoding or writing failure on any tile stops the whole set.
            if (jpeg.empty() || !WriteNewFile(file, jpeg))
                return false;
        }
        at.bandRows = 0;
        ++at.bandIndex;
        return true;
    }

    vctTileLayout m_layout;
    wxString m_folder;
    std::vector<Level> m_levels;
    int m_previewLevel = 0;
    wxImage m_preview;
};

// The preview within its byte limit: lower qualities first, then half the width.
std::string EncodePreview(const wxImage& source)
{
    std::string smallest;
    // The full preview width is tried first, then half of it, each at falling qualities.
    for (const int width : {SCENE_PREVIEW_WIDTH, SCENE_PREVIEW_WIDTH / 2})
    {
        wxImage picture = source;
        if (picture.GetWidth() > width)
            picture.Rescale(width, std::max(1, picture.GetHeight() * width / picture.GetWidth()),
                            wxIMAGE_QUALITY_BOX_AVERAGE);
        for (const int quality : {80, 70, 60, 50, 40, 30})
        {
            std::string jpeg = EncodeJpeg(picture.GetData(), picture.GetWidth(), picture.GetHeight(),
                                          static_cast<std::size_t>(picture.GetWidth()) * 3, quality);
            if (!jpeg.empty() && jpeg.size() <= SCENE_PREVIEW_MAX_BYTES)
                return jpeg;
            // The smallest encoding so far is kept and returned when nothing fits, so the result
            // can exceed SCENE_PREVIEW_MAX_BYTES.
            if (smallest.empty() || (!jpeg.empty() && jpeg.size() < smallest.size()))
                smallest = std::move(jpeg);
        }
    }
    return smallest;
}
}

int vctTileLayout::LevelCount() const
{
    int count = 1;
    // Only the width decides the count. For example, width 5000 with tileSize 512: 5000, 2500 and
    // 1250 exceed 1024 and 625 does not, giving 4 levels 625, 1250, 2500 and 5000 wide.
    for (int scaled = width; scaled > 2 * tileSize; scaled = (scaled + 1) / 2)
        ++count;
    return count;
}

wxSize vctTileLayout::LevelSize(int level) const
{
    // Levels count up from the smallest, so the number of halvings is the distance from the last
    // level; heights halve with the widths, rounded up.
    const int halvings = LevelCount() - 1 - level;
    int w = width;
    int h = height;
    for (int i = 0; i < halvings; ++i)
    {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    return wxSize(w, h);
}

int vctTileLayout::Rows(int level) const
{
    // Rounded up so that a partial tile counts: height 1000 with tileSize 512 gives 2 rows.
    return (LevelSize(level).y + tileSize - 1) / tileSize;
}

int vctTileLayout::Columns(int level) const
{
    return (LevelSize(level).x + tileSize - 1) / tileSize;
}

int vctTileLayout::TileCount() const
{
    int count = 0;
    for (int level = 0; level < LevelCount(); ++level)
        count += Rows(level) * Columns(level);
    return count;
}

wxString vctTileLayout::TileName(int level, int row, int column)
{
    // Names are relative to the set folder, with the level as a subfolder; both the cut and the
    // cache copy use this name.
    return wxString::Format("%d/%d_%d.jpg", level, row, column);
}

wxArrayString SceneTileFiles(const vctTileLayout& layout)
{
    wxArrayString files;
    // The list starts with the preview, then gives every tile level by level, row by row, column
    // by column.
    files.Add(SCENE_PREVIEW_FILE);
    for (int level = 0; level < layout.LevelCount(); ++level)
        for (int row = 0; row < layout.Rows(level); ++row)
            for (int column = 0; column < layout.Columns(level); ++column)
                files.Add(vctTileLayout::TileName(level, row, column));
    return files;
}

bool WriteSceneTiles(const wxString& picture, const wxString& folder, int tileSize,
                     const std::function<bool(double)>& progress, wxString& failure)
{
    failure.clear();
    vctPictureRowReader reader;
    PictureProblem problem;
    if (!reader.Open(picture, &problem, TILING_BUDGET))
    {
        failure = problem.text;
        return false;
    }
    const vctTileLayout layout{reader.GetSize().x, reader.GetSize().y, tileSize};
    const wxString base = folder.EndsWith("/") ? folder : folder + "/";
    if (!EnsureRealFolder(base))
    {
        failure = wxString::Format("%s cannot be made", base);
        return false;
    }
    // Every level's subfolder must exist before TilePyramid writes tiles into it.
    for (int level = 0; level < layout.LevelCount(); ++level)
        if (!EnsureRealFolder(base + wxString::Format("%d", level)))
        {
            failure = wxString::Format("%s%d cannot be made", base, level);
            return false;
        }
    TilePyramid pyramid(layout, base);
    std::vector<unsigned char> row(static_cast<std::size_t>(layout.width) * 3);
    for (int y = 0; y < layout.height; ++y)
    {
        if (!reader.ReadRow(row.data(), &problem))
        {
            failure = problem.text;
            return false;
        }
        if (!pyramid.AddFullSizeRow(row.data()))
        {
            failure = wxString::Format("the tiles of %s cannot be written into %s", picture, base);
            return false;
        }
        // Progress is reported every 64 rows as the fraction of rows read; a false return stops
        // the cut with `failure` left empty.
        if (y % 64 == 0 && progress && !progress(static_cast<double>(y) / layout.height))
            return false;
    }
    // The preview is encoded only after the last row, because only then is the preview level
    // complete.
    const std::string preview = EncodePreview(pyramid.PreviewSource());
    if (preview.empty() || !WriteNewFile(base + SCENE_PREVIEW_FILE, preview))
    {
        failure = wxString::Format("the preview of %s cannot be written into %s", picture, base);
        return false;
    }
    return !progress || progress(1.0);
}
