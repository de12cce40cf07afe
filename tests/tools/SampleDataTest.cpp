/*
 * Tests the sample image generator and its command-line tool. It checks how pans map to sectors
 * and columns, that the centre row of each band holds its sector's colour for every variant, and
 * the marks around the horizon. It also checks that colours survive a JPEG round trip, that output
 * is deterministic, the floor plan's walls, and the full sample set on disk. The last test runs
 * vct_sampledata with DISPLAY and WAYLAND_DISPLAY removed and checks its output files, exit codes
 * and error lines. Small helpers compare pixels or whole images and read files as raw bytes.
 */
#include "tools/sampledata/SampleImages.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstring>

using namespace vctsample;

// Readable colours in failure messages; found by argument lookup, so not in a namespace.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

namespace
{
// One pan angle in degrees and the sector that SectorOfPan must give for it.
struct PanCase
{
    double pan;
    int sector; // sector k is centred on pan -180 + 30k
};

// Sector centres, points near (not at) sector borders, both edges and the centre column.
const PanCase PAN_CASES[] = {
    {-180.0, 0}, {-170.0, 0}, {-160.0, 1}, {-150.0, 1}, {-100.0, 3}, {-60.0, 4}, {-20.0, 5},
    {0.0, 6},    {10.0, 6},   {25.0, 7},   {60.0, 8},   {100.0, 9},  {140.0, 11}, {170.0, 0},
    {179.9, 0},
};

// Builds a colour from the RGB values at (x, y), ignoring any alpha.
wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Compares the RGB data byte for byte. Both images must be valid and the same size before memcmp
// reads width*height*3 bytes. Alpha is not compared.
bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Reads the file as ISO-8859-1, so each byte becomes one character and string equality compares
// bytes exactly. A file that cannot be read adds a test failure and gives an empty string.
wxString FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString content;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&content, wxConvISO8859_1)) << path;
    return content;
}

// Sector k, centred on -180 + 30k, spans from 15 degrees left of that centre up to 15 degrees
// right of it, so -170 is still sector 0 and -160 is already sector 1.
TEST(SampleDataTest, PanColumnAndSectorConventions)
{
    for (const PanCase& c : PAN_CASES)
        EXPECT_EQ(SectorOfPan(c.pan), c.sector) << "pan " << c.pan;
    EXPECT_EQ(SectorOfPan(-165.0), 1); // a border belongs to the sector on its right
    // Pans wrap by 360. 180 and 540 both equal -180, which is sector 0. -190 equals 170, which is
    // also sector 0. -200 equals 160, which lies in sector 11 (centre 150).
    EXPECT_EQ(SectorOfPan(180.0), 0);
    EXPECT_EQ(SectorOfPan(540.0), 0);
    EXPECT_EQ(SectorOfPan(-190.0), 0);
    EXPECT_EQ(SectorOfPan(-200.0), 11);

    // Columns run from pan -180 at column 0. Pan 0 gives 1024 and pan 90 gives 270/360*2048 =
    // 1536; pan 180 wraps back to column 0.
    const int width = 2048;
    EXPECT_EQ(ColumnOfPan(-180.0, width), 0);
    EXPECT_EQ(ColumnOfPan(0.0, width), 1024);
    EXPECT_EQ(ColumnOfPan(90.0, width), 1536);
    // A pan one column short of 180 degrees lands on the last column, 2047.
    EXPECT_EQ(ColumnOfPan(180.0 - 360.0 / width, width), 2047);
    EXPECT_EQ(ColumnOfPan(180.0, width), 0);
    EXPECT_DOUBLE_EQ(PanOfColumn(0, width), -180.0);
    EXPECT_DOUBLE_EQ(PanOfColumn(1024, width), 0.0);
    EXPECT_DOUBLE_EQ(PanOfColumn(2047, width), 180.0 - 360.0 / width);
    // With the odd width 1001, column 500 and pan 0 must map onto each other exactly, making
    // column 500 the centre one.
    EXPECT_DOUBLE_EQ(PanOfColumn(500, 1001), 0.0);
    EXPECT_EQ(ColumnOfPan(0.0, 1001), 500);
}

