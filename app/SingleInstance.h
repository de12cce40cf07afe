// One running copy per user: a lock, and a local conversation through which a second copy
// hands its file argument to the running one. The conversation runs over a Unix-domain
// socket in a folder only the user can enter; never a TCP port.
#pragma once

#include <wx/ipc.h>
#include <wx/snglinst.h>

#include <functional>
#include <memory>

extern const char* const SINGLE_INSTANCE_NAME; // "8002", the lock and the service
extern const char* const IPC_HOST;             // "localhost"
extern const char* const IPC_TOPIC;            // "Vistacraft-Instance"

// What the running copy does with a file path a second copy hands over.
using OpenFileRequest = std::function<void(const wxString& path)>;

class vctConnection : public wxConnection
{
public:
    explicit vctConnection(OpenFileRequest openFile = {});
    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;

private:
    OpenFileRequest m_openFile;
};

class vctServer : public wxServer
{
public:
    explicit vctServer(OpenFileRequest openFile);
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    OpenFileRequest m_openFile;
};

class vctClient : public wxClient
{
public:
    wxConnectionBase* OnMakeConnection() override;
};

// Path of the socket that carries the conversation (the service name).
wxString SingleInstanceServicePath();

// Counts the modal dialogs on screen; while one is shown, a second copy is refused.
bool IsModalDialogShown();
void StartCountingModalDialogs();
