/*
 * Builds small picture files in memory for the tests: well-formed quarter-coloured pictures, and
 * hostile ones that declare a huge size. Hostile PNG and JPEG files start from a real encoded
 * picture whose header is rewritten. GIF files are put together byte by byte, and TIFF files are
 * written with libtiff through a temporary file. HostilePictures collects the cases as named
 * generator functions, each flagged for whether a reader should refuse it for its size or as a
 * format the program does not read.
 */
#include "tests/support/HostilePictures.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include <tiffio.h>

namespace vcttest
{
namespace
{
// Bitwise reflected CRC-32, the checksum PNG chunks carry. The mask 0u - (crc & 1u) is all ones
// when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
unsigned Crc32(const std::string& bytes)
{
    unsigned crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Writes the low `size` bytes of `value`, most significant first, over bytes that must already
// exist up to at + size. For example, 30000 with size 4 gives 00 00 75 30.
void PutBigEndian(std::string& bytes, size_t at, unsigned value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// GIF order, low byte first: 40000 (0x9C40) gives 40 9C. Values above 65535 lose their high bits.
std::string Little16(unsigned value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

}

std::string PngDeclaring(unsigned width, unsigned height)
{
    // Starting from a real 16 x 16 PNG keeps every chunk after the header valid, so only the
    // declared size is false.
    std::string bytes = EncodedPicture(wxBITMAP_TYPE_PNG, 16, 16);
    // The 8-byte signature, the IHDR length and its type fill bytes 0 to 15, so the width sits at
    // 16 and the height at 20.
    PutBigEndian(bytes, 16, width, 4);
    PutBigEndian(bytes, 20, height, 4);
    // The IHDR CRC covers the 4-byte type and 13 data bytes (17 bytes from offset 12) and is
    // stored right after them at 29. With a wrong CRC a decoder rejects the chunk before it ever
    // reads the size.
    PutBigEndian(bytes, 29, Crc32(bytes.substr(12, 17)), 4);
    return bytes;
}

namespace
{

// A real JPEG whose frame header then declares `width` x `height`; `fill` bytes 0xFF stand
// before that header (legal padding), and `frameType` replaces its marker (0xC2: progressive).
std::string JpegDeclaring(unsigned width, unsigned height, int fill, int frameType)
{
    std::string bytes = EncodedPicture(wxBITMAP_TYPE_JPEG, 16, 16);
    // Throws if the encoder wrote no baseline frame. After the marker come a 2-byte length and a
    // 1-byte precision, which is why the height is at +5 and the width at +7.
    const size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        throw std::runtime_error("no baseline frame header");
    PutBigEndian(bytes, frame + 5, height, 2);
    PutBigEndian(bytes, frame + 7, width, 2);
    bytes[frame + 1] = static_cast<char>(frameType);
    // The padding is inserted last because inserting it shifts the frame header, so the offsets
    // above must be written first.
    bytes.insert(frame, std::string(fill, '\xFF'));
    return bytes;
}

// A GIF of a `screen` x `screen` screen holding `frames` frames of `width` x `height`,
// each with a few bytes of data that the decoder expands to the whole frame.
std::string GifWithFrames(int frames, unsigned width, unsigned height, unsigned screen)
{
    // The logical screen size comes first. The packed byte's top bit announces a global colour
    // table, and its size field of 0 means two entries, which follow.
    std::string bytes = "GIF89a" + Little16(screen) + Little16(screen) + std::string("\x80\x00\x00", 3);
    bytes += std::string("\x00\x00\x00\xFF\xFF\xFF", 6); // two colours
    for (int i = 0; i < frames; ++i)
    {
        // Each frame sits at the screen's corner, and its declared size may exceed the screen's,
        // as the small-screen case uses.
        bytes += std::string("\x2C", 1) + Little16(0) + Little16(0) + Little16(width) + Little16(height);
        bytes += std::string("\x00\x02\x02\x44\x01\x00", 6); // no local table, tiny LZW data
    }
    return bytes + "\x3B";
}
}

namespace
{
// Quadrant index: left or right adds 0 or 1, top or bottom adds 0 or 2, giving red, green, blue
// and white from top-left to bottom-right. For 16 x 16, x 8 and y 3 give index 1, which is green.
const unsigned char* QuarterColour(int x, int y, int width, int height)
{
    static const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    return colours[(x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2)];
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes a TIFF with libtiff into a private temporary file; `write` fills it after its
// tags are set.
std::string WrittenTiff(int width, int height, const TiffShape& shape, const std::function<bool(TIFF*)>& write)
{
    // mkstemp only reserves a unique name. Its descriptor is closed because libtiff opens the file
    // again by name.
    char name[] = "/tmp/vct-tiff-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("no temporary file for a TIFF");
    ::close(fd);
    TIFF* tiff = TIFFOpen(name, "w");
    bool written = tiff != nullptr;
    if (tiff)
    {
        // All tags are set before `write` runs, since the layout must be fixed before the first
        // strip or tile is written.
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(shape.samples));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(shape.bits));
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, shape.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<uint16_t>(shape.compression));
        // A fourth sample must be declared as an extra, unassociated-alpha sample to match the RGB
        // photometric.
        if (shape.samples == 4)
        {
            const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        // Tiles are square. Strips hold up to 8 rows, so a 20-row picture gets strips of 8, 8 and
        // 4 rows.
        if (shape.tile > 0)
        {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, static_cast<uint32_t>(shape.tile));
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, static_cast<uint32_t>(shape.tile));
        }
        else
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(std::min(height, 8)));
        written = write(tiff);
        // Closing writes the directory, so the bytes are read only after this.
        TIFFClose(tiff);
    }
    // The file is read and removed before any throw, so no temporary TIFF stays behind. A failed
    // TIFFOpen leaves `written` false and ends in the throw.
    const std::string bytes = FileBytes(name);
    ::unlink(name);
    if (!written)
        throw std::runtime_error("cannot write a test TIFF");
    return bytes;
}
}

