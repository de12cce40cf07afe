/*
 * Sends toolkit log output to a file opened at construction. SetUp installs a logger writing to
 * that file, or one that drops everything when the file did not open, and remembers the previous
 * target. TearDown, also run by the destructor, puts that target back.
 */
#include "base/RuntimeLog.h"

#include "base/AppPaths.h"

const char* const RUNTIME_LOG_FILE_NAME = "vct200_runtime.log";

namespace
{
// Stands in for the file when it could not be opened.
class SilentLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

bool KindIsLogged(int kind)
{
    return kind >= 0 && kind <= 7;
}
}

void VctLogMessage(const wxString& text, int kind)
{
    if (KindIsLogged(kind))
        wxLogMessage("%s", "Vistacraft LogMessage: " + text);
}

void VctLogErrorCode(int code, int kind)
{
    if (KindIsLogged(kind))
        wxLogMessage("Vistacraft Error code: %d", code);
}

vctRuntimeLog::vctRuntimeLog(const wxString& folder)
    : m_path(AppPaths::Join(folder, RUNTIME_LOG_FILE_NAME))
{
    wxLogNull quiet; // a log that cannot be opened must not pop up a message
    m_file.Open(m_path, "w");
}

vctRuntimeLog::~vctRuntimeLog()
{
    TearDown();
}

void vctRuntimeLog::SetUp()
{
    // Calling SetUp again keeps the first logger and the first remembered target.
    if (m_fileLogger)
        return;
    if (m_file.IsOpened())
        m_fileLogger = std::make_unique<wxLogStderr>(m_file.fp());
    else
        m_fileLogger = std::make_unique<SilentLog>();
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::SetTimestamp("%m/%d/%Y");
    m_previousTarget = wxLog::SetActiveTarget(m_fileLogger.get());
}

void vctRuntimeLog::TearDown()
{
    if (!m_fileLogger)
        return;
    wxLog::DontCreateOnDemand();
    // A target installed by someone else after SetUp stays active; only the file logger is swapped
    // back.
    if (wxLog::GetActiveTarget() == m_fileLogger.get())
        wxLog::SetActiveTarget(m_previousTarget);
    m_fileLogger.reset();
}
