/*
 * Builds a drawable font; a size of 0 or less becomes 10 points, and an unusable face becomes a
 * roman one.
 */
#include "base/FontInfo.h"

wxFont vctFontInfo::MakeFont() const
{
    wxFontInfo info(PointSize > 0 ? PointSize : 10);
    info.FaceName(FaceName).Bold(Bold).Italic(Italic);
    wxFont font(info);
    if (!font.IsOk())
        font = wxFont(wxFontInfo(PointSize > 0 ? PointSize : 10).Family(wxFONTFAMILY_ROMAN).Bold(Bold).Italic(Italic));
    return font;
}
