/*
 * Reads JPEG, PNG, GIF and TIFF pictures after checking what their headers declare against a
 * budget. ReadFacts opens the file, sniffs its format from the first bytes, reads the declared
 * size with each format's own decoder or a header walk, derives pixel counts and the least bytes
 * the file must hold, and rewinds the stream. WithinBudget then refuses pictures too large or too
 * small for their claimed size before anything is decoded. ReadPicture decodes whole,
 * ReadPictureReduced decodes at a lower size, and vctPictureRowReader keeps a decoder in its State
 * to hand out RGB rows one at a time. Problems go out through an optional PictureProblem that each
 * failing step fills.
 */
#include "base/PictureReader.h"

#include "base/FolderUtils.h"
#include "base/JpegFailure.h"

#include "base/PictureScaling.h"
#include "base/UserMessage.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace
{
// A null `problem` means the caller wants no details; a later call replaces what an earlier one
// wrote.
void Tell(PictureProblem* problem, PictureProblem::Kind kind, const wxString& text)
{
    if (problem)
        *problem = PictureProblem{kind, text};
}

// Opens `path` for reading only when it is a regular file. Not opened (and `problem` set)
// otherwise.
bool OpenRegularFile(const wxString& path, wxFFile& file, PictureProblem* problem)
{
    bool notRegular = false;
    // `notRegular` tells a directory or device apart from a file that could not be opened at all.
    FILE* stream = OpenRegularFileToRead(path, &notRegular);
    if (!stream)
    {
        if (notRegular)
            Tell(problem, PictureProblem::NotRegular, wxString::Format("%s is not a regular file", QuoteForMessage(path)));
        else
            Tell(problem, PictureProblem::NotOpened, wxString::Format("%s cannot be opened", QuoteForMessage(path)));
        return false;
    }
    // From here the wxFFile owns the stream and closes it when it is closed or destroyed.
    file.Attach(stream, path);
    return true;
}

PictureFormat Sniff(FILE* stream)
{
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, stream);
    // Rewound so the format's own reader starts at byte 0; a file shorter than a signature can
    // match only the shorter ones.
    std::rewind(stream);
    if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
        return PictureFormat::Png;
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (got >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    if (got >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
        return PictureFormat::Tiff;
    return PictureFormat::Unknown;
}

// The size the JPEG decoder itself reads, whatever markers and fill bytes come first.
// No C++ object lives between setjmp and a longjmp.
bool JpegSize(FILE* stream, wxSize& size)
{
    jpeg_decompress_struct info;
    JpegFailure failure;
    // The failure handler is installed before the decoder is created, so an error even during
    // creation jumps back to the setjmp below.
    ReportJpegFailures(info, failure);
    if (setjmp(failure.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, stream);
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    const int width = static_cast<int>(info.image_width);
    const int height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    size = wxSize(width, height);
    return read;
}

// Jumps back to the setjmp of whichever function armed the PNG handle; it never returns.
void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp)
{
}

// The size the PNG decoder reads from the header chunk, checked by the decoder, and the
// bytes of its rows before compression.
bool PngSize(FILE* stream, wxSize& size, long long& rawBytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // The jump target is armed only after both structures exist, so a failure anywhere later frees
    // both.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, stream);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const long long bitsPerPixel = static_cast<long long>(png_get_channels(png, info)) * png_get_bit_depth(png, info);
    // Each row is a filter byte plus its packed samples rounded up to whole bytes: 1000 pixels of
    // 8-bit RGB give 1 + 3000 bytes a row, and 500 rows give 1,500,500.
    rawBytes = static_cast<long long>(height) * (1 + (static_cast<long long>(width) * bitsPerPixel + 7) / 8);
    png_destroy_read_struct(&png, &info, nullptr);
    // Checked after the structures are freed, so the declared size always fits an int.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return false;
    size = wxSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

// Skips a run of GIF data sub-blocks up to and including the empty one.
bool SkipGifSubBlocks(FILE* stream)
{
    for (;;)
    {
        // Each sub-block is a length byte and that many bytes; a length of 0 ends the run.
        const int length = std::fgetc(stream);
        if (length == EOF)
            return false;
        if (length == 0)
            return true;
        if (std::fseek(stream, length, SEEK_CUR) != 0)
            return false;
    }
}

bool SkipGifColourTable(FILE* stream, int packed)
{
    if (!(packed & 0x80))
        return true;
    // Bit 0x80 marks a colour table of 2^(n+1) three-byte entries, n being the low three bits: n =
    // 7 gives 3 << 8 = 768 bytes.
    return std::fseek(stream, 3L << ((packed & 0x07) + 1), SEEK_CUR) == 0;
}

// Walks every frame as the GIF decoder does: it decodes all of them, so all of them count.
bool GifFacts(FILE* stream, PictureFacts& facts)
{
    // The 13 bytes are the signature and the logical screen descriptor; width and height are
    // little-endian at bytes 6 to 9.
    unsigned char screen[13];
    if (std::fread(screen, 1, sizeof screen, stream) != sizeof screen)
        return false;
    const int screenWidth = screen[6] | screen[7] << 8;
    const int screenHeight = screen[8] | screen[9] << 8;
    facts.largestSide = std::max(screenWidth, screenHeight);
    facts.pixels = 0;
    if (!SkipGifColourTable(stream, screen[10]))
        return false;
    bool sawFrame = false;
    for (;;)
    {
        const int block = std::fgetc(stream);
        // The trailer 0x3B, or the end of file after at least one frame, ends the walk; without
        // any frame the file is refused.
        if (block == 0x3B || (block == EOF && sawFrame))
            return sawFrame;
        if (block == 0x21)
        {
            // An extension is its label byte followed by data sub-blocks, none of which matter
            // here.
            if (std::fgetc(stream) == EOF || !SkipGifSubBlocks(stream))
                return false;
            continue;
        }
        if (block != 0x2C)
            return sawFrame; // the decoder stops at anything else as well
        // After 0x2C come left, top, width and height as 16-bit little-endian values, then a
        // packed byte.
        unsigned char descriptor[9];
        if (std::fread(descriptor, 1, sizeof descriptor, stream) != sizeof descriptor)
            return false;
        const int width = descriptor[4] | descriptor[5] << 8;
        const int height = descriptor[6] | descriptor[7] << 8;
        if (width == 0 || height == 0)
            return false;
        // A frame is decoded at its own size and shown within the screen.
        facts.largestSide = std::max({facts.largestSide, width, height});
        // Pixels add up over frames: three frames of 100 x 100 give 30,000.
        facts.pixels += static_cast<long long>(width) * height;
        if (!sawFrame)
            facts.size = wxSize(width, height); // the decoder gives the first frame at its size
        sawFrame = true;
        // A frame's local colour table, its LZW minimum code size byte, then its image data
        // sub-blocks.
        if (!SkipGifColourTable(stream, descriptor[8]) || std::fgetc(stream) == EOF || !SkipGifSubBlocks(stream))
            return false;
    }
}

int TiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: the caller reports a failure from its result
}

// A TIFF handle reading `stream` from its start, with the library's messages silenced and
// its single allocations bounded; the stream stays open for the caller.
TIFF* OpenTiff(FILE* stream, const wxString& path)
{
    // A duplicate descriptor lets TIFFClose close its own copy while the stream stays open; the
    // two share one file offset, so it is sought back to the start.
    const int fd = ::dup(::fileno(stream));
    if (fd < 0)
        return nullptr;
    ::lseek(fd, 0, SEEK_SET);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, 256 << 20);
    // Mode "rm" reads without memory-mapping the file; once the handle is open, TIFFClose closes
    // the duplicate.
    TIFF* tiff = TIFFFdOpenExt(fd, path.utf8_str(), "rm", options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        ::close(fd);
    return tiff;
}

// The kinds of TIFF the program reads: 8-bit grey, RGB or RGBA, samples interleaved, in
// strips or tiles, uncompressed or losslessly compressed.
struct TiffLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 0;
    bool tiled = false;
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;
    uint16_t compression = COMPRESSION_NONE;
};

enum class TiffKind
{
    Readable,
    Damaged,
    Unsupported
};

// Damaged when a required tag is missing or the size is out of range; Unsupported when the picture
// is sound but of a kind not read; width, length and photometric have no defaults.
TiffKind ReadTiffLayout(TIFF* tiff, TiffLayout& layout)
{
    uint16_t bits = 0;
    uint16_t photometric = 0;
    uint16_t planar = PLANARCONFIG_CONTIG;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits)
        || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar))
        return TiffKind::Damaged;
    if (layout.width == 0 || layout.height == 0 || layout.width > 0x7fffffff || layout.height > 0x7fffffff)
        return TiffKind::Damaged;
    layout.tiled = TIFFIsTiled(tiff) != 0;
    if (layout.tiled
        && (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout.tileWidth)
            || !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &layout.tileHeight) || layout.tileWidth == 0
            || layout.tileHeight == 0))
        return TiffKind::Damaged;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && layout.samples == 1;
    const bool colour = photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4);
    const bool lossless = layout.compression == COMPRESSION_NONE || layout.compression == COMPRESSION_LZW
                          || layout.compression == COMPRESSION_ADOBE_DEFLATE
                          || layout.compression == COMPRESSION_DEFLATE || layout.compression == COMPRESSION_PACKBITS;
    // The planar configuration matters only with more than one sample a pixel.
    if (bits != 8 || (planar != PLANARCONFIG_CONTIG && layout.samples > 1) || !(grey || colour) || !lossless)
        return TiffKind::Unsupported;
    return TiffKind::Readable;
}

