// The recovery copy below the windows: what is written where, how a copy is judged at the
// next start, and how the document keeps, restores and removes it.
#include "base/AppPaths.h"
#include "base/Config.h"
#include "document/ProjectGlobals.h"
#include "document/RecoveryCopy.h"
#include "document/VistacraftDoc.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <functional>

namespace
{
using AppPaths::Join;

// Each test starts with "Tour", a project with one path of three scenes, and a separate state
// folder for recovery copies.
class RecoveryCopyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Uses the program's real skins folder.
        GetConfig().SkinDir = Join(vcttest::ProgramFolder(), "Skin") + "/";
        m_project = WriteProject("Tour");
    }

    void TearDown() override
    {
        // The manager is made only on demand, so it may not exist here.
        if (m_manager)
            for (wxDocument* document : m_manager->GetDocumentsVector())
                document->Modify(false);
        m_manager.reset();
        ReleaseConfig();
    }

    // `name`.vct with a path "Hall" of three panoramas copied into its project folder.
    wxString WriteProject(const wxString& name)
    {
        // The panoramas are written into the work folder as sources; CreatePathFromImages brings
        // them into the project.
        const wxString file = m_work.File(name + ".vct");
        EXPECT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
        wxArrayString sources, names;
        for (int i = 0; i < 3; ++i)
        {
            names.Add(wxString::Format("pano_%d.jpg", i));
            sources.Add(m_work.File(names.Last()));
            EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(400, 200, i), sources.Last(), nullptr));
        }
        vctMap map(wxString(), file);
        vctPath* path = map.CreatePathFromImages(sources, names, nullptr);
        EXPECT_NE(path, nullptr);
        // Guards the rename when path creation failed; the EXPECT above has already marked the
        // test as failed.
        if (path)
            path->SetName("Hall");
        vctSkin skin(GetConfig().SkinDir);
        EXPECT_TRUE(WriteProjectFile(file, skin, map));
        return file;
    }

    // The project as read from its file, changed by `edit`.
    void ReadChanged(vctSkin& skin, vctMap& map, const std::function<void(vctMap&)>& edit)
    {
        // Reads the saved project freshly and applies `edit`, giving a map that differs from the
        // file on disk.
        ASSERT_TRUE(ReadProjectFile(m_project, skin, map, nullptr));
        edit(map);
    }

    VistacraftDocManager& Manager()
    {
        // Made on first use, so tests that only use the free functions never create a manager.
        if (!m_manager)
        {
            m_manager = std::make_unique<VistacraftDocManager>();
            m_manager->RegisterProjectTemplate();
        }
        return *m_manager;
    }

    // Null when no document is open or the current one is not a VistacraftDoc.
    VistacraftDoc* Current() { return dynamic_cast<VistacraftDoc*>(Manager().GetCurrentDocument()); }

    vcttest::TempDir m_work;
    // Serves as the state folder; several tests point XDG_STATE_HOME at it.
    vcttest::TempDir m_state;
    wxString m_project;
    std::unique_ptr<VistacraftDocManager> m_manager;
};

// Moves the first scene by 17, so a copy's content is easy to tell apart from the saved file.
const auto MOVE_FIRST_POINT = [](vctMap& map) { map.GetPaths().front()->GetPoint(0)->X += 17; };
}

