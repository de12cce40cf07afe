// Reads a panorama file, or a band of its rows, from the top down at a reduced level, a
// few rows at a time: the view fills its textures from it without the decoded picture
// ever being held whole. Knows nothing about windows or GL.
#pragma once

#include "base/PictureReader.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

namespace PanoGLView
{
class PanoramaStream
{
public:
    // Opens `path` to be read at 1/`reduction` (box-averaged), rows firstRow ..
    // firstRow + rowCount - 1 of the picture only (rowCount 0: to the bottom). False,
    // with `problem` set, when the file is refused, damaged or the band leaves it.
    bool Open(const wxString& path, int reduction, PictureProblem* problem = nullptr, int firstRow = 0,
              int rowCount = 0);
    // The band at the reduced level.
    wxSize LevelSize() const { return m_level; }
    wxSize SourceSize() const { return m_reader.GetSize(); }
    int Reduction() const { return m_factor; }
    // Level rows handed out so far.
    int RowsRead() const { return m_levelRowsRead; }
    bool IsOpen() const { return m_open; }
    bool Done() const { return m_open && m_levelRowsRead >= m_level.y; }

    // Up to `maxRows` further level rows into `rgb` (resized to rows x width x 3); the
    // number of rows, 0 at the end. While the rows above the band are passed (as many as
    // `maxRows` level rows take in one call) 0 too, and Done() stays false. On damaged
    // data 0 with `problem` set, and the stream is closed.
    int ReadRows(std::vector<unsigned char>& rgb, int maxRows, PictureProblem* problem = nullptr);

private:
    bool ReadSourceRow(PictureProblem* problem);

    vctPictureRowReader m_reader;
    bool m_open = false;
    int m_factor = 1;
    wxSize m_level;
    int m_firstSourceRow = 0;
    int m_nextSourceRow = 0;
    int m_endSourceRow = 0;
    int m_levelRowsRead = 0;
    std::vector<unsigned char> m_row;
    std::vector<unsigned> m_sums;
};
}