// The fewest bytes the coding of a TIFF can put `rawBytes` into: a PackBits run codes 128
// bytes in 2, a deflate match 258 bytes in about 2 bits, an LZW code at most 4096 bytes.
long long TiffLeastBytes(uint16_t compression, long long rawBytes)
{
    // Example: 1000 x 1000 RGB is 3,000,000 raw bytes, at least 46,875 with PackBits, 732 with LZW
    // and 2,906 otherwise.
    switch (compression)
    {
    case COMPRESSION_NONE:
        return rawBytes;
    case COMPRESSION_PACKBITS:
        return rawBytes / 64;
    case COMPRESSION_LZW:
        return rawBytes / 4096;
    default:
        // Covers both deflate codes and any other compression, whose pictures ReadTiffLayout has
        // already called Unsupported.
        return rawBytes / 1032;
    }
}

// Reads a TIFF a row at a time, as its samples (1, 3 or 4 a pixel): strip by strip, or a
// row of tiles at a time.
class TiffRows
{
public:
    ~TiffRows()
    {
        if (m_tiff)
            TIFFClose(m_tiff);
    }

    // The layout must be readable (ReadFacts checked it).
    bool Open(FILE* stream, const wxString& path)
    {
        m_tiff = OpenTiff(stream, path);
        if (!m_tiff || ReadTiffLayout(m_tiff, m_layout) != TiffKind::Readable)
            return false;
        const size_t rowBytes = static_cast<size_t>(m_layout.width) * m_layout.samples;
        if (m_layout.tiled)
        {
            // One row of tiles; a tile taller than a panorama is not one a tiler wrote.
            const uint64_t across = (m_layout.width + m_layout.tileWidth - 1) / m_layout.tileWidth;
            const uint64_t bandBytes = across * m_layout.tileWidth * m_layout.tileHeight * m_layout.samples;
            // A band is kept below 512 MiB.
            if (m_layout.tileHeight > MAX_PANORAMA_SIDE || bandBytes > (512ULL << 20))
                return false;
            m_band.resize(static_cast<size_t>(bandBytes));
            m_tile.resize(static_cast<size_t>(TIFFTileSize(m_tiff)));
            // The decoded tile buffer must hold a whole tile of 8-bit samples, or the copies below
            // would read past it.
            if (m_tile.size() < static_cast<size_t>(m_layout.tileWidth) * m_layout.tileHeight * m_layout.samples)
                return false;
        }
        else if (static_cast<size_t>(TIFFScanlineSize(m_tiff)) != rowBytes)
            return false;
        return true;
    }

