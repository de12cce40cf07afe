/*
 * Decodes a picture through the row reader and hands out the rows of one band at 1/m_factor size.
 * Open checks the band against the source height and sizes the row buffer and the per-column sums.
 * ReadRows first decodes and drops the rows above the band, a limited number per call. It then
 * returns level rows, copied straight when the factor is 1 and otherwise box-averaged over
 * m_factor source rows by m_factor columns. A failed read closes the stream.
 */
#include "view/PanoramaStream.h"

#include <algorithm>

namespace PanoGLView
{
bool PanoramaStream::Open(const wxString& path, int reduction, PictureProblem* problem, int firstRow, int rowCount)
{
    // A failed open leaves the stream closed.
    m_open = false;
    m_levelRowsRead = 0;
    if (!m_reader.Open(path, problem, PANORAMA_BUDGET))
        return false;
    const wxSize source = m_reader.GetSize();
    // rowCount 0 means the band runs to the bottom.
    if (rowCount <= 0)
        rowCount = source.y - firstRow;
    if (firstRow < 0 || rowCount <= 0 || firstRow + rowCount > source.y)
    {
        if (problem)
        {
            problem->kind = PictureProblem::Damaged;
            problem->text = wxString::Format("%s has no rows %d to %d", path, firstRow, firstRow + rowCount);
        }
        return false;
    }
    m_factor = std::max(reduction, 1);
    // Sizes round up. Example: width 1001 at factor 4 gives 251 columns, the last covering one
    // source column.
    m_level = wxSize((source.x + m_factor - 1) / m_factor, (rowCount + m_factor - 1) / m_factor);
    m_nextSourceRow = 0;
    m_firstSourceRow = firstRow;
    m_endSourceRow = firstRow + rowCount;
    m_row.resize(static_cast<size_t>(source.x) * 3);
    m_sums.assign(static_cast<size_t>(m_level.x) * 3, 0);
    m_open = true;
    return true;
}

bool PanoramaStream::ReadSourceRow(PictureProblem* problem)
{
    if (m_reader.ReadRow(m_row.data(), problem))
    {
        ++m_nextSourceRow;
        return true;
    }
    m_open = false;
    return false;
}

int PanoramaStream::ReadRows(std::vector<unsigned char>& rgb, int maxRows, PictureProblem* problem)
{
    if (!m_open)
        return 0;
    if (m_nextSourceRow < m_firstSourceRow)
    {
        // The rows above the band are decoded and dropped: the decoders read from the top.
        for (int skip = std::max(maxRows, 1) * m_factor; skip > 0 && m_nextSourceRow < m_firstSourceRow; --skip)
            if (!ReadSourceRow(problem))
                return 0;
        rgb.clear();
        return 0;
    }
    // rows is clamped to the level rows left, and a negative value resizes rgb to empty.
    const int rows = std::min(maxRows, m_level.y - m_levelRowsRead);
    const int sourceWidth = m_reader.GetSize().x;
    const size_t levelStride = static_cast<size_t>(m_level.x) * 3;
    rgb.resize(static_cast<size_t>(std::max(rows, 0)) * levelStride);
    if (m_factor == 1)
    {
        for (int row = 0; row < rows; ++row, ++m_levelRowsRead)
        {
            // At factor 1 the reader writes straight into the output.
            if (!m_reader.ReadRow(rgb.data() + row * levelStride, problem))
            {
                m_open = false;
                return 0;
            }
            ++m_nextSourceRow;
        }
        return rows;
    }
    for (int row = 0; row < rows; ++row)
    {
        std::fill(m_sums.begin(), m_sums.end(), 0u);
        int sourceRows = 0;
        // At the band's end the last level row may average fewer source rows.
        for (; sourceRows < m_factor && m_nextSourceRow < m_endSourceRow; ++sourceRows)
        {
            if (!ReadSourceRow(problem))
                return 0;
            for (int x = 0; x < sourceWidth; ++x)
            {
                unsigned* sum = &m_sums[static_cast<size_t>(x / m_factor) * 3];
                const unsigned char* pixel = &m_row[static_cast<size_t>(x) * 3];
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
            }
        }
        unsigned char* out = rgb.data() + row * levelStride;
        for (int x = 0; x < m_level.x; ++x)
        {
            // The last column block may be narrower than the others.
            const unsigned count =
                static_cast<unsigned>(sourceRows * (std::min(sourceWidth, (x + 1) * m_factor) - x * m_factor));
            for (int c = 0; c < 3; ++c)
                out[x * 3 + c] = static_cast<unsigned char>((m_sums[static_cast<size_t>(x) * 3 + c] + count / 2) / count);
        }
        ++m_levelRowsRead;
    }
    return rows;
}
}
