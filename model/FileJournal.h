// Where the project's files go when an edit takes them out of the project folder or
// brings new ones in, so that the edit can later be taken back on disk as well.
#pragma once

#include <wx/string.h>

class vctFileJournal
{
public:
    virtual ~vctFileJournal() = default;

    // Takes the file or folder `path` out of the project, keeping it aside; true when it is
    // gone from `path`.
    virtual bool TakeOut(const wxString& path) = 0;
    // The file or folder `path` is new in the project.
    virtual void BroughtIn(const wxString& path) = 0;
    // `from` was renamed to `to`.
    virtual void Moved(const wxString& from, const wxString& to) = 0;
};