    const TiffLayout& Layout() const { return m_layout; }

    // Row `row` (rows come in order) into `samples` (width x samples bytes).
    bool Read(uint32_t row, unsigned char* samples)
    {
        const size_t rowBytes = static_cast<size_t>(m_layout.width) * m_layout.samples;
        if (!m_layout.tiled)
            return TIFFReadScanline(m_tiff, samples, row, 0) == 1;
        // The top row of the band that holds `row`: row 300 with tiles 256 high lies in the band
        // starting at 256.
        const uint32_t bandTop = row - row % m_layout.tileHeight;
        // A band is decoded only when a row enters it, so rows read in order decode each tile
        // once.
        if (!m_bandRead || bandTop != m_bandTop)
        {
            const size_t tileRowBytes = static_cast<size_t>(m_layout.tileWidth) * m_layout.samples;
            // The stride spans whole tiles, so it exceeds width x samples when the width is not a
            // multiple of the tile width; the extra columns are padding.
            const size_t bandStride = (m_band.size() / m_layout.tileHeight);
            for (uint32_t x = 0; x < m_layout.width; x += m_layout.tileWidth)
            {
                if (TIFFReadTile(m_tiff, m_tile.data(), x, bandTop, 0, 0) < 0)
                    return false;
                for (uint32_t y = 0; y < m_layout.tileHeight; ++y)
                    std::memcpy(m_band.data() + y * bandStride + static_cast<size_t>(x) * m_layout.samples,
                                m_tile.data() + y * tileRowBytes, tileRowBytes);
            }
            m_bandTop = bandTop;
            m_bandRead = true;
        }
        const size_t bandStride = m_band.size() / m_layout.tileHeight;
        // Only the picture's own width is copied, dropping the padding of the last tile.
        std::memcpy(samples, m_band.data() + (row - bandTop) * bandStride, rowBytes);
        return true;
    }

private:
    TIFF* m_tiff = nullptr;
    TiffLayout m_layout;
    std::vector<unsigned char> m_band;
    std::vector<unsigned char> m_tile;
    uint32_t m_bandTop = 0;
    bool m_bandRead = false;
};

