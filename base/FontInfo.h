// A font as the program stores it: the face name is kept exactly as written, whatever face
// the system substitutes when drawing.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

struct vctFontInfo
{
    wxString FaceName = "Times New Roman";
    int PointSize = 10;
    bool Bold = false;
    bool Italic = false;

    // The nearest font the system has, for drawing and measuring.
    wxFont MakeFont() const;

    bool operator==(const vctFontInfo& other) const
    {
        return FaceName == other.FaceName && PointSize == other.PointSize && Bold == other.Bold
               && Italic == other.Italic;
    }
    bool operator!=(const vctFontInfo& other) const { return !(*this == other); }
};
