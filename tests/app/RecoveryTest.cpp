// The recovery copy seen the way an author meets it: the real program is started, edited,
// killed, and started again; the second start offers the copy and restores the edits.
#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "document/RecoveryCopy.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using AppPaths::Join;

// The program with a program folder of its own (its resources linked in), so that its
// configuration and runtime log are its own.
class ProgramFolder
{
public:
    // Copies the built binary into the temporary folder and makes it executable for the user. Each
    // resource folder that exists is linked rather than copied, so resources are shared while the
    // configuration and runtime log land beside this copy.
    ProgramFolder()
    {
        const wxString built = vcttest::ProgramFolder();
        wxCopyFile(Join(built, "vistacraft"), Binary());
        wxFileName(Binary()).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        for (const char* resource : {"Skin", "Resource", "Libraries", "help"})
            if (wxFileName::DirExists(Join(built, resource)))
                symlink(Join(built, resource).fn_str(), Join(m_folder.Path(), resource).fn_str());
    }
    wxString Binary() const { return m_folder.File("vistacraft"); }
    wxString File(const wxString& name) const { return m_folder.File(name); }

    // Reads the log afresh on each call, so WaitFor can poll it while the program runs.
    bool LogContains(const wxString& text) const
    {
        return vcttest::ReadTextFile(File(RUNTIME_LOG_FILE_NAME)).Contains(text);
    }

private:
    vcttest::TempDir m_folder;
};

