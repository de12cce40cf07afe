// Cutting a scene into its tile set: the levels and names the player expects, tiles that
// show the picture at every level, a preview within its limit, refusals, and the cache
// that keeps a set for the next run.
#include "publish/SceneTiles.h"

#include "base/FolderUtils.h"
#include "base/PictureReader.h"
#include "publish/SceneTileCache.h"
#include "tests/publish/PublishTestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <set>
#include <string>

namespace
{
// One expected layout for a picture size cut into 512-pixel tiles: the number of levels, the size
// of level 0 (the coarsest) and the tile count over all levels.
struct LayoutCase
{
    int width;
    int height;
    int levels;
    wxSize coarsest;
    int tiles;
};

// Makes a set of a name list, so two listings compare regardless of order.
std::set<wxString> Files(const wxArrayString& names)
{
    return std::set<wxString>(names.begin(), names.end());
}

// Every file of the tree below `folder`, folders left out.
std::set<wxString> FilesUnder(const wxString& folder)
{
    // Entries of the listing that end in "/" are taken as folders and skipped.
    std::set<wxString> files;
    for (const wxString& item : pubtest::ListTree(folder))
        if (!item.EndsWith("/"))
            files.insert(item);
    return files;
}

wxImage Decoded(const wxString& file)
{
    return ReadPicture(file);
}

// Compares the RGB bytes of pixel (ax, ay) in a with those of pixel (bx, by) in b, each channel
// within tolerance; both images are read as three bytes per pixel, row by row, so pixel (100, 60)
// of a 276-wide image starts at byte (60 * 276 + 100) * 3 = 49980.
bool Near(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by, int tolerance)
{
    for (int channel = 0; channel < 3; ++channel)
    {
        const int first = a.GetData()[(ay * a.GetWidth() + ax) * 3 + channel];
        const int second = b.GetData()[(by * b.GetWidth() + bx) * 3 + channel];
        if (std::abs(first - second) > tolerance)
            return false;
    }
    return true;
}

class SceneTilesTest : public testing::Test
{
protected:
    // Saves image under the given name in the test's temporary folder and returns its path; a
    // failed save is only an EXPECT, so the cut that follows reports a failure too.
    wxString Picture(const wxString& name, const wxImage& image)
    {
        const wxString file = folder.File(name);
        wxString error;
        EXPECT_TRUE(vctsample::SaveSampleImage(image, file, &error)) << error;
        return file;
    }

    vcttest::TempDir folder;
};
}

TEST(TileLayout, LevelsAndGridsOfTheSizesCamerasMake)
{
    // Levels halve the full size, rounding up, until the width is at most 1024: for 3584 x 1792
    // that is 3584, 1792 and 896 wide, giving 7 x 4 + 4 x 2 + 2 x 1 = 38 tiles. For 1025 x 513 the
    // levels are 1025 x 513 (3 x 2 tiles) and 513 x 257 (2 x 1), so 8 in all.
    const LayoutCase cases[] = {
        {3584, 1792, 3, {896, 448}, 38},
        {11904, 5952, 5, {744, 372}, 386},
        {32768, 16384, 6, {1024, 512}, 2730},
        {1024, 512, 1, {1024, 512}, 2},   // two tiles across: one level
        {1025, 513, 2, {513, 257}, 8},    // one pixel more: a level more, odd sizes rounded up
        {100, 50, 1, {100, 50}, 1},
    };
    for (const LayoutCase& c : cases)
    {
        const vctTileLayout layout{c.width, c.height, 512};
        EXPECT_EQ(layout.LevelCount(), c.levels) << c.width;
        EXPECT_EQ(layout.LevelSize(0), c.coarsest) << c.width;
        EXPECT_EQ(layout.LevelSize(c.levels - 1), wxSize(c.width, c.height)) << c.width;
        EXPECT_LE(layout.LevelSize(0).x, 1024) << c.width;
        EXPECT_EQ(layout.TileCount(), c.tiles) << c.width;
        // The one file beyond the tiles is the preview, which the next test finds in the same set.
        EXPECT_EQ(static_cast<int>(SceneTileFiles(layout).size()), c.tiles + 1) << c.width;
    }
    // A tile's name is its level folder, then row and column, as the corner tile "1/1_2.jpg" below
    // shows.
    EXPECT_EQ(vctTileLayout::TileName(4, 11, 23), "4/11_23.jpg");
}

