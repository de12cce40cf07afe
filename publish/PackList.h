// The list of files that go into images.bin, each under an entry name of its own.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The files for images.bin, in the order added, each once and each under an entry name of
// its own: a file whose name is taken by an earlier one (without regard to case, as the
// player matches names) gets a numbered name, so no file can stand in for another. The
// tour's own files are added first and keep their names.
class vctPackList
{
public:
    // The entry name of `path` (empty for an empty path); a repeat gets its first name.
    wxString Add(const wxString& path);
    bool Contains(const wxString& path) const { return m_files.Index(path) != wxNOT_FOUND; }
    // The entry name `path` was added under; its file name when it was not added.
    wxString EntryOf(const wxString& path) const;
    const wxArrayString& Files() const { return m_files; }
    const wxArrayString& Entries() const { return m_entries; } // one per file, same order

private:
    bool IsTaken(const wxString& entry) const;

    wxArrayString m_files;
    wxArrayString m_entries;
};
