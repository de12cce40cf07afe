// Whole-folder operations. Problems are reported in the runtime log only.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Copies the tree under `source` into `destination` (created when missing), overwriting
// files. False only when `source` cannot be opened; failures of single entries are logged.
bool FolderCopy(const wxString& source, const wxString& destination);

// Removes `folder` and everything in it. Refuses paths of five characters or fewer.
// True when the folder itself is gone.
bool FolderRemove(const wxString& folder);

// Copies `source` to `destination`, then removes `source`.
bool FolderMove(const wxString& source, const wxString& destination);

enum class FolderListMode
{
    Files,
    Folders
};

// Appends the full paths of the files (or of the non-empty folders) directly inside
// `folder` to `list`, leaving out the entry whose name (without extension for files) is
// `leaveOut`.
void FolderList(const wxString& folder, wxArrayString& list, const wxString& leaveOut, FolderListMode mode);