// For each size and variant, the centre row of every band must map back to that band and hold the
// expected colour at every case pan. No mark may appear anywhere along that row.
TEST(SampleDataTest, PanoramaPixelsCarryTheirSectorAndBand)
{
    const struct
    {
        int width, height, variant;
    } sizes[] = {{2048, 1024, 0}, {2048, 1024, 5}, {3000, 800, 1}, {1600, 400, 0}, {1001, 333, 7}, {200, 100, 2}, {96, 12, 3}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(wxString::Format("%dx%d variant %d", size.width, size.height, size.variant).ToStdString());
        const wxImage image = MakePanorama(size.width, size.height, size.variant);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetSize(), wxSize(size.width, size.height));
        for (int band = 0; band < BAND_COUNT; ++band)
        {
            const int row = CentreRowOfBand(band, size.height);
            ASSERT_EQ(BandOfRow(row, size.height), band);
            for (const PanCase& c : PAN_CASES)
            {
                EXPECT_EQ(PixelAt(image, ColumnOfPan(c.pan, size.width), row), PanoramaColour(c.sector, band, size.variant))
                    << "pan " << c.pan << " band " << band;
            }
            // No mark covers a band's centre row anywhere.
            int wrongColumns = 0;
            for (int x = 0; x < size.width; ++x)
            {
                // Each column is checked against the sector of its own pan, so a mark or a
                // misplaced sector border on this row counts as a wrong column.
                if (PixelAt(image, x, row) != PanoramaColour(SectorOfPan(PanOfColumn(x, size.width)), band, size.variant))
                    ++wrongColumns;
            }
            EXPECT_EQ(wrongColumns, 0) << "band " << band;
        }
    }
}

// In the variant 4 panorama, the horizon row height/2 must be black across the whole width.
TEST(SampleDataTest, PanoramaMarksHorizonLabelsAndVariant)
{
    const int width = 2048;
    const int height = 1024;
    const wxImage image = MakePanorama(width, height, 4);
    for (int x = 0; x < width; ++x)
        ASSERT_EQ(PixelAt(image, x, height / 2), *wxBLACK) << "column " << x;

    // Between the band centres next to the horizon: a white-on-black label above it and a
    // black-on-white variant number below it, at pan 0 and at the seam.
    auto countColour = [&](int column, int fromRow, int toRow, const wxColour& colour) {
        int count = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = column - 20; x <= column + 20; ++x)
                count += PixelAt(image, (x + width) % width, y) == colour ? 1 : 0;
        return count;
    };
    for (double pan : {0.0, 180.0})
    {
        const int column = ColumnOfPan(pan, width);
        // The areas checked lie strictly between band 2's centre row and the horizon, and between
        // the horizon and band 3's centre row. More than 50 black and more than 50 white pixels in
        // each area show text drawn there.
        const int aboveFrom = CentreRowOfBand(2, height) + 1;
        const int belowTo = CentreRowOfBand(3, height);
        EXPECT_GT(countColour(column, aboveFrom, height / 2, *wxWHITE), 50) << pan;
        EXPECT_GT(countColour(column, aboveFrom, height / 2, *wxBLACK), 50) << pan;
        EXPECT_GT(countColour(column, height / 2 + 1, belowTo, *wxWHITE), 50) << pan;
        EXPECT_GT(countColour(column, height / 2 + 1, belowTo, *wxBLACK), 50) << pan;
    }
}

