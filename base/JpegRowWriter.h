// Writing a JPEG a row at a time, so that a scene as large as stitchers make is encoded
// (copied out of another format, cut or resampled) holding a few rows, never the whole.
#pragma once

#include "base/PictureReader.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

class vctJpegRowWriter
{
public:
    vctJpegRowWriter();
    ~vctJpegRowWriter();
    vctJpegRowWriter(const vctJpegRowWriter&) = delete;
    vctJpegRowWriter& operator=(const vctJpegRowWriter&) = delete;

    // Starts `path` (replaced) as an RGB JPEG of `size` at `quality` (1 to 100).
    bool Open(const wxString& path, const wxSize& size, int quality);
    // The next row (width x 3 bytes).
    bool WriteRow(const unsigned char* rgb);
    // Ends the file; false when rows are missing or a write failed.
    bool Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Reads `source` row by row (within PANORAMA_BUDGET) and writes it as the JPEG `target` of
// `size`: resampled to it with `resample`, else cut to it (its last columns and rows left
// out). False, with `problem` set when the source was the cause, when either side fails; a
// half-written target is removed.
bool WriteJpegFromRows(const wxString& source, const wxString& target, const wxSize& size, bool resample,
                       int quality, PictureProblem* problem = nullptr);
