// Whole-folder operations. Problems are reported in the runtime log only.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Copies the tree under `source` into `destination` (created when missing), overwriting
// files; links are copied as links, never followed. False only when `source` cannot be
// opened or `destination` lies inside it; failures of single entries are logged.
bool FolderCopy(const wxString& source, const wxString& destination);

// Removes `folder` and everything in it; a link inside goes as a link, its target stays.
// Refuses paths of five characters or fewer and a `folder` that is itself a link.
// True when the folder itself is gone.
bool FolderRemove(const wxString& folder);

// Copies `source` to `destination`, then removes `source`, but only when every entry
// was copied. True when the whole move succeeded.
bool FolderMove(const wxString& source, const wxString& destination);

enum class FolderListMode
{
    Files,
    Folders
};

// Appends the full paths of the regular files (or of the folders holding at least one
// file) directly inside `folder` to `list`, hidden ones included, leaving out the entry
// whose name (without extension for files) is `leaveOut`; an empty `leaveOut` keeps all.
void FolderList(const wxString& folder, wxArrayString& list, const wxString& leaveOut, FolderListMode mode);
