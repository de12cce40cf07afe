// The command-line publisher's lines on the terminal.
#pragma once

#include <wx/string.h>

#include <cstdio>

// "vistacraft: <text>" on stderr, as one line.
void PrintConsoleError(const wxString& text);
// "vistacraft: warning: <text>" on stderr, and the text in the run's log.
void PrintConsoleWarning(const wxString& text);
// `text` and a line feed on `out`, at once.
void PrintConsoleLine(FILE* out, const wxString& text);
