// The runtime log: every diagnostic of the program and the toolkit goes to one file.
#pragma once

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/string.h>

#include <memory>

extern const char* const RUNTIME_LOG_FILE_NAME; // "vct200_runtime.log"

// "Vistacraft LogMessage: " + text, at the message level; kind outside 0..7 writes nothing.
void VctLogMessage(const wxString& text, int kind = 0);
// "Vistacraft Error code: <code>", at the message level; kind outside 0..7 writes nothing.
void VctLogErrorCode(int code, int kind = 0);

class vctRuntimeLog
{
public:
    // Opens "<folder>/vct200_runtime.log" for writing, emptying it. When that fails the
    // program runs on and logging writes nothing.
    explicit vctRuntimeLog(const wxString& folder);
    ~vctRuntimeLog();

    vctRuntimeLog(const vctRuntimeLog&) = delete;
    vctRuntimeLog& operator=(const vctRuntimeLog&) = delete;

    // Makes the file the active log target: every level passes, time stamp "%m/%d/%Y".
    void SetUp();
    // Removes the file target; no other target is created afterwards, so nothing is
    // ever shown to the user at shut-down.
    void TearDown();

    wxString GetPath() const { return m_path; }

private:
    wxString m_path;
    wxFFile m_file;
    std::unique_ptr<wxLog> m_fileLogger;
    wxLog* m_previousTarget = nullptr; // not owned; put back at tear-down
};
