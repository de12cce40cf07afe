// Start-up, single instance and shut-down, seen the way a user sees them: this test
// process is the running copy; further copies are started as real processes.
#include "app/SingleInstance.h"
#include "app/Vistacraft.h"
#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"
#include "ui/frame/VistacraftFrm.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{
// The title of the program's message boxes; WindowTitled looks for it on the display.
const char* const MESSAGE_TITLE = "Sightway Vistacraft";

// The program folder of the copy running inside this test process. main creates it and builds the
// app on it.
wxString RunningProgramFolder()
{
    return vcttest::ProcessRoot() + "/program";
}

// wxTOKEN_STRTOK drops empty lines, so a trailing newline adds no empty last line.
wxArrayString LogLines(const wxString& folder)
{
    return wxStringTokenize(vcttest::ReadTextFile(AppPaths::Join(folder, RUNTIME_LOG_FILE_NAME)), "\n",
                            wxTOKEN_STRTOK);
}

// Matches `text` anywhere within a single line.
bool LogContains(const wxString& folder, const wxString& text)
{
    for (const wxString& line : LogLines(folder))
        if (line.Contains(text))
            return true;
    return false;
}

// Top-level windows on the display, by title (any process).
bool WindowTitled(const wxString& title)
{
    // xwininfo lists every window with its title in quotes, and the quotes make the match exact. A
    // search for "Vistacraft" would not match "Sightway Vistacraft". wxEXEC_NODISABLE keeps this
    // process's windows enabled during the call.
    wxArrayString output, errors;
    wxExecute("xwininfo -root -tree", output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    for (const wxString& line : output)
        if (line.Contains("\"" + title + "\""))
            return true;
    return false;
}

// Another copy of the program, run from a program folder of its own.
class ProgramCopy
{
public:
    // The binary is copied into the copy's own folder, so its configuration and log are its own.
    // With `ownInstance` it gets a fresh XDG_RUNTIME_DIR and cannot find the running test process.
    // Otherwise it inherits the environment and meets the running copy as a second copy would.
    explicit ProgramCopy(bool ownInstance)
    {
        const wxString binary = AppPaths::Join(vcttest::ProgramFolder(), "vistacraft");
        m_binary = m_folder.File("vistacraft");
        wxCopyFile(binary, m_binary);
        wxFileName(m_binary).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        if (ownInstance)
        {
            // A separate runtime folder: this copy does not see the running test process.
            m_runtime = std::make_unique<vcttest::TempDir>();
            wxGetEnvMap(&m_env.env);
            m_env.env["XDG_RUNTIME_DIR"] = m_runtime->Path();
        }
        else
        {
            wxGetEnvMap(&m_env.env);
        }
    }

    // Kills a copy still alive, then waits for the end event that sets m_ended.
    ~ProgramCopy()
    {
        if (m_pid && wxProcess::Exists(m_pid))
            wxProcess::Kill(m_pid, wxSIGKILL);
        vcttest::WaitFor([this] { return m_ended; }, 5000);
    }

    const wxString& Folder() const { return m_folder.Path(); }
    // XDG_RUNTIME_DIR of a copy with an instance of its own.
    wxString RuntimeFolder() const { return m_runtime ? m_runtime->Path() : wxString(); }

    // Arguments are appended to the command line after a space. Each Start makes a new wxProcess
    // whose end handler sets m_ended; the working folder defaults to the copy's own folder.
    void Start(const wxString& arguments, const wxString& workingFolder = wxString())
    {
        m_env.cwd = workingFolder.empty() ? m_folder.Path() : workingFolder;
        m_process = new wxProcess();
        m_process->Bind(wxEVT_END_PROCESS, [this](wxProcessEvent& event) {
            m_ended = true;
            event.Skip(); // lets the process object delete itself
        });
        m_pid = wxExecute(m_binary + (arguments.empty() ? "" : " " + arguments), wxEXEC_ASYNC, m_process, &m_env);
        ASSERT_NE(m_pid, 0);
    }

    bool WaitForEnd(int ms) { return vcttest::WaitFor([this] { return m_ended; }, ms); }
    bool Ended() const { return m_ended; }
    // Only a copy not yet ended is killed; either way the end event is awaited.
    void Kill()
    {
        if (m_pid && !m_ended)
            wxProcess::Kill(m_pid, wxSIGKILL);
        WaitForEnd(5000);
    }

private:
    vcttest::TempDir m_folder;
    std::unique_ptr<vcttest::TempDir> m_runtime;
    wxString m_binary;
    wxExecuteEnv m_env;
    wxProcess* m_process = nullptr; // deletes itself after the end event
    long m_pid = 0;
    bool m_ended = false;
};

// A small real project: the file and its project folder.
void WriteProject(const wxString& file)
{
    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
    vctSkin skin(AppPaths::Join(RunningProgramFolder(), "Skin"));
    vctMap map(wxString(), file);
    ASSERT_TRUE(WriteProjectFile(file, skin, map));
}

// Empty when no document is open.
wxString CurrentDocumentPath()
{
    wxDocument* document = wxGetApp().GetDocManager()->GetCurrentDocument();
    return document ? document->GetFilename() : wxString();
}
}

