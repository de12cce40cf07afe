// The file choosers the panels share and where they start.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// `remembered` when that folder exists, else the user's documents folder.
wxString StartFolder(const wxString& remembered);

// "Open Images": several existing panoramas, starting in `folder` (the last panorama
// folder). On OK the folder of the first file is remembered in `folder` and `paths` and
// `names` (file names with extension) are filled, each sorted ascending. False when
// cancelled.
bool ChoosePanoramas(wxWindow* parent, wxString& folder, wxArrayString& paths, wxArrayString& names);

// The one existing file chosen in a dialog titled `title`, starting in `folder` (a
// remembered folder, updated to the chosen file's folder on OK); empty when cancelled.
wxString ChooseOneFile(wxWindow* parent, const wxString& title, const wxString& wildcard, wxString& folder);
