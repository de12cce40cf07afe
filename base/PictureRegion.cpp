/*
 * Reads one rectangle of a picture, optionally reduced by a power of two, without decoding the
 * whole picture. ReadPictureRegion checks the declared size against the budget and maps the
 * rectangle to reduced bounds with PartOf. A JPEG then goes to DecodeJpegPart, where the decoder
 * scales, crops columns and skips the rows above the part. Any other format, and a CMYK or YCCK
 * JPEG, goes to ReadPartByRows, which streams rows through vctPictureRowReader and box-averages
 * them. Both paths report to the same progress callback and decode nothing below the part's bottom
 * row.
 */
#include "base/PictureRegion.h"

#include "base/FolderUtils.h"
#include "base/JpegFailure.h"

#include "base/UserMessage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>


#include <jpeglib.h>

namespace
{
// Rows between two reports of progress.
constexpr int ROWS_PER_REPORT = 64;
// Columns decoded on each side of a cropped part, so that the part's edge pixels are
// upsampled from their true neighbours, exactly as in a whole decode.
constexpr int CROP_MARGIN = 16;

// Replaces the whole problem. A kind of None with a sentence marks a stop or an empty part, not a
// refused file.
void Tell(PictureProblem* problem, PictureProblem::Kind kind, const wxString& text)
{
    if (problem)
        *problem = PictureProblem{kind, text};
}

// The part of the picture `region` asks for, reduced: full-size bounds and output bounds.
struct Part
{
    wxRect full;    // picture pixels
    wxRect reduced; // pixels of the picture reduced by 2^shift
};

// Clips the region to the picture, then takes every reduced pixel that touches it: left and top
// round down, right and bottom round up. For columns 5..10 at shift 2 (unit 4), left is 5 >> 2 = 1
// and right is (10 + 4) / 4 = 3. The part is therefore 2 reduced pixels wide, covering picture
// columns 4..11.
Part PartOf(const wxRect& region, const wxSize& size, int shift)
{
    Part part;
    part.full = wxRect(region).Intersect(wxRect(size));
    if (part.full.IsEmpty())
        return part;
    const int unit = 1 << shift;
    const int left = part.full.x >> shift;
    const int top = part.full.y >> shift;
    const int right = (part.full.GetRight() + unit) / unit;
    const int bottom = (part.full.GetBottom() + unit) / unit;
    part.reduced = wxRect(left, top, right - left, bottom - top);
    return part;
}

// Read hands buffers.pixels on to the caller's image; OtherColours sends the caller on to the row
// reader.
enum class JpegOutcome
{
    Read,
    Stopped,
    Damaged,
    OtherColours // CMYK: left to the row reader, which converts it
};

// What DecodeJpegPart allocates, freed by the caller whatever the outcome.
struct JpegBuffers
{
    unsigned char* pixels = nullptr;
    unsigned char* row = nullptr;
};

// Decodes `part` of the JPEG in `stream` at 1/2^shift into buffers.pixels (reduced
// width x height x 3). No C++ object with a destructor lives in this frame, which a decoding
// error leaves by longjmp.
JpegOutcome DecodeJpegPart(FILE* stream, const Part& part, int shift, const vctReadProgress& progress,
                           JpegBuffers& buffers)
{
    jpeg_decompress_struct info;
    JpegFailure failure;
    ReportJpegFailures(info, failure);
    // A decoding error longjmps back here with the decoder half built. It is destroyed and the
    // part reported as damaged, and whatever buffers exist are left for the caller to free.
    if (setjmp(failure.jump))
    {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, stream);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
    {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Damaged;
    }
    // CMYK and YCCK are not converted here; returning early lets the caller fall back to the row
    // reader for them.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::OtherColours;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    // The decoder scales by 1/2^shift itself, so output_width and output_height are already in the
    // reduced space that part.reduced is measured in.
    info.scale_denom = 1u << shift;
    jpeg_start_decompress(&info);

    const wxRect& want = part.reduced;
    const int outputWidth = static_cast<int>(info.output_width);
    // Columns are cropped with CROP_MARGIN extra on each side. jpeg_crop_scanline may widen the
    // crop to a block boundary and rewrites cropLeft and cropWidth, so the copy offset below uses
    // the returned cropLeft. When the margins reach both edges, no crop is made and scanlines
    // start at column 0.
    JDIMENSION cropLeft = static_cast<JDIMENSION>(std::max(0, want.x - CROP_MARGIN));
    JDIMENSION cropWidth =
        static_cast<JDIMENSION>(std::min(outputWidth, want.GetRight() + 1 + CROP_MARGIN)) - cropLeft;
    if (cropWidth < info.output_width)
        jpeg_crop_scanline(&info, &cropLeft, &cropWidth);
    else
        cropLeft = 0;
    // If the decoder yields fewer rows than the part needs, height falls short of want.height and
    // the part is treated as damaged below.
    const int skip = std::min(want.y, static_cast<int>(info.output_height));
    const int height = std::min(want.height, static_cast<int>(info.output_height) - skip);
    const std::size_t rowBytes = static_cast<std::size_t>(want.width) * 3;
    // Allocated with malloc because on success the caller gives this buffer to a wxImage, which
    // takes ownership and releases it with free.
    buffers.pixels = static_cast<unsigned char*>(std::malloc(rowBytes * std::max(1, want.height)));
    buffers.row = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(info.output_width) * 3));
    if (!buffers.pixels || !buffers.row || height < want.height)
    {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Damaged;
    }
    const double total = skip + height;
    int skipped = 0;
    while (skipped < skip)
    {
        // Skips at most 256 rows at a time, so progress is reported and a stop is honoured during
        // a long skip over the top of a panorama.
        const int step = std::min(skip - skipped, ROWS_PER_REPORT * 4);
        const int done = static_cast<int>(jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(step)));
        if (done <= 0)
        {
            jpeg_destroy_decompress(&info);
            return JpegOutcome::Damaged;
        }
        skipped += done;
        if (progress && !progress(skipped / total))
        {
            jpeg_destroy_decompress(&info);
            return JpegOutcome::Stopped;
        }
    }
    // This is the part's first column within the cropped scanline. With want.x at 100 and a crop
    // starting at 80, each copy starts at byte 60.
    const std::size_t offset = static_cast<std::size_t>(want.x - static_cast<int>(cropLeft)) * 3;
    for (int y = 0; y < height; ++y)
    {
        JSAMPROW row = buffers.row;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
        {
            jpeg_destroy_decompress(&info);
            return JpegOutcome::Damaged;
        }
        std::memcpy(buffers.pixels + rowBytes * y, buffers.row + offset, rowBytes);
        // Progress counts skipped and decoded rows together and is reported after every 64th
        // decoded row.
        if (progress && y % ROWS_PER_REPORT == ROWS_PER_REPORT - 1 && !progress((skip + y + 1) / total))
        {
            jpeg_destroy_decompress(&info);
            return JpegOutcome::Stopped;
        }
    }
    // The rows below the part are never decoded.
    jpeg_destroy_decompress(&info);
    return JpegOutcome::Read;
}