TEST(Startup, RunningCopyLogsEveryStepInOrderAndMadeItsConfiguration)
{
    const wxArrayString lines = LogLines(RunningProgramFolder());
    ASSERT_FALSE(lines.empty());
    // The first log line must be the version line exactly, after a two-digit, two-digit,
    // four-digit date.
    wxRegEx firstLine("^[0-9]{2}/[0-9]{2}/[0-9]{4}: Vistacraft LogMessage: program verison is:2\\.00\\.111102$");
    EXPECT_TRUE(firstLine.Matches(lines[0])) << lines[0];

    const char* const steps[] = {"Config check over.", "docmanager over.", "VistacraftFrm create over.",
                                 "Init over."};
    // `at` is never reset, so each step must appear at or after the line of the step before it.
    // "Init over." found above "docmanager over." would leave `at` at the end and fail.
    size_t at = 0;
    for (const char* step : steps)
    {
        while (at < lines.size() && !lines[at].Contains(step))
            ++at;
        EXPECT_LT(at, lines.size()) << step << " missing or out of order";
    }

    const wxString config = vcttest::ReadTextFile(AppPaths::Join(RunningProgramFolder(), CONFIG_FILE_NAME));
    EXPECT_TRUE(config.Contains("<Vistacraft Version=\"2.00.111102\">"));
    EXPECT_TRUE(config.Contains("<SkinDir>" + RunningProgramFolder() + "/Skin/</SkinDir>"));

    VistacraftFrm* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Vistacraft");
    EXPECT_EQ(frame->GetMinSize(), wxSize(800, 600));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(wxGetApp().GetTopWindow(), frame);
}

TEST(Startup, FreshStartEmptiesTheOldLogAndCreatesMissingConfiguration)
{
    ProgramCopy copy(true);
    // The old log is filled first to show that a fresh start empties it.
    vcttest::WriteTextFile(AppPaths::Join(copy.Folder(), RUNTIME_LOG_FILE_NAME), "old content\n");
    copy.Start("-V");
    ASSERT_TRUE(vcttest::WaitFor([&] { return LogContains(copy.Folder(), "Init over."); }, 30000));

    const wxArrayString lines = LogLines(copy.Folder());
    EXPECT_FALSE(LogContains(copy.Folder(), "old content"));
    EXPECT_TRUE(lines[0].EndsWith(": Vistacraft LogMessage: program verison is:2.00.111102"));

    const wxString configPath = AppPaths::Join(copy.Folder(), CONFIG_FILE_NAME);
    EXPECT_TRUE(LogContains(copy.Folder(), configPath + " load over"));
    vctConfig defaults;
    ASSERT_TRUE(defaults.Read(configPath));
    // The values a configuration gets when start-up writes one that was missing.
    EXPECT_EQ(defaults.StageDir, copy.Folder() + "/Workspace");
    EXPECT_EQ(defaults.TextAlign, 3);
    // The copy keeps running; its destructor kills it.
    EXPECT_FALSE(copy.Ended());
}