// A row of grey, RGB or RGBA samples as RGB, and its alpha into `alpha` when given.
void SamplesToRgb(const unsigned char* samples, int samplesPerPixel, int width, unsigned char* rgb,
                  unsigned char* alpha)
{
    for (int x = 0; x < width; ++x, samples += samplesPerPixel, rgb += 3)
    {
        rgb[0] = samples[0];
        // A grey sample is repeated into all three channels.
        rgb[1] = samplesPerPixel == 1 ? samples[0] : samples[1];
        rgb[2] = samplesPerPixel == 1 ? samples[0] : samples[2];
        if (alpha)
            alpha[x] = samplesPerPixel == 4 ? samples[3] : 255;
    }
}

// The facts of a TIFF's first picture; `unsupported` when it is a kind the program does not read.
bool TiffFacts(FILE* stream, const wxString& path, PictureFacts& facts, bool& unsupported)
{
    TIFF* tiff = OpenTiff(stream, path);
    if (!tiff)
        return false;
    TiffLayout layout;
    const TiffKind kind = ReadTiffLayout(tiff, layout);
    // Only the first directory's layout is needed, so the handle is closed at once.
    TIFFClose(tiff);
    unsupported = kind == TiffKind::Unsupported;
    if (kind == TiffKind::Damaged)
        return false;
    facts.size = wxSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    // Computed even for an unsupported kind, but then false is returned and the value is not used
    // for budget checks.
    facts.leastBytes = TiffLeastBytes(layout.compression,
                                      static_cast<long long>(layout.width) * layout.height * layout.samples);
    return kind == TiffKind::Readable;
}

// TIFF and unknown formats have no toolkit handler here; TIFF is decoded by DecodeTiff.
wxBitmapType HandlerOf(PictureFormat format)
{
    switch (format)
    {
    case PictureFormat::Jpeg:
        return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Png:
        return wxBITMAP_TYPE_PNG;
    case PictureFormat::Gif:
        return wxBITMAP_TYPE_GIF;
    default:
        return wxBITMAP_TYPE_INVALID;
    }
}

