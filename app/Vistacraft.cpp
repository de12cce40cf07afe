/*
 * Drives the program's life. The command line is checked before the toolkit starts. OnInit then
 * logs to stderr and claims the single-instance lock, or forwards its argument to the running copy
 * and quits. With the lock held it sets up the runtime log and hands over to Start, which loads
 * the configuration, shows the splash, builds the document manager and main frame, and opens
 * recovered and requested projects. OnExit releases these, the crash handler drops the lock and
 * server first, and Absolute resolves command-line paths against the folder the program was
 * started from.
 */
#include "app/Vistacraft.h"

#include "app/ScriptedAnswers.h"
#include "app/SingleInstance.h"
#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "base/Translations.h"
#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "document/RecoveryCopy.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/notify/Observer.h"
#include "publish/CommandLinePublish.h"
#include "ui/controls/WindowReports.h"
#include "ui/dialogs/EditorDialogs.h"
#include "ui/dialogs/WizardDialog.h"
#include "ui/frame/AboutSplashWnd.h"
#include "ui/frame/RecoveryTimer.h"
#include "ui/frame/VistacraftFrm.h"
#include "ui/frame/WindowPlacement.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include <cstdio>

const char* const PROGRAM_VERSION = "2.00.111102";

wxIMPLEMENT_APP_NO_MAIN(Vistacraft);

