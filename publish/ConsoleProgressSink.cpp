/*
 * Prints progress to the given stream, skipping repeats: a message only when it is non-empty and
 * changed, a percent only when it changed.
 */
#include "publish/ConsoleProgressSink.h"

#include "publish/ConsoleOutput.h"

bool vctConsoleProgressSink::Update(int value, const wxString& message)
{
    if (!message.empty() && message != m_lastMessage)
    {
        m_lastMessage = message;
        PrintConsoleLine(m_out, message);
    }
    if (value != m_lastValue)
    {
        m_lastValue = value;
        PrintConsoleLine(m_out, wxString::Format("%d%%", value));
    }
    return true;
}
