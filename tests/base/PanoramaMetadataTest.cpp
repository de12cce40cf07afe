// The photo-sphere properties and the EXIF orientation in the shapes cameras and
// stitchers write them, and files that carry none or carry them damaged.
#include "base/PanoramaMetadata.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
// The start-of-image marker that each well-formed case begins with; the "not a JPEG" case, which
// begins with a PNG signature instead, relies on its absence.
const std::string SOI = "\xFF\xD8";
// A header segment and the start of a scan: all the reader looks at.
const std::string SCAN = std::string("\xFF\xDA\x00\x02", 4) + "pixels";

// Builds one JPEG marker segment: 0xFF, the marker, a 16-bit length, then the payload. For the
// payload "JFIF" (4 bytes) the length is 6, written as 0x00 0x06. A payload over 65533 bytes would
// not fit the length field, and every payload here is far smaller.
std::string Segment(unsigned char marker, const std::string& payload)
{
    // The JPEG length field counts its own two bytes as well as the payload.
    const std::size_t length = payload.size() + 2;
    // High byte first, because JPEG segment lengths are big-endian whatever byte order an EXIF
    // block inside uses.
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)}
           + payload;
}

std::string WithXmp(const std::string& packet)
{
    // The JFIF segment comes first, so the reader must skip a segment before it reaches the XMP
    // one. The XMP identifier is given with its length of 29 so that its trailing NUL is kept; a
    // plain literal would stop at the NUL.
    return SOI + Segment(0xE0, "JFIF") + Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet) + SCAN;
}

// Wraps the given RDF content in the xmpmeta and RDF elements, so each case writes only its
// rdf:Description.
std::string Description(const std::string& inside)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           + inside + "</rdf:RDF></x:xmpmeta>";
}

// An EXIF block of one directory entry: the orientation.
std::string WithOrientation(int orientation, bool bigEndian)
{
    // Writes a 16-bit value in the block's byte order. For 42 = 0x002A this gives 00 2A big-endian
    // and 2A 00 little-endian.
    const auto two = [bigEndian](int v) {
        return bigEndian ? std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}
                         : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    // The offset of the first directory, 8, which is just past the TIFF header: two order bytes,
    // two bytes for 42 and these four.
    const std::string four = bigEndian ? std::string("\0\0\0\x08", 4) : std::string("\x08\0\0\0", 4);
    // TIFF header, an entry count of 1, then the one entry. Its tag is 0x0112 (orientation), its
    // type 3 (16-bit unsigned) and its count 1. The value sits in the first two bytes of the
    // four-byte value field, padded with two zeros, and a zero offset to the next directory ends
    // the chain.
    const std::string tiff = (bigEndian ? "MM" : "II") + two(42) + four + two(1) + two(0x0112) + two(3)
                             + (bigEndian ? std::string("\0\0\0\x01", 4) : std::string("\x01\0\0\0", 4))
                             + two(orientation) + std::string(2, '\0') + std::string(4, '\0');
    // The EXIF identifier has its two NULs kept by the explicit length. There is no JFIF segment
    // here, so the EXIF segment follows the start marker directly.
    return SOI + Segment(0xE1, std::string("Exif\0\0", 6) + tiff) + SCAN;
}
}

