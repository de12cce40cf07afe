/*
 * Writes the command-line publisher's messages to the terminal. Errors and warnings go to stderr
 * as one line behind the program name, and warnings also go to the run's log. Plain lines go to
 * any stream, flushed at once.
 */
#include "publish/ConsoleOutput.h"

#include "base/RuntimeLog.h"

namespace
{
const char* const PROGRAM_NAME = "vistacraft";

// A message as one line of the terminal.
wxString OneLine(const wxString& text)
{
    wxString line = text;
    // Line breaks become spaces so that a message never spans terminal lines: "a\r\nb" becomes "a
    // b".
    line.Replace("\r", " ");
    line.Replace("\n", " ");
    return line.Trim(true).Trim(false);
}
}

void PrintConsoleError(const wxString& text)
{
    fprintf(stderr, "%s: %s\n", PROGRAM_NAME, OneLine(text).utf8_str().data());
    fflush(stderr);
}

void PrintConsoleWarning(const wxString& text)
{
    VctLogMessage("warning: " + text);
    fprintf(stderr, "%s: warning: %s\n", PROGRAM_NAME, OneLine(text).utf8_str().data());
    fflush(stderr);
}

void PrintConsoleLine(FILE* out, const wxString& text)
{
    fprintf(out, "%s\n", text.utf8_str().data());
    fflush(out);
}
