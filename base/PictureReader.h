// The one way the program reads a picture file, in every role (scene, map, pop-up,
// hotspot picture, icon, thumbnail): only regular files, only the formats the program
// uses (JPEG, PNG, GIF), and the pixel size the decoder will allocate is known and
// checked against a budget before a single pixel buffer exists. A small file may declare
// a picture that takes gigabytes once decoded.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>

// Largest side and area of a picture the program decodes.
constexpr int MAX_PICTURE_SIDE = 16384;
constexpr long long MAX_PICTURE_PIXELS = 100000000;

enum class PictureFormat
{
    Unknown,
    Jpeg,
    Png,
    Gif
};

// What a picture may cost once decoded: the largest side and the pixels of all its frames.
struct PictureBudget
{
    int maxSide = MAX_PICTURE_SIDE;
    long long maxPixels = MAX_PICTURE_PIXELS;
};

// What the decoder finds in a file's headers, before it decodes anything.
struct PictureFacts
{
    PictureFormat format = PictureFormat::Unknown;
    wxSize size;               // the picture (for a GIF, its first frame)
    long long pixels = 0;      // what decoding allocates: all frames of a GIF
    int largestSide = 0;       // over all frames
};

// Why a picture was not read, with a sentence for the log or a message.
struct PictureProblem
{
    enum Kind
    {
        None,
        NotOpened,    // missing or not readable
        NotRegular,   // a folder, FIFO, device or socket
        OtherFormat,  // not JPEG, PNG or GIF
        TooLarge,     // above the budget
        Damaged       // the headers or the data do not decode
    };
    Kind kind = None;
    wxString text;
};

// The facts of `path`; false, with `problem` set, when it is not a regular file, cannot be
// read, is in a format the program does not use or its headers are damaged.
bool ReadPictureFacts(const wxString& path, PictureFacts& facts, PictureProblem* problem = nullptr);

// The decoded picture; an empty image, with `problem` set, when the file is refused by
// ReadPictureFacts, exceeds `budget` or does not decode.
wxImage ReadPicture(const wxString& path, PictureProblem* problem = nullptr,
                    const PictureBudget& budget = PictureBudget());

// The largest panoramas stitchers make; a picture within it is read a part at a time or at
// a reduced size, never decoded whole (see MAX_PICTURE_PIXELS for that).
constexpr PictureBudget PANORAMA_BUDGET{32768, 32768LL * 16384};

// The picture at a reduced size whose height is still at least `minHeight` (or whole when
// it is not taller): a JPEG is decoded at 1/2, 1/4 or 1/8 of its size by the decoder
// itself, so only the reduced pixels are ever allocated; other pictures are decoded whole
// within the default budget and scaled down. `budget` limits the file's declared size.
wxImage ReadPictureReduced(const wxString& path, int minHeight, PictureProblem* problem = nullptr,
                           const PictureBudget& budget = PANORAMA_BUDGET);

// True when a file would be accepted by ReadPicture (its size is checked, nothing decoded).
bool IsPictureAcceptable(const wxString& path, PictureProblem* problem = nullptr,
                         const PictureBudget& budget = PictureBudget());

// Reads a picture from top to bottom one row of RGB at a time, so that work on a picture
// far larger than the memory of a whole decode (cutting tiles, scaling down) holds a few
// rows only. JPEG and non-interlaced PNG are decoded row by row; other pictures (GIF,
// interlaced PNG) are decoded whole first, within the budget. Transparency is dropped.
class vctPictureRowReader
{
public:
    vctPictureRowReader();
    ~vctPictureRowReader();
    vctPictureRowReader(const vctPictureRowReader&) = delete;
    vctPictureRowReader& operator=(const vctPictureRowReader&) = delete;

    // False, with `problem` set, when ReadPictureFacts refuses the file or its size
    // exceeds `budget`.
    bool Open(const wxString& path, PictureProblem* problem = nullptr, const PictureBudget& budget = PictureBudget());
    wxSize GetSize() const;
    // The next row into `rgb` (width x 3 bytes); false, with `problem` set, when the data
    // are damaged or every row has been read.
    bool ReadRow(unsigned char* rgb, PictureProblem* problem = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
