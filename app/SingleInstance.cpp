#include "app/SingleInstance.h"

#include "base/AppPaths.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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
    static bool registered = false;
    if (!registered)
        Counter().Register();
    registered = true;
}

wxString SingleInstanceServicePath()
{
    return AppPaths::Join(AppPaths::GetPrivateRuntimeFolder(), wxString(SINGLE_INSTANCE_NAME) + ".socket");
}

namespace
{
constexpr int FORWARDED_FILE_POLL_MS = 200;

bool SomeoneListens(const wxString& socketPath)
{
    const wxCharBuffer path = socketPath.fn_str();
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}
}

bool WaitForSingleInstanceListener()
{
    constexpr int ATTEMPTS = 10;
    constexpr int PAUSE_MS = 200;
    const wxString socketPath = SingleInstanceServicePath();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt)
    {
        if (SomeoneListens(socketPath))
            return true;
        wxMilliSleep(PAUSE_MS);
    }
    return false;
}

vctForwardedFiles::vctForwardedFiles(OpenFileRequest openFile) : m_openFile(std::move(openFile)), m_timer(this)
{
    Bind(wxEVT_TIMER, &vctForwardedFiles::OnTimer, this);
}

void vctForwardedFiles::Add(const wxString& path)
{
    m_pending.push_back(path);
    // Opening may ask questions; the conversation ends first.
    if (!m_timer.IsRunning())
        m_timer.Start(FORWARDED_FILE_POLL_MS);
}

void vctForwardedFiles::OnTimer(wxTimerEvent&)
{
    if (IsModalDialogShown() || m_pending.empty())
        return;
    const wxString path = m_pending.front();
    m_pending.pop_front();
    if (m_pending.empty())
        m_timer.Stop();
    m_openFile(path);
}

vctConnection::vctConnection(vctForwardedFiles* forwarded) : m_forwarded(forwarded)
{
}

bool vctConnection::OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat format)
{
    wxLogMessage("Connection execute.");
    if (!m_forwarded)
        return false;
    m_forwarded->Add(GetTextFromData(data, size, format));
    return true;
}

vctServer::vctServer(OpenFileRequest openFile) : m_forwarded(std::move(openFile))
{
}

wxConnectionBase* vctServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != IPC_TOPIC)
        return nullptr;
    return new vctConnection(&m_forwarded);
}

wxConnectionBase* vctClient::OnMakeConnection()
{
    return new vctConnection;
}