bool ReadFacts(const wxString& path, wxFFile& file, PictureFacts& facts, PictureProblem* problem)
{
    if (!OpenRegularFile(path, file, problem))
        return false;
    FILE* stream = file.fp();
    // Facts are reset so nothing from an earlier picture survives a failed read.
    facts = PictureFacts();
    struct stat status = {};
    if (::fstat(::fileno(stream), &status) == 0)
        facts.fileBytes = static_cast<long long>(status.st_size);
    facts.format = Sniff(stream);
    bool read = false;
    bool unsupported = false;
    long long pngRawBytes = 0;
    switch (facts.format)
    {
    case PictureFormat::Jpeg:
        read = JpegSize(stream, facts.size);
        break;
    case PictureFormat::Png:
        read = PngSize(stream, facts.size, pngRawBytes);
        break;
    case PictureFormat::Gif:
        read = GifFacts(stream, facts);
        break;
    case PictureFormat::Tiff:
        read = TiffFacts(stream, path, facts, unsupported);
        break;
    case PictureFormat::Unknown:
        Tell(problem, PictureProblem::OtherFormat,
             wxString::Format("%s is not a JPEG, PNG, TIFF or GIF picture", QuoteForMessage(path)));
        return false;
    }
    // GIF facts were already summed over every frame by GifFacts.
    if (facts.format != PictureFormat::Gif)
    {
        facts.pixels = static_cast<long long>(facts.size.x) * facts.size.y;
        facts.largestSide = std::max(facts.size.x, facts.size.y);
    }
    // The least any coder of the format spends: a Huffman-coded JPEG at least a bit for each
    // 8 x 8 block of its first component, deflate 2 bytes for 258 (PNG), LZW a code of at
    // least a byte for at most 4096 pixels (GIF).
    if (facts.format == PictureFormat::Jpeg)
        facts.leastBytes = facts.pixels / 512;
    else if (facts.format == PictureFormat::Png)
        facts.leastBytes = pngRawBytes / 1032;
    else if (facts.format == PictureFormat::Gif)
        facts.leastBytes = facts.pixels / 4096;
    // An unsupported TIFF is reported as such rather than as damaged; `read` is false for it as
    // well.
    if (unsupported)
        Tell(problem, PictureProblem::OtherFormat,
             wxString::Format("%s is a kind of TIFF the program does not read (only 8-bit grey, RGB or RGBA, "
                              "uncompressed, LZW, deflate or PackBits)",
                              QuoteForMessage(path)));
    else if (!read)
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
    // The size readers moved or buffered the stream, so the decoder that follows must start again
    // from byte 0.
    std::rewind(stream);
    return read;
}

// Decodes a JPEG at 1/`denominator` of its size into `image`. No C++ object lives between
// setjmp and a longjmp: the pixels go into a buffer of the C library's.
bool DecodeJpegReduced(FILE* stream, int denominator, unsigned char** pixels, int& width, int& height)
{
    jpeg_decompress_struct info;
    JpegFailure failure;
    ReportJpegFailures(info, failure);
    if (setjmp(failure.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, stream);
    // Its result is not tested because any error longjmps to the setjmp above.
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    // The output size is the source size divided by the denominator and rounded up, so a height of
    // 4001 at 1/8 gives 501 rows.
    info.scale_denom = static_cast<unsigned>(denominator);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    if (info.output_components != 3 || width <= 0 || height <= 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // malloc: the toolkit's image takes the buffer over and frees it.
    *pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3));
    if (!*pixels)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Rows are written straight into the contiguous RGB buffer, width x 3 bytes apart.
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = *pixels + static_cast<size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool WithinBudget(const wxString& path, const PictureFacts& facts, const PictureBudget& budget, PictureProblem* problem)
{
    // Both the longest side and the total pixels are capped; for a GIF both count every frame.
    if (facts.largestSide > budget.maxSide || facts.pixels > budget.maxPixels)
    {
        Tell(problem, PictureProblem::TooLarge,
             wxString::Format("%s declares %d x %d pixels, too large to be read", QuoteForMessage(path), facts.size.x,
                              facts.size.y));
        return false;
    }
    // Example: a JPEG declaring 4000 x 2000 pixels in 10,000 bytes falls short of the 15,625 it
    // needs and is refused before decoding.
    if (facts.fileBytes < facts.leastBytes)
    {
        Tell(problem, PictureProblem::TooLarge,
             wxString::Format("%s declares %d x %d pixels in only %lld bytes, too few to hold them",
                              QuoteForMessage(path), facts.size.x, facts.size.y, facts.fileBytes));
        return false;
    }
    return true;
}

// The budget of a whole decode within `budget`.
PictureBudget WholeWithin(const PictureBudget& budget)
{
    // A default PictureBudget serves as the limit for a whole decode; each field takes the smaller
    // of the two.
    const PictureBudget whole;
    return PictureBudget{std::min(budget.maxSide, whole.maxSide), std::min(budget.maxPixels, whole.maxPixels)};
}

// A TIFF decoded whole, with its alpha when it has one.
bool DecodeTiff(FILE* stream, const wxString& path, wxImage& image)
{
    TiffRows rows;
    if (!rows.Open(stream, path))
        return false;
    const TiffLayout& layout = rows.Layout();
    const int width = static_cast<int>(layout.width);
    // Created without clearing, since every row is written below.
    image = wxImage(width, static_cast<int>(layout.height), false);
    if (!image.IsOk())
        return false;
    // Only a picture with a fourth sample gets an alpha channel, which SamplesToRgb then fills row
    // by row.
    if (layout.samples == 4)
        image.SetAlpha();
    std::vector<unsigned char> samples(static_cast<size_t>(width) * layout.samples);
    for (uint32_t y = 0; y < layout.height; ++y)
    {
        if (!rows.Read(y, samples.data()))
            return false;
        SamplesToRgb(samples.data(), layout.samples, width, image.GetData() + static_cast<size_t>(y) * width * 3,
                     image.HasAlpha() ? image.GetAlpha() + static_cast<size_t>(y) * width : nullptr);
    }
    return true;
}
}

