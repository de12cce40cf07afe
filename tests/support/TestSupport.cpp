/*
 * Sets up the test process and gives tests their helpers. RunTestMain lets GoogleTest take its
 * flags first. IsolateEnvironment then makes a private root under TMPDIR and points HOME, the XDG
 * folders, the Mesa shader cache and TMPDIR into it. RunTests starts the toolkit with a silent
 * log, runs every test and removes that root. TempDir folders are made inside the root, so
 * isolation must come first. The remaining helpers are scoped capture and limit objects that
 * restore what they replaced, waits that keep events flowing, file helpers, and RunProcess, which
 * runs a program with its output captured to files.
 */
#include "tests/support/TestSupport.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/gdicmn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vcttest
{
namespace
{
// The root is a function-local static that stays empty until IsolateEnvironment fills it, which
// also guards against isolating twice.
wxString& RootFolder()
{
    static wxString root;
    return root;
}

// Keeps the toolkit from ever showing a log window in a test run.
class QuietLog : public wxLog
{
protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString&) override {}
};

void SetEnv(const char* name, const wxString& value)
{
    setenv(name, value.utf8_str(), 1);
}

wxString EnvOrEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}
}

void IsolateEnvironment()
{
    if (!RootFolder().empty())
        return;
    wxString base = EnvOrEmpty("TMPDIR");
    if (base.empty())
        base = "/tmp";
    char pattern[4096];
    snprintf(pattern, sizeof pattern, "%s/vcttest-XXXXXX", static_cast<const char*>(base.utf8_str()));
    // mkdtemp creates the folder with mode 0700. Failure ends the run with code 2, the same code
    // as a toolkit that will not start.
    if (!mkdtemp(pattern))
    {
        perror("mkdtemp");
        std::exit(2);
    }
    RootFolder() = wxString::FromUTF8(pattern);
    for (const char* sub : {"home", "cache", "data", "config", "runtime", "mesa", "tmp"})
        wxFileName::Mkdir(RootFolder() + "/" + sub, 0700);
    // These values are set in the process environment, so the toolkit and every child started by
    // RunProcess inherit them.
    SetEnv("HOME", RootFolder() + "/home");
    SetEnv("XDG_CACHE_HOME", RootFolder() + "/cache");
    SetEnv("XDG_DATA_HOME", RootFolder() + "/data");
    SetEnv("XDG_CONFIG_HOME", RootFolder() + "/config");
    SetEnv("XDG_RUNTIME_DIR", RootFolder() + "/runtime");
    SetEnv("MESA_SHADER_CACHE_DIR", RootFolder() + "/mesa");
    SetEnv("TMPDIR", RootFolder() + "/tmp");
}

wxString ProcessRoot()
{
    return RootFolder();
}

int RunTests(int argc, char** argv, wxAppConsole* app, bool callOnInit)
{
    // The app is registered before wxEntryStart so that the toolkit initializes this object.
    wxAppConsole::SetInstance(app);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 2;
    }
    // SetActiveTarget returns the previous target, which the caller owns, so it is deleted here.
    delete wxLog::SetActiveTarget(new QuietLog);
    // A console start leaves out the colour database and the drawing-object lists, which
    // the model's colours and fonts use; a window start makes them itself.
    const bool console = !app->IsGUI();
    if (console)
        wxInitializeStockLists();
    // Without OnInit the image handlers the program's OnInit adds.
    if (!callOnInit)
        wxInitAllImageHandlers();
    // The result stays 1 when OnInit fails, so the run reports failure without running tests.
    int result = 1;
    if (!callOnInit || app->CallOnInit())
        result = RUN_ALL_TESTS();
    else
        fprintf(stderr, "the application's OnInit failed\n");
    if (callOnInit)
        app->OnExit();
    if (console)
        wxDeleteStockLists();
    wxEntryCleanup();
    FolderRemove(RootFolder());
    return result;
}

int RunTestMain(int argc, char** argv, wxAppConsole* app)
{
    // InitGoogleTest removes its own flags from argc and argv, so the toolkit sees only the rest.
    testing::InitGoogleTest(&argc, argv);
    IsolateEnvironment();
    return RunTests(argc, argv, app, false);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested once more at the deadline, so one that became true during the last
    // sleep still counts.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        // Yield(true) does nothing if a yield is already running, which keeps waits made inside
        // event handlers from recursing.
        wxAppConsole::GetInstance()->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void PumpEvents(int ms)
{
    WaitFor([] { return false; }, ms);
}

TempDir::TempDir()
{
    // The atomic counter gives each TempDir of the process a distinct folder t0, t1, and so on,
    // under the root.
    static std::atomic<int> counter{0};
    m_path = wxString::Format("%s/t%d", RootFolder(), counter++);
    wxFileName::Mkdir(m_path, 0700, wxPATH_MKDIR_FULL);
}

TempDir::~TempDir()
{
    FolderRemove(m_path);
}

wxString TempDir::File(const wxString& name) const
{
    return AppPaths::Join(m_path, name);
}

// The previous target is restored on destruction, so nested captures must end in reverse order.
CapturedLog::CapturedLog() : m_previous(wxLog::SetActiveTarget(this))
{
    wxLog::SetLogLevel(wxLOG_Max);
}

CapturedLog::~CapturedLog()
{
    wxLog::SetActiveTarget(m_previous);
}

bool CapturedLog::Contains(const wxString& text) const
{
    for (const wxString& line : m_lines)
        if (line.Contains(text))
            return true;
    return false;
}

void CapturedLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    // Errors and warnings get a prefix, so a test can check the level through Contains.
    if (level == wxLOG_Error)
        m_lines.push_back("Error: " + msg);
    else if (level == wxLOG_Warning)
        m_lines.push_back("Warning: " + msg);
    else
        m_lines.push_back(msg);
}

