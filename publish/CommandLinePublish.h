// Publishing from the command line, for authors who automate:
//   vistacraft --publish PROJECT.vct [--output FOLDER] [--name NAME] [--web]
// The same run as File, Publish, without any window (no display is needed); options not
// given come from the project's stored publish settings.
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

// True when the arguments ask for command-line publishing ("--publish").
bool IsCommandLinePublish(int argc, char** argv);

// Runs command-line publishing and returns the process exit code: 0 published, 1 the
// run failed (a one-line reason on stderr), 2 the arguments are wrong.
int RunCommandLinePublish(int argc, char** argv);

// The usage of command-line publishing, one line per option.
wxString CommandLinePublishUsage();