namespace
{
void LogNow()
{
    VctLogMessage(wxDateTime::Now().Format("%c", wxDateTime::TimeZone(wxDateTime::GMT1)));
}

void DescribeProgramOptions(wxCmdLineParser& parser, const wxString& name)
{
    // Shared by CheckCommandLine and OnInitCmdLine, so the early check and the toolkit's own
    // parsing accept the same options; only the logo differs.
    parser.SetSwitchChars("-");
    parser.SetLogo(name + "\n");
    parser.AddSwitch("V", "version", _("show version information"));
    parser.AddParam("url(s)", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

wxIcon ProgramIcon()
{
    wxIcon icon;
    const wxString path = AppPaths::Join(AppPaths::GetProgramFolder(), "vistacraft.png");
    // A missing icon file leaves the icon empty, and wxLogNull keeps a bad file from logging
    // anything.
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        icon.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return icon;
}
}

int CheckCommandLine(int argc, char** argv)
{
    wxCmdLineParser parser(argc, argv);
    // The options the toolkit's own start-up adds, then ours.
    parser.AddSwitch("h", "help", _("show this help message"), wxCMD_LINE_OPTION_HELP);
    parser.AddSwitch(wxString(), "verbose", _("generate verbose log messages"));
    DescribeProgramOptions(parser, "vistacraft");

    wxMessageOutputStderr errors(stderr);
    wxMessageOutput* const previous = wxMessageOutput::Set(&errors);
    // Parse(false) prints no usage itself, so the usage below is the only one printed, followed by
    // the publisher's.
    const int parsed = parser.Parse(false);
    wxMessageOutput::Set(previous);
    if (parsed == 0)
        return -1;
    FILE* const out = parsed == -1 ? stdout : stderr;
    fputs(parser.GetUsageString().utf8_str(), out);
    fputs(("\n" + CommandLinePublishUsage()).utf8_str(), out);
    fflush(out);
    return parsed == -1 ? 0 : 2;
}

Vistacraft::Vistacraft() : Vistacraft(wxString())
{
}

// The start folder is taken here, before OnInit moves the working directory to the program folder;
// Absolute depends on it.
Vistacraft::Vistacraft(const wxString& programFolder) : m_startFolder(wxGetCwd())
{
    if (!programFolder.empty())
        AppPaths::SetProgramFolder(programFolder);
}

Vistacraft::~Vistacraft()
{
    m_docManager.reset();
    m_log.reset();
}

bool Vistacraft::OnInit()
{
    wxInitAllImageHandlers();
    InstallWindowReports();
    // Installed before anything can ask a question, so a scripted run never meets a real box.
    InstallScriptedAnswers();
    wxHandleFatalExceptions(true);
    SetUpTranslations();
    wxSetWorkingDirectory(AppPaths::GetProgramFolder());

    // A second copy must not touch the running copy's log: what it has to say goes to
    // stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // Counting starts before the server exists, so a connection arriving while the configuration
    // error or the splash is up is already refused.
    StartCountingModalDialogs();
    if (!CheckSingleInstance())
        return false;

    m_log = std::make_unique<vctRuntimeLog>(AppPaths::GetDataFolder());
    m_log->SetUp();
    const bool started = Start();
    // The toolkit deletes the active log target when start-up fails; the file target is
    // ours and must be gone from there first.
    if (!started)
        m_log->TearDown();
    return started;
}

bool Vistacraft::Start()
{
    VctLogMessage(wxString("program verison is:") + PROGRAM_VERSION);

    // Runs the toolkit's command-line handling: OnCmdLineParsed stores the first file argument,
    // and help or an error ends start-up here.
    if (!wxApp::OnInit())
        return false;

    if (!GetConfig().Load(AppPaths::GetDataFolder()))
    {
        // Logged before the message so the line is there even if the process is killed meanwhile.
        VctLogMessage("Load config xml fail.");
        ShowUserMessage(_("Loading config file failed! Please delete the vctConfig.xml and try again!"),
                        wxOK | wxICON_EXCLAMATION);
        m_log->TearDown();
        GetConfig().Save(GetConfig().FilePath);
        ReleaseSubject();
        ReleaseConfig();
        return false;
    }
    VctLogMessage("Config check over.");

    // The splash is modal, so start-up waits until it closes; the time is logged on both sides of
    // it.
    AboutSplashWnd splash(nullptr, true, wxID_ANY, _("Vistacraft"), wxDefaultPosition, wxSize(572, 330),
                          wxBORDER_NONE | wxSTAY_ON_TOP);
    splash.Centre();
    LogNow();
    splash.ShowModal();
    LogNow();

    SetProjectMap(nullptr);
    // No map is loaded yet; the editor dialogs get the configuration and a callback that looks the
    // project skin up at each call, not a skin fixed now.
    InstallEditorDialogs(GetConfig(), [] { return GetProjectSkin(); });
    m_docManager = std::make_unique<VistacraftDocManager>();
    m_docManager->RegisterProjectTemplate();
    m_docManager->SetNewProjectSource(std::make_unique<vctWizardProjectSource>());
    VctLogMessage("docmanager over.");

    auto* frame = new VistacraftFrm(m_docManager.get(), nullptr, wxID_ANY, _("Vistacraft"));
    SetMainFrame(frame);
    frame->SetIcon(ProgramIcon());
    VctLogMessage("VistacraftFrm create over.");

    frame->SetMinSize(wxSize(800, 600));
    RestoreWindowPlacement(*frame, GetConfig());
    frame->Show();

    // A project restored from its recovery copy comes before the one on the command line,
    // which then asks whether to save it.
    OfferRecovery(*m_docManager, RecoveryFolder());
    // The timer is made only after recovery has been offered, with the period from the
    // configuration loaded above.
    m_recoveryTimer = std::make_unique<vctRecoveryTimer>(*m_docManager, GetConfig().RecoveryMinutes);
    if (!m_fileToOpen.empty())
        OpenProjectFile(m_fileToOpen);

    SetTopWindow(frame);
    // A frame that did not reach the screen asks for attention; start-up still succeeds.
    if (!frame->IsShownOnScreen())
        frame->RequestUserAttention(wxUSER_ATTENTION_INFO);
    VctLogMessage("Init over.");
    return true;
}

int Vistacraft::OnExit()
{
    // Stopped first, before any of the objects it works on are released.
    m_recoveryTimer.reset();
    if (m_log)
        m_log->TearDown();
    GetConfig().Save(GetConfig().FilePath);
    ReleaseSubject();
    ReleaseConfig();
    // Dropping the checker releases the lock and dropping the server closes the socket, so a copy
    // started from now on becomes the running one.
    m_singleInstanceChecker.reset();
    m_server.reset();
    DeleteProjectMap();
    DeleteProjectSkin();
    // Windows waiting to be deleted may still ask the document manager on their way out.
    DeletePendingObjects();
    m_docManager.reset();
    wxApp::OnExit();
    return 0;
}

void Vistacraft::OnFatalException()
{
    // Lock and server go before the message box, so another copy can start while the box is still
    // up.
    m_singleInstanceChecker.reset();
    m_server.reset();
    ShowUserMessage(_("Unknown Error! Please report this bug to Sightway, thank you! (Don't forget the log file at "
                      "root folder of application.)"),
                    wxOK | wxCENTRE);
}

void Vistacraft::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    // The toolkit adds its own options first, then ours: the order CheckCommandLine builds by
    // hand.
    DescribeProgramOptions(parser, GetAppName());
}

bool Vistacraft::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxApp::OnCmdLineParsed(parser);
    if (parser.GetParamCount() > 0)
        m_fileToOpen = Absolute(parser.GetParam(0));
    return true;
}

