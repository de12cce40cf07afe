/*
 * File choosers shared by the panels. Each one starts in a remembered folder when that folder
 * still exists, and otherwise in the user's documents folder.
 */
#include "ui/panels/PanelFiles.h"

#include "base/Config.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

wxString StartFolder(const wxString& remembered)
{
    if (!remembered.empty() && wxFileName::DirExists(remembered))
        return remembered;
    return wxStandardPaths::Get().GetDocumentsDir();
}

bool ChoosePanoramas(wxWindow* parent, wxArrayString& paths, wxArrayString& names)
{
    // Several existing files can be chosen, filtered as JPEG, PNG or both.
    wxFileDialog dialog(parent, _("Open Images"), StartFolder(GetConfig().SceneDir), wxString(),
                        "JPEG Image Format (*.jpeg;*.jpg)|*.jpeg;*.jpg|Portable Network Graphics (*.png)|*.png|"
                        "All Image Format|*.jpeg;*.jpg;*.png",
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    dialog.CentreOnParent();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The arrays are cleared only after OK, so a cancel leaves the caller's lists as they were.
    paths.clear();
    dialog.GetPaths(paths);
    names.clear();
    for (const wxString& path : paths)
        names.Add(wxFileName(path).GetFullName());
    // The folder of the first returned file is stored in the configuration, and the next call
    // starts there.
    if (!paths.empty())
        GetConfig().SceneDir = wxFileName(paths[0]).GetPath();
    paths.Sort();
    names.Sort();
    return true;
}

wxString ChooseOneFile(wxWindow* parent, const wxString& title, const wxString& wildcard, wxString& folder)
{
    wxFileDialog dialog(parent, title, StartFolder(folder), wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    const wxString chosen = dialog.GetPath();
    // The caller's folder changes only on OK, to the chosen file's folder.
    folder = wxFileName(chosen).GetPath();
    return chosen;
}
