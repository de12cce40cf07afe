// The project document and the document manager, driven the way the menu commands and
// the start-up drive them: through the manager's CreateDocument and the document's
// Save, SaveAs and Close.
#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "document/UndoHistory.h"
#include "document/VistacraftDoc.h"
#include "document/VistacraftDocManager.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "model/notify/Observer.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using AppPaths::Join;

// The project messages the document sends; the names announced for the title apart.
class ProjectMessages : public Observer
{
public:
    // Title changes go to Titles and every other kind goes to Kinds in arrival order. Tests can
    // then compare the exact sequence of project events without the title announcements mixed in.
    void Update(vctMsgProject message) override
    {
        if (message.GetKind() == MsgKind::ProjectTitleChanged)
            Titles.push_back(message.Title);
        else
            Kinds.push_back(message.GetKind());
    }
    // Holds the kinds of all non-title messages since attach. Tests that loop over cases clear it
    // themselves before each case.
    std::vector<std::int32_t> Kinds;
    std::vector<wxString> Titles;
};

// Stands in for the wizard window: answers with a prepared request.
class FilledWizard : public vctNewProjectSource
{
public:
    // Neither pointer is owned. `given` may be null, but `progress` is written through when the
    // sink is destroyed, so it must point at a vector that outlives the sink.
    FilledWizard(const vctNewProjectRequest& answer, bool finish, vctNewProjectRequest* given,
                 std::vector<int>* progress)
        : m_answer(answer), m_finish(finish), m_given(given), m_progress(progress)
    {
    }

    // The manager's request is copied out before it is overwritten, so a test can check what the
    // manager prefilled. Only these five fields are replaced; the rest keep the manager's values.
    // Returning `m_finish` as false plays the author cancelling.
    bool Ask(vctNewProjectRequest& request) override
    {
        if (m_given)
            *m_given = request;
        request.ProjectFile = m_answer.ProjectFile;
        request.SkinIndex = m_answer.SkinIndex;
        request.MapImage = m_answer.MapImage;
        request.PanoramaFiles = m_answer.PanoramaFiles;
        request.PanoramaNames = m_answer.PanoramaNames;
        return m_finish;
    }

    // Hands the values on once the loading is over.
    std::unique_ptr<vctProgressSink> ShowProgress(const wxString&) override
    {
        // RecordingSink collects the reported values. The destructor copies them to the target, so
        // the fixture's vector is filled only once the manager has dropped the sink.
        class Sink : public vcttest::RecordingSink
        {
        public:
            explicit Sink(std::vector<int>* target) : m_target(target) {}
            ~Sink() override { *m_target = values; }

        private:
            std::vector<int>* m_target;
        };
        return std::make_unique<Sink>(m_progress);
    }

private:
    vctNewProjectRequest m_answer;
    bool m_finish;
    vctNewProjectRequest* m_given;
    std::vector<int>* m_progress;
};

// Index of the first line containing `text` at or after `from`; the line count when none.
size_t LineIndex(const vcttest::CapturedLog& log, const wxString& text, size_t from = 0)
{
    // Searching from `from` lets callers chain lookups to check order. Returning the line count
    // when nothing matches lets a plain less-than comparison with the count mean "found".
    for (size_t i = from; i < log.Lines().size(); ++i)
        if (log.Lines()[i].Contains(text))
            return i;
    return log.Lines().size();
}

// Counts only the folder's direct entries (files, folders and hidden ones) without descending. For
// a fresh project folder that is the four subfolders Scene, Map, DImage and Sound.
size_t EntryCount(const wxString& folder)
{
    wxDir dir(folder);
    size_t count = 0;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        ++count;
    return count;
}

// Each test gets its own work and source folders, a fresh manager with the project template
// registered, and captures of user messages and project messages.
class DocumentTest : public testing::Test
{
protected:
    // Config is pointed at the temporary folders before the manager is made. The observer is
    // attached to the global subject, so messages from any document land in m_projectMessages.
    void SetUp() override
    {
        GetConfig().StageDir = m_work.Path();
        GetConfig().SkinDir = WriteSkins();
        m_manager = std::make_unique<VistacraftDocManager>();
        m_manager->RegisterProjectTemplate();
        GetSubject().Attach(&m_projectMessages);
    }

    // The manager is reset before the observer detaches, so the closing messages sent while
    // documents are destroyed still reach a live observer. The config is released last.
    void TearDown() override
    {
        // Whatever a test left modified goes without a question.
        for (wxDocument* document : m_manager->GetDocumentsVector())
            document->Modify(false);
        m_manager.reset();
        GetSubject().Detach(&m_projectMessages);
        ReleaseConfig();
    }