// One run of the program: started, then watched, driven and waited for.
class ProgramRun
{
public:
    // The argument strings are built before fork, and `words` owns their storage for execv. The
    // child sends its stderr to the "err" capture file and sets the extra environment only in
    // itself. If execv fails, the child ends with code 127.
    ProgramRun(const wxString& binary, const std::vector<wxString>& arguments,
        const std::vector<std::pair<wxString, wxString>>& environment)
    {
        std::vector<std::string> words{std::string(binary.utf8_str())};
        for (const wxString& argument : arguments)
            words.emplace_back(argument.utf8_str());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string errPath(m_capture.File("err").utf8_str());
        m_pid = fork();
        if (m_pid == 0)
        {
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            for (const auto& [name, value] : environment)
                setenv(name.utf8_str(), value.utf8_str(), 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    // A run still going when the test leaves, for example after a failed ASSERT, is killed and
    // reaped so no program outlives the test.
    ~ProgramRun()
    {
        if (m_pid > 0 && !Ended())
        {
            kill(m_pid, SIGKILL);
            WaitForEnd(5000);
        }
    }

    pid_t Pid() const { return m_pid; }
    // The status is kept once waitpid reaps the child: a later waitpid on the same id would find
    // nothing, so m_ended must not be recomputed.
    bool Ended()
    {
        if (!m_ended && m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return m_ended;
    }
    bool WaitForEnd(int ms)
    {
        return vcttest::WaitFor([this] { return Ended(); }, ms);
    }
    bool Exited() const { return m_ended && WIFEXITED(m_status); }
    // Gives -1 for a run that did not exit normally. Signal gives 0 unless the run ended by a
    // signal.
    int ExitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
    int Signal() const { return m_ended && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }
    // The program's stderr so far, where the test answers and messages appear as "answer: yes" and
    // "message: ...".
    wxString Errors() const { return vcttest::ReadTextFile(m_capture.File("err")); }

private:
    vcttest::TempDir m_capture;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};

// Asks the top-level window of process `pid` to close, as a window manager's close box does.
bool CloseWindowOf(pid_t pid)
{
    // Uses an X connection of its own and looks only at the root window's direct children that are
    // viewable. A window matches when its _NET_WM_PID holds exactly one CARDINAL equal to `pid`.
    // The first match gets a WM_DELETE_WINDOW client message, and the result is false when there
    // is no display or no match.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool sent = false;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count && !sent; ++i)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Xlib returns format-32 property items as longs, which is why the item is read as an
        // unsigned long.
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
        {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            sent = XSendEvent(display, children[i], False, NoEventMask, &event) != 0;
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    // XCloseDisplay flushes the connection, which delivers the queued close request before the
    // function returns.
    XCloseDisplay(display);
    return sent;
}

// Reads the project from `contentPath` under the name `projectFile`, using the skin of the built
// program. Returns the X of each point of each path in map order; the list is empty when reading
// fails.
std::vector<double> PointXs(const wxString& contentPath, const wxString& projectFile)
{
    vctSkin skin(Join(vcttest::ProgramFolder(), "Skin"));
    vctMap map;
    std::vector<double> xs;
    if (!ReadProjectFileFrom(contentPath, projectFile, skin, map, nullptr))
        return xs;
    for (const auto& path : map.GetPaths())
        for (const auto& point : path->GetPoints())
            xs.push_back(point->X);
    return xs;
}

// Compares the two lists position by position with exact equality. For example, before {10, 20}
// and after {11, 25} with `by` 1 gives 1.
size_t CountMovedBy(const std::vector<double>& before, const std::vector<double>& after, double by)
{
    size_t moved = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        moved += after[i] == before[i] + by ? 1 : 0;
    return moved;
}
}

TEST(Recovery, AnEditSurvivesAKillAndIsRestoredAtTheNextStart)
{
    // `work` holds the sample project. `state` becomes XDG_STATE_HOME, under whose vistacraft
    // folder the recovery copies are looked for. `runtime` becomes XDG_RUNTIME_DIR, keeping these
    // runs apart from any other running copy.
    vcttest::TempDir work, state, runtime;
    const vcttest::ProcessOutcome made = vcttest::RunProcess(
        Join(vcttest::ProgramFolder(), "vct_sampleproject"), {work.Path()});
    ASSERT_EQ(made.exitCode, 0) << vcttest::Describe(made);
    const wxString project = work.File("Sample.vct");
    // Kept to prove later that neither the recovery copy nor the kill touched the project file.
    const wxString original = vcttest::ReadTextFile(project);
    const std::vector<double> before = PointXs(project, project);
    ASSERT_FALSE(before.empty());

    ProgramFolder program;
    {
        // A copy every 1.2 s, the window where the test can reach the stage.
        vctConfig config;
        config.RecoveryMinutes = 0.02;
        config.WindowRect = wxRect(0, 0, 1200, 900);
        ASSERT_TRUE(config.Save(program.File(CONFIG_FILE_NAME)));
    }
    const std::vector<std::pair<wxString, wxString>> environment = {{"XDG_STATE_HOME", state.Path()},
                                                                    {"XDG_RUNTIME_DIR", runtime.Path()}};
    const wxString copies = Join(state.Path(), "vistacraft");
    {
        ProgramRun first(program.Binary(), {project}, environment);
        // The program's log is polled until start-up ends; the extra pumping lets the window
        // settle before input is simulated.
        ASSERT_TRUE(vcttest::WaitFor([&] { return program.LogContains("Init over."); }, 60000)) << first.Errors();
        vcttest::PumpEvents(1500);

        // Every point of the stage in a box, then one step to the right.
        wxUIActionSimulator input;
        // Drags a box from (30, 200) to (980, 520) in ten steps of (95, 32), pumping events
        // between steps so each move is seen.
        input.MouseMove(30, 200);
        vcttest::PumpEvents(200);
        input.MouseDown();
        for (int step = 1; step <= 10; ++step)
        {
            input.MouseMove(30 + step * 95, 200 + step * 32);
            vcttest::PumpEvents(50);
        }
        input.MouseUp();
        vcttest::PumpEvents(300);
        // Moves the selection one step right, which CountMovedBy later expects as X + 1.
        input.Char(WXK_RIGHT);

        ASSERT_TRUE(vcttest::WaitFor([&] { return FindRecoveryCopy(copies).has_value(); }, 20000))
            << "no recovery copy was written";
        const std::optional<vctRecoveryCopy> copy = FindRecoveryCopy(copies);
        EXPECT_EQ(copy->ProjectFile, project);
        // The copy is read under the project's name, since it stands in for that project.
        EXPECT_GT(CountMovedBy(before, PointXs(copy->Path, project), 1), 0u) << "the copy holds the edit";
        EXPECT_EQ(vcttest::ReadTextFile(project), original) << "the project file is left alone";

        // SIGKILL gives the program no chance to clean up, so the recovery copy stays behind as
        // after a crash.
        kill(first.Pid(), SIGKILL);
        ASSERT_TRUE(first.WaitForEnd(10000));
        EXPECT_EQ(first.Signal(), SIGKILL);
    }

    // Restore at the question, then Yes when closing asks to save.
    ProgramRun second(program.Binary(), {}, {{"XDG_STATE_HOME", state.Path()},
                                      {"XDG_RUNTIME_DIR", runtime.Path()},
                                      {"VISTACRAFT_TEST_ANSWERS", "yes,yes"}});
    // The second run gets no project argument. The two answers accept the restore question and
    // then the save question at closing. The first answer shows in stderr once the question was
    // asked.
    ASSERT_TRUE(vcttest::WaitFor([&] { return second.Errors().Contains("answer: yes"); }, 60000)) << second.Errors();
    ASSERT_TRUE(vcttest::WaitFor([&] { return program.LogContains("Init over."); }, 30000));
    const wxString said = second.Errors();
    EXPECT_TRUE(said.Contains("message: Vistacraft ended before " + project + " was saved")) << said;
    EXPECT_TRUE(said.Contains("A recovery copy of it was written on ")) << said;
    EXPECT_EQ(vcttest::ReadTextFile(project), original) << "restored, not yet saved";

    vcttest::PumpEvents(500);
    // Closing goes through the window manager's close request, so the program runs its normal
    // close path with its save question.
    ASSERT_TRUE(CloseWindowOf(second.Pid()));
    ASSERT_TRUE(second.WaitForEnd(30000)) << second.Errors();
    EXPECT_TRUE(second.Exited()) << "signal " << second.Signal();
    EXPECT_EQ(second.ExitCode(), 0) << second.Errors();
    EXPECT_TRUE(second.Errors().Contains("has not been saved")) << "closing asked to save the restored project";

    // After the Yes to saving, the project file itself now holds the moved points.
    EXPECT_GT(CountMovedBy(before, PointXs(project, project), 1), 0u) << "the saved project holds the edit";
    EXPECT_FALSE(FindRecoveryCopy(copies).has_value()) << "saving removed the copy";
}
