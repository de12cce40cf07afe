// Changes to an icon library, made on disk at once and only in the author's folder: the
// icons shipped with the program are read only. Each change tells the author why it was
// refused (ShowUserMessage) and logs what failed.
#pragma once

#include "model/IconLib.h"

class vctIconLibraryEditor
{
public:
    explicit vctIconLibraryEditor(const vctIconLibrary& library) : m_library(library) {}

    // A new icon "New Icon<n>" from the first three of `files`; its name, empty when
    // nothing was added.
    wxString AddIcon(const wxArrayString& files) const;
    // Deletes icon `name` (empty: none chosen); for a shipped icon that the author edited,
    // the edited copy, which brings the shipped pictures back. True when removed.
    bool DeleteIcon(const wxString& name) const;
    // Renames icon `oldName` to `newName` (trimmed); the new name when the folder moved,
    // else empty with everything as it was.
    wxString RenameIcon(const wxString& oldName, const wxString& newName) const;
    // Replaces picture `slot` (0 normal, 1 over, 2 down) of icon `name` by `file`, stored
    // as "<slot>.<extension>"; a shipped icon is first copied into the author's folder.
    // True when replaced.
    bool ReplacePicture(const wxString& name, int slot, const wxString& file) const;

private:
    vctIconLibrary m_library;
};
