#include "base/AppPaths.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/publish/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <vector>

namespace
{
using pubtest::SampleProject;

struct Outcome
{
    long code = -1;
    wxArrayString out;
    wxArrayString err;
};

// Runs the built program with `arguments`, without a display.
Outcome RunProgram(const std::vector<wxString>& arguments)
{
    wxString command = "\"" + AppPaths::Join(vcttest::ProgramFolder(), "vistacraft") + "\"";
    for (const wxString& argument : arguments)
        command += " \"" + argument + "\"";
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env.erase("DISPLAY");
    env.env.erase("WAYLAND_DISPLAY");
    Outcome outcome;
    outcome.code = wxExecute(command, outcome.out, outcome.err, wxEXEC_SYNC, &env);
    return outcome;
}

wxString Joined(const wxArrayString& lines)
{
    wxString text;
    for (const wxString& line : lines)
        text += line + "\n";
    return text;
}

bool HasLine(const wxArrayString& lines, const wxString& line)
{
    return lines.Index(line) != wxNOT_FOUND;
}

class PublishCliTest : public testing::Test
{
protected:
    PublishCliTest() : project({3, 2}), skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin")) {}

    void WriteProject()
    {
        wxString error;
        ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, project.Map(), &error)) << error;
    }

    SampleProject project;
    vctSkin skin;
    vcttest::TempDir output;
};

TEST_F(PublishCliTest, PublishesAProjectWithoutADisplay)
{
    project.Map().GetPublishSettings().CreateAutoRunInf = true;
    project.Map().GetPublishSettings().PublishName = "stored";
    // Hint pictures are drawn with fonts: that works without a display too.
    project.PathAt(0).GetPoint(0)->AddHotspotAt(10, 10)->SetHintValue("Drawn without a display");
    WriteProject();
    const std::string projectBytes = pubtest::ReadBytes(project.ProjectFile());

    const Outcome run = RunProgram({"--publish", project.ProjectFile(), "--output", output.Path(), "--name", "tour"});
    ASSERT_EQ(run.code, 0) << Joined(run.out) << Joined(run.err);
    EXPECT_TRUE(run.err.empty()) << Joined(run.err);

    const wxString out = AppPaths::Join(output.Path(), "tour");
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.Last(), "Published " + out + "/tour.html");
    // Whole percent, one line per change, up to 100.
    wxRegEx percent("^([0-9]+)%$");
    long previous = -1;
    int percentLines = 0;
    for (const wxString& line : run.out)
    {
        if (!percent.Matches(line))
            continue;
        long value = 0;
        percent.GetMatch(line, 1).ToLong(&value);
        EXPECT_GT(value, previous) << line;
        previous = value;
        ++percentLines;
    }
    EXPECT_EQ(previous, 100);
    EXPECT_GE(percentLines, 8);

    std::set<wxString> expected{"tour.html", "swfObject.js", "vctPlayer.swf", "config.bin", "images.bin", "Path1/",
                                "Path1/Path1.flv", "Path2/", "Path2/Path2.flv", "Sound/", "autorun.inf",
                                "config.bin.js", "images.bin.js", "vctPlayer.swf.js", "Path1/Path1.flv.js",
                                "Path2/Path2.flv.js"};
    for (int path = 0; path < 2; ++path)
    {
        const std::set<wxString> tiles = pubtest::TileItems(project.PathAt(path), 0, 3 - path, true);
        expected.insert(tiles.begin(), tiles.end());
    }
    EXPECT_EQ(pubtest::ListTree(out), expected);
    EXPECT_EQ(vcttest::DecodeVideoFile(out + "/Path1/Path1.flv").frames.size(), 3u);
    EXPECT_EQ(vcttest::DecodeVideoFile(out + "/Path2/Path2.flv").frames.size(), 2u);
    XmlDocument document;
    document.Parse(pubtest::UnscrambleConfig(out + "/config.bin"));
    EXPECT_EQ(pubtest::TextAt(document.Root("Root"), "System/isLocalView"), "true");
    EXPECT_EQ(document.Root("Root").Child("WalkLineSet").Children("WalkLine").size(), 2u);
    bool hintPacked = false;
    for (const pubtest::ArchiveEntry& entry : pubtest::ReadArchive(out + "/images.bin"))
    {
        if (entry.name != "images/Path1_scene01_Hotspot1.png")
            continue;
        wxMemoryInputStream data(entry.data.data(), entry.data.size());
        const wxImage hint(data, wxBITMAP_TYPE_PNG);
        // At most one hint line wide; the exact size depends on the fonts installed.
        hintPacked = hint.IsOk() && hint.GetWidth() > 50 && hint.GetWidth() <= 150 && hint.GetHeight() > 10;
    }
    EXPECT_TRUE(hintPacked);
    EXPECT_EQ(pubtest::ReadBytes(project.ProjectFile()), projectBytes) << "the project is only read";

    const Outcome web =
        RunProgram({"--publish", project.ProjectFile(), "--output", output.Path(), "--name", "web", "--web"});
    ASSERT_EQ(web.code, 0) << Joined(web.err);
    const wxString webOut = AppPaths::Join(output.Path(), "web");
    EXPECT_TRUE(wxFileExists(webOut + "/Path1/0.flv"));
    XmlDocument webConfig;
    webConfig.Parse(pubtest::UnscrambleConfig(webOut + "/config.bin"));
    EXPECT_EQ(pubtest::TextAt(webConfig.Root("Root"), "System/isLocalView"), "false");
}

