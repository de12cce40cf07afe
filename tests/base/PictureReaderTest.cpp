/*
 * Exercises the picture reader's entry points against pictures that the test support encodes on
 * the fly and writes into a temporary folder: header facts, whole decodes, reduced decodes, row
 * streaming and JPEG writing from rows. Every refusal is checked by its PictureProblem kind as
 * well as by the failed result: NotRegular, NotOpened, Damaged, OtherFormat or TooLarge. The size
 * checks use files padded to the fewest bytes their declared size needs, so only the declared
 * dimensions against a budget decide the outcome. Most colour checks rely on the encoded picture
 * having red, green, blue and white quarters.
 */
#include "base/AppPaths.h"
#include "base/JpegRowWriter.h"
#include "base/PictureReader.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <sys/stat.h>

#include <tiffio.h>

namespace
{
// The fixture gives each test its own temporary folder, and every file written with Write lands in
// it.
class PictureReaderTest : public testing::Test
{
protected:
    // Returns the full path of the written file. Reusing a name within a loop, as with
    // "hostile.png", gives every pass the same path.
    wxString Write(const wxString& name, const std::string& bytes)
    {
        const wxString path = AppPaths::Join(m_dir.Path(), name);
        vcttest::WriteBytes(path, bytes);
        return path;
    }

    vcttest::TempDir m_dir;
};

TEST_F(PictureReaderTest, ReadsEachFormatTheProgramUsesWithItsColours)
{
    // Pairs the wx type used to encode each picture with the format the reader must report from
    // its headers.
    const struct
    {
        int type;
        const char* name;
        PictureFormat format;
    } formats[] = {{wxBITMAP_TYPE_JPEG, "a.jpg", PictureFormat::Jpeg},
                   {wxBITMAP_TYPE_PNG, "a.png", PictureFormat::Png},
                   {wxBITMAP_TYPE_TIFF, "a.tif", PictureFormat::Tiff},
                   {wxBITMAP_TYPE_GIF, "a.gif", PictureFormat::Gif}};
    for (const auto& format : formats)
    {
        SCOPED_TRACE(format.name);
        const wxString path = Write(format.name, vcttest::EncodedPicture(format.type, 40, 20));
        PictureFacts facts;
        // Asserted, so that a failed header read stops this format's checks before they run on
        // empty facts.
        ASSERT_TRUE(ReadPictureFacts(path, facts));
        EXPECT_EQ(facts.format, format.format);
        EXPECT_EQ(facts.size, wxSize(40, 20));
        PictureProblem problem;
        const wxImage image = ReadPicture(path, &problem);
        ASSERT_TRUE(image.IsOk()) << problem.text;
        EXPECT_EQ(problem.kind, PictureProblem::None);
        EXPECT_EQ(image.GetSize(), wxSize(40, 20));
        // In a 40 × 20 picture, pixel (2,2) lies in the red top-left quarter and (2,18) in the
        // blue bottom-left quarter.
        if (format.type != wxBITMAP_TYPE_GIF) // a GIF here is black and white
        {
            EXPECT_GT(image.GetRed(2, 2), 200);
            EXPECT_GT(image.GetBlue(2, 18), 200);
        }
    }
}

// Each is refused from its headers: decoding any of them would take gigabytes or minutes.
TEST_F(PictureReaderTest, HostilePicturesAreRefusedBeforeTheirPixelsExist)
{
    for (const vcttest::HostilePicture& hostile : vcttest::HostilePictures())
    {
        SCOPED_TRACE(hostile.what);
        const wxString path = Write("hostile.png", hostile.bytes());
        PictureProblem problem;
        EXPECT_FALSE(ReadPicture(path, &problem).IsOk());
        EXPECT_FALSE(IsPictureAcceptable(path));
        // refusedForSize picks the expected kind: TooLarge for pictures declaring too many pixels,
        // OtherFormat for the rest.
        EXPECT_EQ(problem.kind, hostile.refusedForSize ? PictureProblem::TooLarge : PictureProblem::OtherFormat)
            << problem.text;
        // The message must name the file, so the user can tell which picture was refused.
        EXPECT_TRUE(problem.text.Contains(path)) << problem.text;
        // Nor do the uses that stream, whose budget takes the largest panoramas.
        vctPictureRowReader rows;
        // PANORAMA_BUDGET is the budget of the streamed uses; even that larger allowance refuses
        // every hostile picture.
        EXPECT_FALSE(rows.Open(path, &problem, PANORAMA_BUDGET));
        EXPECT_FALSE(ReadPictureReduced(path, 100, &problem).IsOk());
    }
}

TEST_F(PictureReaderTest, OnlyRegularFilesAreOpened)
{
    const wxString fifo = AppPaths::Join(m_dir.Path(), "scene.jpg");
    // A FIFO named like a JPEG. Asserted, because without it the case table would test a missing
    // file instead.
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    const wxString folder = AppPaths::Join(m_dir.Path(), "folder.png");
    // A folder with a picture's extension, so that the name alone cannot make it readable.
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const struct
    {
        wxString path;
        PictureProblem::Kind kind;
    } cases[] = {{fifo, PictureProblem::NotRegular},
                 {folder, PictureProblem::NotRegular},
                 {"/dev/zero", PictureProblem::NotRegular},
                 {AppPaths::Join(m_dir.Path(), "missing.png"), PictureProblem::NotOpened}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        PictureProblem problem;
        EXPECT_FALSE(ReadPicture(c.path, &problem).IsOk()); // a FIFO would block here for good
        EXPECT_EQ(problem.kind, c.kind) << problem.text;
    }
}

TEST_F(PictureReaderTest, DamagedDataIsRefusedAsDamaged)
{
    std::string truncated = vcttest::EncodedPicture(wxBITMAP_TYPE_PNG, 64, 64);
    // Keeping 40 bytes leaves the 8-byte signature and the 25-byte IHDR chunk, which PNG requires
    // first, whole, and cuts the data after them. The file is therefore a recognisable PNG that is
    // Damaged, not OtherFormat.
    truncated.resize(40);
    std::string badJpeg = "\xFF\xD8\xFF\xE0";
    // After the start marker and an APP0 marker, the length bytes read 0x0101 = 257 while only 28
    // bytes follow, so the segment runs past the end of the file.
    badJpeg += std::string(30, '\x01');
    for (const std::string& bytes : {truncated, badJpeg})
    {
        PictureProblem problem;
        EXPECT_FALSE(ReadPicture(Write("damaged", bytes), &problem).IsOk());
        EXPECT_EQ(problem.kind, PictureProblem::Damaged) << problem.text;
    }
}
}

