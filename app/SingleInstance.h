// One running copy per user: a lock, and a local conversation through which a second copy
// hands its file argument to the running one. The conversation runs over a Unix-domain
// socket in a folder only the user can enter; never a TCP port.
#pragma once

#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <memory>

extern const char* const SINGLE_INSTANCE_NAME; // "8002", the lock and the service
extern const char* const IPC_HOST;             // "localhost"
extern const char* const IPC_TOPIC;            // "Vistacraft-Instance"

// What the running copy does with a file path a second copy hands over.
using OpenFileRequest = std::function<void(const wxString& path)>;

// Files handed over by second copies, opened one at a time once no modal dialog is shown:
// a file's own questions must not come up inside a message box the author is reading.
class vctForwardedFiles : public wxEvtHandler
{
public:
    explicit vctForwardedFiles(OpenFileRequest openFile);
    void Add(const wxString& path);

private:
    void OnTimer(wxTimerEvent& event);

    OpenFileRequest m_openFile;
    std::deque<wxString> m_pending;
    wxTimer m_timer;
};

class vctConnection : public wxConnection
{
public:
    explicit vctConnection(vctForwardedFiles* forwarded = nullptr);
    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;

private:
    vctForwardedFiles* m_forwarded; // not owned; none on the sending side
};

class vctServer : public wxServer
{
public:
    explicit vctServer(OpenFileRequest openFile);
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    vctForwardedFiles m_forwarded;
};

class vctClient : public wxClient
{
public:
    wxConnectionBase* OnMakeConnection() override;
};

// Path of the socket that carries the conversation (the service name).
wxString SingleInstanceServicePath();

// True as soon as a copy listens on the socket (it may be too busy to answer yet); false
// when nobody has listened for about two seconds: the lock's copy is gone, whatever process
// now has its id.
bool WaitForSingleInstanceListener();

// Counts the modal dialogs on screen; while one is shown, forwarded files wait.
bool IsModalDialogShown();
void StartCountingModalDialogs();