TEST_F(PublishCliTest, OptionsNotGivenComeFromTheProject)
{
    PublishSettings& settings = project.Map().GetPublishSettings();
    settings.PublishToWeb = true;
    settings.PublishName = "stored";
    settings.PublishDir = AppPaths::Join(output.Path(), "made/on/demand");
    WriteProject();

    const Outcome run = RunProgram({"--publish", project.ProjectFile()});
    ASSERT_EQ(run.code, 0) << Joined(run.out) << Joined(run.err);
    const wxString out = AppPaths::Join(settings.PublishDir, "stored");
    EXPECT_TRUE(wxFileExists(out + "/stored.html"));
    EXPECT_TRUE(wxFileExists(out + "/Path1/0.flv")) << "web layout";
    EXPECT_FALSE(wxFileExists(out + "/Path1/Path1.flv"));
    EXPECT_EQ(pubtest::ReadBytes(out + "/vctPlayer.swf"),
              pubtest::ReadBytes(AppPaths::Join(vcttest::ProgramFolder(), "Resource/vctWebPlayer.swf")));
}

TEST_F(PublishCliTest, FailuresExitNonZeroWithAOneLineReason)
{
    WriteProject();
    const wxString aFile = output.File("plain.txt");
    vcttest::WriteTextFile(aFile, "not a folder");
    const wxString scene = project.PathAt(1).GetPoint(1)->GetFilePath();

    const struct
    {
        const char* what;
        std::vector<wxString> arguments;
        bool removeScene;
        long code;
        wxString line;
    } cases[] = {
        {"missing project", {"--publish", output.File("nowhere.vct"), "--output", output.Path(), "--name", "t"},
         false, 1, "vistacraft: project file not found: " + output.File("nowhere.vct")},
        {"unwritable folder", {"--publish", project.ProjectFile(), "--output", aFile + "/sub", "--name", "t"}, false,
         1, "vistacraft: The output folder " + aFile + "/sub cannot be written."},
        {"no publish name", {"--publish", project.ProjectFile(), "--output", output.Path()}, false, 1,
         "vistacraft: the project has no publish name; give one with --name"},
        {"output inside the project",
         {"--publish", project.ProjectFile(), "--output", project.ProjectFolder(), "--name", "t"}, false, 1,
         "vistacraft: The output folder " + project.ProjectFolder() +
             "/t/ holds the project's own files or lies inside them; please choose another one."},
        {"missing scene", {"--publish", project.ProjectFile(), "--output", output.Path(), "--name", "t"}, true, 1,
         "vistacraft: " + scene + " does not exist!"},
        {"option without its value", {"--publish"}, false, 2, ""},
        {"unknown option", {"--publish", project.ProjectFile(), "--colour", "red"}, false, 2, ""},
    };
    for (const auto& c : cases)
    {
        if (c.removeScene)
        {
            ASSERT_TRUE(wxRemoveFile(scene));
        }
        const Outcome run = RunProgram(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.what << "\n" << Joined(run.out) << Joined(run.err);
        ASSERT_FALSE(run.err.empty()) << c.what;
        if (!c.line.empty())
        {
            EXPECT_TRUE(HasLine(run.err, c.line)) << c.what << "\n" << Joined(run.err);
            EXPECT_FALSE(HasLine(run.out, "Published")) << c.what;
        }
    }
}
}

TEST_F(PublishCliTest, FinishedPublishLeavesOnlyWhatItWroteAndTheAuthorsFiles)
{
    project.Map().GetPublishSettings().PublishName = "tour";
    WriteProject();
    const auto publish = [this](const wxString& folder, bool web) {
        std::vector<wxString> arguments = {"--publish", project.ProjectFile(), "--output", folder};
        if (web)
            arguments.push_back("--web");
        const vcttest::ProcessOutcome run = vcttest::RunProcess(
            AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"), arguments, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(run.signal, 0) << vcttest::Describe(run);
        EXPECT_EQ(run.exitCode, 0) << vcttest::Describe(run);
    };
    vcttest::TempDir fresh;
    publish(fresh.Path(), true);

    // A local publish, then what an interrupted one leaves: temporaries of new files.
    publish(output.Path(), false);
    const wxString tour = AppPaths::Join(output.Path(), "tour");
    ASSERT_TRUE(wxFileExists(tour + "/config.bin.js"));
    vcttest::WriteTextFile(tour + "/.config.a1B2c3.bin", "partial");
    vcttest::WriteTextFile(tour + "/Path1/.Path1.Zz0x9Q.flv", "partial");
    vcttest::WriteTextFile(tour + "/tour_embed.html", "old snippet");
    // The tile set of a scene that is no longer there.
    ASSERT_TRUE(wxFileName::Mkdir(tour + "/Path1/tiles/0123456789abcdef/0", 0777, wxPATH_MKDIR_FULL));
    vcttest::WriteTextFile(tour + "/Path1/tiles/0123456789abcdef/0/0_0.jpg", "old tile");
    // The author's own files, which the publisher could not have made.
    const std::set<wxString> authors = {"notes.txt", ".hidden-note", "Path1/plan.pdf"};
    for (const wxString& file : authors)
        vcttest::WriteTextFile(tour + "/" + file, "the author's");

    publish(output.Path(), true);
    std::set<wxString> expected = pubtest::ListTree(AppPaths::Join(fresh.Path(), "tour"));
    expected.insert(authors.begin(), authors.end());
    EXPECT_EQ(pubtest::ListTree(tour), expected);
    for (const wxString& file : authors)
        EXPECT_EQ(vcttest::ReadTextFile(tour + "/" + file), "the author's") << file;
}
