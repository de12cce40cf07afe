// What an earlier or interrupted publish left in an output folder that the finished one
// did not write: it would be taken for part of the tour (an old script copy plays the old
// tour from disk). Only what the publisher itself makes is ever removed.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// True for the name of a temporary file a new file is written under before it is put in
// place (".<name>.XXXXXX<ext>").
bool IsNewFileTemporaryName(const wxString& fileName);

// Removes from `outputFolder` (ending with a separator) and from its folders named in
// `pathFolders` every file the publisher could have written and that is not among
// `written` (relative, "/" between folder and file): the temporaries of new files, script
// copies ("*.js"), walk videos ("*.flv" inside the path folders), scene tile sets (the
// folders of 16 hex digits in a path folder's "tiles", each written as "<folder>/"), the
// page `pageName`'s embed snippet and the tour's fixed files. Anything else is the author's and stays. Links
// are removed themselves, never followed. Returns what was removed, relative.
wxArrayString RemoveStaleOutput(const wxString& outputFolder, const wxArrayString& written,
                                const wxString& pageName, const wxArrayString& pathFolders);
