// Progress of a command-line run on the terminal.
#pragma once

#include "base/Progress.h"

#include <cstdio>

// Prints whole percent, one line per change, and every new message; never cancels.
class vctConsoleProgressSink : public vctProgressSink
{
public:
    explicit vctConsoleProgressSink(FILE* out) : m_out(out) {}
    bool Update(int value, const wxString& message) override;

private:
    FILE* m_out;
    int m_lastValue = -1;
    wxString m_lastMessage;
};
