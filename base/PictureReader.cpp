#include "base/PictureReader.h"

#include "base/UserMessage.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>

namespace
{
void Tell(PictureProblem* problem, PictureProblem::Kind kind, const wxString& text)
{
    if (problem)
        *problem = PictureProblem{kind, text};
}

// Opens `path` for reading only when it is a regular file: a FIFO or a device would block
// or never end. Not opened (and `problem` set) otherwise.
bool OpenRegularFile(const wxString& path, wxFFile& file, PictureProblem* problem)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        Tell(problem, PictureProblem::NotOpened, wxString::Format("%s cannot be opened", QuoteForMessage(path)));
        return false;
    }
    struct stat facts = {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode))
    {
        ::close(fd);
        Tell(problem, PictureProblem::NotRegular, wxString::Format("%s is not a regular file", QuoteForMessage(path)));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream)
    {
        ::close(fd);
        return false;
    }
    file.Attach(stream, path);
    return true;
}

PictureFormat Sniff(FILE* stream)
{
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, stream);
    std::rewind(stream);
    if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
        return PictureFormat::Png;
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (got >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

struct JpegFailure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int)
{
}

// A decoding error jumps back to the caller's setjmp; warnings are dropped.
void ReportJpegFailures(jpeg_decompress_struct& info, JpegFailure& failure)
{
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.emit_message = JpegQuiet;
}

// The size the JPEG decoder itself reads, whatever markers and fill bytes come first.
// No C++ object lives between setjmp and a longjmp.
bool JpegSize(FILE* stream, wxSize& size)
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
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    const int width = static_cast<int>(info.image_width);
    const int height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    size = wxSize(width, height);
    return read;
}

void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp)
{
}

// The size the PNG decoder reads from the header chunk, checked by the decoder.
bool PngSize(FILE* stream, wxSize& size)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, stream);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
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
    return std::fseek(stream, 3L << ((packed & 0x07) + 1), SEEK_CUR) == 0;
}

// Walks every frame as the GIF decoder does: it decodes all of them, so all of them count.
bool GifFacts(FILE* stream, PictureFacts& facts)
{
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
        if (block == 0x3B || (block == EOF && sawFrame))
            return sawFrame;
        if (block == 0x21)
        {
            if (std::fgetc(stream) == EOF || !SkipGifSubBlocks(stream))
                return false;
            continue;
        }
        if (block != 0x2C)
            return sawFrame; // the decoder stops at anything else as well
        unsigned char descriptor[9];
        if (std::fread(descriptor, 1, sizeof descriptor, stream) != sizeof descriptor)
            return false;
        const int width = descriptor[4] | descriptor[5] << 8;
        const int height = descriptor[6] | descriptor[7] << 8;
        if (width == 0 || height == 0)
            return false;
        // A frame is decoded at its own size and shown within the screen.
        facts.largestSide = std::max({facts.largestSide, width, height});
        facts.pixels += static_cast<long long>(width) * height;
        if (!sawFrame)
            facts.size = wxSize(width, height); // the decoder gives the first frame at its size
        sawFrame = true;
        if (!SkipGifColourTable(stream, descriptor[8]) || std::fgetc(stream) == EOF || !SkipGifSubBlocks(stream))
            return false;
    }
}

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
    facts = PictureFacts();
    facts.format = Sniff(stream);
    bool read = false;
    switch (facts.format)
    {
    case PictureFormat::Jpeg:
        read = JpegSize(stream, facts.size);
        break;
    case PictureFormat::Png:
        read = PngSize(stream, facts.size);
        break;
    case PictureFormat::Gif:
        read = GifFacts(stream, facts);
        break;
    case PictureFormat::Unknown:
        Tell(problem, PictureProblem::OtherFormat,
             wxString::Format("%s is not a JPEG, PNG or GIF picture", QuoteForMessage(path)));
        return false;
    }
    if (facts.format != PictureFormat::Gif)
    {
        facts.pixels = static_cast<long long>(facts.size.x) * facts.size.y;
        facts.largestSide = std::max(facts.size.x, facts.size.y);
    }
    if (!read)
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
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
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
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
    if (facts.largestSide <= budget.maxSide && facts.pixels <= budget.maxPixels)
        return true;
    Tell(problem, PictureProblem::TooLarge,
         wxString::Format("%s declares %d x %d pixels, too large to be read", QuoteForMessage(path), facts.size.x,
                          facts.size.y));
    return false;
}
}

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
    wxLogNull quiet; // the caller reports a failure from `problem`
    wxFFileInputStream stream(file);
    wxImage image;
    if (!image.LoadFile(stream, HandlerOf(facts.format)) || !image.IsOk())
    {
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
        return wxImage();
    }
    return image;
}

