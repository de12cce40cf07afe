/*
 * Keeps two parallel arrays, so that index i of the file list matches index i of the entry list.
 * Add returns a known path's first entry. Otherwise it starts from the file name and numbers it
 * until no earlier entry matches, ignoring case.
 */
#include "publish/PackList.h"

#include <wx/filename.h>

wxString vctPackList::Add(const wxString& path)
{
    if (path.empty())
        return wxString();
    const int known = m_files.Index(path);
    if (known != wxNOT_FOUND)
        return m_entries[known];
    const wxFileName name(path);
    wxString entry = name.GetFullName();
    // With "photo.jpg" and "Photo.JPG" already taken, the next "photo.jpg" becomes "photo-2.jpg",
    // then "photo-3.jpg".
    for (int number = 2; IsTaken(entry); ++number)
        entry = wxString::Format("%s-%d", name.GetName(), number) + (name.HasExt() ? "." + name.GetExt() : "");
    m_files.Add(path);
    m_entries.Add(entry);
    return entry;
}

wxString vctPackList::EntryOf(const wxString& path) const
{
    const int known = m_files.Index(path);
    return known == wxNOT_FOUND ? wxFileName(path).GetFullName() : m_entries[known];
}

bool vctPackList::IsTaken(const wxString& entry) const
{
    for (const wxString& taken : m_entries)
        if (taken.CmpNoCase(entry) == 0)
            return true;
    return false;
}