CapturedMessages::CapturedMessages()
{
    // Each message is recorded, and the handler returns `answer`, so a test sets that field before
    // the code asks.
    m_previous = SetUserMessageHandler([this](const wxString& text, const wxString& title, long style) {
        m_texts.push_back(text);
        m_titles.push_back(title);
        m_styles.push_back(style);
        return answer;
    });
}

CapturedMessages::~CapturedMessages()
{
    SetUserMessageHandler(m_previous);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_before);
    // With SIGXFSZ ignored, a write past the limit fails instead of killing the test process. Only
    // the soft limit changes.
    m_handler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

bool CapturedMessages::Contains(const wxString& text) const
{
    for (const wxString& seen : m_texts)
        if (seen.Contains(text))
            return true;
    return false;
}

void CapturedMessages::Clear()
{
    m_texts.clear();
    m_titles.clear();
    m_styles.clear();
}

bool RecordingSink::Update(int value, const wxString& message)
{
    values.push_back(value);
    if (!message.empty())
        messages.push_back(message);
    // False asks the caller to cancel: with cancelAt 50, a value of 49 continues and 50 stops. A
    // negative cancelAt never cancels.
    return cancelAt < 0 || value < cancelAt;
}

wxString ReadTextFile(const wxString& path)
{
    wxFFile file;
    {
        // Logging is silenced only around Open, so a missing file returns empty without a message
        // reaching a CapturedLog.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return wxString();
    }
    wxString text;
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

void WriteTextFile(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    file.Write(text, wxConvUTF8);
}

wxString ProgramFolder()
{
    const wxString folder = EnvOrEmpty("VCT_PROGRAM_DIR");
    if (!folder.empty())
        return folder;
    // Run by hand: test binaries sit in build/tests, the program in build/bin.
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    exe.RemoveLastDir();
    exe.AppendDir("bin");
    return exe.GetPath();
}

wxString SourceFolder()
{
    return EnvOrEmpty("VCT_SOURCE_DIR");
}
}

namespace vcttest
{
ProcessOutcome RunProcess(const wxString& program, const std::vector<wxString>& arguments,
                          const std::vector<wxString>& unset, const std::vector<std::pair<wxString, wxString>>& set,
                          const wxString& workingFolder, bool pumpEvents)
{
    ProcessOutcome outcome;
    TempDir capture;
    const wxString outPath = capture.File("out");
    const wxString errPath = capture.File("err");
    // `words` owns the strings and is not changed after argv takes their pointers. The argv list
    // ends with the null entry execv needs.
    std::vector<std::string> words{std::string(program.utf8_str())};
    for (const wxString& argument : arguments)
        words.emplace_back(argument.utf8_str());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return outcome;
    if (pid == 0)
    {
        // Only async-signal-safe calls would be strictly right here; the test process is
        // single-threaded at this point in practice.
        const int out = open(outPath.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // Names are unset before the set list is applied, so a name in both lists ends up set.
        for (const wxString& name : unset)
            unsetenv(name.utf8_str());
        for (const auto& [name, value] : set)
            setenv(name.utf8_str(), value.utf8_str(), 1);
        // These are the shell's codes for a command that could not run (126) and one that was not
        // found (127). _exit skips the parent's atexit handlers in the child.
        if (!workingFolder.empty() && chdir(workingFolder.utf8_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    for (;;)
    {
        // With pumpEvents the parent polls every 20 ms and handles its own events in between;
        // otherwise it blocks. An interrupted wait is retried.
        const pid_t ended = waitpid(pid, &status, pumpEvents ? WNOHANG : 0);
        if (ended == pid || (ended < 0 && errno != EINTR))
            break;
        if (ended == 0)
            PumpEvents(20);
    }
    outcome.started = true;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.out = ReadTextFile(outPath);
    outcome.err = ReadTextFile(errPath);
    return outcome;
}

wxString Describe(const ProcessOutcome& outcome)
{
    const wxString how = outcome.signal ? wxString::Format("signal %d", outcome.signal)
                                        : wxString::Format("exit %d", outcome.exitCode);
    return how + "; stderr: " + outcome.err;
}

std::string ReadBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(file.Length());
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened() || !file.Write(bytes.data(), bytes.size()))
        throw std::runtime_error("cannot write a test file");
}
}