TEST(Startup, ConfigurationWithoutLinkToURLStopsStartUp)
{
    ProgramCopy copy(true);
    vctConfig config;
    const wxString configPath = AppPaths::Join(copy.Folder(), CONFIG_FILE_NAME);
    ASSERT_TRUE(config.Save(configPath));
    wxString text = vcttest::ReadTextFile(configPath);
    // Replace returns how many were removed, so a count above 0 proves the LinkToURL element was
    // there to delete.
    ASSERT_GT(text.Replace(wxString("<LinkToURL>") + config.LinkToURLDir + "</LinkToURL>", ""), 0);
    vcttest::WriteTextFile(configPath, text);

    copy.Start("");
    // Start-up stopping shows a message box with the program's title, and the copy waits on it.
    ASSERT_TRUE(vcttest::WaitFor([] { return WindowTitled(MESSAGE_TITLE); }, 30000));
    EXPECT_TRUE(LogContains(copy.Folder(), "Load config error.Delete the vctConfig.xml first."));
    EXPECT_TRUE(LogContains(copy.Folder(), "Load config xml fail."));
    EXPECT_FALSE(LogContains(copy.Folder(), "Config check over."));
    // The copy would wait on its message box, so it is killed.
    copy.Kill();
}

TEST(Startup, SecondCopyForwardsItsLastArgumentAndEndsSilently)
{
    vcttest::TempDir work;
    WriteProject(work.File("First.vct"));
    WriteProject(work.File("Second.vct"));

    // A copy without its own runtime folder finds this running process and acts as a second copy.
    ProgramCopy copy(false);
    // Relative names: the running copy must get them resolved against the second copy's folder.
    copy.Start("First.vct Second.vct", work.Path());
    // A second copy that hands over its file ends by itself. One still running after 30 s probably
    // waits on a message.
    ASSERT_TRUE(copy.WaitForEnd(30000)) << "the second copy did not end (did it show a message?)";
    // Only the last argument is forwarded, so Second.vct and not First.vct becomes the current
    // document.
    EXPECT_TRUE(vcttest::WaitFor([&] { return CurrentDocumentPath() == work.File("Second.vct"); }, 10000))
        << CurrentDocumentPath();
}

TEST(Startup, SecondCopyWithoutArgumentTellsTheUserAndEnds)
{
    ProgramCopy copy(false);
    copy.Start("");
    EXPECT_TRUE(vcttest::WaitFor([] { return WindowTitled(MESSAGE_TITLE); }, 30000));
    // The copy stays open behind its message until killed.
    EXPECT_FALSE(copy.Ended());
    copy.Kill();
}