std::string TiffPicture(int width, int height, const TiffShape& shape)
{
    // A sample is 1 byte at 8 bits and 2 at 16. Repeating the byte turns 255 into 0xFFFF and 128
    // into 0x8080, the same share of full scale.
    const int sampleBytes = shape.bits / 8;
    const auto sample = [&](unsigned char* at, unsigned char value) {
        for (int b = 0; b < sampleBytes; ++b)
            at[b] = value; // 16 bits: the same byte twice, the same colour
    };
    // Grey is the plain mean of the three channels, so red becomes 85 and white 255. A fourth
    // sample is a constant alpha of 128.
    const auto pixel = [&](unsigned char* at, int x, int y) {
        const unsigned char* colour = QuarterColour(x, y, width, height);
        if (shape.samples == 1)
            sample(at, static_cast<unsigned char>((colour[0] + colour[1] + colour[2]) / 3));
        else
            for (int c = 0; c < shape.samples; ++c)
                sample(at + c * sampleBytes, c < 3 ? colour[c] : 128);
    };
    const int pixelBytes = shape.samples * sampleBytes;
    return WrittenTiff(width, height, shape, [&](TIFF* tiff) {
        if (shape.tile > 0)
        {
            // One buffer is reused for every tile. Tiles that reach past the right or bottom edge
            // repeat the last column or row: with width 20 and tile 16, the second tile's x 16 to
            // 31 all come from column 19.
            std::vector<unsigned char> tile(static_cast<size_t>(shape.tile) * shape.tile * pixelBytes);
            for (int ty = 0; ty < height; ty += shape.tile)
                for (int tx = 0; tx < width; tx += shape.tile)
                {
                    for (int y = 0; y < shape.tile; ++y)
                        for (int x = 0; x < shape.tile; ++x)
                            pixel(&tile[(static_cast<size_t>(y) * shape.tile + x) * pixelBytes],
                                  std::min(tx + x, width - 1), std::min(ty + y, height - 1));
                    if (TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) < 0)
                        return false;
                }
            return true;
        }
        std::vector<unsigned char> row(static_cast<size_t>(width) * pixelBytes);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                pixel(&row[static_cast<size_t>(x) * pixelBytes], x, y);
            // TIFFWriteScanline returns 1 on success. Any other result aborts the write, and
            // WrittenTiff then throws.
            if (TIFFWriteScanline(tiff, row.data(), y, 0) != 1)
                return false;
        }
        return true;
    });
}

// Declares the full size but stores only one raw strip. For example, 32768 x 16384 RGB claims
// 1,610,612,736 pixel bytes while holding 16. stripBytes must be at least 1, because its first
// byte is set.
std::string TiffDeclaring(int width, int height, int compression, int stripBytes)
{
    TiffShape shape;
    shape.compression = compression;
    return WrittenTiff(width, height, shape, [height, stripBytes](TIFF* tiff) {
        // Overrides the rows per strip that WrittenTiff set, so that the single strip covers every
        // declared row.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
        std::vector<unsigned char> strip(static_cast<size_t>(stripBytes), 0);
        strip[0] = 0x80;
        // A raw write bypasses libtiff's compressor, so these bytes are stored unchanged whatever
        // `compression` says. Success requires the full count to be written.
        return TIFFWriteRawStrip(tiff, 0, strip.data(), stripBytes) == static_cast<tmsize_t>(stripBytes);
    });
}

