/*
 * Free functions that check and derive what a hotspot's link holds: which addresses a published
 * page may open, whether an address is a page inside the tour, the pan a hotspot faces, a preview
 * size, and a typed transition time. None of them keeps state; the fixed preview size is the only
 * value they share.
 */
#include "model/LinkRules.h"

#include "model/DataObject.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <algorithm>

namespace
{
const wxSize DEFAULT_LINK_PREVIEW(190, 138);
}

bool IsAllowedLinkAddress(const wxString& address, const wxString& projectFolder)
{
    const wxString text = wxString(address).Trim(true).Trim(false);
    if (text.empty())
        return false;
    static const wxRegEx scheme("^([A-Za-z][A-Za-z0-9+.-]*):", wxRE_ADVANCED);
    if (scheme.Matches(text))
    {
        const wxString name = scheme.GetMatch(text, 1).Lower();
        const wxString rest = text.Mid(name.length() + 1);
        if (name == "http" || name == "https")
            return rest.StartsWith("//") && rest.length() > 2;
        return name == "mailto" && rest.length() > 0;
    }
    // An absolute path must name an existing file inside the project folder; without a project
    // folder none is allowed.
    if (wxFileName(text).IsAbsolute())
        return !projectFolder.empty() && wxFileName::FileExists(text) && IsPathInsideFolder(text, projectFolder);
    if (text.StartsWith("//") || text.StartsWith("\\"))
        return false;
    // Relative: no step may leave the tour's folder.
    wxString steps = text;
    steps.Replace("\\", "/");
    // Query and fragment are cut off first, so "a/../b" is refused while "a/b?x=.." passes.
    for (const wxString& step : wxSplit(steps.BeforeFirst('?').BeforeFirst('#'), '/', '\0'))
        if (step == "..")
            return false;
    return true;
}

bool IsTourPageAddress(const wxString& address)
{
    const wxString text = wxString(address).Trim(true).Trim(false);
    static const wxRegEx scheme("^[A-Za-z][A-Za-z0-9+.-]*:", wxRE_ADVANCED);
    if (text.empty() || scheme.Matches(text) || text.StartsWith("/") || text.StartsWith("\\")
        || wxFileName(text).IsAbsolute())
        return false;
    const wxString first = text.substr(0, text.find_first_of("/\\?#")).Lower();
    return first == "." || !first.Contains(".") || first.EndsWith(".htm") || first.EndsWith(".html");
}

double HotspotDirection(double hotspotX, double hotspotWidth, int sceneWidth)
{
    // Example: a scene 1000 wide gives half 500, and a hotspot at 700 that is 100 wide has its
    // centre at 750, so (750 - 500) * 180 / 500 = 90. Widths below 2 are treated as 2, so the
    // divisor is never 0.
    const int half = std::max(sceneWidth, 2) / 2;
    return (hotspotX + hotspotWidth / 2 - half) * 180.0 / half;
}

wxSize LinkPreviewSize(const wxSize& viewerSize)
{
    if (viewerSize.GetWidth() <= 0 || viewerSize.GetHeight() <= 0)
        return DEFAULT_LINK_PREVIEW;
    // The smaller ratio keeps the proportions: 800 x 600 gives min(0.2375, 0.23) = 0.23, so the
    // preview is 184 x 138.
    const double scale = std::min(190.0 / viewerSize.GetWidth(), 138.0 / viewerSize.GetHeight());
    return wxSize(static_cast<int>(viewerSize.GetWidth() * scale), static_cast<int>(viewerSize.GetHeight() * scale));
}

DurationCheck ParseTransitionTime(const wxString& text, int& seconds)
{
    wxString digits = text;
    if (digits.StartsWith("+") || digits.StartsWith("-"))
        digits = digits.Mid(1);
    if (!digits.IsNumber() && !text.empty())
        return DurationCheck::Invalid;
    long value = 0;
    if (!text.empty() && !text.ToLong(&value))
        return DurationCheck::Invalid; // too long for a number
    // "12" reads as 12, is clamped to 10 and, since 10 differs from 12, reports OutOfRange with 10
    // in `seconds`; "-3" gives 0 and OutOfRange; an empty text gives 0 and Valid.
    seconds = static_cast<int>(std::clamp<long>(value, 0, TRANSITION_TIME_MAX));
    return seconds == value ? DurationCheck::Valid : DurationCheck::OutOfRange;
}