TEST(Startup, AFileForwardedWhileAModalDialogIsShownOpensOnceItCloses)
{
    vcttest::TempDir work;
    WriteProject(work.File("Waiting.vct"));
    ProgramCopy copy(false);
    bool copyEnded = false;
    wxString openWhileShown;

    wxDialog dialog(nullptr, wxID_ANY, "Busy");
    // CallAfter runs inside the modal loop, so the second copy starts and ends while the dialog is
    // shown.
    dialog.CallAfter([&] {
        copy.Start(work.File("Waiting.vct"));
        copyEnded = copy.WaitForEnd(30000);
        vcttest::PumpEvents(600); // the running copy would open it now, inside the dialog
        openWhileShown = CurrentDocumentPath();
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();

    EXPECT_TRUE(copyEnded) << "the second copy hands its file over and ends";
    // The forwarded file must not be open while the dialog is up; it opens only after EndModal,
    // within 10 s.
    EXPECT_NE(openWhileShown, work.File("Waiting.vct"));
    EXPECT_TRUE(vcttest::WaitFor([&] { return CurrentDocumentPath() == work.File("Waiting.vct"); }, 10000))
        << CurrentDocumentPath();
}

// After a kill the lock file stays, and its process id may be reused by any process.
TEST(Startup, AStaleLockWhoseIdNowBelongsToAnotherProcessDoesNotStopTheProgram)
{
    ProgramCopy copy(true);
    const wxString lockFolder = AppPaths::Join(copy.RuntimeFolder(), "vistacraft");
    ASSERT_TRUE(AppPaths::EnsurePrivateFolder(lockFolder));
    const wxString lock = AppPaths::Join(lockFolder, SINGLE_INSTANCE_NAME);
    // The lock names this test process, which is alive. The copy, with a runtime folder of its
    // own, must still take the lock and start.
    vcttest::WriteTextFile(lock, wxString::Format("%lu", wxGetProcessId())); // alive, not a copy
    ASSERT_EQ(chmod(lock.fn_str(), 0600), 0);

    copy.Start("");
    EXPECT_TRUE(vcttest::WaitFor([&] { return LogContains(copy.Folder(), "Init over."); }, 30000))
        << "the copy took the lock over and started";
    EXPECT_FALSE(copy.Ended());
    // No message box was shown for the lock.
    EXPECT_FALSE(WindowTitled(MESSAGE_TITLE));
}

TEST(Startup, StartUpFileThatIsAFolderOrMissingOpensNothing)
{
    vcttest::TempDir work;
    const wxString before = CurrentDocumentPath();
    // A folder and a missing file are both given; neither changes the current document.
    wxGetApp().OpenProjectFile(work.Path());
    wxGetApp().OpenProjectFile(work.File("missing.vct"));
    EXPECT_EQ(CurrentDocumentPath(), before);
}

TEST(Startup, SecondCopyOfTheSameProgramFolderEndsCleanlyAndLeavesTheRunningLogWhole)
{
    // The same program folder as the running copy, so both name the same runtime log.
    const wxString binary = AppPaths::Join(RunningProgramFolder(), "vistacraft");
    if (!wxFileName::FileExists(binary))
    {
        // The binary is placed in the running copy's folder only when absent, so the second copy
        // shares that folder's configuration and log.
        ASSERT_TRUE(wxCopyFile(AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"), binary));
        wxFileName(binary).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    }
    vcttest::TempDir work;
    WriteProject(work.File("Forwarded.vct"));

    const vcttest::ProcessOutcome second =
        vcttest::RunProcess(binary, {work.File("Forwarded.vct")}, {}, {}, wxString(), true);
    ASSERT_TRUE(second.started);
    EXPECT_EQ(second.signal, 0) << vcttest::Describe(second);
    ASSERT_TRUE(vcttest::WaitFor([&] { return CurrentDocumentPath() == work.File("Forwarded.vct"); }, 10000));

    VctLogMessage("line after the second copy");
    const wxString log = vcttest::ReadTextFile(AppPaths::Join(RunningProgramFolder(), RUNTIME_LOG_FILE_NAME));
    // Emptying the file while the running copy keeps writing at its old position would leave a run
    // of zero bytes before its next line, which this search for character 0 finds.
    EXPECT_EQ(log.Find(wxUniChar(0)), wxNOT_FOUND) << "the running copy's log was emptied under it";
    EXPECT_TRUE(log.Contains("program verison is:2.00.111102"));
    EXPECT_TRUE(log.Contains("Init over."));
    EXPECT_TRUE(log.Contains("line after the second copy"));
}

TEST(Startup, ForwardedProjectThatCannotBeReadKeepsTheOpenOneAndSaysWhy)
{
    vcttest::TempDir work;
    WriteProject(work.File("Good.vct"));
    wxGetApp().OpenProjectFile(work.File("Good.vct"));
    ASSERT_EQ(CurrentDocumentPath(), work.File("Good.vct"));

    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(work.File("Broken.vct"))));
    // A broken file whose reason quotes bytes that are not UTF-8.
    wxFFile broken(work.File("Broken.vct"), "wb");
    // The Map element is never closed, and its name holds the bytes 0xFF 0xFE, which are not
    // UTF-8.
    broken.Write(std::string("<?xml version=\"1.0\"?><Vistacraft><Map Name=\"\xff\xfe\"></Vistacraft>"));
    broken.Close();

    {
        vcttest::CapturedMessages messages;
        wxGetApp().OpenProjectFile(work.File("Broken.vct"));
        // Exactly one message, so the failure is told once.
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_TRUE(messages.Contains("Broken.vct cannot be opened: it is damaged or is no project file (cannot parse")) << messages.Texts()[0];
    }
    EXPECT_EQ(CurrentDocumentPath(), work.File("Good.vct"));
    EXPECT_TRUE(LogContains(RunningProgramFolder(), "project not opened: " + work.File("Broken.vct") + ": it is damaged or is no project file (cannot parse"));
}

TEST(Startup, OpenedProjectSaysWhatItMissesOnce)
{
    vcttest::TempDir work;
    const wxString file = work.File("Quiet.vct");
    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
    {
        vctSkin skin(AppPaths::Join(RunningProgramFolder(), "Skin"));
        vctMap map(wxString(), file);
        auto path = std::make_unique<vctPath>(&map);
        path->SetName("Hall");
        // The sound file is named inside the project folder but never written, so it is missing at
        // opening.
        path->SoundFile = AppPaths::Join(ProjectFolderOf(file), "Sound/gone.mp3");
        map.AddPath(std::move(path));
        ASSERT_TRUE(WriteProjectFile(file, skin, map));
    }
    vcttest::CapturedMessages messages;
    wxGetApp().OpenProjectFile(file);
    ASSERT_EQ(CurrentDocumentPath(), file);
    wxString said;
    for (const wxString& text : messages.Texts())
        said += text + "\n";
    // One message that names the missing file, not one per place it is missed.
    ASSERT_EQ(messages.Texts().size(), 1u) << said;
    EXPECT_TRUE(messages.Contains("gone.mp3")) << messages.Texts()[0];
}

TEST(Startup, HelpAndCommandLineErrorsNeedNoDisplay)
{
    struct Case
    {
        const char* argument;
        int exitCode;
        bool onStdout;
    };
    // Help goes to stdout with exit code 0; an unknown option goes to stderr with exit code 2.
    const Case cases[] = {{"--help", 0, true}, {"-h", 0, true}, {"--no-such-option", 2, false}};
    for (const Case& c : cases)
    {
        vcttest::TempDir work;
        // DISPLAY and WAYLAND_DISPLAY are passed in the list whose absence the test name says the
        // program does not need.
        const vcttest::ProcessOutcome outcome =
            vcttest::RunProcess(AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"), {c.argument},
                                {"DISPLAY", "WAYLAND_DISPLAY"}, {}, work.Path());
        ASSERT_TRUE(outcome.started);
        EXPECT_EQ(outcome.signal, 0) << c.argument << ": " << vcttest::Describe(outcome);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.argument << ": " << vcttest::Describe(outcome);
        const wxString& usage = c.onStdout ? outcome.out : outcome.err;
        EXPECT_TRUE(usage.Contains("Usage: vistacraft")) << c.argument << ": " << outcome.out << outcome.err;
        // Every option, the publishing ones too, on a line of its own.
        for (const char* option : {"--version", "--verbose", "--publish", "--output", "--name", "--web"})
            EXPECT_TRUE(usage.Contains(wxString("\n  ") + option) || usage.Contains(wxString(", ") + option))
                << c.argument << " lacks " << option << ": " << usage;
    }
}

int main(int argc, char** argv)
{
    // InitGoogleTest takes its own flags out of argc and argv before they are passed on.
    testing::InitGoogleTest(&argc, argv);
    vcttest::IsolateEnvironment();
    wxFileName::Mkdir(RunningProgramFolder(), 0700);
    // The app built on RunningProgramFolder is the running copy the tests above reach through
    // wxGetApp, GetMainFrame and its log.
    return vcttest::RunTests(argc, argv, new Vistacraft(RunningProgramFolder()), true);
}
