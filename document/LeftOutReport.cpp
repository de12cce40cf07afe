/*
 * Builds the warning shown after a project read skipped things: a heading that names the file,
 * then one quoted line for each item, capped both in how many are listed and in how long each one
 * is.
 */
#include "document/LeftOutReport.h"

#include "base/UserMessage.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

namespace
{
// A hostile project can leave out thousands of things; the box must still fit the screen.
const size_t MAX_LISTED_LINES = 10;
// Passed to QuoteForMessage as the length each listed item is cut to.
const size_t MAX_LINE_LENGTH = 300;
}

wxString LeftOutMessage(const wxString& file, const wxArrayString& leftOut)
{
    if (leftOut.empty())
        return wxString();
    wxString text = wxString::Format(_("%s was opened without some of what it names:"),
                                     QuoteForMessage(wxFileName(file).GetFullName()));
    const size_t listed = std::min(leftOut.size(), MAX_LISTED_LINES);
    for (size_t i = 0; i < listed; ++i)
        text += "\n- " + QuoteForMessage(leftOut[i], MAX_LINE_LENGTH);
    // With 25 items, 10 are listed and the last line reads "and 15 more.".
    if (leftOut.size() > listed)
        text += "\n" + wxString::Format(_("and %d more."), static_cast<int>(leftOut.size() - listed));
    return text;
}
