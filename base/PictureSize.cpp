/*
 * Reads the width and height that a PNG, JPEG, BMP or GIF file declares in its headers, without
 * decoding any pixels. IsPictureSizeAcceptable checks that size against MAX_PICTURE_SIDE and
 * MAX_PICTURE_PIXELS. The format is chosen from the file's leading bytes. A JPEG needs a walk over
 * its markers to the first frame header.
 */
#include "base/PictureSize.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <cstring>
#include <vector>

namespace
{
// The bytes 0x01 0x00 give 256 here; LittleEndian reads the same two bytes as 1.
unsigned BigEndian(const unsigned char* p, int bytes)
{
    unsigned value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

unsigned LittleEndian(const unsigned char* p, int bytes)
{
    unsigned value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// Walks the JPEG markers up to the first start-of-frame.
bool JpegSize(wxFFile& file, wxSize& size)
{
    unsigned char marker[4];
    if (!file.Seek(2))
        return false;
    while (file.Read(marker, 4) == 4)
    {
        if (marker[0] != 0xFF)
            return false;
        const unsigned type = marker[1];
        const unsigned length = BigEndian(marker + 2, 2);
        // Start-of-frame markers are 0xC0..0xCF except 0xC4, 0xC8 and 0xCC, which share the range
        // but carry no frame header.
        const bool startOfFrame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (startOfFrame)
        {
            unsigned char frame[5];
            if (file.Read(frame, 5) != 5)
                return false;
            // The frame header holds a precision byte, then the height, then the width.
            size = wxSize(static_cast<int>(BigEndian(frame + 3, 2)), static_cast<int>(BigEndian(frame + 1, 2)));
            return true;
        }
        // A segment length counts its own two bytes, so length - 2 bytes remain to skip.
        if (length < 2 || !file.Seek(length - 2, wxFromCurrent))
            return false;
    }
    return false;
}
}

bool ReadDeclaredPictureSize(const wxString& path, wxSize& size)
{
    wxLogNull quiet; // a file that cannot be read is the caller's to report
    wxFFile file(path, "rb");
    unsigned char head[26] = {};
    // At least 10 bytes cover the GIF screen size; any bytes not read stay zero.
    if (!file.IsOpened() || file.Read(head, sizeof head) < 10)
        return false;
    if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
    {
        size = wxSize(static_cast<int>(BigEndian(head + 16, 4) & 0x7fffffff),
                      static_cast<int>(BigEndian(head + 20, 4) & 0x7fffffff));
        return true;
    }
    if (head[0] == 0xFF && head[1] == 0xD8)
        return JpegSize(file, size);
    if (head[0] == 'B' && head[1] == 'M')
    {
        const int height = static_cast<int>(LittleEndian(head + 22, 4));
        // A negative BMP height marks rows stored top down, so only its magnitude is the size.
        size = wxSize(static_cast<int>(LittleEndian(head + 18, 4) & 0x7fffffff), height < 0 ? -height : height);
        return true;
    }
    if (std::memcmp(head, "GIF8", 4) == 0)
    {
        size = wxSize(static_cast<int>(LittleEndian(head + 6, 2)), static_cast<int>(LittleEndian(head + 8, 2)));
        return true;
    }
    return false;
}

bool IsPictureSizeAcceptable(const wxString& path, wxString* why)
{
    wxSize size;
    // A size that cannot be read, including any format not listed, counts as acceptable; only a
    // declared size over the limits is refused.
    if (!ReadDeclaredPictureSize(path, size))
        return true;
    const bool acceptable = size.x <= MAX_PICTURE_SIDE && size.y <= MAX_PICTURE_SIDE
                            && static_cast<long long>(size.x) * size.y <= MAX_PICTURE_PIXELS;
    if (!acceptable && why)
        *why = wxString::Format("%s declares %d x %d pixels, too large to be read", path, size.x, size.y);
    return acceptable;
}
