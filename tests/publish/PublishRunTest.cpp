// The decisions of a publishing run, the same for the window and the command line: what is
// asked, refused and written before the job starts. The job itself is not run here.
#include "publish/PublishRun.h"

#include "base/AppPaths.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"
#include "publish/PublishQuestions.h"
#include "tests/publish/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <vector>

namespace
{
using pubtest::SampleProject;

// Answers as told and records what the run said; the job is only recorded.
class ScriptedQuestions : public vctPublishQuestions
{
public:
    bool PublishWithLinksLeftOut(const wxString& question) override
    {
        asked.push_back(question);
        return linksAnswer;
    }
    vctExistingFolderAnswer ExistingOutputFolder(const wxString& question) override
    {
        asked.push_back(question);
        return existingAnswer;
    }
    bool CreateOutputFolder(const wxString& question) override
    {
        asked.push_back(question);
        return createAnswer;
    }
    void Refuse(const wxString& reason, long style) override
    {
        refusals.push_back(reason);
        refusalStyle = style;
    }
    void OutputFolderReady() override { ++ready; }
    bool RunJob(vctPublishJob& job, bool web, const vctPublishOptions& options) override
    {
        jobFolder = job.GetOutputFolder();
        jobWeb = web;
        localView = options.localView;
        return jobAnswer;
    }

    bool linksAnswer = true;
    vctExistingFolderAnswer existingAnswer = vctExistingFolderAnswer::Replace;
    bool createAnswer = true;
    bool jobAnswer = true;

    std::vector<wxString> asked;
    std::vector<wxString> refusals;
    long refusalStyle = 0;
    int ready = 0;
    wxString jobFolder;
    bool jobWeb = false;
    bool localView = true;
};

class PublishRunTest : public testing::Test
{
protected:
    PublishRunTest() : project({3, 2}), skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"))
    {
        AppPaths::SetProgramFolder(vcttest::ProgramFolder());
    }
    ~PublishRunTest() override { AppPaths::SetProgramFolder(vcttest::ProgramFolder()); }

    vctPublishOutcome Publish(const wxString& name = "Tour", bool web = false)
    {
        vctPublishRun run(project.Map(), skin, questions);
        const vctPublishOutcome outcome = run.Publish(output.Path(), name, web);
        page = run.GetPagePath();
        return outcome;
    }

    // A folder that holds what a published tour holds, and one more file.
    wxString WriteOldTour(const wxString& name)
    {
        const wxString folder = output.File(name);
        wxMkdir(folder);
        for (const char* item : {"swfObject.js", "vctPlayer.swf", "config.bin", "images.bin", "Old.html", "stale.txt"})
            vcttest::WriteTextFile(AppPaths::Join(folder, item), "old");
        return folder;
    }

    SampleProject project;
    vctSkin skin;
    vcttest::TempDir output;
    ScriptedQuestions questions;
    wxString page;
};
}

TEST_F(PublishRunTest, AMissingOutputFolderIsMadeOnlyWhenTheAnswerIsYes)
{
    questions.createAnswer = false;
    EXPECT_EQ(Publish(), vctPublishOutcome::Cancelled);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], output.File("Tour") + "/ does not exist! Would you like to create it?");
    EXPECT_FALSE(wxDirExists(output.File("Tour")));
    EXPECT_EQ(questions.ready, 0);
    EXPECT_TRUE(questions.jobFolder.empty());

    questions.createAnswer = true;
    EXPECT_EQ(Publish("Tour", true), vctPublishOutcome::Published);
    EXPECT_TRUE(wxDirExists(output.File("Tour")));
    EXPECT_EQ(questions.ready, 1);
    EXPECT_EQ(questions.jobFolder, output.File("Tour") + "/");
    EXPECT_TRUE(questions.jobWeb);
    EXPECT_FALSE(questions.localView) << "a run for a web server is no local view";
    EXPECT_EQ(page, output.File("Tour") + "/Tour.html");
    EXPECT_TRUE(questions.refusals.empty());
}

TEST_F(PublishRunTest, AnExistingFolderIsReplacedKeptOrPublishedIntoAsAnswered)
{
    const struct
    {
        const char* what;
        vctExistingFolderAnswer answer;
        vctPublishOutcome outcome;
        bool staleKept;
    } cases[] = {
        {"stop", vctExistingFolderAnswer::Stop, vctPublishOutcome::Cancelled, true},
        {"replace", vctExistingFolderAnswer::Replace, vctPublishOutcome::Published, false},
        {"publish into", vctExistingFolderAnswer::PublishInto, vctPublishOutcome::Published, true},
    };
    for (const auto& c : cases)
    {
        const wxString folder = WriteOldTour(c.what);
        questions = ScriptedQuestions();
        questions.existingAnswer = c.answer;
        EXPECT_EQ(Publish(c.what), c.outcome) << c.what;
        ASSERT_EQ(questions.asked.size(), 1u) << c.what;
        EXPECT_EQ(questions.asked[0], folder + "/ already exists, would you like to replace it? ") << c.what;
        EXPECT_EQ(wxFileExists(AppPaths::Join(folder, "stale.txt")), c.staleKept) << c.what;
        EXPECT_EQ(questions.jobFolder.empty(), c.outcome != vctPublishOutcome::Published) << c.what;
    }
}