TEST_F(RecoveryCopyTest, ACopyNamesItsProjectAndTimeLeavesTheProjectFileAloneAndReadsBackAsTheProject)
{
    const wxString before = vcttest::ReadTextFile(m_project);
    vctSkin skin(GetConfig().SkinDir);
    vctMap map;
    ReadChanged(skin, map, MOVE_FIRST_POINT);
    const double movedX = map.GetPaths().front()->GetPoint(0)->X;
    const wxString sceneFile = map.GetPaths().front()->GetPoint(1)->GetFilePath();
    const wxDateTime written(14, wxDateTime::Dec, 2026, 10, 20, 30);

    // A subfolder that does not exist yet, so the write must create it with owner-only
    // permissions.
    const wxString folder = Join(m_state.Path(), "vistacraft");
    ASSERT_TRUE(WriteRecoveryCopy(folder, m_project, skin, map, written));
    EXPECT_EQ(vcttest::ReadTextFile(m_project), before) << "the project file is never written";
    struct stat info;
    ASSERT_EQ(stat(folder.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the state folder is the user's alone";
    // The copy's file name is derived from the state folder and the project's path.
    EXPECT_TRUE(wxFileName::FileExists(RecoveryCopyPath(folder, m_project)));

    std::vector<vctRejectedRecoveryCopy> rejected;
    const std::optional<vctRecoveryCopy> found = FindRecoveryCopy(folder, &rejected);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(found->ProjectFile, m_project);
    // The project's path and the write time both read back from the copy itself.
    EXPECT_EQ(found->Written, written);

    // Read as the project: its scenes are found in the project's folder, not the state folder.
    vctSkin readSkin(GetConfig().SkinDir);
    vctMap read;
    ASSERT_TRUE(ReadRecoveryCopy(*found, readSkin, read));
    ASSERT_EQ(read.GetPaths().size(), 1u);
    EXPECT_EQ(read.GetPaths().front()->GetPoint(0)->X, movedX);
    // Scene paths resolve against the project's folder, not the folder the copy lies in.
    EXPECT_EQ(read.GetPaths().front()->GetPoint(1)->GetFilePath(), sceneFile);
    EXPECT_EQ(read.GetProjectFile(), m_project);

    // Once removed, the folder offers no copy.
    RemoveRecoveryCopy(folder, m_project);
    EXPECT_FALSE(FindRecoveryCopy(folder).has_value());
}

TEST_F(RecoveryCopyTest, TheNewestUsableCopyIsOfferedAndUnusableOnesAreNamedAndLeftInPlace)
{
    const wxString older = WriteProject("Older");
    const wxString folder = m_state.Path();
    vctSkin skin(GetConfig().SkinDir);
    vctMap map;
    ReadChanged(skin, map, MOVE_FIRST_POINT);
    ASSERT_TRUE(WriteRecoveryCopy(folder, m_project, skin, map, wxDateTime(1, wxDateTime::Jan, 2026, 12, 0, 0)));
    {
        vctSkin olderSkin(GetConfig().SkinDir);
        vctMap olderMap;
        ASSERT_TRUE(ReadProjectFile(older, olderSkin, olderMap, nullptr));
        // A second, older but valid copy, for a different project.
        ASSERT_TRUE(WriteRecoveryCopy(folder, older, olderSkin, olderMap, wxDateTime(1, wxDateTime::Jan, 2025)));
    }
    // The valid copy's text serves as the template for the broken ones.
    const wxString good = vcttest::ReadTextFile(RecoveryCopyPath(folder, m_project));
    // Its project folder is there; its content is what is wrong.
    const wxString hostile = m_work.File("Hostile.vct");
    // This project's folder exists, so only the content of its copy is faulty.
    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(hostile)));

    const struct
    {
        const char* what;
        wxString project; // the copy's name is made for this project
        std::function<wxString(wxString)> edit;
    } cases[] = {
        {"not XML", "/nowhere/A.vct", [](wxString) { return wxString("garbage <"); }},
        {"a relative project", "Rel.vct",
         [&](wxString text) {
             text.Replace("RecoveryOf=\"" + m_project + "\"", "RecoveryOf=\"Rel.vct\"");
             return text;
         }},
        {"a project whose folder is gone", "/nowhere/Gone.vct",
         [&](wxString text) {
             text.Replace("RecoveryOf=\"" + m_project + "\"", "RecoveryOf=\"/nowhere/Gone.vct\"");
             return text;
         }},
        {"no time", m_project + "x.vct",
         [&](wxString text) {
             text.Replace("RecoveryOf=\"" + m_project + "\"", "RecoveryOf=\"" + m_project + "x.vct\"");
             text.Replace("RecoveryWritten=", "Other=");
             return text;
         }},
        {"a copy under another project's name", Join(m_work.Path(), "Other.vct"), [](wxString text) { return text; }},
        {"a value that is not a number", hostile,
         [&](wxString text) {
             text.Replace("RecoveryOf=\"" + m_project + "\"", "RecoveryOf=\"" + hostile + "\"");
             text.Replace("<PathPicWidth>", "<PathPicWidth>wide");
             return text;
         }},
    };
    // Each case is written under the name derived from its own project.
    for (const auto& c : cases)
        vcttest::WriteTextFile(RecoveryCopyPath(folder, c.project), c.edit(good));

    std::vector<vctRejectedRecoveryCopy> rejected;
    const std::optional<vctRecoveryCopy> found = FindRecoveryCopy(folder, &rejected);
    ASSERT_TRUE(found.has_value());
    // The newest usable copy wins; Older's copy is usable too but older.
    EXPECT_EQ(found->ProjectFile, m_project) << "the newest usable copy";
    // Every broken copy is reported, and Older's usable copy is not.
    EXPECT_EQ(rejected.size(), std::size(cases));
    for (const auto& c : cases)
    {
        const wxString path = RecoveryCopyPath(folder, c.project);
        // A rejected copy stays on disk, and its entry carries a non-empty reason.
        EXPECT_TRUE(wxFileName::FileExists(path)) << c.what << ": left where it is";
        bool named = false;
        for (const vctRejectedRecoveryCopy& r : rejected)
            named = named || (r.Path == path && !r.Reason.empty());
        EXPECT_TRUE(named) << c.what;
    }
}

TEST_F(RecoveryCopyTest, StateFolderFollowsXdgStateHomeElseTheHomeFolder)
{
    wxString saved;
    // The variable's prior state is saved so it can be restored at the end.
    const bool had = wxGetEnv("XDG_STATE_HOME", &saved);
    wxSetEnv("XDG_STATE_HOME", m_state.Path());
    EXPECT_EQ(RecoveryFolder(), Join(m_state.Path(), "vistacraft"));
    // A relative XDG_STATE_HOME is ignored, and ~/.local/state is used instead.
    wxSetEnv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(RecoveryFolder(), Join(wxGetHomeDir(), ".local/state/vistacraft"));
    wxUnsetEnv("XDG_STATE_HOME");
    EXPECT_EQ(RecoveryFolder(), Join(wxGetHomeDir(), ".local/state/vistacraft"));
    if (had)
        wxSetEnv("XDG_STATE_HOME", saved);
}