// The file closes when `file` goes out of scope.
bool ReadPictureFacts(const wxString& path, PictureFacts& facts, PictureProblem* problem)
{
    wxFFile file;
    return ReadFacts(path, file, facts, problem);
}

bool IsPictureAcceptable(const wxString& path, PictureProblem* problem, const PictureBudget& budget)
{
    PictureFacts facts;
    return ReadPictureFacts(path, facts, problem) && WithinBudget(path, facts, budget, problem);
}

wxImage ReadPicture(const wxString& path, PictureProblem* problem, const PictureBudget& budget)
{
    wxFFile file;
    PictureFacts facts;
    if (!ReadFacts(path, file, facts, problem) || !WithinBudget(path, facts, budget, problem))
        return wxImage();
    // Suppresses the toolkit's own log messages for this scope.
    wxLogNull quiet; // the caller reports a failure from `problem`
    wxImage image;
    bool decoded = false;
    if (facts.format == PictureFormat::Tiff)
        decoded = DecodeTiff(file.fp(), path, image);
    else
    {
        // The stream reads from the rewound position ReadFacts left, so the handler sees the whole
        // file.
        wxFFileInputStream stream(file);
        decoded = image.LoadFile(stream, HandlerOf(facts.format));
    }
    if (!decoded || !image.IsOk())
    {
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
        return wxImage();
    }
    return image;
}

// JPEG is reduced by the decoder itself; other formats are read whole when small enough, else
// scaled as rows arrive.
wxImage ReadPictureReduced(const wxString& path, int minHeight, PictureProblem* problem, const PictureBudget& budget)
{
    wxFFile file;
    PictureFacts facts;
    if (!ReadFacts(path, file, facts, problem) || !WithinBudget(path, facts, budget, problem))
        return wxImage();
    if (facts.format != PictureFormat::Jpeg)
    {
        // Closed here because ReadPicture and the row reader each open the path again.
        file.Close();
        // No target height, or a picture no taller than it, is read whole under the tighter
        // whole-decode budget.
        if (minHeight <= 0 || facts.size.y <= minHeight)
            return ReadPicture(path, problem, WholeWithin(budget));
        // Scaled as the rows come: only the reduced picture is held.
        vctPictureRowReader rows;
        if (!rows.Open(path, problem, budget))
            return wxImage();
        const wxSize from = rows.GetSize();
        // The width keeps the aspect ratio: 8000 x 4000 reduced to 500 rows becomes 1000 x 500; it
        // never falls below 1.
        const int width = std::max(1, static_cast<int>(static_cast<long long>(from.x) * minHeight / from.y));
        wxImage reduced(width, minHeight, false);
        unsigned char* out = reduced.GetData();
        // The first callback gives ScaleRows source rows from the reader; the second appends each
        // reduced row it receives to the image's buffer in order.
        const bool scaled = ScaleRows(
            from, reduced.GetSize(), [&](unsigned char* rgb) { return rows.ReadRow(rgb, problem); },
            [&](const unsigned char* rgb) {
                std::memcpy(out, rgb, static_cast<size_t>(width) * 3);
                out += static_cast<size_t>(width) * 3;
                return true;
            });
        return scaled ? reduced : wxImage();
    }
    // Picks the largest of 8, 4, 2 and 1 whose reduced height still reaches `minHeight`: height
    // 4000 and minHeight 600 give 500 at 8, too few, so 4 and 1000 rows.
    int denominator = 8;
    while (denominator > 1 && (facts.size.y + denominator - 1) / denominator < minHeight)
        denominator /= 2;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    if (!DecodeJpegReduced(file.fp(), denominator, &pixels, width, height))
    {
        // A decode that failed midway can leave the buffer allocated.
        std::free(pixels);
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
        return wxImage();
    }
    // The image takes over the malloc buffer and frees it itself.
    return wxImage(width, height, pixels, false);
}

