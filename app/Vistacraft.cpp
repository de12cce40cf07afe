#include "app/Vistacraft.h"

#include "app/AppPaths.h"
#include "app/Translations.h"
#include "app/Config.h"
#include "app/RuntimeLog.h"
#include "app/SingleInstance.h"
#include "app/UserMessage.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/ProjectGlobals.h"
#include "model/notify/Observer.h"
#include "ui/dialogs/WizardDialog.h"
#include "ui/frame/AboutSplashWnd.h"
#include "ui/frame/VistacraftFrm.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

const char* const PROGRAM_VERSION = "2.00.111102";

wxIMPLEMENT_APP_NO_MAIN(Vistacraft);

namespace
{
void LogNow()
{
    VctLogMessage(wxDateTime::Now().Format("%c", wxDateTime::TimeZone(wxDateTime::GMT1)));
}

wxIcon ProgramIcon()
{
    wxIcon icon;
    const wxString path = AppPaths::Join(AppPaths::GetProgramFolder(), "vistacraft.png");
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        icon.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return icon;
}
}

Vistacraft::Vistacraft() : Vistacraft(wxString())
{
}

Vistacraft::Vistacraft(const wxString& programFolder) : m_startFolder(wxGetCwd())
{
    if (!programFolder.empty())
        AppPaths::SetProgramFolder(programFolder);
    m_log = std::make_unique<vctRuntimeLog>(AppPaths::GetDataFolder());
}

Vistacraft::~Vistacraft()
{
    m_docManager.reset();
    m_log.reset();
}

bool Vistacraft::OnInit()
{
    wxInitAllImageHandlers();
    wxHandleFatalExceptions(true);
    SetUpTranslations();
    wxSetWorkingDirectory(AppPaths::GetProgramFolder());
    m_log->SetUp();
    VctLogMessage(wxString("program verison is:") + PROGRAM_VERSION);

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

    StartCountingModalDialogs();
    if (!CheckSingleInstance())
        return false;

    AboutSplashWnd splash(nullptr, true, wxID_ANY, _("Vistacraft"), wxDefaultPosition, wxSize(572, 330),
                          wxBORDER_NONE | wxSTAY_ON_TOP);
    splash.Centre();
    LogNow();
    splash.ShowModal();
    LogNow();

    SetProjectMap(nullptr);
    m_docManager = std::make_unique<VistacraftDocManager>();
    m_docManager->RegisterProjectTemplate();
    m_docManager->SetNewProjectSource(std::make_unique<vctWizardProjectSource>());
    VctLogMessage("docmanager over.");

    auto* frame = new VistacraftFrm(m_docManager.get(), nullptr, wxID_ANY, _("Vistacraft"));
    SetMainFrame(frame);
    frame->SetIcon(ProgramIcon());
    VctLogMessage("VistacraftFrm create over.");

    // The minimum size comes first so that, where no window manager maximises, the frame
    // is centred at its real size.
    frame->SetMinSize(wxSize(800, 600));
    frame->SetSize(frame->GetMinSize());
    frame->Maximize();
    frame->Centre();
    frame->Show();

    if (!m_fileToOpen.empty())
        OpenProjectFile(m_fileToOpen);

    SetTopWindow(frame);
    if (!frame->IsShownOnScreen())
        frame->RequestUserAttention(wxUSER_ATTENTION_INFO);
    VctLogMessage("Init over.");
    return true;
}

int Vistacraft::OnExit()
{
    m_log->TearDown();
    GetConfig().Save(GetConfig().FilePath);
    ReleaseSubject();
    ReleaseConfig();
    m_singleInstanceChecker.reset();
    m_server.reset();
    DeleteProjectMap();
    DeleteProjectSkin();
    m_docManager.reset();
    wxApp::OnExit();
    return 0;
}

void Vistacraft::OnFatalException()
{
    m_singleInstanceChecker.reset();
    m_server.reset();
    ShowUserMessage(_("Unknown Error! Please report this bug to Sightway, thank you! (Don't forget the log file at "
                      "root folder of application.)"),
                    wxOK | wxCENTRE);
}

void Vistacraft::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.SetSwitchChars("-");
    parser.SetLogo(GetAppName() + "\n");
    parser.AddSwitch("V", "version", _("show version information"));
    parser.AddParam("url(s)", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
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
    if (!m_docManager || path.empty() || !wxFileName::FileExists(path))
        return;
    wxLogNull quiet;
    m_docManager->CreateDocument(path, wxDOC_SILENT);
}

bool Vistacraft::CheckSingleInstance()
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
        m_server = std::make_unique<vctServer>();
        if (m_server->Create(SingleInstanceServicePath()))
            return true;
        wxLogError("Failed to create an IPC service.");
        return false;
    }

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
    name.MakeAbsolute(m_startFolder);
    return name.GetFullPath();
}
