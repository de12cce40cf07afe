#include "tests/support/HostilePictures.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <stdexcept>

namespace vcttest
{
namespace
{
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

void PutBigEndian(std::string& bytes, size_t at, unsigned value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

std::string Little16(unsigned value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

}

std::string PngDeclaring(unsigned width, unsigned height)
{
    std::string bytes = EncodedPicture(wxBITMAP_TYPE_PNG, 16, 16);
    PutBigEndian(bytes, 16, width, 4);
    PutBigEndian(bytes, 20, height, 4);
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
    const size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        throw std::runtime_error("no baseline frame header");
    PutBigEndian(bytes, frame + 5, height, 2);
    PutBigEndian(bytes, frame + 7, width, 2);
    bytes[frame + 1] = static_cast<char>(frameType);
    bytes.insert(frame, std::string(fill, '\xFF'));
    return bytes;
}

// A GIF of a `screen` x `screen` screen holding `frames` frames of `width` x `height`,
// each with a few bytes of data that the decoder expands to the whole frame.
std::string GifWithFrames(int frames, unsigned width, unsigned height, unsigned screen)
{
    std::string bytes = "GIF89a" + Little16(screen) + Little16(screen) + std::string("\x80\x00\x00", 3);
    bytes += std::string("\x00\x00\x00\xFF\xFF\xFF", 6); // two colours
    for (int i = 0; i < frames; ++i)
    {
        bytes += std::string("\x2C", 1) + Little16(0) + Little16(0) + Little16(width) + Little16(height);
        bytes += std::string("\x00\x02\x02\x44\x01\x00", 6); // no local table, tiny LZW data
    }
    return bytes + "\x3B";
}
}

std::string EncodedPicture(int type, int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int quarter = (x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2);
            static const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            image.SetRGB(x, y, colours[quarter][0], colours[quarter][1], colours[quarter][2]);
        }
    if (type == wxBITMAP_TYPE_GIF)
        return GifWithFrames(1, width, height, std::max(width, height)); // one colour
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, static_cast<wxBitmapType>(type)))
        throw std::runtime_error("cannot encode a test picture");
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::vector<HostilePicture> HostilePictures()
{
    return {
        {"PNG declaring 30000 x 15000", [] { return PngDeclaring(30000, 15000); }, true},
        {"PNG of 15000 x 15000 (each side allowed, the area not)", [] { return PngDeclaring(15000, 15000); }, true},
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