    // Two skins, "Classic" and "Modern", in a skins folder of the test's own.
    wxString WriteSkins()
    {
        // Each skin is a "<name>.skin" folder holding a preview, a movie and a form whose
        // SkinDescription is the skin's name.
        const wxString folder = m_work.File("Skins");
        for (const wxString name : {"Classic", "Modern"})
        {
            const wxString skin = Join(folder, name + ".skin");
            wxFileName::Mkdir(skin, 0777, wxPATH_MKDIR_FULL);
            vcttest::WriteTextFile(Join(skin, SKIN_PREVIEW_FILE_NAME), "preview");
            vcttest::WriteTextFile(Join(skin, name + ".swf"), "movie");
            vcttest::WriteTextFile(
                Join(skin, name + ".form"),
                "<Vistacraft version=\"1.0\"><MovieUI><MainWindow width=\"800\" height=\"600\">"
                "<SceneViewer width=\"640\" height=\"480\"/><SkinDescription>" +
                    name + "</SkinDescription></MainWindow></MovieUI></Vistacraft>");
        }
        // The trailing separator is kept as part of SkinDir; the wizard test compares the
        // request's SkinDir against this exact string.
        return folder + "/";
    }

    // `name`.vct in `folder` with its project folder: the blank sheet, no paths.
    wxString WriteProject(const wxString& folder, const wxString& name)
    {
        // The project folder is made before the file is written, and the map gets an empty image
        // name. The file therefore reads back as a blank-sheet project with no paths.
        const wxString file = Join(folder, name + ".vct");
        EXPECT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
        vctSkin skin(GetConfig().SkinDir);
        vctMap map(wxString(), file);
        EXPECT_TRUE(WriteProjectFile(file, skin, map));
        return file;
    }

    // Writes a 400×200 sample panorama into the sources folder. `variant` makes the images differ
    // from one another.
    wxString WritePanorama(const wxString& name, int variant)
    {
        const wxString path = Join(m_sources.Path(), name);
        EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(400, 200, variant), path, nullptr));
        return path;
    }

    // A finished wizard for `projectFile` with `panoramas` scenes and, when asked, a map.
    vctNewProjectRequest NewProjectAnswer(const wxString& projectFile, int panoramas, bool withMap)
    {
        // SkinIndex 1 picks the second skin ("Modern"), which the wizard test expects as the
        // selected skin. The 300×200 floor plan is the size the map must take on.
        vctNewProjectRequest answer;
        answer.ProjectFile = projectFile;
        answer.SkinIndex = 1;
        if (withMap)
        {
            answer.MapImage = Join(m_sources.Path(), "plan.png");
            EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakeFloorPlan(300, 200), answer.MapImage, nullptr));
        }
        // Scenes are named scene1.jpg, scene2.jpg and so on, counting from one, while the image
        // variant counts from zero.
        for (int i = 0; i < panoramas; ++i)
        {
            answer.PanoramaNames.Add(wxString::Format("scene%d.jpg", i + 1));
            answer.PanoramaFiles.Add(WritePanorama(answer.PanoramaNames.Last(), i));
        }
        return answer;
    }

    // A new wizard is installed on every call, so each call answers with its own request. An empty
    // path with wxDOC_NEW sends the manager down the new-project route rather than opening a file.
    wxDocument* CreateNewProject(const vctNewProjectRequest& answer, bool finish = true,
                                 vctNewProjectRequest* given = nullptr)
    {
        m_manager->SetNewProjectSource(std::make_unique<FilledWizard>(answer, finish, given, &m_progress));
        return m_manager->CreateDocument(wxString(), wxDOC_NEW);
    }

    // The first document in the manager's list, or null when none is open. Tests use it to see
    // which project survived an open or close.
    wxDocument* Current() const
    {
        return m_manager->GetDocuments().empty() ? nullptr
                                                 : static_cast<wxDocument*>(m_manager->GetDocuments().GetFirst()->GetData());
    }

    vcttest::TempDir m_work;
    vcttest::TempDir m_sources;
    std::unique_ptr<VistacraftDocManager> m_manager;
    ProjectMessages m_projectMessages;
    // Captures user-facing messages for the whole test. Tests that need a fresh count clear it, or
    // use a local capture.
    vcttest::CapturedMessages m_messages;
    // Filled by the wizard's sink when it is destroyed.
    std::vector<int> m_progress; // what the loading of the first path reported
};
}

