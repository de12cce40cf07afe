// The rule for a new name of a path, point or scene typed by the author: trimmed,
// compared exactly with the current name and the siblings' names.
#pragma once

#include <wx/string.h>

#include <vector>

enum class NameCheck
{
    Unchanged, // nothing to do
    Empty,
    Duplicate,
    Accepted
};

// `typed` is trimmed in place.
NameCheck CheckNewName(wxString& typed, const wxString& current, const std::vector<wxString>& siblings);

// The message for a refused name: "Invalid path name!" or the duplicate's message.
wxString NameRefusalText(NameCheck check, const wxString& typed);