TEST_F(RecoveryCopyTest, TheDocumentKeepsACopyWhileModifiedAndSaveOrCloseRemovesIt)
{
    wxSetEnv("XDG_STATE_HOME", m_state.Path());
    const wxString folder = RecoveryFolder();
    const wxString copy = RecoveryCopyPath(folder, m_project);
    ASSERT_NE(Manager().CreateDocument(m_project, wxDOC_SILENT), nullptr);
    VistacraftDoc* document = Current();
    ASSERT_NE(document, nullptr);

    // While unmodified, the update succeeds without writing a copy.
    ASSERT_TRUE(document->UpdateRecoveryCopy(folder));
    EXPECT_FALSE(wxFileName::FileExists(copy)) << "nothing to recover while unmodified";

    MOVE_FIRST_POINT(*GetProjectMap());
    document->Modify(true);
    ASSERT_TRUE(document->UpdateRecoveryCopy(folder));
    EXPECT_TRUE(wxFileName::FileExists(copy));
    // Saving removes the copy, since the file now holds the content.
    ASSERT_TRUE(document->Save());
    EXPECT_FALSE(wxFileName::FileExists(copy)) << "a save removes it";

    document->Modify(true);
    ASSERT_TRUE(document->UpdateRecoveryCopy(folder));
    // Returning to unmodified removes the copy at the next update.
    document->Modify(false);
    ASSERT_TRUE(document->UpdateRecoveryCopy(folder));
    EXPECT_FALSE(wxFileName::FileExists(copy)) << "back to what is saved";

    document->Modify(true);
    ASSERT_TRUE(document->UpdateRecoveryCopy(folder));
    // Cleared first so the close does not ask to save; the close alone must remove the copy.
    document->Modify(false);
    ASSERT_TRUE(Manager().CloseDocuments(true));
    EXPECT_FALSE(wxFileName::FileExists(copy)) << "a close removes it";
}

TEST_F(RecoveryCopyTest, RestoringOpensTheProjectWithTheCopysContentMarkedModified)
{
    wxSetEnv("XDG_STATE_HOME", m_state.Path());
    const wxString folder = RecoveryFolder();
    const wxString before = vcttest::ReadTextFile(m_project);
    vctSkin skin(GetConfig().SkinDir);
    vctMap map;
    ReadChanged(skin, map, MOVE_FIRST_POINT);
    const double movedX = map.GetPaths().front()->GetPoint(0)->X;
    ASSERT_TRUE(WriteRecoveryCopy(folder, m_project, skin, map, wxDateTime::Now()));
    const std::optional<vctRecoveryCopy> copy = FindRecoveryCopy(folder);
    ASSERT_TRUE(copy.has_value());

    // The document takes the project's own name but the copy's content, and is marked modified.
    // The project file is left alone, and the copy remains until a save.
    ASSERT_NE(Manager().OpenRecovered(*copy), nullptr);
    VistacraftDoc* document = Current();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilename(), m_project);
    EXPECT_TRUE(document->IsModified()) << "the author saves it deliberately";
    ASSERT_NE(GetProjectMap(), nullptr);
    EXPECT_EQ(GetProjectMap()->GetPaths().front()->GetPoint(0)->X, movedX);
    EXPECT_EQ(vcttest::ReadTextFile(m_project), before);
    EXPECT_TRUE(wxFileName::FileExists(copy->Path)) << "kept until saved or closed";

    // Saving writes the copy's content into the project file and removes the copy.
    ASSERT_TRUE(document->Save());
    EXPECT_FALSE(wxFileName::FileExists(copy->Path));
    vctSkin savedSkin(GetConfig().SkinDir);
    vctMap saved;
    ASSERT_TRUE(ReadProjectFile(m_project, savedSkin, saved, nullptr));
    EXPECT_EQ(saved.GetPaths().front()->GetPoint(0)->X, movedX);
}

TEST_F(RecoveryCopyTest, ACopyThatCannotBeRestoredIsKept)
{
    wxSetEnv("XDG_STATE_HOME", m_state.Path());
    const wxString folder = RecoveryFolder();
    vctSkin skin(GetConfig().SkinDir);
    vctMap map;
    ReadChanged(skin, map, MOVE_FIRST_POINT);
    ASSERT_TRUE(WriteRecoveryCopy(folder, m_project, skin, map, wxDateTime::Now()));
    std::optional<vctRecoveryCopy> copy = FindRecoveryCopy(folder);
    ASSERT_TRUE(copy.has_value());
    // The project folder goes between the judging and the restoring.
    ASSERT_TRUE(wxRename(ProjectFolderOf(m_project), m_work.File("moved")) == 0);

    // Restoring fails, no document opens, and the copy is left in place.
    EXPECT_EQ(Manager().OpenRecovered(*copy), nullptr);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(wxFileName::FileExists(copy->Path));
}