// JPEG shifts colours slightly, so the loaded pixels are read by nearest sector and band. Each one
// must also lie within ColourNear's tolerance of 8 of the generated colour.
TEST(SampleDataTest, JpegRoundTripKeepsSectorsAndBands)
{
    vcttest::TempDir dir;
    const struct
    {
        int width, height, variant;
    } sizes[] = {{2048, 1024, 3}, {3000, 800, 1}, {1024, 512, 0}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(wxString::Format("%dx%d variant %d", size.width, size.height, size.variant).ToStdString());
        // Every size uses the same path, so each save overwrites the previous file.
        const wxString path = dir.File("pano.jpg");
        wxString error;
        ASSERT_TRUE(SaveSampleImage(MakePanorama(size.width, size.height, size.variant), path, &error)) << error;
        wxImage loaded;
        ASSERT_TRUE(loaded.LoadFile(path, wxBITMAP_TYPE_JPEG));
        ASSERT_EQ(loaded.GetSize(), wxSize(size.width, size.height));
        for (int band = 0; band < BAND_COUNT; ++band)
        {
            const int row = CentreRowOfBand(band, size.height);
            for (const PanCase& c : PAN_CASES)
            {
                const wxColour seen = PixelAt(loaded, ColumnOfPan(c.pan, size.width), row);
                EXPECT_EQ(ClosestSector(seen, size.variant), c.sector) << "pan " << c.pan << " band " << band;
                EXPECT_EQ(ClosestBand(seen), band) << "pan " << c.pan;
                EXPECT_TRUE(ColourNear(seen, PanoramaColour(c.sector, band, size.variant), 8))
                    << "pan " << c.pan << " band " << band << " seen " << seen.GetAsString().ToStdString();
            }
        }
    }
}

// Reading a pixel with the variant it was drawn in must give back its sector. Reading it with any
// other variant must not. This is checked for every sector, shown variant and assumed variant.
TEST(SampleDataTest, OnePixelTellsVariantsApart)
{
    for (int sector = 0; sector < SECTOR_COUNT; ++sector)
        for (int shown = 0; shown < SECTOR_COUNT; ++shown)
            for (int assumed = 0; assumed < SECTOR_COUNT; ++assumed)
            {
                const int found = ClosestSector(SectorColour(sector, shown), assumed);
                EXPECT_EQ(found == sector, shown == assumed)
                    << "sector " << sector << " shown as variant " << shown << " read as " << assumed;
            }

    // The marks' black, white and greys carry no hue.
    for (const wxColour& grey : {*wxBLACK, *wxWHITE, wxColour(40, 40, 40), wxColour(128, 120, 130)})
        EXPECT_EQ(ClosestSector(grey, 0), -1) << grey.GetAsString().ToStdString();

    // Pan 0 on band 3 is sector 6 in every variant, yet its pixel differs between variants 1 and
    // 2, and each is read correctly with its own variant.
    const wxImage first = MakePanorama(1024, 512, 1);
    const wxImage second = MakePanorama(1024, 512, 2);
    const wxPoint spot(ColumnOfPan(0.0, 1024), CentreRowOfBand(3, 512));
    EXPECT_NE(PixelAt(first, spot.x, spot.y), PixelAt(second, spot.x, spot.y));
    EXPECT_EQ(ClosestSector(PixelAt(first, spot.x, spot.y), 1), 6);
    EXPECT_EQ(ClosestSector(PixelAt(second, spot.x, spot.y), 2), 6);
}

// Two runs must give identical pixels, and two JPEG saves identical bytes. The length check rules
// out both reads having failed and come back empty.
TEST(SampleDataTest, GeneratorIsDeterministic)
{
    EXPECT_TRUE(SamePixels(MakePanorama(1200, 600, 3), MakePanorama(1200, 600, 3)));
    EXPECT_TRUE(SamePixels(MakeFloorPlan(900, 700), MakeFloorPlan(900, 700)));

    vcttest::TempDir dir;
    wxString error;
    ASSERT_TRUE(SaveSampleImage(MakePanorama(1200, 600, 3), dir.File("a.jpg"), &error)) << error;
    ASSERT_TRUE(SaveSampleImage(MakePanorama(1200, 600, 3), dir.File("b.jpg"), &error)) << error;
    const wxString bytes = FileBytes(dir.File("a.jpg"));
    EXPECT_GT(bytes.length(), 1000u);
    EXPECT_TRUE(bytes == FileBytes(dir.File("b.jpg")));
}