TEST(PanoramaMetadata, ReadsTheShapesCamerasWrite)
{
    // The photo-sphere namespace declared under the GPano prefix. The third case declares the same
    // namespace under another prefix, so the reader must match the namespace and not the prefix.
    const std::string sphere = "xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\"";
    // The expected outcome of one file: fullHeight is 0 where no sphere is found, and each
    // optional view angle is empty where the file leaves it out.
    struct Case
    {
        const char* what;
        std::string file;
        bool sphere;
        int fullHeight;
        bool cropped;
        std::optional<double> heading;
        std::optional<double> pitch;
        std::optional<double> fov;
    };
    const Case cases[] = {
        {"attributes, cropped to the middle half",
         WithXmp(Description("<rdf:Description rdf:about=\"\" " + sphere
                             + " GPano:ProjectionType=\"equirectangular\" GPano:FullPanoWidthPixels=\"8000\""
                               " GPano:FullPanoHeightPixels=\"4000\" GPano:CroppedAreaImageWidthPixels=\"8000\""
                               " GPano:CroppedAreaImageHeightPixels=\"2000\" GPano:CroppedAreaLeftPixels=\"0\""
                               " GPano:CroppedAreaTopPixels=\"1000\" GPano:InitialViewHeadingDegrees=\"90\"/>")),
         true, 4000, true, 90.0, std::nullopt, std::nullopt},
        {"elements, in a packet wrapper",
         WithXmp("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                 + Description("<rdf:Description rdf:about=\"\" " + sphere
                               + "><GPano:ProjectionType>equirectangular</GPano:ProjectionType>"
                                 "<GPano:FullPanoHeightPixels>2000</GPano:FullPanoHeightPixels>"
                                 "<GPano:CroppedAreaImageHeightPixels>2000</GPano:CroppedAreaImageHeightPixels>"
                                 "<GPano:InitialViewPitchDegrees>-10.5</GPano:InitialViewPitchDegrees>"
                                 "<GPano:InitialHorizontalFOVDegrees>75</GPano:InitialHorizontalFOVDegrees>"
                                 "</rdf:Description>")
                 + "<?xpacket end=\"w\"?>"),
         true, 2000, false, std::nullopt, -10.5, 75.0},
        {"another prefix for the same namespace",
         WithXmp(Description("<rdf:Description xmlns:pano=\"http://ns.google.com/photos/1.0/panorama/\""
                             " pano:FullPanoHeightPixels=\"3000\" pano:CroppedAreaImageHeightPixels=\"1000\""
                             " pano:CroppedAreaTopPixels=\"0\"/>")),
         true, 3000, true, std::nullopt, std::nullopt, std::nullopt},
        {"XMP without photo-sphere properties",
         WithXmp(Description("<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"image/jpeg\"/>")),
         false, 0, false, std::nullopt, std::nullopt, std::nullopt},
        {"no XMP at all", SOI + Segment(0xE0, "JFIF") + SCAN, false, 0, false, std::nullopt, std::nullopt,
         std::nullopt},
        {"XMP that is not XML", WithXmp("<x:xmpmeta <<<"), false, 0, false, std::nullopt, std::nullopt, std::nullopt},
        {"a segment longer than the file", SOI + std::string("\xFF\xE1\xFF\xF0http", 8), false, 0, false, std::nullopt,
         std::nullopt, std::nullopt},
        {"not a JPEG", "\x89PNG\r\n\x1a\n", false, 0, false, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
    {
        // The parser takes the file's bytes, not a path.
        const PanoramaMetadata metadata = ParsePanoramaMetadata(c.file);
        EXPECT_EQ(metadata.hasSphere, c.sphere) << c.what;
        EXPECT_EQ(metadata.fullHeight, c.fullHeight) << c.what;
        // The expected crop is true exactly where the cropped height is below the full height:
        // 2000 of 4000 and 1000 of 3000 are cropped, 2000 of 2000 is not, and files without a
        // sphere are not cropped.
        EXPECT_EQ(metadata.IsCroppedVertically(), c.cropped) << c.what;
        EXPECT_EQ(metadata.initialHeading, c.heading) << c.what;
        EXPECT_EQ(metadata.initialPitch, c.pitch) << c.what;
        EXPECT_EQ(metadata.initialFov, c.fov) << c.what;
        // None of these files carries EXIF, so each one, the damaged ones included, keeps the
        // upright orientation of 1.
        EXPECT_EQ(metadata.orientation, 1) << c.what;
    }
    const PanoramaMetadata middle = ParsePanoramaMetadata(cases[0].file);
    EXPECT_EQ(middle.projection, "equirectangular");
    // The expected latitudes map rows linearly from +90 at row 0 to −90 at the full height. Top:
    // 90 − 180·1000/4000 = 45. Bottom: 90 − 180·(1000+2000)/4000 = −45.
    EXPECT_DOUBLE_EQ(middle.TopLatitude(), 45.0);
    EXPECT_DOUBLE_EQ(middle.BottomLatitude(), -45.0);
    const PanoramaMetadata top = ParsePanoramaMetadata(cases[2].file);
    EXPECT_DOUBLE_EQ(top.TopLatitude(), 90.0);
    // By the same mapping, a crop starting at row 0 is at 90, and its bottom is 90 − 180·1000/3000
    // = 30.
    EXPECT_DOUBLE_EQ(top.BottomLatitude(), 30.0);
}

TEST(PanoramaMetadata, ReadsTheExifOrientationInBothByteOrders)
{
    for (const bool bigEndian : {true, false})
    {
        // The values 6 and 3 are read back in both byte orders. A reader that ignored the order
        // would see 0x0600 or 0x0300 and fall back to 1, so these checks catch it.
        EXPECT_EQ(ParsePanoramaMetadata(WithOrientation(6, bigEndian)).orientation, 6) << bigEndian;
        EXPECT_EQ(ParsePanoramaMetadata(WithOrientation(3, bigEndian)).orientation, 3) << bigEndian;
        // Not an orientation: the picture stays upright.
        EXPECT_EQ(ParsePanoramaMetadata(WithOrientation(9, bigEndian)).orientation, 1) << bigEndian;
    }
}

// Reading by path: a missing file and a folder both give metadata without a sphere rather than an
// error.
TEST(PanoramaMetadata, AFileThatIsNotThereOrNotAFileHasNone)
{
    EXPECT_FALSE(ReadPanoramaMetadata("/nonexistent/scene.jpg").hasSphere);
    EXPECT_FALSE(ReadPanoramaMetadata("/tmp").hasSphere);
}