TEST_F(SceneTilesTest, TilesShowThePictureAtEveryLevelFromJpegAndPng)
{
    const wxImage source = vctsample::MakePanorama(1300, 650, 3);
    for (const wxString name : {"scene.jpg", "scene.png"})
    {
        const wxString picture = Picture(name, source);
        const wxString set = folder.File(name + "-tiles");
        wxString failure;
        // Starts below any share so that the first report passes; each later share must not be
        // less than the one before, and the last must be exactly 1.
        double lastShare = -1;
        ASSERT_TRUE(WriteSceneTiles(picture, set, 512,
                                    [&](double share) {
                                        EXPECT_GE(share, lastShare);
                                        lastShare = share;
                                        // Returning true lets the cut go on.
                                        return true;
                                    },
                                    failure))
            << failure;
        EXPECT_EQ(lastShare, 1.0);
        // 1300 is wider than 1024, so there are two levels: 1300 x 650 in 3 x 2 tiles and 650 x
        // 325 in 2 x 1, which makes eight tiles plus the preview.
        const vctTileLayout layout{1300, 650, 512};
        ASSERT_EQ(FilesUnder(set), Files(SceneTileFiles(layout))) << name;

        // Full size, 3 x 2 tiles: the last column and row are narrower and lower.
        const wxImage corner = Decoded(set + "/1/1_2.jpg");
        ASSERT_EQ(corner.GetSize(), wxSize(1300 - 1024, 650 - 512)) << name;
        // Pixel (100, 60) of the tile in row 1, column 2 is pixel (1124, 572) of the source; JPEG
        // tiles are compared within 16 per channel.
        EXPECT_TRUE(Near(corner, 100, 60, source, 1024 + 100, 512 + 60, 16)) << name;
        const wxImage inner = Decoded(set + "/1/0_1.jpg");
        ASSERT_EQ(inner.GetSize(), wxSize(512, 512)) << name;
        EXPECT_TRUE(Near(inner, 200, 300, source, 512 + 200, 300, 16)) << name;
        // Half size, 650 x 325: two tiles, the picture halved.
        const wxImage coarse = Decoded(set + "/0/0_1.jpg");
        ASSERT_EQ(coarse.GetSize(), wxSize(650 - 512, 325)) << name;
        // Pixel (40, 250) of the second coarse tile lies at (552, 250) of the half-size level,
        // which is (1104, 500) of the source.
        EXPECT_TRUE(Near(coarse, 40, 250, source, 2 * (512 + 40), 2 * 250, 16)) << name;

        // The preview: the whole scene 1024 wide, within its byte limit.
        const wxString preview = set + "/" + SCENE_PREVIEW_FILE;
        EXPECT_LE(wxFileName::GetSize(preview).GetValue(), SCENE_PREVIEW_MAX_BYTES);
        const wxImage shown = Decoded(preview);
        ASSERT_EQ(shown.GetSize(), wxSize(1024, 512)) << name;
        // The preview is scaled by 1300/1024 across and 650/512 down, so (700, 100) compares with
        // source pixel (888, 126); the tolerance is wider for the rescaled picture.
        EXPECT_TRUE(Near(shown, 700, 100, source, 700 * 1300 / 1024, 100 * 650 / 512, 24)) << name;
    }
}

TEST_F(SceneTilesTest, APreviewOfANoisyPictureStaysWithinItsLimit)
{
    wxImage noisy = vctsample::MakePanorama(2048, 1024, 5);
    unsigned seed = 7;
    // A linear congruential step writes random bytes into every channel of every pixel, which
    // leaves JPEG little to compress, so this is the hardest case for the byte limit.
    for (int i = 0; i < 2048 * 1024 * 3; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        noisy.GetData()[i] = static_cast<unsigned char>(seed >> 16);
    }
    const wxString set = folder.File("noisy-tiles");
    wxString failure;
    // No progress callback is given, so the cut runs to the end.
    ASSERT_TRUE(WriteSceneTiles(Picture("noisy.png", noisy), set, 512, nullptr, failure)) << failure;
    EXPECT_LE(wxFileName::GetSize(set + "/" + SCENE_PREVIEW_FILE).GetValue(), SCENE_PREVIEW_MAX_BYTES);
}

