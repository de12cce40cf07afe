// How long work reports its progress, without knowing who shows it: the window layer
// implements the sink with the progress dialog, the command line with printed lines.
#pragma once

#include <wx/string.h>

// Where long work reports its progress.
class vctProgressSink
{
public:
    virtual ~vctProgressSink();
    // Reports `value` and, when not empty, a new message; false once the user cancelled.
    virtual bool Update(int value, const wxString& message) = 0;
};

// Maps the percentages of one piece of work onto the part m_nMin..m_nMax of a sink's
// 0..100 range, so that nested steps can share one sink.
class ProgbarSetter
{
public:
    // `message` names the step for the reader of the call; the sink shows its own text.
    ProgbarSetter(vctProgressSink* progBar, const wxString& message, int nMin, int nMax);

    // Sends the sink the value for `percent` unless it is the value sent last by any
    // setter. False when the user has cancelled.
    bool SetPos(double percent);

    int m_nMin;
    int m_nMax;
    vctProgressSink* m_pProgBar; // not owned
};

// `progress->SetPos(percent)` where there is a setter; false once the user has cancelled.
bool ReportProgress(ProgbarSetter* progress, double percent);

// Asks the sink again with the value sent last, so that a window showing it stays alive
// and its Cancel is seen while the work waits for something; false once the user has
// cancelled.
bool PollProgress(ProgbarSetter* progress);
