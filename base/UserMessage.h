// The one way the core speaks to the user, without knowing who listens: the window layer
// installs message boxes and a busy cursor, the command line prints, tests collect. Code
// below the window layer calls this, never a window class.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>

// "Sightway Vistacraft", translated.
wxString UserMessageTitle();

// Shows `text` with the buttons and icon of `style` (wxOK, wxYES_NO, wxCANCEL,
// wxICON_*) and returns the button pressed: wxOK, wxYES, wxNO or wxCANCEL. A run of
// characters without a space that is too long to read (a path a project names) is cut to a
// readable length first. With no
// handler installed the text goes to stderr and the log, and a question gets the answer
// that changes nothing (Cancel, else No).
int ShowUserMessage(const wxString& text, long style = wxOK | wxICON_INFORMATION,
                    const wxString& title = UserMessageTitle());

// Cuts what a message quotes from a file or the user to a readable length (the middle goes).
wxString QuoteForMessage(const wxString& text, size_t maxLength = 200);

using UserMessageHandler = std::function<int(const wxString& text, const wxString& title, long style)>;

// Replaces the current handler until it is set back; returns the handler it replaces
// (empty for none).
UserMessageHandler SetUserMessageHandler(UserMessageHandler handler);

// While it lives, messages go only to the log and questions get the answer that changes
// nothing: for work done again afterwards, which then says what it finds.
class vctQuietMessages
{
public:
    vctQuietMessages();
    ~vctQuietMessages();
    vctQuietMessages(const vctQuietMessages&) = delete;
    vctQuietMessages& operator=(const vctQuietMessages&) = delete;

private:
    UserMessageHandler m_previous;
};

// Tells the user that work they wait for has begun (true) or ended (false).
using BusyHandler = std::function<void(bool busy)>;
BusyHandler SetBusyHandler(BusyHandler handler);

// Busy for as long as it lives.
class vctBusyScope
{
public:
    vctBusyScope();
    ~vctBusyScope();
    vctBusyScope(const vctBusyScope&) = delete;
    vctBusyScope& operator=(const vctBusyScope&) = delete;
};
