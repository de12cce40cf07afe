// The names a published tour uses in its output folder, which no file of a project may take.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class vctMap;
struct vctPublishOptions;

// Names in the output folder that belong to the tour with the page `pageName`.html (page,
// player files, config.bin ...): a web link's file of such a name is published as an
// address.
wxArrayString ReservedOutputNames(const vctMap& map, const wxString& pageName, const vctPublishOptions& options);

// The folders of the output folder that hold the paths' walk videos.
wxArrayString PathFolders(const vctMap& map);

// True when `fileName` is, or could be, a file the run writes for the tour (page
// `pageName`): a file of the project may not take its place.
bool IsNameOfTheTour(const vctMap& map, const wxString& fileName, const wxString& pageName);