TEST_F(PublishRunTest, FoldersThatAreNoTourOrHoldTheProjectAreRefusedUntouched)
{
    const wxString notes = output.File("Notes");
    wxMkdir(notes);
    vcttest::WriteTextFile(AppPaths::Join(notes, "letter.txt"), "keep me");
    const wxFileName projectFolder = wxFileName::DirName(project.ProjectFolder());

    const struct
    {
        const char* what;
        wxString folder;
        wxString name;
        wxString kept;
    } cases[] = {
        {"a folder that is no tour", output.Path(), "Notes", AppPaths::Join(notes, "letter.txt")},
        {"the project folder", project.Root(), projectFolder.GetDirs().Last(),
         AppPaths::Join(project.ProjectFolder(), "Map/floorplan.png")},
        {"inside the project folder", project.ProjectFolder(), "Map",
         AppPaths::Join(project.ProjectFolder(), "Map/floorplan.png")},
    };
    for (const auto& c : cases)
    {
        questions = ScriptedQuestions();
        vctPublishRun run(project.Map(), skin, questions);
        EXPECT_EQ(run.Publish(c.folder, c.name, false), vctPublishOutcome::Refused) << c.what;
        EXPECT_TRUE(wxFileExists(c.kept)) << c.what;
        ASSERT_EQ(questions.refusals.size(), 1u) << c.what;
        EXPECT_TRUE(questions.refusals[0].Contains(AppPaths::Join(c.folder, c.name))) << questions.refusals[0];
        EXPECT_EQ(questions.ready, 0) << c.what;
        EXPECT_TRUE(questions.jobFolder.empty()) << c.what;
    }
}

TEST_F(PublishRunTest, WhatCannotBeStartedIsRefusedWithItsReason)
{
    // A folder that cannot be made: its parent is a file.
    vcttest::WriteTextFile(output.File("plain.txt"), "not a folder");
    {
        vctPublishRun run(project.Map(), skin, questions);
        EXPECT_EQ(run.Publish(output.File("plain.txt"), "Tour", false), vctPublishOutcome::Refused);
        ASSERT_EQ(questions.refusals.size(), 1u);
        EXPECT_EQ(questions.refusals[0], "The output folder " + output.File("plain.txt") + "/Tour/ cannot be written.");
        EXPECT_EQ(questions.refusalStyle, wxOK | wxICON_ERROR);
    }

    // A program folder without the player's waiting movie.
    questions = ScriptedQuestions();
    vcttest::TempDir damaged;
    AppPaths::SetProgramFolder(damaged.Path());
    EXPECT_EQ(Publish(), vctPublishOutcome::Refused);
    EXPECT_EQ(questions.refusals, std::vector<wxString>{" The system files are damaged, please repair program!"});
    EXPECT_EQ(questions.ready, 1) << "checked once the folder is ready";
    EXPECT_TRUE(questions.jobFolder.empty());
    AppPaths::SetProgramFolder(vcttest::ProgramFolder());

    // A failed job.
    questions = ScriptedQuestions();
    questions.jobAnswer = false;
    EXPECT_EQ(Publish(), vctPublishOutcome::Failed);
    EXPECT_TRUE(page.empty());

    // A map without a path.
    questions = ScriptedQuestions();
    vctMap empty(wxEmptyString, project.ProjectFile());
    vctPublishRun run(empty, skin, questions);
    EXPECT_FALSE(run.HasPaths());
    EXPECT_EQ(run.Publish(output.Path(), "Empty", false), vctPublishOutcome::Refused);
    EXPECT_EQ(questions.refusals.front(), "No paths,please add a path.");
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_FALSE(wxDirExists(output.File("Empty")));
}

TEST_F(PublishRunTest, SceneLinksToPathsLeftOutAreAskedAboutBeforeAnythingIsWritten)
{
    vctPath& first = project.PathAt(0);
    vctPath& second = project.PathAt(1);
    vctHotspot* hotspot = first.GetPoint(0)->AddHotspotAt(10, 10);
    hotspot->GetLinkDetail().LinkToType = LINK_TO_SCENE;
    hotspot->GetLinkDetail().DestPathIndex = second.GetIndex();
    hotspot->GetLinkDetail().DestSceneID = second.GetPoint(0)->PointID;

    vctPublishRun run(project.Map(), skin, questions);
    EXPECT_TRUE(run.AcceptLinksLeftOut()) << "every path is published";
    EXPECT_TRUE(questions.asked.empty());

    project.Map().GetPublishSettings().PublishPathOrder = {first.GetIndex()};
    questions.linksAnswer = false;
    EXPECT_EQ(Publish(), vctPublishOutcome::Cancelled);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], "Scene links lead to paths that are not published: " + second.GetName() +
                                      ". Publish anyway with these links disabled?");
    EXPECT_FALSE(wxDirExists(output.File("Tour")));

    questions = ScriptedQuestions();
    EXPECT_EQ(Publish(), vctPublishOutcome::Published);
    EXPECT_EQ(questions.asked.size(), 2u) << "the links, then the folder";
}