wxImage ReadPictureReduced(const wxString& path, int minHeight, PictureProblem* problem, const PictureBudget& budget)
{
    wxFFile file;
    PictureFacts facts;
    if (!ReadFacts(path, file, facts, problem) || !WithinBudget(path, facts, budget, problem))
        return wxImage();
    if (facts.format != PictureFormat::Jpeg)
    {
        file.Close();
        wxImage whole = ReadPicture(path, problem);
        if (whole.IsOk() && minHeight > 0 && whole.GetHeight() > minHeight)
            whole.Rescale(std::max(1, static_cast<int>(static_cast<long long>(whole.GetWidth()) * minHeight
                                                       / whole.GetHeight())),
                          minHeight, wxIMAGE_QUALITY_BOX_AVERAGE);
        return whole;
    }
    int denominator = 8;
    while (denominator > 1 && (facts.size.y + denominator - 1) / denominator < minHeight)
        denominator /= 2;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    if (!DecodeJpegReduced(file.fp(), denominator, &pixels, width, height))
    {
        std::free(pixels);
        Tell(problem, PictureProblem::Damaged, wxString::Format("%s cannot be read as a picture", QuoteForMessage(path)));
        return wxImage();
    }
    return wxImage(width, height, pixels, false);
}

struct vctPictureRowReader::State
{
    ~State()
    {
        if (jpegCreated)
            jpeg_destroy_decompress(&jpeg);
        if (png)
            png_destroy_read_struct(&png, pngInfo ? &pngInfo : nullptr, nullptr);
    }

    wxString path;
    wxFFile file;
    wxSize size;
    int nextRow = 0;
    bool jpegCreated = false;
    jpeg_decompress_struct jpeg = {};
    JpegFailure jpegFailure = {};
    png_structp png = nullptr;
    png_infop pngInfo = nullptr;
    wxImage whole; // pictures that are not read row by row
};

namespace
{
// Starts the JPEG decoder on RGB output. No C++ object lives between setjmp and a longjmp.
bool StartJpegRows(jpeg_decompress_struct& jpeg, JpegFailure& failure, bool& created, FILE* stream)
{
    ReportJpegFailures(jpeg, failure);
    if (setjmp(failure.jump))
        return false;
    jpeg_create_decompress(&jpeg);
    created = true;
    jpeg_stdio_src(&jpeg, stream);
    if (jpeg_read_header(&jpeg, TRUE) != JPEG_HEADER_OK)
        return false;
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    return jpeg.output_components == 3;
}

bool ReadJpegRow(jpeg_decompress_struct& jpeg, JpegFailure& failure, unsigned char* rgb)
{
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
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (interlaced)
        return false;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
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
    if (!started && (interlaced || facts.format == PictureFormat::Gif))
    {
        state.file.Close();
        state.whole = ReadPicture(path, problem, budget);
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
    m_state.reset();
    return false;
}

wxSize vctPictureRowReader::GetSize() const
{
    return m_state ? m_state->size : wxSize();
}

bool vctPictureRowReader::ReadRow(unsigned char* rgb, PictureProblem* problem)
{
    if (!m_state || m_state->nextRow >= m_state->size.y)
        return false;
    State& state = *m_state;
    bool read = false;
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
    if (!read)
    {
        Tell(problem, PictureProblem::Damaged,
             wxString::Format("%s cannot be read as a picture", QuoteForMessage(state.path)));
        m_state.reset();
        return false;
    }
    ++state.nextRow;
    return true;
}
