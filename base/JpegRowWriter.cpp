/*
 * Streams a JPEG to a file one RGB row at a time, and WriteJpegFromRows feeds it rows from a
 * picture reader, optionally resampled. Open must come first, then exactly one WriteRow per
 * picture row, then Finish. Any failure discards the state, so every later call returns false. The
 * libjpeg calls run in small functions that hold no C++ objects, each with its own setjmp.
 */
#include "base/JpegRowWriter.h"

#include "base/JpegFailure.h"

#include "base/PictureScaling.h"

#include <wx/filefn.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

struct vctJpegRowWriter::State
{
    // Destroys the compressor only when it was created and closes the file, so resetting m_state
    // cleans up after any failure.
    ~State()
    {
        if (created)
            jpeg_destroy_compress(&jpeg);
        if (file)
            std::fclose(file);
    }

    FILE* file = nullptr;
    bool created = false;
    jpeg_compress_struct jpeg = {};
    JpegFailure failure = {};
};

namespace
{
// No C++ object lives between setjmp and a longjmp.
bool StartJpeg(jpeg_compress_struct& jpeg, JpegFailure& failure, bool& created, FILE* file, int width,
               int height, int quality)
{
    ReportJpegFailures(jpeg, failure);
    if (setjmp(failure.jump))
        return false;
    jpeg_create_compress(&jpeg);
    // created lives in State, not on this frame, so its value survives a later longjmp out of this
    // or any other function.
    created = true;
    jpeg_stdio_dest(&jpeg, file);
    SetJpegPicture(jpeg, width, height, quality);
    jpeg_start_compress(&jpeg, TRUE);
    return true;
}

bool WriteJpegRow(jpeg_compress_struct& jpeg, JpegFailure& failure, const unsigned char* rgb)
{
    if (setjmp(failure.jump))
        return false;
    JSAMPROW rows[] = {const_cast<JSAMPROW>(rgb)};
    return jpeg_write_scanlines(&jpeg, rows, 1) == 1;
}

bool FinishJpeg(jpeg_compress_struct& jpeg, JpegFailure& failure)
{
    if (setjmp(failure.jump))
        return false;
    jpeg_finish_compress(&jpeg);
    return true;
}
}

vctJpegRowWriter::vctJpegRowWriter() = default;
vctJpegRowWriter::~vctJpegRowWriter() = default;

bool vctJpegRowWriter::Open(const wxString& path, const wxSize& size, int quality)
{
    m_state = std::make_unique<State>();
    m_state->file = std::fopen(path.fn_str(), "wb");
    if (!m_state->file || size.x <= 0 || size.y <= 0
        || !StartJpeg(m_state->jpeg, m_state->failure, m_state->created, m_state->file, size.x, size.y,
                      std::clamp(quality, 1, 100)))
    {
        m_state.reset();
        return false;
    }
    return true;
}

bool vctJpegRowWriter::WriteRow(const unsigned char* rgb)
{
    // A row past the picture height is refused rather than handed to libjpeg.
    if (!m_state || m_state->jpeg.next_scanline >= m_state->jpeg.image_height
        || !WriteJpegRow(m_state->jpeg, m_state->failure, rgb))
    {
        m_state.reset();
        return false;
    }
    return true;
}

bool vctJpegRowWriter::Finish()
{
    if (!m_state)
        return false;
    // Finishing needs every row written; the file is still flushed and closed either way, and all
    // three steps must succeed.
    bool finished = m_state->jpeg.next_scanline == m_state->jpeg.image_height
                    && FinishJpeg(m_state->jpeg, m_state->failure);
    finished = std::fflush(m_state->file) == 0 && finished;
    finished = std::fclose(m_state->file) == 0 && finished;
    m_state->file = nullptr;
    m_state.reset();
    return finished;
}

bool WriteJpegFromRows(const wxString& source, const wxString& target, const wxSize& size, bool resample,
                       int quality, PictureProblem* problem)
{
    vctPictureRowReader rows;
    if (!rows.Open(source, problem, PANORAMA_BUDGET))
        return false;
    const wxSize from = rows.GetSize();
    // Without resampling, the target cannot be larger than the source.
    if (!resample && (size.x > from.x || size.y > from.y))
        return false;
    vctJpegRowWriter writer;
    if (!writer.Open(target, size, quality))
        return false;
    bool written = false;
    if (resample)
        written = ScaleRows(
            from, size, [&](unsigned char* rgb) { return rows.ReadRow(rgb, problem); },
            [&](const unsigned char* rgb) { return writer.WriteRow(rgb); });
    else
    {
        // Without resampling the picture is cropped: the writer takes the first size.x pixels of
        // each full source row. For example, a 4000x2000 source written at 2000x1000 keeps its
        // top-left quarter.
        std::vector<unsigned char> row(static_cast<size_t>(from.x) * 3);
        written = true;
        for (int y = 0; y < size.y && written; ++y)
            written = rows.ReadRow(row.data(), problem) && writer.WriteRow(row.data());
    }
    written = writer.Finish() && written;
    // A partial or failed target file is deleted.
    if (!written)
        wxRemoveFile(target);
    return written;
}