// The decoder of an open picture, kept on the heap so the decoder structures and jump buffers stay
// at one address between calls; only one of whole, JPEG, PNG and TIFF supplies the rows.
struct vctPictureRowReader::State
{
    ~State()
    {
        // Destroyed only when creation ran, which `jpegCreated` records.
        if (jpegCreated)
            jpeg_destroy_decompress(&jpeg);
        if (png)
            png_destroy_read_struct(&png, pngInfo ? &pngInfo : nullptr, nullptr);
    }

    wxString path;
    wxFFile file;
    wxSize size;
    // The next row ReadRow hands out; rows are given only in order from 0.
    int nextRow = 0;
    bool jpegCreated = false;
    jpeg_decompress_struct jpeg = {};
    JpegFailure jpegFailure = {};
    png_structp png = nullptr;
    png_infop pngInfo = nullptr;
    std::unique_ptr<TiffRows> tiff;
    std::vector<unsigned char> samples; // a TIFF row before it becomes RGB
    // Filled for GIF and interlaced PNG, which are decoded whole and then copied out a row at a
    // time.
    wxImage whole; // pictures that are not read row by row
};

namespace
{
// Starts the JPEG decoder on RGB output. No C++ object lives between setjmp and a longjmp.
bool StartJpegRows(jpeg_decompress_struct& jpeg, JpegFailure& failure, bool& created, FILE* stream)
{
    ReportJpegFailures(jpeg, failure);
    // On a failure the decoder is left for the State's destructor, which `created` tells whether
    // to destroy.
    if (setjmp(failure.jump))
        return false;
    jpeg_create_decompress(&jpeg);
    created = true;
    jpeg_stdio_src(&jpeg, stream);
    if (jpeg_read_header(&jpeg, TRUE) != JPEG_HEADER_OK)
        return false;
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    // Grey or colour input turned into RGB must come out with three components.
    return jpeg.output_components == 3;
}

bool ReadJpegRow(jpeg_decompress_struct& jpeg, JpegFailure& failure, unsigned char* rgb)
{
    // Armed again for each row, since the jump target set in StartJpegRows is gone once that
    // function returns; the same holds for ReadPngRow.
    if (setjmp(failure.jump))
        return false;
    JSAMPROW rows[] = {rgb};
    return jpeg_read_scanlines(&jpeg, rows, 1) == 1;
}

// Starts the PNG decoder on 8-bit RGB rows; false for an interlaced picture, which cannot
// be read a row at a time.
bool StartPngRows(png_structp png, png_infop info, FILE* stream, bool& interlaced)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, stream);
    png_read_info(png, info);
    // Reported to Open even on failure, which then reads the picture whole instead.
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (interlaced)
        return false;
    // Palettes and low bit depths are expanded to 8 bits, 16-bit samples cut to 8, alpha dropped
    // and grey made RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    // The transformed row must be exactly 3 bytes a pixel, as ReadRow's callers expect.
    return png_get_rowbytes(png, info) == static_cast<size_t>(png_get_image_width(png, info)) * 3;
}