// Reads `part` row by row through the picture reader and averages each 2^shift square.
wxImage ReadPartByRows(const wxString& path, const Part& part, int shift, PictureProblem* problem,
                       const vctReadProgress& progress, const PictureBudget& budget, bool& stopped)
{
    // Open applies the budget again through the row reader, so a file the facts accepted can still
    // be refused here with problem set.
    vctPictureRowReader reader;
    if (!reader.Open(path, problem, budget))
        return wxImage();
    const wxSize size = reader.GetSize();
    const wxRect& want = part.reduced;
    wxImage image(want.width, want.height, false);
    if (!image.IsOk())
        return wxImage();
    std::vector<unsigned char> row(static_cast<std::size_t>(size.x) * 3);
    // Running sums per reduced column over one square of rows. A square holds at most 64 pixels,
    // so an unsigned sum cannot overflow.
    std::vector<unsigned> sums(static_cast<std::size_t>(want.width) * 3);
    std::vector<unsigned> counts(want.width);
    const int bottom = part.full.GetBottom();
    // Rows above the part are still decoded and thrown away because the row reader only moves
    // forward; rows below the part's bottom are never read.
    for (int y = 0; y <= bottom; ++y)
    {
        if (!reader.ReadRow(row.data(), problem))
            return wxImage();
        if (progress && y % ROWS_PER_REPORT == ROWS_PER_REPORT - 1 && !progress((y + 1.0) / (bottom + 1)))
        {
            stopped = true;
            return wxImage();
        }
        if (y < part.full.y)
            continue;
        for (int x = part.full.x; x <= part.full.GetRight(); ++x)
        {
            // Each picture column adds into reduced column x >> shift, counted from the part's
            // left. The counts let a square cut by the clip average only the pixels it holds.
            const std::size_t out = (x >> shift) - want.x;
            for (int channel = 0; channel < 3; ++channel)
                sums[3 * out + channel] += row[3 * static_cast<std::size_t>(x) + channel];
            ++counts[out];
        }
        // A row of output is complete at the end of its square or of the part.
        if (((y + 1) >> shift) != (y >> shift) || y == bottom)
        {
            // Writes the rounded mean of each column. At shift 1, rows 4 and 5 fill reduced row 2,
            // written at y = 5 because 6 >> 1 differs from 5 >> 1. A sum of 510 over 4 pixels
            // gives (510 + 2) / 4 = 128.
            unsigned char* target = image.GetData() + static_cast<std::size_t>((y >> shift) - want.y) * want.width * 3;
            for (int out = 0; out < want.width; ++out)
            {
                for (int channel = 0; channel < 3; ++channel)
                    target[3 * out + channel] =
                        static_cast<unsigned char>((sums[3 * out + channel] + counts[out] / 2) / counts[out]);
            }
            // Clears the sums and counts so the next square of rows starts from zero.
            std::fill(sums.begin(), sums.end(), 0u);
            std::fill(counts.begin(), counts.end(), 0u);
        }
    }
    return image;
}
}

