/*
 * Counts open modal dialogs through a process-wide toolkit hook, and supplies the server and
 * connection classes of the single-instance conversation. The server accepts only the expected
 * topic and only while no modal dialog is up. Each accepted connection hands the path it receives
 * to the open-file callback on a later turn of the event loop.
 */
#include "app/SingleInstance.h"

#include "base/AppPaths.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/modalhook.h>

const char* const SINGLE_INSTANCE_NAME = "8002";
const char* const IPC_HOST = "localhost";
const char* const IPC_TOPIC = "Vistacraft-Instance";

namespace
{
class ModalDialogCounter : public wxModalDialogHook
{
public:
    int Count() const { return m_count; }

protected:
    int Enter(wxDialog*) override
    {
        ++m_count;
        // wxID_NONE lets the dialog show as usual; the hook only counts.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_count; }

private:
    int m_count = 0;
};

ModalDialogCounter& Counter()
{
    static ModalDialogCounter counter;
    return counter;
}
}

bool IsModalDialogShown()
{
    return Counter().Count() > 0;
}

void StartCountingModalDialogs()
{
    // Guards against registering the same hook more than once.
    static bool registered = false;
    if (!registered)
        Counter().Register();
    registered = true;
}

wxString SingleInstanceServicePath()
{
    return AppPaths::Join(AppPaths::GetPrivateRuntimeFolder(), wxString(SINGLE_INSTANCE_NAME) + ".socket");
}

vctConnection::vctConnection(OpenFileRequest openFile) : m_openFile(std::move(openFile))
{
}

bool vctConnection::OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat format)
{
    wxLogMessage("Connection execute.");
    if (!m_openFile)
        return false;
    const wxString path = GetTextFromData(data, size, format);
    // Opening may ask questions; let the conversation end first.
    wxTheApp->CallAfter([openFile = m_openFile, path] { openFile(path); });
    return true;
}

vctServer::vctServer(OpenFileRequest openFile) : m_openFile(std::move(openFile))
{
}

wxConnectionBase* vctServer::OnAcceptConnection(const wxString& topic)
{
    // A null return refuses the connection, so the second copy tells its user that a copy already
    // runs.
    if (topic != IPC_TOPIC || IsModalDialogShown())
        return nullptr;
    return new vctConnection(m_openFile);
}

wxConnectionBase* vctClient::OnMakeConnection()
{
    return new vctConnection;
}
