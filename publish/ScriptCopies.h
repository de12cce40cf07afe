// Script copies of a local tour's data files. A page opened from disk may not fetch the files
// beside it, but it may run the scripts beside it: "<file>.js" hands the file's bytes to the
// player as vctTourFile("<file>", "<base64>").
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The name of the script copy of `name` (a file of the output folder, "/" between parts).
wxString ScriptCopyName(const wxString& name);

// Writes the script copy of each of `names` in `folder` (ending with a separator); the names
// written go to `written`. False (logged) at the first that cannot be read or written.
bool WriteScriptCopies(const wxString& folder, const wxArrayString& names, wxArrayString& written);
