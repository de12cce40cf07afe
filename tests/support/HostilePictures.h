// Small picture files made by the tests: well-formed ones, and ones that declare or decode
// to far more pixels than their few bytes suggest, in every layout a decoder accepts.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace vcttest
{
// `width` x `height` in quarters of red, green, blue and white, in the format of `type`
// (wxBITMAP_TYPE_JPEG, _PNG, _TIFF or _GIF), as bytes.
std::string EncodedPicture(int type, int width, int height);

// How a TIFF is laid out: samples a pixel (1 grey, 3 RGB, 4 RGBA), bits a sample, strips
// (tile 0) or square tiles of `tile` pixels, the libtiff compression.
struct TiffShape
{
    int samples = 3;
    int bits = 8;
    int tile = 0;
    int compression = 1; // none
};

// The quarters picture as a TIFF of `shape` (a 16-bit one holds the same colours).
std::string TiffPicture(int width, int height, const TiffShape& shape);

// An RGB TIFF that declares `width` x `height` and holds one strip of `stripBytes` bytes.
std::string TiffDeclaring(int width, int height, int compression, int stripBytes);

// A real PNG whose header then declares `width` x `height` (with a right checksum).
std::string PngDeclaring(unsigned width, unsigned height);

struct HostilePicture
{
    const char* what;
    std::function<std::string()> bytes;
    bool refusedForSize; // else refused as not a picture the program reads
};

// Pictures that no role may decode: huge declared sizes in PNG, JPEG (fill bytes, late
// frame header, progressive), GIF (huge frames, many frames) and formats the program does
// not read.
std::vector<HostilePicture> HostilePictures();
}