bool Vistacraft::OnCmdLineHelp(wxCmdLineParser& parser)
{
    parser.Usage();
    return false;
}

bool Vistacraft::OnCmdLineError(wxCmdLineParser& parser)
{
    parser.Usage();
    return false;
}

void Vistacraft::OpenProjectFile(const wxString& path)
{
    // A request before the document manager exists, an empty path and anything but an existing
    // file are all dropped without a word.
    if (!m_docManager || path.empty() || !wxFileName::FileExists(path))
        return;
    // A file that cannot be read is told by the document manager (and logged).
    m_docManager->CreateDocument(path, wxDOC_SILENT);
}

bool Vistacraft::CheckSingleInstance(bool mayTakeOver)
{
    const wxString folder = AppPaths::GetPrivateRuntimeFolder();
    m_singleInstanceChecker = std::make_unique<wxSingleInstanceChecker>();
    if (folder.empty() || !m_singleInstanceChecker->Create(SINGLE_INSTANCE_NAME, folder))
    {
        wxLogError("Failed to create an IPC service.");
        return false;
    }
    if (!m_singleInstanceChecker->IsAnotherRunning())
    {
        // The callback captures this application object; the server lives in m_server, reset in
        // OnExit and in the crash handler.
        m_server = std::make_unique<vctServer>([this](const wxString& path) { OpenProjectFile(path); });
        if (m_server->Create(SingleInstanceServicePath()))
            return true;
        wxLogError("Failed to create an IPC service.");
        return false;
    }

    if (mayTakeOver && !WaitForSingleInstanceListener())
    {
        // The lock outlived a copy that was killed, and its process id now belongs to some
        // other process: nobody listens, so this copy is the one that runs.
        wxLogMessage("No running copy listens: the single-instance lock is stale.");
        m_singleInstanceChecker.reset();
        // The lock file is removed by hand, and the retry runs with take-over off, so a second
        // failure cannot loop.
        wxRemoveFile(AppPaths::Join(folder, SINGLE_INSTANCE_NAME));
        return CheckSingleInstance(false);
    }
    // Another copy holds the lock: the last command-line argument, made absolute, is sent to it;
    // with no argument or no connection the user is told instead. Either way this copy ends.
    vctClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection(IPC_HOST, SingleInstanceServicePath(), IPC_TOPIC));
    if (connection && argc > 1)
    {
        connection->Execute(Absolute(argv[argc - 1]));
        connection->Disconnect();
    }
    else
    {
        ShowUserMessage(_("You have already run this application on your computer."), wxOK | wxICON_INFORMATION);
    }
    m_singleInstanceChecker.reset();
    return false;
}

wxString Vistacraft::Absolute(const wxString& path) const
{
    wxFileName name(path);
    // Relative paths resolve against the start folder: "a.vct" started in /home/u becomes
    // /home/u/a.vct; absolute paths stay as they are.
    name.MakeAbsolute(m_startFolder);
    return name.GetFullPath();
}
