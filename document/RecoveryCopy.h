// The recovery copy of a modified project: written now and then into the user's state
// folder, never over the project file, so that a crash or a kill loses little. A copy
// names its project and when it was written; the next start finds it and offers it.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <optional>
#include <vector>

class vctMap;
class vctSkin;

// $XDG_STATE_HOME/vistacraft, else ~/.local/state/vistacraft (not made here).
wxString RecoveryFolder();

// Where the copy of `projectFile` goes inside `folder`: one file per project.
wxString RecoveryCopyPath(const wxString& folder, const wxString& projectFile);

// Writes the copy of `projectFile` (the project as a save would write it) with the project's
// path and `written`, as a new file that replaces the previous copy only once complete.
// Makes `folder`, private, when missing. False (with `error`) when any step fails.
bool WriteRecoveryCopy(const wxString& folder, const wxString& projectFile, const vctSkin& skin, const vctMap& map,
                       const wxDateTime& written, wxString* error = nullptr);

// Removes the copy of `projectFile`, when there is one.
void RemoveRecoveryCopy(const wxString& folder, const wxString& projectFile);

struct vctRecoveryCopy
{
    wxString Path;        // the copy
    wxString ProjectFile; // the project it belongs to
    wxDateTime Written;
};

struct vctRejectedRecoveryCopy
{
    wxString Path;
    wxString Reason;
};

// The newest copy in `folder` that reads as the project it names (checked as a project file
// is: its project folder exists, the content reads). Copies that cannot be used are listed
// in `rejected`, left where they are.
std::optional<vctRecoveryCopy> FindRecoveryCopy(const wxString& folder,
                                                std::vector<vctRejectedRecoveryCopy>* rejected = nullptr);

// Reads the copy's content into `skin` and `map` as its project file.
bool ReadRecoveryCopy(const vctRecoveryCopy& copy, vctSkin& skin, vctMap& map, wxString* error = nullptr);
