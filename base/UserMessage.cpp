/*
 * Keeps one message handler and one busy handler in function-local statics. ShowUserMessage
 * shortens long unbroken runs of characters, then passes the text to the handler, or with none to
 * the log and stderr. vctQuietMessages swaps in a logging handler and restores the one it
 * replaced, so nested scopes unwind in reverse order.
 */
#include "base/UserMessage.h"

#include "base/RuntimeLog.h"

#include <wx/intl.h>

#include <cstdio>

namespace
{
// A function-local static is built on first use, so calls made during static initialisation still
// find it.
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

// Every run of characters without a space cut to a length a message box can lay out.
wxString ReadableText(const wxString& text)
{
    constexpr size_t LONGEST_RUN = 300;
    if (text.length() <= LONGEST_RUN)
        return text;
    wxString readable;
    size_t start = 0;
    // Alternates between a run of non-space characters, cut by QuoteForMessage to 300, and the
    // whitespace after it, which is copied unchanged. For example, a 400-character path followed
    // by " ok" keeps " ok" whole.
    while (start < text.length())
    {
        size_t end = start;
        while (end < text.length() && !wxIsspace(text[end]))
            ++end;
        readable += QuoteForMessage(text.Mid(start, end - start), LONGEST_RUN);
        const size_t next = end;
        while (end < text.length() && wxIsspace(text[end]))
            ++end;
        readable += text.Mid(next, end - next);
        start = end;
    }
    return readable;
}

int AnswerThatChangesNothing(long style)
{
    // Cancel wins over No when a style has both, e.g. wxYES_NO | wxCANCEL answers wxCANCEL.
    if (style & wxCANCEL)
        return wxCANCEL;
    if (style & wxYES_NO)
        return wxNO;
    return wxOK;
}

int AnswerWithoutListener(const wxString& text, const wxString& title, long style)
{
    VctLogMessage("Message: " + text);
    std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(title.utf8_str()),
                 static_cast<const char*>(text.utf8_str()));
    return AnswerThatChangesNothing(style);
}
}

wxString UserMessageTitle()
{
    return _("Sightway Vistacraft");
}

wxString QuoteForMessage(const wxString& text, size_t maxLength)
{
    if (text.length() <= maxLength || maxLength < 8)
        return text;
    // Example: maxLength 200 gives a tail of 66 and a head of 200 - 66 - 3 = 131, so the result is
    // exactly 200 characters; a maxLength below 8 never cuts.
    const size_t tail = maxLength / 3;
    return text.Left(maxLength - tail - 3) + "..." + text.Right(tail);
}

int ShowUserMessage(const wxString& text, long style, const wxString& title)
{
    const wxString readable = ReadableText(text);
    if (CurrentHandler())
        return CurrentHandler()(readable, title, style);
    return AnswerWithoutListener(readable, title, style);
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

vctQuietMessages::vctQuietMessages()
    : m_previous(SetUserMessageHandler([](const wxString& text, const wxString&, long style) {
          VctLogMessage("Message not shown: " + text);
          return AnswerThatChangesNothing(style);
      }))
{
}

vctQuietMessages::~vctQuietMessages()
{
    SetUserMessageHandler(std::move(m_previous));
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