// The corners must be white. Pixels with red below 128 count as dark and must make up between 1%
// and 20% of the plan.
TEST(SampleDataTest, FloorPlanHasWallsOnWhite)
{
    const int width = 1200;
    const int height = 800;
    const wxImage plan = MakeFloorPlan(width, height);
    ASSERT_EQ(plan.GetSize(), wxSize(width, height));
    for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(width - 1, 0), wxPoint(0, height - 1), wxPoint(width - 1, height - 1)})
        EXPECT_EQ(PixelAt(plan, corner.x, corner.y), *wxWHITE);

    long dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dark += plan.GetRed(x, y) < 128 ? 1 : 0;
    const double darkShare = static_cast<double>(dark) / (width * height);
    EXPECT_GT(darkShare, 0.01);
    EXPECT_LT(darkShare, 0.2);

    // A line across the middle meets the outer walls and the inner walls.
    int wallsCrossed = 0;
    // Counts light-to-dark steps along row height/3; exactly four are expected.
    for (int x = 1; x < width; ++x)
        wallsCrossed += plan.GetRed(x, height / 3) < 128 && plan.GetRed(x - 1, height / 3) >= 128 ? 1 : 0;
    EXPECT_EQ(wallsCrossed, 4);
}

// The set goes into nested folders that do not exist yet, so WriteSampleSet must create every
// missing level.
TEST(SampleDataTest, WriteSampleSetWritesEveryFile)
{
    vcttest::TempDir dir;
    const wxString folder = dir.File("made/by/set");
    wxString error;
    ASSERT_TRUE(WriteSampleSet(folder, &error)) << error;

    const struct
    {
        const char* name;
        int width, height, variant; // variant -1: not a panorama
    } files[] = {
        {"floorplan.png", 1200, 800, -1}, {"sphere_1.jpg", 2048, 1024, 1}, {"sphere_2.jpg", 2048, 1024, 2},
        {"sphere_3.jpg", 2048, 1024, 3},  {"sphere_4.jpg", 2048, 1024, 4}, {"sphere_5.jpg", 2048, 1024, 5},
        {"sphere_6.jpg", 2048, 1024, 6},  {"sphere_big.jpg", 8000, 4000, 0}, {"sphere.png", 1024, 512, 0},
        {"cylinder_1.jpg", 3000, 800, 1}, {"cylinder_2.jpg", 3000, 800, 2}, {"cylinder.png", 1600, 400, 0},
        {"popup.png", 400, 300, -1},      {"icon.png", 64, 64, -1},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        const wxString name = file.name;
        wxImage image;
        ASSERT_TRUE(image.LoadFile(wxFileName(folder, name).GetFullPath()));
        EXPECT_EQ(image.GetSize(), wxSize(file.width, file.height));
        // Sphere images must be exactly 2:1; cylinder images must not be.
        if (name.StartsWith("sphere"))
        {
            EXPECT_EQ(image.GetWidth(), 2 * image.GetHeight());
        }
        if (name.StartsWith("cylinder"))
        {
            EXPECT_NE(image.GetWidth(), 2 * image.GetHeight());
        }
        if (file.variant >= 0)
        {
            // The pixel at pan 0 on band 3's centre row, read with the file's own variant, must
            // give sector 6.
            const wxColour seen = PixelAt(image, ColumnOfPan(0.0, file.width), CentreRowOfBand(3, file.height));
            EXPECT_EQ(ClosestSector(seen, file.variant), 6);
        }
    }
    wxImage icon;
    ASSERT_TRUE(icon.LoadFile(wxFileName(folder, "icon.png").GetFullPath()));
    // The icon must have alpha, with a fully transparent corner and a fully opaque centre.
    ASSERT_TRUE(icon.HasAlpha());
    EXPECT_EQ(icon.GetAlpha(0, 0), 0);
    EXPECT_EQ(icon.GetAlpha(32, 32), 255);
}

// Each failure must be reported with an error naming the path: a folder under a plain file, an
// image under that file, and an unsupported .bmp name, which must leave no file behind.
TEST(SampleDataTest, WriteFailuresAreReported)
{
    vcttest::TempDir dir;
    vcttest::WriteTextFile(dir.File("plain"), "not a folder");
    wxString error;
    EXPECT_FALSE(WriteSampleSet(dir.File("plain") + "/set", &error));
    EXPECT_TRUE(error.Contains("plain")) << error;

    error.clear();
    EXPECT_FALSE(SaveSampleImage(MakePanorama(40, 20), dir.File("plain") + "/pano.jpg", &error));
    EXPECT_TRUE(error.Contains("pano.jpg")) << error;

    error.clear();
    EXPECT_FALSE(SaveSampleImage(MakePanorama(40, 20), dir.File("pano.bmp"), &error));
    EXPECT_TRUE(error.Contains("pano.bmp")) << error;
    EXPECT_FALSE(wxFileExists(dir.File("pano.bmp")));

    // A zero width, or a side over MAX_IMAGE_SIDE, gives an invalid image.
    EXPECT_FALSE(MakePanorama(0, 10).IsOk());
    EXPECT_FALSE(MakeFloorPlan(10, MAX_IMAGE_SIDE + 1).IsOk());
}