wxImage ReadPictureRegion(const wxString& path, const wxRect& region, int shift, PictureProblem* problem,
                          const vctReadProgress& progress, const PictureBudget& budget)
{
    // An out-of-range shift is clamped rather than refused.
    shift = std::clamp(shift, 0, MAX_REGION_SHIFT);
    PictureFacts facts;
    if (!ReadPictureFacts(path, facts, problem))
        return wxImage();
    // The declared size is checked before anything is decoded, so no pixel buffer is allocated for
    // a picture above the budget.
    if (facts.largestSide > budget.maxSide || facts.pixels > budget.maxPixels)
    {
        Tell(problem, PictureProblem::TooLarge,
             wxString::Format("%s declares %d x %d pixels, too large to be read", QuoteForMessage(path), facts.size.x,
                              facts.size.y));
        return wxImage();
    }
    const Part part = PartOf(region, facts.size, shift);
    if (part.full.IsEmpty())
    {
        Tell(problem, PictureProblem::None, "the part asked for lies outside the picture");
        return wxImage();
    }
    const auto stoppedHere = [problem] {
        Tell(problem, PictureProblem::None, "reading stopped");
        return wxImage();
    };
    if (facts.format == PictureFormat::Jpeg)
    {
        FILE* stream = OpenRegularFileToRead(path);
        if (!stream)
        {
            Tell(problem, PictureProblem::NotOpened, wxString::Format("%s cannot be opened", QuoteForMessage(path)));
            return wxImage();
        }
        JpegBuffers buffers;
        const JpegOutcome outcome = DecodeJpegPart(stream, part, shift, progress, buffers);
        std::fclose(stream);
        std::free(buffers.row);
        // The image adopts the malloc'd pixels; only the scratch row was freed above.
        if (outcome == JpegOutcome::Read)
            return wxImage(part.reduced.width, part.reduced.height, buffers.pixels, false);
        std::free(buffers.pixels);
        if (outcome == JpegOutcome::Stopped)
            return stoppedHere();
        if (outcome == JpegOutcome::Damaged)
        {
            Tell(problem, PictureProblem::Damaged,
                 wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
            return wxImage();
        }
    }
    // Reached for every non-JPEG picture and for a CMYK or YCCK JPEG, whose file the row reader
    // opens again.
    bool stopped = false;
    wxImage image = ReadPartByRows(path, part, shift, problem, progress, budget, stopped);
    return stopped ? stoppedHere() : image;
}
