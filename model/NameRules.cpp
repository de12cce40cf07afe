/*
 * Trims a typed name, then checks it in order: equal to the current name is Unchanged (even when
 * both are empty), then empty, then an exact sibling match; a refusal gets its message.
 */
#include "model/NameRules.h"

#include <wx/intl.h>

#include <algorithm>

NameCheck CheckNewName(wxString& typed, const wxString& current, const std::vector<wxString>& siblings)
{
    typed.Trim(true).Trim(false);
    if (typed == current)
        return NameCheck::Unchanged;
    if (typed.empty())
        return NameCheck::Empty;
    if (std::find(siblings.begin(), siblings.end(), typed) != siblings.end())
        return NameCheck::Duplicate;
    return NameCheck::Accepted;
}

wxString NameRefusalText(NameCheck check, const wxString& typed)
{
    if (check == NameCheck::Empty)
        return _("Invalid path name!");
    return typed + _(" has already exist,Please rename it.");
}