// The tool lies in the program folder; outside ctest that is the "bin" beside "tests".
wxString ToolPath()
{
    wxString folder = vcttest::ProgramFolder();
    if (folder.empty())
        folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../bin";
    return folder + "/vct_sampledata";
}

struct ToolRun
{
    long exitCode;
    wxArrayString errors;
};

// Runs the tool synchronously with this process's environment minus DISPLAY and WAYLAND_DISPLAY.
// The tool path is quoted; standard output is dropped and stderr lines are kept in `errors`.
ToolRun RunToolWithoutDisplay(const wxString& arguments)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env.erase("DISPLAY");
    env.env.erase("WAYLAND_DISPLAY");
    wxArrayString output;
    ToolRun run;
    run.exitCode = wxExecute("\"" + ToolPath() + "\" " + arguments, output, run.errors, wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
    return run;
}

// Files written by the tool must match in-process generation pixel for pixel.
TEST(SampleDataTest, ToolWritesWithoutDisplay)
{
    ASSERT_TRUE(wxFileName::IsFileExecutable(ToolPath())) << ToolPath();
    vcttest::TempDir dir;

    const wxString pano = dir.File("pano.png");
    ToolRun run = RunToolWithoutDisplay("--panorama 400 200 \"" + pano + "\" --variant 2");
    ASSERT_EQ(run.exitCode, 0) << wxJoin(run.errors, '\n');
    wxImage written;
    ASSERT_TRUE(written.LoadFile(pano));
    EXPECT_TRUE(SamePixels(written, MakePanorama(400, 200, 2)));

    const wxString plan = dir.File("plan.png");
    run = RunToolWithoutDisplay("--floorplan 300 200 \"" + plan + "\"");
    ASSERT_EQ(run.exitCode, 0) << wxJoin(run.errors, '\n');
    ASSERT_TRUE(written.LoadFile(plan));
    EXPECT_TRUE(SamePixels(written, MakeFloorPlan(300, 200)));

    // Usage errors must exit with 2: no arguments, a zero or non-numeric size, a missing path, a
    // --variant with no value, --variant with --floorplan, or an unknown option. Write errors must
    // exit with 1: an unsupported extension or a missing folder. Each must print exactly one
    // stderr line prefixed with the tool name.
    const struct
    {
        wxString arguments;
        long exitCode;
    } failures[] = {
        {"", 2},
        {"--panorama 0 200 \"" + dir.File("x.png") + "\"", 2},
        {"--panorama 400 2OO \"" + dir.File("x.png") + "\"", 2},
        {"--panorama 400 200", 2},
        {"--panorama 400 200 \"" + dir.File("x.png") + "\" --variant", 2},
        {"--floorplan 400 200 \"" + dir.File("x.png") + "\" --variant 1", 2},
        {"--mystery", 2},
        {"--panorama 40 20 \"" + dir.File("x.gif") + "\"", 1},
        {"--panorama 40 20 \"" + dir.File("missing/x.png") + "\"", 1},
    };
    for (const auto& failure : failures)
    {
        run = RunToolWithoutDisplay(failure.arguments);
        EXPECT_EQ(run.exitCode, failure.exitCode) << failure.arguments;
        ASSERT_EQ(run.errors.size(), 1u) << failure.arguments << ": " << wxJoin(run.errors, '\n');
        EXPECT_TRUE(run.errors[0].StartsWith("vct_sampledata: ")) << run.errors[0];
    }
    // No failing run may leave its output file behind.
    EXPECT_FALSE(wxFileExists(dir.File("x.png")));
    EXPECT_FALSE(wxFileExists(dir.File("x.gif")));
}
}
