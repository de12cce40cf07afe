// What reading a project left out, said in one message when the window opens it.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The message for the project `file` whose read left out `leftOut` (one line each), every
// line cut to a readable length and at most a screenful of them; empty when nothing was
// left out.
wxString LeftOutMessage(const wxString& file, const wxArrayString& leftOut);