namespace
{
// The quarters' colours at the row reader's output: red, green / blue, white.
void ExpectQuarters(const wxImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Each quarter is sampled at its centre, and the thresholds of 200 and 60 leave room for JPEG
    // loss and for scaling. White is checked by its red channel alone.
    EXPECT_GT(image.GetRed(w / 4, h / 4), 200);
    EXPECT_LT(image.GetGreen(w / 4, h / 4), 60);
    EXPECT_GT(image.GetGreen(3 * w / 4, h / 4), 200);
    EXPECT_GT(image.GetBlue(w / 4, 3 * h / 4), 200);
    EXPECT_LT(image.GetRed(w / 4, 3 * h / 4), 60);
    EXPECT_GT(image.GetRed(3 * w / 4, 3 * h / 4), 200);
}

// A JPEG whose frame declares `width` x `height`, with as many bytes as its blocks need.
std::string JpegOf(int width, int height)
{
    // Starts from a real 16 × 16 JPEG and overwrites the baseline frame header's dimensions. After
    // the marker come two length bytes and one precision byte, so the height sits at offsets 5–6
    // and the width at 7–8, each big-endian.
    std::string bytes = vcttest::EncodedPicture(wxBITMAP_TYPE_JPEG, 16, 16);
    const size_t frame = bytes.find("\xFF\xC0");
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    // For 32768 × 16384 this is 536870912 / 512 + 1000 = 1049576 bytes; the padding is zeros.
    bytes.resize(static_cast<size_t>(width) * height / 512 + 1000, '\0');
    return bytes;
}

// Opens a row reader under the given budget, then fills an image of the reported size one
// 3-byte-per-pixel row at a time, top to bottom. A failed open or row returns an invalid image,
// with problem filled by the reader.
wxImage ReadAllRows(const wxString& path, PictureProblem& problem, const PictureBudget& budget)
{
    vctPictureRowReader rows;
    if (!rows.Open(path, &problem, budget))
        return wxImage();
    // Not cleared, because every row is overwritten by ReadRow.
    wxImage image(rows.GetSize(), false);
    for (int y = 0; y < image.GetHeight(); ++y)
        if (!rows.ReadRow(image.GetData() + static_cast<size_t>(y) * image.GetWidth() * 3, &problem))
            return wxImage();
    return image;
}
}

