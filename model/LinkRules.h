// What a hotspot's links may hold: the web address a published page may open, the time of
// a scene transition, and the direction a hotspot points to on its scene.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// Addresses a published page may open: http, https and mailto addresses, pages inside the
// tour (relative, never leaving it), and files inside `projectFolder`. Anything else, for
// example a script address, would run in the published page.
bool IsAllowedLinkAddress(const wxString& address, const wxString& projectFolder);

// An address of a page inside the tour, to be opened relative to the published page
// ("pages/info.html", "info.html", "./help/"): no scheme, not absolute, and its first step
// names no web server (it has no dot, or it is a page name ending in .htm or .html).
// "www.example.com/tour" is a web address written without its scheme.
bool IsTourPageAddress(const wxString& address);

// Pan (-180..180) of the centre of a hotspot on a scene sceneWidth pixels wide.
double HotspotDirection(double hotspotX, double hotspotWidth, int sceneWidth);
// Preview size for a skin's panorama viewer size, scaled into 190 x 138.
wxSize LinkPreviewSize(const wxSize& viewerSize);

// Reading the transition time typed by the author.
enum class DurationCheck
{
    Valid,
    Invalid,   // not an optional sign followed by digits
    OutOfRange // a number outside 0..10, clamped into it
};
constexpr int TRANSITION_TIME_MAX = 10;
// An empty text counts as 0. Out of range, `seconds` holds the nearest valid time.
DurationCheck ParseTransitionTime(const wxString& text, int& seconds);
