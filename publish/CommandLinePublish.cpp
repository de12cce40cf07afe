/*
 * Publishes a project without a window: IsCommandLinePublish spots the --publish option, and
 * RunCommandLinePublish starts a console application, parses the options, routes diagnostics to a
 * log of its own and user messages to stderr, then runs Publish. Publish reads the skins and the
 * project, takes the tour's name, folder and web choice from the options before the project's
 * settings, publishes, and turns the outcome into one of four exit codes.
 */
#include "publish/CommandLinePublish.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "publish/ConsoleOutput.h"
#include "publish/ConsolePublishQuestions.h"
#include "publish/OutputFolder.h"
#include "publish/PlayerConfig.h"
#include "publish/PublishJob.h"
#include "publish/PublishRun.h"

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
// The tour was written but goes without something the project asks for (said on stderr):
// a script must not take it for a whole tour.
constexpr int EXIT_INCOMPLETE = 3;

// Messages meant for a message box go to stderr; a question gets the answer that changes
// nothing.
int AnswerOnConsole(const wxString& text, const wxString&, long style)
{
    PrintConsoleError(text);
    // Yes/no questions get No, those with Cancel get Cancel, everything else is acknowledged with
    // OK.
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
    // Parse(true) prints the usage itself on an error; -1 means the help was asked for and shown.
    const int parsed = parser.Parse(true);
    if (parsed == -1)
        return -1;
    if (parsed != 0)
        return EXIT_USAGE;
    // Options that are absent leave their fields empty, so the defaults are chosen later in
    // Publish.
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
        PrintConsoleError("project file not found: " + project);
        return EXIT_FAILED;
    }

    vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
    vctMap map;
    wxString error;
    if (!ReadProjectFile(project, skin, map, nullptr, &error))
    {
        PrintConsoleError("cannot read the project " + project + ": " + error);
        return EXIT_FAILED;
    }

    // Every part left out while reading is warned about here; it also turns a published outcome
    // into EXIT_INCOMPLETE below.
    for (const wxString& leftOut : map.GetLeftOutAtLoad())
        PrintConsoleWarning(leftOut);

    const PublishSettings& settings = map.GetPublishSettings();
    const wxString name = arguments.name.empty() ? settings.PublishName : arguments.name;
    wxString folder = arguments.output;
    if (folder.empty())
    {
        wxString refusal;
        // With no --output, the project's folder setting is resolved; a refusal of it is warned
        // about, together with the folder used instead.
        folder = ResolvePublishOutputFolder(settings.PublishDir, map.GetProjectDir(), DefaultPublishFolder(), &refusal);
        if (!refusal.empty())
            PrintConsoleWarning(refusal + "; publishing into " + folder);
    }
    // --web can only switch web publishing on; without it the project's choice stands.
    const bool web = arguments.web || settings.PublishToWeb;
    if (name.empty())
    {
        PrintConsoleError("the project has no publish name; give one with --name");
        return EXIT_FAILED;
    }
    vctConsolePublishQuestions questions(project);
    vctPublishRun run(map, skin, questions);
    if (!run.HasPaths())
        return EXIT_FAILED;
    // Example: an order listing three paths of which PublishedPaths gives two warns; an order of
    // which it gives none does not warn.
    const size_t orderedPaths = PublishedPaths(map, settings.PublishPathOrder).size();
    if (orderedPaths > 0 && orderedPaths < settings.PublishPathOrder.size())
        PrintConsoleWarning("the publishing order names paths the project does not have (or one twice); they are left out");

    // The folder that receives the tour's folder is made on demand.
    const wxString parent = Absolute(folder);
    // MakeOutputFolder gives the reason as text when the folder cannot be made, and empty text
    // when it could.
    const wxString unwritable = wxDirExists(parent) ? wxString() : MakeOutputFolder(parent);
    if (!unwritable.empty())
    {
        PrintConsoleError(unwritable);
        return EXIT_FAILED;
    }

    const vctPublishOutcome outcome = run.Publish(parent, name, web);
    // A failed run prints here and then, matching neither test below, ends with EXIT_FAILED.
    if (outcome == vctPublishOutcome::Failed)
        PrintConsoleError(logPath.empty() ? wxString("publishing failed") : "publishing failed; details are in " + logPath);
    // What was left out when the project was read is missing from the tour as well.
    if (outcome == vctPublishOutcome::Incomplete
        || (outcome == vctPublishOutcome::Published && !map.GetLeftOutAtLoad().empty()))
    {
        PrintConsoleLine(stdout, "Published " + run.GetPagePath() + ", incomplete (see stderr)");
        return EXIT_INCOMPLETE;
    }
    // Any outcome that is not Published ends here as EXIT_FAILED.
    if (outcome != vctPublishOutcome::Published)
        return EXIT_FAILED;
    PrintConsoleLine(stdout, "Published " + run.GetPagePath());
    return EXIT_PUBLISHED;
}
}

bool IsCommandLinePublish(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        // Argument 0, the program, is skipped; both "--publish FILE" and "--publish=FILE" are
        // recognised, the 10 being the length of "--publish=".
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
        PrintConsoleError("cannot start");
        return EXIT_FAILED;
    }
    // Every image handler is registered, so pictures of any supported format can be decoded during
    // publishing.
    wxInitAllImageHandlers();

    Arguments arguments;
    const int parsed = ParseArguments(argc, argv, arguments);
    // After the help the exit code is 0; a usage error gives EXIT_USAGE.
    if (parsed != 0)
        return parsed == -1 ? EXIT_PUBLISHED : parsed;

    // The diagnostics of this run go to a log of its own, so that a running program's
    // log is left alone.
    const wxString logFolder = AppPaths::GetPrivateTempFolder();
    std::unique_ptr<vctRuntimeLog> log;
    std::unique_ptr<wxLogNull> silence;
    // Without a private temporary folder the diagnostics are silenced for the whole run.
    if (logFolder.empty())
        silence = std::make_unique<wxLogNull>();
    else
    {
        log = std::make_unique<vctRuntimeLog>(logFolder);
        log->SetUp();
    }
    // Kept so that the earlier handler is restored once Publish returns.
    const UserMessageHandler previousHandler = SetUserMessageHandler(AnswerOnConsole);

    const int result = Publish(arguments, log ? log->GetPath() : wxString());

    SetUserMessageHandler(previousHandler);
    if (log)
        log->TearDown();
    return result;
}

wxString CommandLinePublishUsage()
{
    // A writable one-element argument list, so a parser can be built from the option table without
    // the real arguments, just to format the usage.
    char program[] = "vistacraft";
    char* arguments[] = {program, nullptr};
    wxCmdLineParser parser(PublishOptions(), 1, arguments);
    parser.SetLogo("vistacraft --publish PROJECT.vct [options]: publish without a window\n");
    return parser.GetUsageString();
}
