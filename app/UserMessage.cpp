/*
 * Routes every message through a replaceable handler kept in a function-local static, and falls
 * back to the toolkit's message box while none is set.
 */
#include "app/UserMessage.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace
{
UserMessageHandler& CurrentHandler()
{
    static UserMessageHandler handler;
    return handler;
}
}

wxString UserMessageTitle()
{
    return _("Sightway Vistacraft");
}

int ShowUserMessage(const wxString& text, long style, const wxString& title, wxWindow* parent)
{
    // A handler is never given the parent window.
    if (CurrentHandler())
        return CurrentHandler()(text, title, style);
    return wxMessageBox(text, title, style, parent);
}

UserMessageHandler SetUserMessageHandler(UserMessageHandler handler)
{
    UserMessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}
