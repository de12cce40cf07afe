#include "publish/CommandLinePublish.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/ProjectGlobals.h"
#include "model/Skin.h"
#include "publish/PlayerConfig.h"
#include "publish/PublishJob.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstring>
#include <memory>

namespace
{
constexpr int EXIT_PUBLISHED = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

const char* const PROGRAM_NAME = "vistacraft";

// A message as one line of the terminal.
wxString OneLine(const wxString& text)
{
    wxString line = text;
    line.Replace("\r", " ");
    line.Replace("\n", " ");
    return line.Trim(true).Trim(false);
}

void PrintError(const wxString& text)
{
    fprintf(stderr, "%s: %s\n", PROGRAM_NAME, OneLine(text).utf8_str().data());
    fflush(stderr);
}

// Said on stderr and in the run's log.
void PrintWarning(const wxString& text)
{
    VctLogMessage("warning: " + text);
    fprintf(stderr, "%s: warning: %s\n", PROGRAM_NAME, OneLine(text).utf8_str().data());
    fflush(stderr);
}

void PrintLine(FILE* out, const wxString& text)
{
    fprintf(out, "%s\n", text.utf8_str().data());
    fflush(out);
}

// Messages meant for a message box go to stderr; a question gets the answer that changes
// nothing.
int AnswerOnConsole(const wxString& text, const wxString&, long style)
{
    PrintError(text);
    if (style & wxYES_NO)
        return wxNO;
    return (style & wxCANCEL) ? wxCANCEL : wxOK;
}

wxString Absolute(const wxString& path)
{
    wxFileName name(path);
    name.MakeAbsolute();
    return name.GetFullPath();
}

struct Arguments
{
    wxString project;
    wxString output;
    wxString name;
    bool web = false;
};

const wxCmdLineEntryDesc* PublishOptions()
{
    static const wxCmdLineEntryDesc description[] = {
        {wxCMD_LINE_SWITCH, "h", "help", "show this help", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_OPTION, nullptr, "publish", "project file (.vct) to publish", wxCMD_LINE_VAL_STRING,
         wxCMD_LINE_OPTION_MANDATORY},
        {wxCMD_LINE_OPTION, nullptr, "output", "folder that receives the tour's folder (default: the project's when it is a full path outside the project, else Vistacraft Tours in the documents folder)",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "name", "name of the tour's folder and page (default: the project's)",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_SWITCH, nullptr, "web", "publish for a web server (default: the project's choice)",
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    return description;
}

// 0 with `arguments` filled, -1 after the help, else the exit code (the parser printed
// the usage).
int ParseArguments(int argc, char** argv, Arguments& arguments)
{
    wxCmdLineParser parser(PublishOptions(), argc, argv);
    const int parsed = parser.Parse(true);
    if (parsed == -1)
        return -1;
    if (parsed != 0)
        return EXIT_USAGE;
    parser.Found("publish", &arguments.project);
    parser.Found("output", &arguments.output);
    parser.Found("name", &arguments.name);
    arguments.web = parser.Found("web");
    return 0;
}

// The run itself; `logPath` is named when publishing fails.
int Publish(const Arguments& arguments, const wxString& logPath)
{
    const wxString project = Absolute(arguments.project);
    if (!wxFileName::FileExists(project))
    {
        PrintError("project file not found: " + project);
        return EXIT_FAILED;
    }

    // The project objects of the process, as the program holds them for an open project.
    SetProjectSkin(std::make_unique<vctSkin>(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin")));
    SetProjectMap(std::make_unique<vctMap>());
    vctSkin& skin = *GetProjectSkin();
    vctMap& map = *GetProjectMap();
    wxString error;
    if (!ReadProjectFile(project, skin, map, nullptr, &error))
    {
        PrintError("cannot read the project " + project + ": " + error);
        return EXIT_FAILED;
    }

    for (const wxString& leftOut : map.GetLeftOutAtLoad())
        PrintWarning(leftOut);

    const PublishSettings& settings = map.GetPublishSettings();
    const wxString name = arguments.name.empty() ? settings.PublishName : arguments.name;
    wxString folder = arguments.output;
    if (folder.empty())
    {
        wxString refusal;
        folder = ResolvePublishOutputFolder(settings.PublishDir, map.GetProjectDir(), DefaultPublishFolder(), &refusal);
        if (!refusal.empty())
            PrintWarning(refusal + "; publishing into " + folder);
    }
    const bool web = arguments.web || settings.PublishToWeb;
    if (name.empty())
    {
        PrintError("the project has no publish name; give one with --name");
        return EXIT_FAILED;
    }
    if (map.GetPathCount() == 0)
    {
        PrintError("No paths,please add a path.");
        return EXIT_FAILED;
    }
    const size_t orderedPaths = PublishedPaths(map, settings.PublishPathOrder).size();
    if (orderedPaths > 0 && orderedPaths < settings.PublishPathOrder.size())
        PrintWarning("the publishing order names paths the project does not have (or one twice); they are left out");

    vctPublishOptions options = MakePublishOptions(map, skin, false);
    options.localView = !web;
    if (!wxFileName::FileExists(options.waitingMovie))
    {
        VctLogMessage("vctWaitingSwf.swf miss!");
        PrintError(" The system files are damaged, please repair program!");
        return EXIT_FAILED;
    }

    const wxString parent = Absolute(folder);
    if (!wxDirExists(parent))
    {
        wxLogNull quiet; // reported below
        if (!wxFileName::Mkdir(parent, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        {
            PrintError("The output folder " + parent + " cannot be written.");
            return EXIT_FAILED;
        }
    }

    vctPublishJob job(&map, name, parent, 1);
    vctConsoleProgressSink progress(stdout);
    job.SetProgressSink(&progress);
    PrintLine(stdout, "Publishing " + project + " into " + job.GetOutputFolder() + (web ? " (web)" : " (local)"));
    const bool published = web ? job.PublishWeb(options) : job.PublishLocal(options);
    if (!published)
    {
        PrintError(logPath.empty() ? wxString("publishing failed") : "publishing failed; details are in " + logPath);
        return EXIT_FAILED;
    }
    PrintLine(stdout, "Published " + job.GetPagePath());
    return EXIT_PUBLISHED;
}
}

bool vctConsoleProgressSink::Update(int value, const wxString& message)
{
    if (!message.empty() && message != m_lastMessage)
    {
        m_lastMessage = message;
        PrintLine(m_out, message);
    }
    if (value != m_lastValue)
    {
        m_lastValue = value;
        PrintLine(m_out, wxString::Format("%d%%", value));
    }
    return true;
}

bool IsCommandLinePublish(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--publish") == 0 || std::strncmp(argv[i], "--publish=", 10) == 0)
            return true;
    }
    return false;
}

int RunCommandLinePublish(int argc, char** argv)
{
    // A console application object: the toolkit's window system is never started, so no
    // display is needed.
    wxApp::SetInstance(new wxAppConsole);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
    {
        PrintError("cannot start");
        return EXIT_FAILED;
    }
    wxInitAllImageHandlers();

    Arguments arguments;
    const int parsed = ParseArguments(argc, argv, arguments);
    if (parsed != 0)
        return parsed == -1 ? EXIT_PUBLISHED : parsed;

    // The diagnostics of this run go to a log of its own, so that a running program's
    // log is left alone.
    const wxString logFolder = AppPaths::GetPrivateTempFolder();
    std::unique_ptr<vctRuntimeLog> log;
    std::unique_ptr<wxLogNull> silence;
    if (logFolder.empty())
        silence = std::make_unique<wxLogNull>();
    else
    {
        log = std::make_unique<vctRuntimeLog>(logFolder);
        log->SetUp();
    }
    const UserMessageHandler previousHandler = SetUserMessageHandler(AnswerOnConsole);

    const int result = Publish(arguments, log ? log->GetPath() : wxString());
    DeleteProjectMap();
    DeleteProjectSkin();

    SetUserMessageHandler(previousHandler);
    if (log)
        log->TearDown();
    return result;
}

wxString CommandLinePublishUsage()
{
    char program[] = "vistacraft";
    char* arguments[] = {program, nullptr};
    wxCmdLineParser parser(PublishOptions(), 1, arguments);
    parser.SetLogo("vistacraft --publish PROJECT.vct [options]: publish without a window\n");
    return parser.GetUsageString();
}
