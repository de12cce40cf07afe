// The one way the program speaks to the user: a modal message box. Model, document and
// publishing code call this, never a window class; tests answer it with wxTEST_DIALOG and
// the command-line publisher installs a handler of its own.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

// "Sightway Vistacraft", translated.
wxString UserMessageTitle();

// Shows `text` with the buttons and icon of `style` (wxOK, wxYES_NO, wxCANCEL,
// wxICON_*) and returns the button pressed: wxOK, wxYES, wxNO or wxCANCEL.
int ShowUserMessage(const wxString& text, long style = wxOK | wxICON_INFORMATION,
                    const wxString& title = UserMessageTitle(), wxWindow* parent = nullptr);

using UserMessageHandler = std::function<int(const wxString& text, const wxString& title, long style)>;

// Replaces the message box until it is set back; returns the handler it replaces (empty
// for the message box).
UserMessageHandler SetUserMessageHandler(UserMessageHandler handler);