namespace
{
// A PNG whose header declares `width` x `height` in 8-bit grey, holding a few bytes of data.
std::string GreyPngDeclaring(unsigned width, unsigned height)
{
    std::string bytes = PngDeclaring(width, height);
    // These are the IHDR bit depth and colour type bytes. The checksum is computed again because
    // they changed after PngDeclaring set it.
    bytes[24] = 8; // bit depth
    bytes[25] = 0; // grey
    PutBigEndian(bytes, 29, Crc32(bytes.substr(12, 17)), 4);
    return bytes;
}
}

std::string EncodedPicture(int type, int width, int height)
{
    // TIFF uses the default shape: RGB, 8 bits, strips, no compression.
    if (type == wxBITMAP_TYPE_TIFF)
        return TiffPicture(width, height, TiffShape());
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* colour = QuarterColour(x, y, width, height);
            image.SetRGB(x, y, colour[0], colour[1], colour[2]);
        }
    // GIF is assembled by GifWithFrames rather than encoded, with a screen as large as the larger
    // side so that the frame fits.
    if (type == wxBITMAP_TYPE_GIF)
        return GifWithFrames(1, width, height, std::max(width, height)); // one colour
    wxMemoryOutputStream out;
    // Other types go through the toolkit's handler for `type`. SaveFile fails, and this throws,
    // when no such handler is registered.
    if (!image.SaveFile(out, static_cast<wxBitmapType>(type)))
        throw std::runtime_error("cannot encode a test picture");
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Each entry holds a generator rather than bytes, so a test builds fresh bytes for only the cases
// it runs.
std::vector<HostilePicture> HostilePictures()
{
    return {
        {"PNG declaring 30000 x 15000", [] { return PngDeclaring(30000, 15000); }, true},
        {"PNG of 15000 x 15000 (each side allowed, the area not)", [] { return PngDeclaring(15000, 15000); }, true},
        // Within the size a streamed panorama may have: only the file's few bytes betray them.
        {"PNG declaring 32768 x 16384", [] { return PngDeclaring(32768, 16384); }, true},
        {"grey PNG declaring 32768 x 16384", [] { return GreyPngDeclaring(32768, 16384); }, true},
        {"JPEG declaring 32768 x 16384", [] { return JpegDeclaring(32768, 16384, 0, 0xC0); }, true},
        {"progressive JPEG declaring 32768 x 16384", [] { return JpegDeclaring(32768, 16384, 0, 0xC2); }, true},
        {"TIFF declaring 32768 x 16384 uncompressed", [] { return TiffDeclaring(32768, 16384, COMPRESSION_NONE, 16); },
         true},
        {"TIFF declaring 32768 x 16384 in LZW", [] { return TiffDeclaring(32768, 16384, COMPRESSION_LZW, 16); }, true},
        {"TIFF declaring 32768 x 16384 in deflate",
         [] { return TiffDeclaring(32768, 16384, COMPRESSION_ADOBE_DEFLATE, 16); }, true},
        {"TIFF declaring 60000 x 60000", [] { return TiffDeclaring(60000, 60000, COMPRESSION_LZW, 16); }, true},
        {"JPEG declaring 30000 x 30000", [] { return JpegDeclaring(30000, 30000, 0, 0xC0); }, true},
        {"JPEG with fill bytes before a 30000 x 30000 frame", [] { return JpegDeclaring(30000, 30000, 7, 0xC0); },
         true},
        {"progressive JPEG of 60000 x 40000", [] { return JpegDeclaring(60000, 40000, 0, 0xC2); }, true},
        {"GIF with a 40000 x 40000 frame on a small screen", [] { return GifWithFrames(1, 40000, 40000, 10); }, true},
        {"GIF with three 8000 x 8000 frames", [] { return GifWithFrames(3, 8000, 8000, 10); }, true},
        {"PNM declaring 60000 x 60000", [] { return std::string("P6\n60000 60000\n255\n") + std::string(64, 'x'); },
         false},
        {"TGA", [] { return std::string("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x60\xEA\x60\xEA\x18\x00", 18); },
         false},
        {"BMP", [] { return EncodedPicture(wxBITMAP_TYPE_BMP, 8, 8); }, false},
        {"text", [] { return std::string("not a picture at all"); }, false},
    };
}
}
