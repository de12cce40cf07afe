// Test harness: the mains for GoogleTest (window tests and console tests), waiting with a
// deadline, a log target that records lines, and per-test temporary folders.
#pragma once

#include "base/Progress.h"
#include "base/UserMessage.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/string.h>

#include <sys/resource.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vcttest
{
// Points HOME, XDG_* and MESA_SHADER_CACHE_DIR (and TMPDIR) into a private folder of this
// test process, so that no test touches the machine's home folder. Called by the mains.
void IsolateEnvironment();
// That private folder.
wxString ProcessRoot();

// Starts the toolkit with `app` (owned by the toolkit from here on): a wxApp for window
// tests, a wxAppConsole for tests that need no display. Runs its OnInit when asked, else
// adds the image handlers; runs every test and shuts the toolkit down. Returns the
// process exit code.
int RunTests(int argc, char** argv, wxAppConsole* app, bool callOnInit);
// The harness's mains: GoogleTest's arguments, the private environment, then RunTests
// without OnInit.
int RunTestMain(int argc, char** argv, wxAppConsole* app);

// Lets the event loop run until `condition` holds or `timeoutMs` passes; returns the last
// value of `condition`.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// Lets the event loop run for `ms`.
void PumpEvents(int ms);

// A fresh, empty folder, removed with its content when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const; // Path() joined with name

private:
    wxString m_path;
};

// Records every log line while it is alive and puts the previous target back afterwards.
class CapturedLog : public wxLog
{
public:
    CapturedLog();
    ~CapturedLog() override;

    const std::vector<wxString>& Lines() const { return m_lines; }
    bool Contains(const wxString& text) const; // some line contains `text`
    void Clear() { m_lines.clear(); }

protected:
    // Keeps the level's prefix ("Error: ", "Warning: ") but not the time stamp.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
    std::vector<wxString> m_lines;
};

// Records every user message (text, title, style) while alive and answers each with
// `answer` (OK unless set); puts the previous handler back afterwards.
class CapturedMessages
{
public:
    CapturedMessages();
    ~CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    const std::vector<wxString>& Texts() const { return m_texts; }
    const std::vector<wxString>& Titles() const { return m_titles; }
    const std::vector<long>& Styles() const { return m_styles; }
    bool Contains(const wxString& text) const; // some message contains `text`
    void Clear();

    int answer = wxOK;

private:
    std::vector<wxString> m_texts;
    std::vector<wxString> m_titles;
    std::vector<long> m_styles;
    UserMessageHandler m_previous;
};

// Records the values it gets; from `cancelAt` on (when not -1) it reports a Cancel.
class RecordingSink : public vctProgressSink
{
public:
    bool Update(int value, const wxString& message) override;

    std::vector<int> values;
    std::vector<wxString> messages;
    int cancelAt = -1;
};

// Files larger than `bytes` cannot be written while it lives, as on a disk that fills up;
// a write past it fails instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// Whole content of a file as UTF-8 text (empty when missing).
wxString ReadTextFile(const wxString& path);
void WriteTextFile(const wxString& path, const wxString& text);
// Whole content of a file as it is (empty when missing).
std::string ReadBytes(const wxString& path);
// Writes `bytes` as they are; throws when it cannot.
void WriteBytes(const wxString& path, const std::string& bytes);

// How a process started by a test ended, with what it printed.
struct ProcessOutcome
{
    bool started = false;
    int exitCode = -1; // when it exited
    int signal = 0;    // the signal that ended it, 0 when it exited
    wxString out;
    wxString err;
};

// Runs `program` with `arguments` to its end, in `workingFolder` (empty: the current one),
// with the variables of `unset` removed from its environment and those of `set` added.
// With `pumpEvents` this process keeps handling its events meanwhile (the program talks
// to it).
ProcessOutcome RunProcess(const wxString& program, const std::vector<wxString>& arguments,
                          const std::vector<wxString>& unset = {},
                          const std::vector<std::pair<wxString, wxString>>& set = {},
                          const wxString& workingFolder = wxString(), bool pumpEvents = false);
// "exit 3" or "signal 11" and what the process wrote to stderr, for a failure message.
wxString Describe(const ProcessOutcome& outcome);

// The built program folder (executable and resources) and the source tree.
wxString ProgramFolder();
wxString SourceFolder();
}