TEST_F(SceneTilesTest, WhatCannotBeReadIsRefusedWithAReason)
{
    const wxString good = Picture("good.jpg", vctsample::MakePanorama(600, 300, 1));
    std::string truncated = pubtest::ReadBytes(good);
    truncated.resize(truncated.size() / 3);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.jpg", "not a picture at all"},
        {"header-only.jpg", pubtest::ReadBytes(good).substr(0, 200)},
        // A PNG header declaring 40000 x 20000 pixels, more than any scene may have.
        {"bomb.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x9c\x40\0\0\x4e\x20\x08\x02\0\0\0\0\0\0\0", 33)},
    };
    for (const auto& c : cases)
    {
        const wxString file = folder.File(c.name);
        ASSERT_TRUE(WriteNewFile(file, c.bytes));
        wxString failure;
        // Each unreadable input is refused, and the reason names the file so that the user knows
        // which scene failed.
        EXPECT_FALSE(WriteSceneTiles(file, folder.File(wxString(c.name) + "-tiles"), 512, nullptr, failure)) << c.name;
        EXPECT_TRUE(failure.Contains(c.name)) << c.name << ": " << failure;
    }
    wxString failure;
    // A file that does not exist is refused too; here only a non-empty reason is required.
    EXPECT_FALSE(WriteSceneTiles(folder.File("missing.jpg"), folder.File("missing-tiles"), 512, nullptr, failure));
    EXPECT_FALSE(failure.empty());
}

TEST_F(SceneTilesTest, StoppingTheProgressStopsTheCutWithoutAFailure)
{
    const wxString picture = Picture("scene.jpg", vctsample::MakePanorama(1300, 650, 2));
    wxString failure;
    // The callback returns false once the share reaches 0.4, which stops the cut; the call returns
    // false but leaves failure empty, and that is how a stop is told from an error.
    EXPECT_FALSE(WriteSceneTiles(picture, folder.File("stopped"), 512, [](double share) { return share < 0.4; },
                                 failure));
    EXPECT_TRUE(failure.empty()) << failure;
}

TEST_F(SceneTilesTest, TheCacheKeepsASetAndCopiesItTheNextTime)
{
    const wxString picture = Picture("scene.jpg", vctsample::MakePanorama(1300, 650, 4));
    vctSceneTileCache cache(folder.File("cache"));
    ASSERT_TRUE(cache.IsUsable());
    // The key depends on the picture file and on the tile size, as the last two checks show, and
    // it is 64 characters long.
    const wxString key = vctSceneTileCache::Key(picture, 512);
    ASSERT_EQ(key.length(), 64u);
    wxString failure;
    ASSERT_TRUE(PublishSceneTiles(&cache, picture, key, 512, folder.File("first"), nullptr, failure)) << failure;
    ASSERT_TRUE(PublishSceneTiles(&cache, picture, key, 512, folder.File("second"), nullptr, failure)) << failure;
    // The first publish cuts the set and keeps it in the cache, and the second copies it from
    // there: one miss, one hit and identical outputs.
    EXPECT_EQ(cache.GetMisses(), 1);
    EXPECT_EQ(cache.GetHits(), 1);
    EXPECT_EQ(pubtest::Snapshot(folder.File("first")), pubtest::Snapshot(folder.File("second")));

    // A set damaged in the cache is cut again, and the copy is whole.
    ASSERT_TRUE(wxRemoveFile(folder.File("cache") + "/" + key + "/1/0_0.jpg"));
    ASSERT_TRUE(PublishSceneTiles(&cache, picture, key, 512, folder.File("third"), nullptr, failure)) << failure;
    // The damaged entry counts as a second miss and is cut again.
    EXPECT_EQ(cache.GetMisses(), 2);
    EXPECT_EQ(pubtest::Snapshot(folder.File("third")), pubtest::Snapshot(folder.File("first")));

    // Other bytes, another set; another tile size, another set.
    const wxString other = Picture("other.jpg", vctsample::MakePanorama(1300, 650, 5));
    EXPECT_NE(vctSceneTileCache::Key(other, 512), key);
    EXPECT_NE(vctSceneTileCache::Key(picture, 1024), key);
}