// Every layout of TIFF the program reads, by strips and by tiles, whole and row by row;
// other kinds are refused by name.
TEST_F(PictureReaderTest, TiffLayoutsAreReadOrRefusedClearly)
{
    // Going by the descriptions, each shape lists the samples per pixel, bits per sample, tile
    // size with 0 for strips, and compression.
    const struct
    {
        const char* what;
        vcttest::TiffShape shape;
        bool readable;
    } cases[] = {
        {"RGB strips", {3, 8, 0, COMPRESSION_NONE}, true},
        {"grey strips", {1, 8, 0, COMPRESSION_NONE}, true},
        {"RGBA LZW strips", {4, 8, 0, COMPRESSION_LZW}, true},
        {"RGB deflate tiles of 16 (picture not a whole number of tiles)", {3, 8, 16, COMPRESSION_ADOBE_DEFLATE}, true},
        {"RGB PackBits tiles", {3, 8, 16, COMPRESSION_PACKBITS}, true},
        {"16-bit RGB", {3, 16, 0, COMPRESSION_NONE}, false},
        {"grey with alpha", {2, 8, 0, COMPRESSION_NONE}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // 72 × 40 with 16-pixel tiles is 4.5 × 2.5 tiles, so the right and bottom tiles are
        // partial.
        const wxString path = Write("layout.tif", vcttest::TiffPicture(72, 40, c.shape));
        PictureProblem problem;
        const wxImage whole = ReadPicture(path, &problem);
        if (!c.readable)
        {
            EXPECT_FALSE(whole.IsOk());
            EXPECT_EQ(problem.kind, PictureProblem::OtherFormat);
            EXPECT_TRUE(problem.text.Contains("TIFF")) << problem.text;
            vctPictureRowReader rows;
            EXPECT_FALSE(rows.Open(path, &problem, PANORAMA_BUDGET));
            continue;
        }
        ASSERT_TRUE(whole.IsOk()) << problem.text;
        EXPECT_EQ(whole.GetSize(), wxSize(72, 40));
        EXPECT_EQ(whole.HasAlpha(), c.shape.samples == 4);
        if (c.shape.samples == 4)
        {
            EXPECT_EQ(whole.GetAlpha(5, 5), 128);
        }
        if (c.shape.samples == 3)
            ExpectQuarters(whole);
        const wxImage streamed = ReadAllRows(path, problem, PANORAMA_BUDGET);
        ASSERT_TRUE(streamed.IsOk()) << problem.text;
        // The streamed rows must equal the whole decode byte for byte, over 72·40·3 = 8640 bytes.
        EXPECT_EQ(0, memcmp(streamed.GetData(), whole.GetData(), 72 * 40 * 3));
    }
}

// What each use may read: a panorama as large as stitchers make streams (rows, reduced
// decodes) in every format, while a whole decode stays within its memory budget. The files
// hold as many bytes as such pictures need at the least, so only their size decides.
TEST_F(PictureReaderTest, EachUseReadsUpToItsBudgetInEveryFormat)
{
    // Pads with zeros to the given size, so that the file never ends before its declared pixels
    // would.
    const auto padded = [](std::string bytes, size_t size) {
        bytes.resize(size, '\0');
        return bytes;
    };
    // 32768 × 16384 streams while 32770 × 1000, far fewer pixels, does not. The streamed budget
    // therefore bounds each dimension, not only the pixel count; 16400 rows at a width of 32768 is
    // also over it.
    const struct
    {
        const char* what;
        std::string bytes;
        bool streams; // within the streamed budget
    } cases[] = {
        {"PNG 32768 x 16384", padded(vcttest::PngDeclaring(32768, 16384), 1700000), true},
        {"JPEG 32768 x 16384", std::string(), true},
        {"TIFF 32768 x 16384 in LZW", vcttest::TiffDeclaring(32768, 16384, COMPRESSION_LZW, 400000), true},
        {"TIFF 16400 x 8200 in LZW", vcttest::TiffDeclaring(16400, 8200, COMPRESSION_LZW, 100000),
         true},
        {"PNG 32770 x 1000", padded(vcttest::PngDeclaring(32770, 1000), 200000), false},
        {"PNG 32768 x 16400", padded(vcttest::PngDeclaring(32768, 16400), 1700000), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The empty bytes mark the JPEG case, which is built by JpegOf at the panorama size.
        const wxString path = Write("big", c.bytes.empty() ? JpegOf(32768, 16384) : c.bytes);
        vctPictureRowReader rows;
        PictureProblem problem;
        EXPECT_EQ(rows.Open(path, &problem, PANORAMA_BUDGET), c.streams) << problem.text;
        // Every one of these is refused as TooLarge for a whole decode, including the ones that
        // stream.
        EXPECT_FALSE(ReadPicture(path, &problem).IsOk());
        EXPECT_EQ(problem.kind, PictureProblem::TooLarge) << problem.text;
    }
}

// PNG and TIFF are scaled as their rows come; the result keeps the picture's colours.
TEST_F(PictureReaderTest, ReducedReadsScaleEveryFormat)
{
    for (const int type : {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_TIFF})
    {
        SCOPED_TRACE(type);
        const wxString path = Write("reduced", vcttest::EncodedPicture(type, 400, 200));
        PictureProblem problem;
        // From 200 rows to a target of 50, the result must keep the 2:1 shape of 400 × 200.
        const wxImage reduced = ReadPictureReduced(path, 50, &problem);
        ASSERT_TRUE(reduced.IsOk()) << problem.text;
        EXPECT_GE(reduced.GetHeight(), 50);
        EXPECT_LE(reduced.GetHeight(), 100); // a JPEG at the decoder's nearest reduction
        EXPECT_EQ(reduced.GetWidth(), 2 * reduced.GetHeight());
        ExpectQuarters(reduced);
    }
}

// A picture of any format streamed into a JPEG, cut to a size or resampled to one.
TEST_F(PictureReaderTest, PicturesStreamIntoJpegsCutOrResampled)
{
    const struct
    {
        int type;
        wxSize size;
        bool resample;
    } cases[] = {{wxBITMAP_TYPE_PNG, {400, 200}, false},   {wxBITMAP_TYPE_TIFF, {398, 198}, false},
                 {wxBITMAP_TYPE_PNG, {200, 100}, true},    {wxBITMAP_TYPE_TIFF, {640, 320}, true},
                 {wxBITMAP_TYPE_JPEG, {100, 50}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " to " << c.size.x << " x " << c.size.y);
        // Odd source dimensions make every cut and scale differ from a whole multiple.
        const wxString source = Write("source", vcttest::EncodedPicture(c.type, 401, 201));
        const wxString target = AppPaths::Join(m_dir.Path(), "target.jpg");
        PictureProblem problem;
        ASSERT_TRUE(WriteJpegFromRows(source, target, c.size, c.resample, 90, &problem)) << problem.text;
        PictureFacts facts;
        ASSERT_TRUE(ReadPictureFacts(target, facts));
        EXPECT_EQ(facts.format, PictureFormat::Jpeg);
        EXPECT_EQ(facts.size, c.size);
        ExpectQuarters(ReadPicture(target));
    }
    // Cutting cannot make a picture larger; a source that cannot be read leaves no target.
    const wxString target = AppPaths::Join(m_dir.Path(), "none.jpg");
    // Cutting cannot make 40 × 20 into 80 × 40, so this fails even though the source is readable.
    EXPECT_FALSE(WriteJpegFromRows(Write("small", vcttest::EncodedPicture(wxBITMAP_TYPE_PNG, 40, 20)), target,
                                   wxSize(80, 40), false, 90));
    PictureProblem problem;
    // An unpadded PNG declaring a panorama size is refused as TooLarge even though a resample to a
    // small target is asked for.
    EXPECT_FALSE(WriteJpegFromRows(Write("bomb", vcttest::PngDeclaring(32768, 16384)), target, wxSize(400, 200), true,
                                   90, &problem));
    EXPECT_EQ(problem.kind, PictureProblem::TooLarge);
    // Neither failed call leaves a target file behind.
    EXPECT_FALSE(wxFileName::Exists(target));
}
