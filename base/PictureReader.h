// The one way the program reads a picture file, in every role (scene, map, pop-up,
// hotspot picture, icon, thumbnail): only regular files, only the formats the program
// uses (JPEG, PNG, TIFF, GIF), and the pixel size the decoder will allocate is known and
// checked against a budget before a single pixel buffer exists. A small file may declare
// a picture that takes gigabytes once decoded: a file too small to hold the pixels it
// declares is refused in every role, and work on the largest panoramas streams rows.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>

// Largest side of a picture drawn or laid out whole (pop-up windows, captions).
constexpr int MAX_PICTURE_SIDE = 16384;
// Largest side of a panorama: stitchers make them 32768 x 16384.
constexpr int MAX_PANORAMA_SIDE = 32768;
// What a whole decode may hold: 16384 x 8192 takes 384 MiB as RGB, 512 MiB with alpha,
// so an operation that holds it and one copy stays below 2 GB.
constexpr long long MAX_PICTURE_PIXELS = 16384LL * 8192;

enum class PictureFormat
{
    Unknown,
    Jpeg,
    Png,
    Gif,
    Tiff
};

// What a picture may cost once decoded: the largest side and the pixels of all its frames.
// The default bounds a whole decode by memory; streamed work takes PANORAMA_BUDGET.
struct PictureBudget
{
    int maxSide = MAX_PANORAMA_SIDE;
    long long maxPixels = MAX_PICTURE_PIXELS;
};

// What the decoder finds in a file's headers, before it decodes anything.
struct PictureFacts
{
    PictureFormat format = PictureFormat::Unknown;
    wxSize size;               // the picture (for a GIF, its first frame)
    long long pixels = 0;      // what decoding allocates: all frames of a GIF
    int largestSide = 0;       // over all frames
    long long fileBytes = 0;
    // The fewest bytes any file of this format can hold these pixels in (the best ratio
    // its coding reaches); a file smaller than this is a bomb or truncated.
    long long leastBytes = 0;
};

// Why a picture was not read, with a sentence for the log or a message.
struct PictureProblem
{
    enum Kind
    {
        None,
        NotOpened,    // missing or not readable
        NotRegular,   // a folder, FIFO, device or socket
        OtherFormat,  // not JPEG, PNG, TIFF or GIF, or a kind of TIFF the program does not read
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
constexpr PictureBudget PANORAMA_BUDGET{MAX_PANORAMA_SIDE, 32768LL * 16384};

// The picture at a reduced size whose height is still at least `minHeight` (or whole when
// it is not taller): a JPEG is decoded at 1/2, 1/4 or 1/8 of its size by the decoder
// itself; other pictures are read row by row and scaled to `minHeight` rows as they come,
// so only the reduced pixels are ever allocated. `budget` limits the file's declared size.
wxImage ReadPictureReduced(const wxString& path, int minHeight, PictureProblem* problem = nullptr,
                           const PictureBudget& budget = PANORAMA_BUDGET);

// True when a file would be accepted by ReadPicture (its size is checked, nothing decoded).
bool IsPictureAcceptable(const wxString& path, PictureProblem* problem = nullptr,
                         const PictureBudget& budget = PictureBudget());

// Reads a picture from top to bottom one row of RGB at a time, so that work on a picture
// far larger than the memory of a whole decode (cutting tiles, scaling down) holds a few
// rows only. JPEG, non-interlaced PNG and TIFF (by strips, or by one row of tiles) are
// decoded row by row; GIF and interlaced PNG are decoded whole first, within both `budget`
// and the default budget of a whole decode (a larger interlaced PNG is refused as too
// large). Transparency is dropped.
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
