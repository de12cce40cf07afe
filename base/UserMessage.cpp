#include "base/UserMessage.h"

#include "base/RuntimeLog.h"

#include <wx/intl.h>

#include <cstdio>

namespace
{
UserMessageHandler& CurrentHandler()
{
    static UserMessageHandler handler;
    return handler;
}

BusyHandler& CurrentBusyHandler()
{
    static BusyHandler handler;
    return handler;
}

int AnswerWithoutListener(const wxString& text, const wxString& title, long style)
{
    VctLogMessage("Message: " + text);
    std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(title.utf8_str()),
                 static_cast<const char*>(text.utf8_str()));
    if (style & wxCANCEL)
        return wxCANCEL;
    if (style & wxYES_NO)
        return wxNO;
    return wxOK;
}
}

wxString UserMessageTitle()
{
    return _("Sightway Vistacraft");
}

int ShowUserMessage(const wxString& text, long style, const wxString& title)
{
    if (CurrentHandler())
        return CurrentHandler()(text, title, style);
    return AnswerWithoutListener(text, title, style);
}

UserMessageHandler SetUserMessageHandler(UserMessageHandler handler)
{
    UserMessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

BusyHandler SetBusyHandler(BusyHandler handler)
{
    BusyHandler previous = std::move(CurrentBusyHandler());
    CurrentBusyHandler() = std::move(handler);
    return previous;
}

vctBusyScope::vctBusyScope()
{
    if (CurrentBusyHandler())
        CurrentBusyHandler()(true);
}

vctBusyScope::~vctBusyScope()
{
    if (CurrentBusyHandler())
        CurrentBusyHandler()(false);
}
