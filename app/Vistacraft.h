// The application object: start-up, shut-down, single instance and the crash handler.
#pragma once

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/snglinst.h>

#include <memory>

class VistacraftDocManager;
class vctRuntimeLog;
class vctRecoveryTimer;
class vctServer;

extern const char* const PROGRAM_VERSION; // "2.00.111102"

// Reads the command line before the window system starts, so that the help and a wrong
// command line need no display: -1 when the program is to start, else the exit code
// (0 after the help on stdout, 2 after the error and the usage on stderr).
int CheckCommandLine(int argc, char** argv);

class Vistacraft : public wxApp
{
public:
    Vistacraft();
    // For a program folder other than the executable's (tests).
    explicit Vistacraft(const wxString& programFolder);
    ~Vistacraft() override;

    bool OnInit() override;
    int OnExit() override;
    void OnFatalException() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;

    VistacraftDocManager* GetDocManager() const { return m_docManager.get(); }
    const wxString& GetFileToOpen() const { return m_fileToOpen; }

    // Opens a project named on the command line or forwarded by a second copy: only an
    // existing file (not a folder), silently, with logging switched off meanwhile.
    void OpenProjectFile(const wxString& path);

private:
    // Start-up of the only copy, with the runtime log set up; false when it must end.
    bool Start();
    // True when this is the only copy; otherwise the argument was forwarded or the user
    // was told, and start-up must end.
    // With `mayTakeOver`, a lock whose copy does not listen is taken over.
    bool CheckSingleInstance(bool mayTakeOver = true);
    wxString Absolute(const wxString& path) const;

    std::unique_ptr<vctRuntimeLog> m_log;
    std::unique_ptr<VistacraftDocManager> m_docManager;
    std::unique_ptr<wxSingleInstanceChecker> m_singleInstanceChecker;
    std::unique_ptr<vctServer> m_server;
    std::unique_ptr<vctRecoveryTimer> m_recoveryTimer;
    wxString m_fileToOpen;
    wxString m_startFolder; // current folder before start-up moves to the program folder
};

wxDECLARE_APP(Vistacraft);
