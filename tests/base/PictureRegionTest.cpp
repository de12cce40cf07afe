// Parts of pictures read from their files: the same pixels as the same part of a whole
// decode, reduced copies as the decoder or an average makes them, and the refusals.
#include "base/PictureReader.h"
#include "base/PictureRegion.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A 600 × 400 picture, so the part at (590, 390) sizes 50 × 50 crosses two edges.
constexpr int WIDTH = 600;
constexpr int HEIGHT = 400;

class PictureRegionTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Registers the image handlers once for the suite; the fixture's SaveFile calls need the
        // JPEG and PNG handlers.
        wxInitAllImageHandlers();
    }

    void SetUp() override
    {
        wxImage picture = vctsample::MakePanorama(WIDTH, HEIGHT, 3);
        vctsample::AddTexture(picture, 11);
        jpeg = m_dir.File("scene.jpg");
        png = m_dir.File("scene.png");
        // JPEG quality 90. Each part is compared with a decode of the same file, so JPEG loss does
        // not affect the comparisons.
        picture.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        ASSERT_TRUE(picture.SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
        ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
    }

    vcttest::TempDir m_dir;
    wxString jpeg;
    wxString png;
};

// The number of pixels whose colour differs.
int Differences(const wxImage& a, const wxImage& b)
{
    // Returns −1 for an invalid image or a size mismatch, so that an expectation of 0 fails
    // instead of comparing unequal buffers.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return -1;
    int differing = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        differing += std::memcmp(a.GetData() + 3 * i, b.GetData() + 3 * i, 3) != 0;
    return differing;
}

// Each pixel the rounded average of the 2^shift square it covers (cut at the edges).
wxImage Averaged(const wxImage& image, int shift)
{
    const int unit = 1 << shift;
    // Rounds up, so a partial block at the edge still gives a pixel. At shift 3, 600 → 75 and 400
    // → 50; a width of 601 would give 76, with the last column averaging a single source column.
    const int width = (image.GetWidth() + unit - 1) / unit;
    const int height = (image.GetHeight() + unit - 1) / unit;
    wxImage out(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned sums[3] = {0, 0, 0};
            unsigned count = 0;
            for (int sy = y * unit; sy < std::min(image.GetHeight(), (y + 1) * unit); ++sy)
                for (int sx = x * unit; sx < std::min(image.GetWidth(), (x + 1) * unit); ++sx)
                {
                    sums[0] += image.GetRed(sx, sy);
                    sums[1] += image.GetGreen(sx, sy);
                    sums[2] += image.GetBlue(sx, sy);
                    ++count;
                }
            // Adding count/2 before dividing rounds to the nearest value: a sum of 5 over 2 pixels
            // gives (5+1)/2 = 3.
            out.SetRGB(x, y, (sums[0] + count / 2) / count, (sums[1] + count / 2) / count,
                       (sums[2] + count / 2) / count);
        }
    return out;
}
}

TEST_F(PictureRegionTest, APartEqualsTheSamePartOfAWholeDecode)
{
    // Inside, at the corners, across the edges (cut to the picture) and the whole.
    const wxRect parts[] = {wxRect(37, 51, 203, 117), wxRect(0, 0, 64, 16),    wxRect(590, 390, 50, 50),
                            wxRect(-20, 100, 45, 9),  wxRect(299, 0, 1, HEIGHT), wxRect(0, 0, WIDTH, HEIGHT)};
    for (const wxString& path : {jpeg, png})
    {
        const wxImage whole = ReadPicture(path);
        ASSERT_TRUE(whole.IsOk());
        for (const wxRect& part : parts)
        {
            SCOPED_TRACE(path + wxString::Format(" %d,%d %dx%d", part.x, part.y, part.width, part.height));
            PictureProblem problem;
            const wxImage read = ReadPictureRegion(path, part, 0, &problem);
            ASSERT_TRUE(read.IsOk()) << problem.text;
            // The expected part is cut to the picture: (590,390,50,50) becomes a 10 × 10 part, and
            // (−20,100,45,9) becomes (0,100,25,9).
            EXPECT_EQ(Differences(read, whole.GetSubImage(wxRect(part).Intersect(wxRect(whole.GetSize())))), 0);
        }
    }
}

TEST_F(PictureRegionTest, ReducedReadsMatchTheDecodersScalingAndAnAverage)
{
    for (int shift = 1; shift <= MAX_REGION_SHIFT; ++shift)
    {
        SCOPED_TRACE(shift);
        const int unit = 1 << shift;
        // A JPEG is scaled by its decoder, as the reduced reading of the picture reader does.
        const wxImage scaled = ReadPictureRegion(jpeg, wxRect(0, 0, WIDTH, HEIGHT), shift);
        // The target height rounds up the same way; at shift 3 it is (400+7)/8 = 50.
        EXPECT_EQ(Differences(scaled, ReadPictureReduced(jpeg, (HEIGHT + unit - 1) / unit)), 0);
        // A reduced part is the same part of the reduced whole.
        const wxRect part(64, 48, 256, 200);
        // The part's coordinates are divided by unit with truncation; at shift 3 the reduced part
        // is (8,6,32,25).
        EXPECT_EQ(Differences(ReadPictureRegion(jpeg, part, shift),
                              scaled.GetSubImage(wxRect(part.x / unit, part.y / unit, part.width / unit,
                                                        part.height / unit))),
                  0);
        // Other pictures are averaged.
        EXPECT_EQ(Differences(ReadPictureRegion(png, wxRect(0, 0, WIDTH, HEIGHT), shift),
                              Averaged(ReadPicture(png), shift)),
                  0);
    }
}

TEST_F(PictureRegionTest, RefusalsAndAStoppedReadGiveNothing)
{
    PictureProblem problem;
    EXPECT_FALSE(ReadPictureRegion(m_dir.File("missing.jpg"), wxRect(0, 0, 10, 10), 0, &problem).IsOk());
    EXPECT_EQ(problem.kind, PictureProblem::NotOpened);
    // A budget too small for this picture refuses the read as TooLarge, although the part asked
    // for is only 10 × 10.
    EXPECT_FALSE(ReadPictureRegion(jpeg, wxRect(0, 0, 10, 10), 0, &problem, {}, PictureBudget{500, 100000}).IsOk());
    EXPECT_EQ(problem.kind, PictureProblem::TooLarge);
    EXPECT_FALSE(ReadPictureRegion(jpeg, wxRect(WIDTH, 0, 10, 10), 0, &problem).IsOk());
    // A part wholly outside the picture reads nothing but is not reported as a problem.
    EXPECT_EQ(problem.kind, PictureProblem::None) << "a part beside the picture";

    for (const wxString& path : {jpeg, png})
    {
        SCOPED_TRACE(path);
        std::vector<double> told;
        // Receives the fraction done and returns whether to go on, so the read stops at the first
        // report of 0.5 or more.
        const auto stopHalfWay = [&told](double done) {
            told.push_back(done);
            return done < 0.5;
        };
        // Reset, because the earlier calls left a kind set in problem.
        problem = PictureProblem();
        EXPECT_FALSE(ReadPictureRegion(path, wxRect(0, 200, WIDTH, 200), 0, &problem, stopHalfWay).IsOk());
        EXPECT_EQ(problem.kind, PictureProblem::None);
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        // The last report is the one that stopped the read: at least half, but short of the whole
        // bottom half of rows 200–400.
        EXPECT_GE(told.back(), 0.5);
        EXPECT_LT(told.back(), 1.0) << "the reading stopped when told";
    }
}
