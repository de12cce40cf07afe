// The size a picture file declares, read from its header without decoding it: a small
// file may declare a picture that would take gigabytes once decoded.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// Largest side and area of a picture the program decodes.
constexpr int MAX_PICTURE_SIDE = 16384;
constexpr long long MAX_PICTURE_PIXELS = 100000000;

// Width and height from the header of a PNG, JPEG, BMP or GIF file; false when the file
// cannot be read or is none of these.
bool ReadDeclaredPictureSize(const wxString& path, wxSize& size);

// False when the picture declares a size above the limits; `why` then says so. A format
// whose header is not read here is left to the decoder.
bool IsPictureSizeAcceptable(const wxString& path, wxString* why = nullptr);