bool ReadPngRow(png_structp png, unsigned char* rgb)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, rgb, nullptr);
    return true;
}
}

vctPictureRowReader::vctPictureRowReader() = default;
vctPictureRowReader::~vctPictureRowReader() = default;

bool vctPictureRowReader::Open(const wxString& path, PictureProblem* problem, const PictureBudget& budget)
{
    // A new state replaces any earlier one, closing that picture.
    m_state = std::make_unique<State>();
    State& state = *m_state;
    state.path = path;
    PictureFacts facts;
    if (!ReadFacts(path, state.file, facts, problem) || !WithinBudget(path, facts, budget, problem))
    {
        m_state.reset();
        return false;
    }
    state.size = facts.size;
    bool started = false;
    bool interlaced = false;
    if (facts.format == PictureFormat::Jpeg)
    {
        // At scale 1 the decoder's output must match the size ReadFacts declared.
        started = StartJpegRows(state.jpeg, state.jpegFailure, state.jpegCreated, state.file.fp())
                  && static_cast<int>(state.jpeg.output_width) == facts.size.x
                  && static_cast<int>(state.jpeg.output_height) == facts.size.y;
    }
    else if (facts.format == PictureFormat::Png)
    {
        state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
        state.pngInfo = state.png ? png_create_info_struct(state.png) : nullptr;
        started = state.pngInfo && StartPngRows(state.png, state.pngInfo, state.file.fp(), interlaced);
    }
    else if (facts.format == PictureFormat::Tiff)
    {
        state.tiff = std::make_unique<TiffRows>();
        started = state.tiff->Open(state.file.fp(), path);
        // One row of raw samples, width x samples bytes, converted to RGB by ReadRow.
        state.samples.resize(static_cast<size_t>(facts.size.x) * state.tiff->Layout().samples);
    }
    // An interlaced PNG beyond the whole-decode budget is refused with a hint; WithinBudget is
    // given no problem so only this message is kept.
    if (!started && interlaced && !WithinBudget(path, facts, WholeWithin(budget), nullptr))
        Tell(problem, PictureProblem::TooLarge,
             wxString::Format("%s is an interlaced PNG of %d x %d pixels, too large to be read whole; saved "
                              "without interlacing it can be read",
                              QuoteForMessage(path), facts.size.x, facts.size.y));
    else if (!started && (interlaced || facts.format == PictureFormat::Gif))
    {
        // Closed before ReadPicture opens the path again.
        state.file.Close();
        state.whole = ReadPicture(path, problem, WholeWithin(budget));
        if (state.whole.IsOk())
        {
            state.size = state.whole.GetSize();
            return true;
        }
    }
    else if (started)
        return true;
    else
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
    // Dropping the state frees any decoder; GetSize then gives an empty size.
    m_state.reset();
    return false;
}

wxSize vctPictureRowReader::GetSize() const
{
    return m_state ? m_state->size : wxSize();
}

bool vctPictureRowReader::ReadRow(unsigned char* rgb, PictureProblem* problem)
{
    // Past the last row, or after a failure, nothing is read and `problem` is left as it was.
    if (!m_state || m_state->nextRow >= m_state->size.y)
        return false;
    State& state = *m_state;
    bool read = false;
    // Checked first because an interlaced PNG read whole still has its PNG structure set.
    if (state.whole.IsOk())
    {
        const size_t stride = static_cast<size_t>(state.size.x) * 3;
        std::memcpy(rgb, state.whole.GetData() + stride * state.nextRow, stride);
        read = true;
    }
    else if (state.jpegCreated)
        read = ReadJpegRow(state.jpeg, state.jpegFailure, rgb);
    else if (state.png)
        read = ReadPngRow(state.png, rgb);
    else if (state.tiff && state.tiff->Read(static_cast<uint32_t>(state.nextRow), state.samples.data()))
    {
        SamplesToRgb(state.samples.data(), state.tiff->Layout().samples, state.size.x, rgb, nullptr);
        read = true;
    }
    if (!read)
    {
        Tell(problem, PictureProblem::Damaged,
             wxString::Format("%s cannot be read as a picture", QuoteForMessage(state.path)));
        // The state is dropped on failure, so every later call returns false.
        m_state.reset();
        return false;
    }
    ++state.nextRow;
    return true;
}