TEST_F(DocumentTest, OpenAnnouncesTheFileNameForTheTitleAndClosingASavedProjectRemovesNothing)
{
    const wxString folder = m_work.File("any/where");
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    const wxString file = WriteProject(folder, "A");
    vcttest::CapturedLog log;

    // wxDOC_SILENT opens without the file dialog.
    wxDocument* document = m_manager->CreateDocument(file, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(m_projectMessages.Titles.empty());
    // The title announcement carries only the file name, not the folder.
    EXPECT_EQ(m_projectMessages.Titles.back(), "A.vct");
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(document->GetDocumentSaved());
    ASSERT_NE(GetProjectMap(), nullptr);
    ASSERT_NE(GetProjectSkin(), nullptr);
    EXPECT_EQ(GetProjectMap()->GetProjectFile(), file);
    EXPECT_EQ(m_projectMessages.Kinds, std::vector<std::int32_t>{MsgKind::ProjectOpened});
    // The file's version line must be logged before the opened message. A missing version line
    // yields the line count and fails this check.
    EXPECT_LT(LineIndex(log, "project file verison is:2.00.111102"), LineIndex(log, " open project msg sended."));
    // Needed because the comparison above also passes when only the second line is missing.
    EXPECT_LT(LineIndex(log, " open project msg sended."), log.Lines().size());

    EXPECT_TRUE(m_manager->CloseDocuments(false));
    EXPECT_TRUE(log.Contains("decon fun"));
    EXPECT_EQ(m_projectMessages.Kinds, (std::vector<std::int32_t>{MsgKind::ProjectOpened, MsgKind::ProjectClosing}));
    EXPECT_EQ(GetProjectMap(), nullptr);
    EXPECT_EQ(GetProjectSkin(), nullptr);
    EXPECT_TRUE(wxFileName::FileExists(file));
    // Closing a saved project keeps its folder and the four subfolders inside it.
    EXPECT_EQ(EntryCount(ProjectFolderOf(file)), 4u) << "Scene, Map, DImage and Sound stay";
    // A clean open and close tells the author nothing.
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(DocumentTest, NewHotspotsOfTheOpenProjectTakeTheConfiguredStyles)
{
    const wxString file = WriteProject(m_work.Path(), "Styles");
    ASSERT_NE(m_manager->CreateDocument(file, wxDOC_SILENT), nullptr);
    ASSERT_NE(GetProjectMap(), nullptr);
    // Asked each time: a default changed after opening reaches the next hotspot.
    GetConfig().TextAlign = ALIGN_RIGHT;
    // Pointer equality shows the map refers to the global config itself rather than holding a copy
    // of it.
    EXPECT_EQ(&GetProjectMap()->GetHotspotDefaults(), &GetConfig());
    EXPECT_EQ(GetProjectMap()->GetHotspotDefaults().TextAlign, ALIGN_RIGHT);
    EXPECT_TRUE(m_manager->CloseDocuments(false));
}

TEST_F(DocumentTest, OpenFailuresKeepTheOpenProjectAndSayWhy)
{
    struct Case
    {
        const char* name;
        std::function<wxString()> make; // returns the file to open
        wxString expectedLine;                       // part of the reason told
        // Whether the reason should include the XML reader's own words, which appear in
        // parentheses.
        bool xmlFails;
    };
    // Each case builds a file that fails to open for a different reason.
    const Case cases[] = {
        {"missing project folder",
         [this] {
             const wxString file = WriteProject(m_work.Path(), "NoFolder");
             // The file is written, and only its folder is removed.
             EXPECT_TRUE(wxFileName::Rmdir(ProjectFolderOf(file), wxPATH_RMDIR_RECURSIVE));
             return file;
         },
         "its project folder", false},
        {"missing file",
         [this] { return m_work.File("Missing.vct"); }, "the file does not exist", false},
        {"other root element",
         [this] {
             const wxString file = m_work.File("Other.vct");
             // Well-formed XML under a root other than the one WriteProjectFile produces.
             vcttest::WriteTextFile(file, "<?xml version=\"1.0\"?><Tour Version=\"2.00.111102\"><Skin/></Tour>");
             EXPECT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
             return file;
         },
         "it is damaged or is no project file", true},
        {"not XML",
         [this] {
             const wxString file = m_work.File("Broken.vct");
             // The Skin element is never closed, so the XML does not parse.
             vcttest::WriteTextFile(file, "<Vistacraft Version=\"2.00.111102\"><Skin>");
             EXPECT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
             return file;
         },
         "it is damaged or is no project file", true},
    };
    // Opened and marked modified so that every failing open first asks whether to save. The answer
    // is always "no", so nothing is saved.
    const wxString openFile = WriteProject(m_work.Path(), "Open");
    wxDocument* open = m_manager->CreateDocument(openFile, 0);
    ASSERT_NE(open, nullptr);
    open->Modify(true);
    vctMap* openMap = GetProjectMap();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_projectMessages.Kinds.clear();
        const wxString file = c.make();
        // Kept local so each case's message count starts at zero.
        vcttest::CapturedMessages messages;
        messages.answer = wxNO;
        EXPECT_EQ(m_manager->CreateDocument(file, 0), nullptr);
        // Asked whether to save the open project, then told why the file does not open.
        ASSERT_EQ(messages.Texts().size(), 2u);
        // The second message opens with the file's path and then gives the reason.
        EXPECT_TRUE(messages.Texts()[1].StartsWith(file + " cannot be opened: ")) << messages.Texts()[1];
        EXPECT_TRUE(messages.Texts()[1].Contains(c.expectedLine)) << messages.Texts()[1];
        EXPECT_EQ(messages.Texts()[1].Contains("("), c.xmlFails) << "the reader's own words, when it read";
        // A failed open must leave the old document, its map and its modified mark as they were.
        EXPECT_EQ(Current(), open);
        EXPECT_EQ(GetProjectMap(), openMap);
        EXPECT_TRUE(open->IsModified()) << "the changes not saved are still marked";
        EXPECT_TRUE(m_projectMessages.Kinds.empty()) << "the open project was not closed";
    }
}

TEST_F(DocumentTest, SaveAsCopiesTheProjectFolderOnce)
{
    const wxString a = WriteProject(m_work.Path(), "A");
    // A file inside the project folder shows whether Save As carries the folder's contents along.
    vcttest::WriteTextFile(Join(ProjectFolderOf(a), "Sound/first.mp3"), "first");
    wxDocument* document = m_manager->CreateDocument(a, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);
    const wxString aText = vcttest::ReadTextFile(a);

    // The toolkit's Save As asks for the name in a file dialog (whose typed name the test
    // hook cannot hand back under GTK), then saves with it.
    const wxString b = m_work.File("B.vct");
    // Calls the save step directly with the new name, skipping the dialog.
    EXPECT_TRUE(document->OnSaveDocument(b));
    EXPECT_TRUE(wxFileName::FileExists(Join(ProjectFolderOf(b), "Sound/first.mp3")));
    // Only the four subfolders; the sound file lies inside Sound.
    EXPECT_EQ(EntryCount(ProjectFolderOf(b)), 4u);
    EXPECT_EQ(document->GetFilename(), b);
    EXPECT_EQ(GetProjectMap()->GetProjectFile(), b);
    // Saving elsewhere leaves the stage folder config untouched.
    EXPECT_EQ(GetConfig().StageDir, m_work.Path());
    EXPECT_EQ(vcttest::ReadTextFile(a), aText) << "the old project stays as it was";

    // The saved project reads back.
    vctSkin skin(GetConfig().SkinDir);
    vctMap map;
    EXPECT_TRUE(ReadProjectFile(b, skin, map, nullptr));

    // Captures only the log of the later Save.
    vcttest::CapturedLog log;
    // Added to A's folder after the document has moved to B, so it only reaches B if Save copies
    // the folder again.
    vcttest::WriteTextFile(Join(ProjectFolderOf(a), "Sound/second.mp3"), "second");
    document->Modify(true);
    EXPECT_TRUE(document->Save());
    EXPECT_FALSE(document->IsModified());
    // A plain Save writes the file only; the folder was copied once, at Save As.
    EXPECT_FALSE(wxFileName::FileExists(Join(ProjectFolderOf(b), "Sound/second.mp3")));
    EXPECT_FALSE(log.Contains("Copy project files fail!"));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(DocumentTest, FilesTheAuthorChoseAreNamedInsideTheProjectFolderWhereverItGoes)
{
    // Project A: a path whose first scene has a pop-up picture, and a loading window, both
    // named by their full paths as an older program wrote them.
    const wxString a = WriteProject(m_work.Path(), "A");
    const wxString folderA = ProjectFolderOf(a);
    const wxString picture = Join(folderA, "DImage/pop.png");
    const wxString waiting = Join(folderA, "DImage/wait.gif");
    vcttest::WriteTextFile(picture, "picture");
    vcttest::WriteTextFile(waiting, "picture");
    {
        vctSkin skin(GetConfig().SkinDir);
        vctMap map(wxString(), a);
        wxArrayString files;
        wxArrayString names;
        for (const wxString name : {"p1.jpg", "p2.jpg"})
        {
            files.Add(WritePanorama(name, static_cast<int>(names.size())));
            names.Add(name);
        }
        ASSERT_NE(map.CreatePathFromImages(files, names, nullptr), nullptr);
        LinkDetail link;
        link.LinkToType = LINK_TO_POPUP_IMAGE;
        link.ImageName = picture;
        // The first scene of the first path gets a hotspot linking to a pop-up picture named by
        // its full path.
        map.GetPaths()[0]->GetPoint(0)->AddHotspotAt(10, 10)->SetLinkDetail(link);
        map.GetPublishSettings().LwFile = waiting;
        // WriteProjectFile writes these names relative to the project folder with a backslash
        // separator. The replacements then put full paths in their place, as an older file would
        // hold them.
        ASSERT_TRUE(WriteProjectFile(a, skin, map));
        wxString text = vcttest::ReadTextFile(a);
        text.Replace("DImage\\pop.png", picture);
        text.Replace("DImage\\wait.gif", waiting);
        vcttest::WriteTextFile(a, text);
    }
    // Confirms the replacement took effect before the real test begins.
    ASSERT_TRUE(vcttest::ReadTextFile(a).Contains("<ImageName>" + picture + "</ImageName>"));

    wxDocument* document = m_manager->CreateDocument(a, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);
    const wxString b = m_work.File("B.vct");
    // Save As to B copies A's folder and must rewrite the chosen files' names.
    ASSERT_TRUE(document->OnSaveDocument(b));
    const wxString folderB = ProjectFolderOf(b);

    // The copy names its own files, relative to its folder ...
    const wxString text = vcttest::ReadTextFile(b);
    EXPECT_TRUE(text.Contains("<ImageName>DImage\\pop.png</ImageName>")) << text;
    EXPECT_TRUE(text.Contains("<LwFile>DImage\\wait.gif</LwFile>")) << text;
    // No trace of A's folder may remain in B's text.
    EXPECT_FALSE(text.Contains(folderA)) << text;
    // ... and so does the project in memory, which now lives in B's folder.
    const vctMap& map = *GetProjectMap();
    EXPECT_EQ(map.GetPublishSettings().LwFile, Join(folderB, "DImage/wait.gif"));
    const vctPoint& scene = *map.GetPaths()[0]->GetPoint(0);
    EXPECT_EQ(scene.GetHotspots()[0]->GetLinkDetail().ImageName, Join(folderB, "DImage/pop.png"));
    // The scene images also resolve inside B's folder.
    EXPECT_TRUE(scene.GetFilePath().StartsWith(folderB + "/")) << scene.GetFilePath();
    EXPECT_TRUE(m_manager->CloseDocuments(false));

    // Sent elsewhere without A: B still finds its files.
    ASSERT_TRUE(wxFileName::Rmdir(folderA, wxPATH_RMDIR_RECURSIVE));
    vctSkin skin(GetConfig().SkinDir);
    vctMap moved;
    ASSERT_TRUE(ReadProjectFile(b, skin, moved, nullptr));
    EXPECT_EQ(moved.GetPublishSettings().LwFile, Join(folderB, "DImage/wait.gif"));
    EXPECT_EQ(moved.GetPaths()[0]->GetPoint(0)->GetHotspots()[0]->GetLinkDetail().ImageName,
              Join(folderB, "DImage/pop.png"));
}

TEST_F(DocumentTest, SaveAsWhereTheFolderCopyIsRefusedOrPartialKeepsTheOldFile)
{
    const wxString a = WriteProject(m_work.Path(), "A");
    wxDocument* document = m_manager->CreateDocument(a, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);

    struct Case
    {
        const char* what;
        wxString target;
        // A named pipe in Sound makes the folder copy fail partway.
        bool addFifo; // an entry the copy cannot take: only part of the folder arrives
    };
    const Case cases[] = {
        {"into the project's own folder", Join(ProjectFolderOf(a), "Inside.vct"), false},
        {"with an entry that cannot be copied", m_work.File("Partial.vct"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        if (c.addFifo)
        {
            // The pipe is created only for the second case, and it stays for the rest of the test.
            ASSERT_EQ(mkfifo(Join(ProjectFolderOf(a), "Sound/pipe").fn_str(), 0600), 0);
        }
        // Both refusals leave no new file, keep the document on A, and give exactly one message.
        EXPECT_FALSE(document->OnSaveDocument(c.target));
        EXPECT_FALSE(wxFileName::FileExists(c.target));
        EXPECT_EQ(document->GetFilename(), a);
        EXPECT_EQ(GetProjectMap()->GetProjectFile(), a);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_TRUE(m_messages.Contains("could not all be copied")) << m_messages.Texts()[0];
    }
}

TEST_F(DocumentTest, FailedWriteIsReportedAndTheProjectStaysModified)
{
    const wxString a = WriteProject(m_work.Path(), "A");
    wxDocument* document = m_manager->CreateDocument(a, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);
    // Tests run as root, so no permission stops the write: the file's place is taken by a folder.
    ASSERT_TRUE(wxRemoveFile(a));
    ASSERT_TRUE(wxFileName::Mkdir(a, 0777));

    document->Modify(true);
    // A failed save returns false and keeps the modified mark, so the changes can still be saved
    // later.
    EXPECT_FALSE(document->Save());
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    // The message names the file that could not be written.
    EXPECT_TRUE(m_messages.Texts()[0].Contains(a)) << m_messages.Texts()[0];
    EXPECT_EQ(m_messages.Titles()[0], "Sightway Vistacraft");
    EXPECT_TRUE(wxFileName::DirExists(a));
}

TEST_F(DocumentTest, SaveQuestionBeforeOpeningAnotherProject)
{
    const wxString a = WriteProject(m_work.Path(), "A");
    const wxString b = WriteProject(m_work.Path(), "B");
    const wxString aBefore = vcttest::ReadTextFile(a);
    struct Case
    {
        int answer;
        bool opensB;
        bool savesA;
    };
    // Cancel keeps A open and unsaved; "no" opens B without saving A; "yes" saves A, then opens B.
    const Case cases[] = {{wxCANCEL, false, false}, {wxNO, true, false}, {wxYES, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // A's text is restored every round because the "yes" round writes it.
        vcttest::WriteTextFile(a, aBefore);
        wxDocument* document = m_manager->CreateDocument(a, 0);
        ASSERT_NE(document, nullptr);
        // The changed name shows up in A's file only if the question's answer saved it.
        GetProjectMap()->SetName("Changed");
        document->Modify(true);

        m_messages.Clear();
        m_messages.answer = c.answer;
        wxDocument* opened = m_manager->CreateDocument(b, 0);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_EQ(m_messages.Texts()[0], "A.vct has not been saved. Do you wish to save now?");
        EXPECT_EQ(m_messages.Titles()[0], "Sightway Vistacraft");
        // Only the buttons and icon bits are checked; other style bits may be set too.
        EXPECT_EQ(m_messages.Styles()[0] & (wxYES_NO | wxCANCEL | wxICON_QUESTION), wxYES_NO | wxCANCEL | wxICON_QUESTION);

        EXPECT_EQ(opened != nullptr, c.opensB);
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->GetFilename(), c.opensB ? b : a);
        EXPECT_EQ(vcttest::ReadTextFile(a).Contains("Name=\"Changed\""), c.savesA);
        if (!c.opensB)
        {
            EXPECT_EQ(Current(), document);
            EXPECT_TRUE(document->IsModified());
            EXPECT_EQ(GetProjectMap()->GetName(), "Changed");
        }
        // Cleared so that the next round's reopening of A does not ask a question and leaves the
        // message count at one.
        Current()->Modify(false);
    }
}

TEST_F(DocumentTest, SilentOpenOfAnotherExtensionOnlyWarns)
{
    const wxString a = WriteProject(m_work.Path(), "A");
    wxDocument* document = m_manager->CreateDocument(a, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);
    const wxString notes = m_work.File("notes.txt");
    vcttest::WriteTextFile(notes, "not a project");

    vcttest::CapturedLog log;
    // A file of another extension, opened silently, is refused with a log warning only, and the
    // open project is untouched.
    EXPECT_EQ(m_manager->CreateDocument(notes, wxDOC_SILENT), nullptr);
    EXPECT_TRUE(log.Contains("Warning: The format of file '" + notes + "' couldn't be determined."));
    EXPECT_EQ(Current(), document);
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(GetProjectMap(), nullptr);
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Opened over another project, as the command line and a second copy of the program open
// it: the file, plan included, is read once, and what the reading tells the author is told
// once, after the old project is asked about and closed.
TEST_F(DocumentTest, OpeningReadsTheProjectFileOnceAndTellsWhatItFoundOnce)
{
    const wxString file = m_work.File("Plan.vct");
    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
    const wxString plan = Join(ProjectFolderOf(file), "Map/plan.png");
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeFloorPlan(300, 200), plan, nullptr));
    {
        vctSkin skin(GetConfig().SkinDir);
        // This map has the floor plan as its image, so opening the file must also read the plan.
        vctMap map(plan, file);
        wxArrayString files;
        wxArrayString names;
        for (const wxString name : {"p1.jpg", "p2.jpg"})
        {
            files.Add(WritePanorama(name, static_cast<int>(names.size())));
            names.Add(name);
        }
        vctPath* path = map.CreatePathFromImages(files, names, nullptr);
        ASSERT_NE(path, nullptr);
        const wxString sound = Join(ProjectFolderOf(file), "Sound/walk.mp3");
        vcttest::WriteTextFile(sound, "sound");
        // The sound file exists while the project is written and is removed right after, so
        // opening the file reports it missing.
        path->SoundFile = sound;
        ASSERT_TRUE(WriteProjectFile(file, skin, map));
        ASSERT_TRUE(wxRemoveFile(sound));
    }
    wxDocument* open = m_manager->CreateDocument(WriteProject(m_work.Path(), "Open"), wxDOC_SILENT);
    ASSERT_NE(open, nullptr);
    // The project open beforehand is modified, so opening over it first asks to save; the answer
    // is "no".
    open->Modify(true);
    vcttest::CapturedMessages messages;
    messages.answer = wxNO;
    vcttest::CapturedLog log;

    ASSERT_NE(m_manager->CreateDocument(file, wxDOC_SILENT), nullptr);
    // Each reading of the file logs the version line once, so the count of those lines is the
    // number of reads.
    size_t reads = 0;
    for (const wxString& line : log.Lines())
        reads += line.Contains("project file verison is:") ? 1 : 0;
    EXPECT_EQ(reads, 1u);
    ASSERT_NE(GetProjectMap(), nullptr);
    EXPECT_TRUE(GetProjectMap()->GetMapImage()) << "the plan read with the file";
    ASSERT_EQ(GetProjectMap()->GetPathCount(), 1);
    // The save question comes first and the missing sound second. The reading's report therefore
    // follows the closing of the old project.
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_TRUE(messages.Texts()[0].Contains("has not been saved")) << messages.Texts()[0];
    EXPECT_TRUE(messages.Texts()[1].Contains("walk.mp3 does not exist!")) << messages.Texts()[1];
    EXPECT_EQ(GetProjectMap()->GetProjectFile(), file);
}

TEST_F(DocumentTest, WizardBuildsTheProjectFolderMapAndFirstPath)
{
    const wxString projectFile = m_work.File("Tour.vct");
    const vctNewProjectRequest answer = NewProjectAnswer(projectFile, 3, true);
    vctNewProjectRequest given;
    vcttest::CapturedLog log;

    wxDocument* document = CreateNewProject(answer, true, &given);
    ASSERT_NE(document, nullptr);
    // The manager prefills the request with the skins folder and the last project folder before
    // the wizard answers.
    EXPECT_EQ(given.SkinDir, GetConfig().SkinDir);
    EXPECT_EQ(given.LastProjectDir, m_work.Path());

    const wxString folder = m_work.File("Tour");
    // The wizard builds the full folder tree, including the Hotspot folder under Scene.
    for (const char* sub : {"Scene", "Scene/Hotspot", "Map", "DImage", "Sound"})
        EXPECT_TRUE(wxFileName::DirExists(Join(folder, sub))) << sub;
    const wxString mapCopy = Join(folder, "Map/plan.png");
    EXPECT_TRUE(wxFileName::FileExists(mapCopy));

    vctMap* map = GetProjectMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(&map->GetHotspotDefaults(), &GetConfig());
    EXPECT_EQ(map->GetProjectFile(), projectFile);
    EXPECT_TRUE(map->IsHasMap);
    // The map takes the plan image's 300×200 size.
    EXPECT_EQ(map->GetSize(), wxSize(300, 200));
    ASSERT_EQ(map->GetPathCount(), 1);
    const vctPath& path = *map->GetPaths().front();
    EXPECT_EQ(path.GetPointCount(), 3);
    EXPECT_TRUE(wxFileName::FileExists(Join(path.GetSceneFolder(), "scene3.jpg")));
    ASSERT_NE(GetProjectSkin(), nullptr);
    // The wizard's skin index 1 carries through to the project's skin.
    EXPECT_EQ(GetProjectSkin()->GetSelected(), 1u);
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.back(), 100) << "the loading reported until done";

    EXPECT_EQ(document->GetFilename(), projectFile);
    // A wizard project counts as modified until first saved, yet Save writes to the chosen file
    // without a dialog.
    EXPECT_TRUE(document->IsModified()) << "new until first saved";
    EXPECT_TRUE(document->GetDocumentSaved()) << "Save writes to the chosen file without asking";
    ASSERT_FALSE(m_projectMessages.Titles.empty());
    EXPECT_EQ(m_projectMessages.Titles.back(), "Tour.vct");
    EXPECT_EQ(m_projectMessages.Kinds, std::vector<std::int32_t>{MsgKind::NewProject});

    // The stage folder stays the project's parent, while the map and scene folders follow where
    // the source images came from.
    EXPECT_EQ(GetConfig().StageDir, m_work.Path());
    EXPECT_EQ(GetConfig().MapFileDir, m_sources.Path());
    EXPECT_EQ(GetConfig().SceneDir, m_sources.Path());

    const wxString steps[] = {"Init skin over.",
                              folder + " Folder Create over.",
                              answer.MapImage + " copy to " + mapCopy + " over",
                              "Init map over",
                              projectFile + " Create project over.",
                              " Create new project msg sended."};
    size_t at = 0;
    for (const wxString& step : steps)
    {
        // Each step is searched from where the previous one was found, so the steps must appear in
        // this order. Two steps matching the same line would still pass.
        at = LineIndex(log, step, at);
        EXPECT_LT(at, log.Lines().size()) << step << " missing or out of order";
    }

    // Save writes the chosen file at once.
    EXPECT_TRUE(document->Save());
    EXPECT_TRUE(wxFileName::FileExists(projectFile));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(DocumentTest, ClosingANeverSavedProjectRemovesOnlyTheFolderItMade)
{
    struct Case
    {
        const char* name;
        bool save;
        bool folderExisted;
        bool folderStays;
    };
    // A never-saved project's folder goes at close. A saved one's stays, and so does a folder that
    // existed before the wizard ran.
    const Case cases[] = {{"NeverSaved", false, false, false},
                          {"Saved", true, false, true},
                          {"FolderWasThere", false, true, true}};
    // Closing an unsaved project asks to save it; "no" leaves its file unwritten.
    m_messages.answer = wxNO;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString projectFile = m_work.File(wxString(c.name) + ".vct");
        const wxString folder = ProjectFolderOf(projectFile);
        if (c.folderExisted)
        {
            ASSERT_TRUE(wxFileName::Mkdir(folder, 0777));
            // A file of the author's own must survive the close along with the folder.
            vcttest::WriteTextFile(Join(folder, "notes.txt"), "mine");
        }
        wxDocument* document = CreateNewProject(NewProjectAnswer(projectFile, 0, false));
        ASSERT_NE(document, nullptr);
        // Without a map image the map is the blank sheet and the map folder stays empty.
        EXPECT_FALSE(GetProjectMap()->IsHasMap);
        EXPECT_EQ(GetProjectMap()->GetSize(), wxSize(BLANK_MAP_WIDTH, BLANK_MAP_HEIGHT));
        EXPECT_EQ(EntryCount(Join(folder, "Map")), 0u);
        if (c.save)
        {
            EXPECT_TRUE(document->Save());
        }

        // Every case ends with no open project and no map.
        EXPECT_TRUE(m_manager->CloseDocuments(false));
        EXPECT_EQ(wxFileName::DirExists(folder), c.folderStays);
        if (c.folderExisted)
        {
            EXPECT_TRUE(wxFileName::FileExists(Join(folder, "notes.txt")));
        }
        EXPECT_EQ(wxFileName::FileExists(projectFile), c.save);
        EXPECT_EQ(GetProjectMap(), nullptr);
    }
    // NeverSaved and FolderWasThere were asked; Saved had nothing unsaved to ask about.
    EXPECT_EQ(m_messages.Texts().size(), 2u) << "the two unsaved projects asked to be saved";
}

TEST_F(DocumentTest, CancelledWizardLeavesNoProject)
{
    const wxString a = WriteProject(m_work.Path(), "A");
    ASSERT_NE(m_manager->CreateDocument(a, wxDOC_SILENT), nullptr);

    // The wizard answers "not finished", as if the author cancelled.
    EXPECT_EQ(CreateNewProject(NewProjectAnswer(m_work.File("Never.vct"), 2, false), false), nullptr);
    // The open project closes before the wizard runs, so a cancel leaves no project at all.
    EXPECT_EQ(Current(), nullptr) << "the open project closes before the wizard shows";
    EXPECT_EQ(GetProjectMap(), nullptr);
    EXPECT_FALSE(wxFileName::DirExists(m_work.File("Never")));
    EXPECT_TRUE(wxFileName::FileExists(a));
}

TEST_F(DocumentTest, ProjectFolderThatCannotBeMadeIsReported)
{
    // A file stands where the project folder would go.
    const wxString blocked = m_work.File("Blocked.vct");
    // A plain file named like the project folder makes creating the folder fail.
    vcttest::WriteTextFile(m_work.File("Blocked"), "a file");
    vcttest::CapturedLog log;

    // Creating the project fails with a log line and one message naming the blocked path. No
    // document, map or skin is left, and the file is untouched.
    EXPECT_EQ(CreateNewProject(NewProjectAnswer(blocked, 2, false)), nullptr);
    EXPECT_TRUE(log.Contains("Create folder fail! Wizard."));
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_TRUE(m_messages.Texts()[0].Contains(m_work.File("Blocked")));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(GetProjectMap(), nullptr);
    EXPECT_EQ(GetProjectSkin(), nullptr);
    EXPECT_EQ(vcttest::ReadTextFile(m_work.File("Blocked")), "a file");
}

TEST(UndoHistoryTest, ATextSharedByStepsCountsOnceAndTheOldestStepsGoBeyondTheBudget)
{
    // Each text is a shared string of `size` copies of `letter`. A text shared between states
    // should be counted only once.
    const auto text = [](char letter, size_t size) { return std::make_shared<const std::string>(size, letter); };
    // One shared 1000-byte path that every state reuses, so only the 10-byte settings differ
    // between steps.
    const vctProjectState::Text path = text('p', 1000); // a path no step changes
    const auto state = [&](char settings) {
        vctProjectState made;
        made.settings = text(settings, 10);
        made.paths = {{0, path}};
        return made;
    };
    // Budget 1040: the path's 1000 plus four 10-byte settings fit, but a fifth settings text does
    // not.
    vctUndoHistory history(1040);
    // The start state is marked as saved.
    history.Start(state('a'), true);
    EXPECT_FALSE(history.Record("same", state('a'))) << "nothing changed, nothing recorded";
    EXPECT_TRUE(history.Record("one", state('b')));
    // One path, 1000, plus settings "a" and "b", 10 each, gives 1020.
    EXPECT_EQ(history.StoredBytes(), 1020u);
    EXPECT_TRUE(history.Record("two", state('c')));
    EXPECT_TRUE(history.Record("three", state('d')));
    // Settings "a" to "d" plus the path give 1040, exactly the budget.
    EXPECT_EQ(history.StoredBytes(), 1040u);
    // Adding "e" would make 1050, so the oldest state ("a") is dropped. That leaves three steps
    // and 1040 bytes again.
    EXPECT_TRUE(history.Record("four", state('e')));
    EXPECT_EQ(history.StepCount(), 3u) << "the oldest step went";
    EXPECT_EQ(history.StoredBytes(), 1040u);

    std::string undone;
    // Undoing from "e" gives "d", "c" and "b", then stops, since "a" is gone.
    while (const vctProjectState* back = history.Undo(nullptr))
        undone += back->settings->front();
    EXPECT_EQ(undone, "dcb");
    EXPECT_FALSE(history.IsAtSaved()) << "the saved content is out of reach";
    // Back at "b", the next redo step is "three"; redoing it returns to "c".
    ASSERT_NE(history.Redo(nullptr), nullptr);
    EXPECT_EQ(history.RedoName(), "three");
    // A new edit drops what could have been redone, and its texts.
    EXPECT_TRUE(history.Record("five", state('f')));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StoredBytes(), 1030u);
}
