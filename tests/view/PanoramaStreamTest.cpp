// The panorama read in bands at a reduced level: what a view streams into its textures.
#include "tests/support/TestSupport.h"
#include "view/PanoramaStream.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/image.h>

using PanoGLView::PanoramaStream;

namespace
{
// A lossless picture whose pixel (x, y) is (x, y, x + y) modulo 256.
wxString WriteRamp(const vcttest::TempDir& folder, int width, int height)
{
    // Each channel holds a coordinate, so an averaged pixel can be checked against its source rows
    // and columns.
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, x % 256, y % 256, (x + y) % 256);
    const wxString path = folder.Path() + "/ramp.png";
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
}
}

TEST(PanoramaStreamTest, BandsAreBoxAveragesOfTheRowsAsked)
{
    wxInitAllImageHandlers();
    vcttest::TempDir folder;
    const wxString path = WriteRamp(folder, 103, 61);
    struct Case
    {
        int reduction, firstRow, rowCount;
        wxSize level;
    };
    // Each case gives the reduction, the band start and count (0 means to the end), and the level
    // size, rounded up: 103 / 4 gives 26 and 61 / 4 gives 16; 21 rows / 2 gives 11; rows 40 to 60
    // / 8 give 3.
    const Case cases[] = {{1, 0, 0, {103, 61}}, {4, 0, 0, {26, 16}}, {2, 10, 21, {52, 11}}, {8, 40, 0, {13, 3}}};
    for (const Case& c : cases)
    {
        PanoramaStream stream;
        ASSERT_TRUE(stream.Open(path, c.reduction, nullptr, c.firstRow, c.rowCount));
        EXPECT_EQ(stream.LevelSize(), c.level);
        // The end of the band's source rows; a count of 0 means all 61 rows of the picture.
        const int sourceEnd = c.rowCount ? c.firstRow + c.rowCount : 61;
        std::vector<unsigned char> band;
        int row = 0;
        // Rows above the band pass a few at a time, giving none.
        for (int calls = 0; !stream.Done() && stream.IsOpen() && calls < 100; ++calls)
        {
            // Asks for up to 5 rows; the band holds exactly what came back, 3 bytes per level
            // pixel.
            const int rows = stream.ReadRows(band, 5);
            ASSERT_EQ(band.size(), static_cast<size_t>(rows) * c.level.x * 3);
            for (int r = 0; r < rows; ++r, ++row)
                for (int x = 0; x < c.level.x; ++x)
                {
                    // The average of the block's source pixels, blocks at the edges cut short.
                    long sum[3] = {0, 0, 0};
                    int count = 0;
                    // A block starts at firstRow + row * reduction and is cut at the band's end;
                    // with reduction 8, row 2 covers only rows 56 to 60.
                    for (int sy = c.firstRow + row * c.reduction; sy < std::min(c.firstRow + (row + 1) * c.reduction, sourceEnd); ++sy)
                        for (int sx = x * c.reduction; sx < std::min((x + 1) * c.reduction, 103); ++sx, ++count)
                        {
                            sum[0] += sx % 256;
                            sum[1] += sy % 256;
                            sum[2] += (sx + sy) % 256;
                        }
                    // Allows 0.51, so either rounding of the average passes.
                    for (int k = 0; k < 3; ++k)
                        ASSERT_NEAR(band[(static_cast<size_t>(r) * c.level.x + x) * 3 + k], static_cast<double>(sum[k]) / count, 0.51)
                            << "reduction " << c.reduction << " row " << row << " column " << x << " channel " << k;
                }
        }
        // Every level row was delivered.
        EXPECT_EQ(row, c.level.y);
        EXPECT_TRUE(stream.Done());
    }
}

TEST(PanoramaStreamTest, RefusedAndDamagedFilesSaySoAndStop)
{
    wxInitAllImageHandlers();
    vcttest::TempDir folder;
    const wxString path = WriteRamp(folder, 64, 32);
    PanoramaStream stream;
    PictureProblem problem;
    // Rows 20 to 40 pass the end of the 32-row picture, so Open fails.
    EXPECT_FALSE(stream.Open(path, 1, &problem, 20, 20)) << "the band leaves the picture";
    EXPECT_FALSE(stream.Open(folder.Path() + "/missing.jpg", 1, &problem));
    // A file that is not there is reported as NotOpened.
    EXPECT_EQ(problem.kind, PictureProblem::NotOpened);

    // A PNG cut halfway through its pixel data: opens, then a row fails.
    wxFFile whole(path, "rb");
    std::string bytes(static_cast<size_t>(whole.Length()), '\0');
    ASSERT_EQ(whole.Read(bytes.data(), bytes.size()), bytes.size());
    const wxString cut = folder.Path() + "/cut.png";
    wxFFile half(cut, "wb");
    // Writes only the first half of the PNG's bytes.
    half.Write(bytes.data(), bytes.size() / 2);
    half.Close();
    problem = PictureProblem();
    // The header survives the cut, so Open succeeds and the damage shows only while reading rows.
    ASSERT_TRUE(stream.Open(cut, 2, &problem));
    std::vector<unsigned char> band;
    int rows = 0;
    // Reads until a call returns no rows.
    while (const int read = stream.ReadRows(band, 4, &problem))
        rows += read;
    // Reading stops early, the stream is not done, a problem is reported, and the stream is
    // closed.
    EXPECT_LT(rows, stream.LevelSize().GetHeight());
    EXPECT_FALSE(stream.Done());
    EXPECT_NE(problem.kind, PictureProblem::None);
    EXPECT_FALSE(stream.IsOpen());
}
