// The Publish and Preview commands: the dialog's answer, the questions about the output
// folder, the folders that are never replaced, and the folder a run writes.
#include "base/AppPaths.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/publish/PublishTestSupport.h"
#include "ui/frame/FrameCommands.h"
#include "ui/publish/PublishSettingDlg.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <deque>
#include <functional>

namespace
{
using pubtest::SampleProject;

// Answers the publish settings dialog: `change` edits it, then the dialog ends with `answer`.
class ExpectPublishDialog : public wxExpectModalBase<vctPublishSettingDlg, ExpectPublishDialog>
{
public:
    // `change` is optional; when it is left empty, the dialog ends with its fields untouched.
    ExpectPublishDialog(int answer, std::function<void(vctPublishSettingDlg&)> change = {})
        : m_answer(answer), m_change(std::move(change))
    {
    }

protected:
    // The edit runs on the open dialog before it ends, so the command sees the changed fields.
    int OnInvoked(vctPublishSettingDlg* dialog) const override
    {
        if (m_change)
            m_change(*dialog);
        return m_answer;
    }

private:
    int m_answer;
    std::function<void(vctPublishSettingDlg&)> m_change;
};

// Records every user message and gives the answers queued (then OK).
class ScriptedMessages
{
public:
    // Installs a handler that records every text and answers from the front of the queue; once the
    // queue is empty it answers wxOK.
    explicit ScriptedMessages(std::deque<int> answers = {}) : m_answers(std::move(answers))
    {
        m_previous = SetUserMessageHandler([this](const wxString& text, const wxString&, long) {
            texts.push_back(text);
            if (m_answers.empty())
                return static_cast<int>(wxOK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    // Puts back the previous handler, so instances must be destroyed in the reverse order of their
    // creation, which nested scopes ensure.
    ~ScriptedMessages() { SetUserMessageHandler(m_previous); }

    bool Contains(const wxString& part) const
    {
        for (const wxString& text : texts)
            if (text.Contains(part))
                return true;
        return false;
    }

    // Kept public so that tests can compare the whole list of texts at once.
    std::vector<wxString> texts;

private:
    std::deque<int> m_answers;
    UserMessageHandler m_previous;
};

class PublishCommandTest : public testing::Test
{
protected:
    // The skin is read from the Skin folder under the test program's folder.
    PublishCommandTest() : project({3, 2}), skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"))
    {
        // AppPaths must point at the test program's folder before anything is published.
        AppPaths::SetProgramFolder(vcttest::ProgramFolder());
        PublishSettings& settings = project.Map().GetPublishSettings();
        settings.PublishName = "Tour";
        // Each test publishes into its own temporary folder under the name Tour, so by default the
        // output is output/Tour.
        settings.PublishDir = output.Path();
    }

    // Runs PublishCommand with the dialog scripted; each mark-modified callback adds one to
    // `modified`, and each request to open a tour is appended to `opened`.
    PublishCommandResult Publish(int answer = wxID_OK, std::function<void(vctPublishSettingDlg&)> change = {})
    {
        PublishCommandResult result = PublishCommandResult::Cancelled;
        // Nothing is launched: what would be opened is kept.
        const vctOpenPublishedTour open = [this](const wxString& folder, const wxString& page) {
            opened.push_back(folder + "|" + page);
        };
        wxTEST_DIALOG(result = PublishCommand(nullptr, project.Map(), skin, [this] { ++modified; }, open),
                      ExpectPublishDialog(answer, std::move(change)));
        return result;
    }

    // Matches the PublishName set in the constructor.
    wxString OutputFolder() const { return output.File("Tour"); }

    SampleProject project;
    vctSkin skin;
    vcttest::TempDir output;
    int modified = 0;
    std::vector<wxString> opened; // "folder|page" of each tour opened
};

void SetName(vctPublishSettingDlg& dialog, const wxString& name)
{
    dialog.GetFileNameField()->SetValue(name);
}
}

TEST_F(PublishCommandTest, ApplyStoresTheSettingsAndMarksTheProjectWithoutPublishing)
{
    ScriptedMessages messages;
    // Apply stores the renamed settings and marks the project once, but shows no message and
    // creates no folder.
    EXPECT_EQ(Publish(wxID_APPLY, [](vctPublishSettingDlg& dialog) { SetName(dialog, "Renamed"); }),
              PublishCommandResult::Applied);
    EXPECT_EQ(project.Map().GetPublishSettings().PublishName, "Renamed");
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(wxDirExists(output.File("Renamed")));

    // Cancel drops the dialog's edit and marks nothing, so `modified` stays at 1.
    EXPECT_EQ(Publish(wxID_CANCEL, [](vctPublishSettingDlg& dialog) { SetName(dialog, "Dropped"); }),
              PublishCommandResult::Cancelled);
    EXPECT_EQ(project.Map().GetPublishSettings().PublishName, "Renamed");
    EXPECT_EQ(modified, 1);
}

TEST_F(PublishCommandTest, WithoutAnOutputFolderTheDialogStartsBesideTheProjectFile)
{
    // With PublishDir cleared, the dialog's output field shows project.Root() instead.
    project.Map().GetPublishSettings().PublishDir.clear();
    wxString shown;
    Publish(wxID_CANCEL, [&shown](vctPublishSettingDlg& dialog) { shown = dialog.GetOutputField()->GetValue(); });
    EXPECT_EQ(shown, project.Root());
}

TEST_F(PublishCommandTest, APathIsNeeded)
{
    // A map with no paths for the same project file.
    vctMap empty(wxEmptyString, project.ProjectFile());
    ScriptedMessages messages;
    PublishCommandResult result = PublishCommandResult::Cancelled;
    // Publish refuses a map with no paths after the dialog closes; Preview refuses it with another
    // text and shows no dialog at all.
    wxTEST_DIALOG(result = PublishCommand(nullptr, empty, skin, [] {}), ExpectPublishDialog(wxID_OK));
    EXPECT_EQ(result, PublishCommandResult::Refused);
    EXPECT_EQ(messages.texts, std::vector<wxString>{"No paths,please add a path."});

    ScriptedMessages previewMessages;
    PreviewCommand(nullptr, empty, skin);
    EXPECT_EQ(previewMessages.texts, std::vector<wxString>{"Please add a path first!"});
}

TEST_F(PublishCommandTest, NoToCreatingTheFolderPublishesNothingButKeepsTheSettings)
{
    // wxNO answers the question about creating the output folder.
    ScriptedMessages messages({wxNO});
    EXPECT_EQ(Publish(wxID_OK, [](vctPublishSettingDlg& dialog) { SetName(dialog, "Fresh"); }),
              PublishCommandResult::Cancelled);
    ASSERT_EQ(messages.texts.size(), 1u);
    // The question shows the folder followed by "/".
    EXPECT_EQ(messages.texts[0], output.File("Fresh") + "/ does not exist! Would you like to create it?");
    EXPECT_FALSE(wxDirExists(output.File("Fresh")));
    // The settings are kept even though nothing was published.
    EXPECT_EQ(project.Map().GetPublishSettings().PublishName, "Fresh");
}

TEST_F(PublishCommandTest, FoldersThatAreNotAPublishedTourAreNeverRemoved)
{
    // The project folder itself, a folder holding other files, the home folder dressed up
    // as a tour, and a folder above the project.
    const wxString home = wxGetHomeDir();
    // These files make the home folder look like a published tour.
    for (const char* item : {"swfObject.js", "vctPlayer.swf", "config.bin", "images.bin", "old.html"})
        vcttest::WriteTextFile(AppPaths::Join(home, item), "x");
    const wxString notATour = output.File("Notes");
    wxMkdir(notATour);
    vcttest::WriteTextFile(AppPaths::Join(notATour, "letter.txt"), "keep me");
    const wxFileName projectFolder = wxFileName::DirName(project.ProjectFolder());
    wxFileName above = projectFolder;
    // `above` is the parent of the project folder.
    above.RemoveLastDir();

    struct Case
    {
        wxString dir;
        wxString name;
        wxString kept; // a file that must stay
    };
    // Each case splits a folder into PublishDir and PublishName, so the output folder dir/name is
    // the folder that must survive.
    const Case cases[] = {
        {project.Root(), projectFolder.GetDirs().Last(), AppPaths::Join(project.ProjectFolder(), "Map/floorplan.png")},
        {output.Path(), "Notes", AppPaths::Join(notATour, "letter.txt")},
        {wxFileName(home).GetPath(), wxFileName(home).GetFullName(), AppPaths::Join(home, "old.html")},
        {wxFileName(above.GetPath()).GetPath(), wxFileName(above.GetPath()).GetFullName(),
         AppPaths::Join(project.ProjectFolder(), "Map/floorplan.png")},
    };
    for (const Case& c : cases)
    {
        // The folder that holds the kept file is snapshotted first, so any change to it can be
        // detected afterwards.
        const auto snapshot = pubtest::Snapshot(wxFileName(c.kept).GetPath());
        // wxYES answers any create or replace question, yet each case must still be refused.
        ScriptedMessages messages({wxYES});
        project.Map().GetPublishSettings().PublishDir = c.dir;
        EXPECT_EQ(Publish(wxID_OK, [&c](vctPublishSettingDlg& dialog) { SetName(dialog, c.name); }),
                  PublishCommandResult::Refused)
            << c.dir << " " << c.name;
        EXPECT_TRUE(wxFileExists(c.kept)) << c.kept;
        EXPECT_EQ(pubtest::Snapshot(wxFileName(c.kept).GetPath()), snapshot) << c.kept;
        ASSERT_FALSE(messages.texts.empty());
        // The last message must give a reason of its own, not the question about replacing an
        // existing folder.
        EXPECT_FALSE(messages.texts.back().Contains("already exists")) << "the reason is told: " << messages.texts.back();
    }
}

TEST_F(PublishCommandTest, ReplacingAPublishedTourGivesWhatTheCommandLineWrites)
{
    wxString error;
    // The command line below reads this file, so it must be written before the two runs are
    // compared.
    ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, project.Map(), &error)) << error;
    {
        // The first publish creates the folder, answering Yes to the create question.
        ScriptedMessages first({wxYES});
        ASSERT_EQ(Publish(), PublishCommandResult::Published) << (first.texts.empty() ? "" : first.texts[0]);
    }
    vcttest::WriteTextFile(AppPaths::Join(OutputFolder(), "stale.txt"), "from before");
    ScriptedMessages messages({wxYES});
    ASSERT_EQ(Publish(), PublishCommandResult::Published);
    // Two messages: the replace question, then the notice about where the tour was published.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], OutputFolder() + "/ already exists, would you like to replace it? ");
    EXPECT_FALSE(wxFileExists(AppPaths::Join(OutputFolder(), "stale.txt"))) << "the old tour was replaced";
    // Each publish marks the project at least once, so two runs give at least 2.
    EXPECT_GE(modified, 2);

    vcttest::TempDir command;
    wxExecuteEnv env;
    // The child process receives the current environment.
    wxGetEnvMap(&env.env);
    wxArrayString out, err;
    // The program's command-line publisher writes the same project, named Tour, into a separate
    // temporary folder.
    const long code = wxExecute(wxString::Format("\"%s\" --publish \"%s\" --output \"%s\" --name Tour",
                                                 AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"),
                                                 project.ProjectFile(), command.Path()),
                                out, err, wxEXEC_SYNC, &env);
    ASSERT_EQ(code, 0) << (err.empty() ? wxString() : err[0]);

    // An empty result means the two output trees match.
    const wxString differences = pubtest::TourDifferences(OutputFolder(), command.File("Tour"));
    EXPECT_TRUE(differences.empty()) << differences;
}

TEST_F(PublishCommandTest, ASceneLinkToAPathLeftOutIsToldAndDisabledWhenPublishedAnyway)
{
    vctPath& first = project.PathAt(0);
    vctPath& second = project.PathAt(1);
    // A hotspot on the first path links to the first scene of the second path.
    vctHotspot* hotspot = first.GetPoint(0)->AddHotspotAt(10, 10);
    hotspot->GetLinkDetail().LinkToType = LINK_TO_SCENE;
    hotspot->GetLinkDetail().DestPathIndex = second.GetIndex();
    hotspot->GetLinkDetail().DestSceneID = second.GetPoint(0)->PointID;
    // Reads all the dialog's values and writes them back with only the path order changed, so
    // every other setting keeps its value.
    const auto publishFirstOnly = [&first](vctPublishSettingDlg& dialog) {
        PublishSettings settings;
        dialog.GetValues(settings);
        settings.PublishPathOrder = {first.GetIndex()};
        dialog.SetValues(settings);
    };

    {
        // The link warning comes first; answering No cancels before anything is written.
        ScriptedMessages messages({wxNO});
        EXPECT_EQ(Publish(wxID_OK, publishFirstOnly), PublishCommandResult::Cancelled);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(messages.texts[0].Contains(second.GetName())) << messages.texts[0];
        EXPECT_FALSE(wxDirExists(OutputFolder())) << "nothing is written before the author chose";
    }
    // The first Yes publishes despite the link warning, and the second creates the output folder.
    ScriptedMessages messages({wxYES, wxYES});
    ASSERT_EQ(Publish(wxID_OK, publishFirstOnly), PublishCommandResult::Published);
    const std::string config = pubtest::UnscrambleConfig(AppPaths::Join(OutputFolder(), "config.bin"));
    // The published configuration must not contain "loadRoad".
    EXPECT_EQ(config.find("loadRoad"), std::string::npos) << "the link leads nowhere and is disabled";
    // The path that was left out gets no folder in the output.
    EXPECT_FALSE(wxDirExists(AppPaths::Join(OutputFolder(), second.GetName())));
}

TEST_F(PublishCommandTest, APublishedTourIsToldWhereItWentAndItsFolderOpenedOnRequest)
{
    const wxString told = "The tour was published to " + OutputFolder() + "/.\n\nOpen this folder?";
    {
        ScriptedMessages messages({wxYES, wxNO}); // make the folder; do not open it
        ASSERT_EQ(Publish(), PublishCommandResult::Published);
        ASSERT_EQ(messages.texts.size(), 2u);
        EXPECT_EQ(messages.texts[1], told);
        EXPECT_TRUE(opened.empty());
    }
    {
        ScriptedMessages messages({wxYES, wxYES}); // replace the tour; open its folder
        ASSERT_EQ(Publish(), PublishCommandResult::Published);
        ASSERT_EQ(messages.texts.size(), 2u);
        EXPECT_EQ(messages.texts[1], told);
        // The entry ends in "|" with no page, so only the folder is opened.
        EXPECT_EQ(opened, std::vector<wxString>{OutputFolder() + "/|"}) << "the folder, not the page";
    }
    // Asked to open the tour after publishing: folder and page open without a question.
    opened.clear();
    ScriptedMessages messages({wxYES});
    // With the open-after box checked, only the replace question is asked, and the tour's folder
    // and page are opened together.
    ASSERT_EQ(Publish(wxID_OK, [](vctPublishSettingDlg& dialog) { dialog.GetOpenAfterCheck()->SetValue(true); }),
              PublishCommandResult::Published);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(opened, std::vector<wxString>{OutputFolder() + "/|" + AppPaths::Join(OutputFolder(), "Tour.html")});
}
