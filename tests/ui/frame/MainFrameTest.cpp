// The main window as start-up builds it: a document manager with the wizard, the frame
// shown at 800 x 600, and the project commands driven through its menu.
#include "base/Config.h"
#include "document/ProjectGlobals.h"
#include "document/VistacraftDoc.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/SashSplitterWindow.h"
#include "ui/frame/AboutSplashWnd.h"
#include "ui/frame/VistacraftFrm.h"

#include <wx/aui/auibook.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <memory>

namespace
{
using AppPaths::Join;
using namespace wizardtest;

const int PROJECT_COMMANDS[] = {FrameId::Preview, FrameId::Publish, FrameId::ZoomIn, FrameId::ZoomOut,
                                FrameId::BestFit};

// Fixture for the frame tests; m_frame, m_manager, m_work and the other m_ members used here and
// in the tests below are inherited from frametest::FrameTest, since this class declares none of
// its own.
class MainFrameTest : public frametest::FrameTest
{
protected:
    // Both lookups go by command id, so an item's position inside its menu or on the toolbar does
    // not affect the result.
    bool MenuEnabled(int id) const { return m_frame->GetMenuBar()->IsEnabled(id); }
    bool ToolEnabled(int id) const { return m_frame->GetToolBar()->GetToolEnabled(id); }

    // Every project command in the menu, Preview and Publish on the toolbar.
    void ExpectProjectCommands(bool enabled, const char* when)
    {
        for (int id : PROJECT_COMMANDS)
            EXPECT_EQ(MenuEnabled(id), enabled) << "menu " << id << " " << when;
        // Only Preview and Publish are checked on the toolbar: the toolbar test below finds six
        // tools, and the zoom commands are not among them.
        EXPECT_EQ(ToolEnabled(FrameId::Preview), enabled) << when;
        EXPECT_EQ(ToolEnabled(FrameId::Publish), enabled) << when;
    }

    // `panel` is a fold-panel index such as SIDE_PANEL_MAP; the start-up test checks that indices
    // 0 to 2 carry the captions Skin, Map and Path.
    bool SideExpanded(int panel) const { return m_frame->GetSideFoldBar()->GetFoldPanel(panel)->IsExpanded(); }

    // Measures the whole properties fold bar, not only its panel; the collapse test expects this
    // value to drop to 28 and then return to its earlier value.
    int PropertiesPaneHeight() const { return m_frame->GetPropertiesFoldBar()->GetSize().y; }
};

// Field 0 of the five status-bar fields holds the general message, such as the welcome text
// checked at start-up.
wxString StatusText(wxFrame* frame)
{
    return frame->GetStatusBar()->GetStatusText(0);
}

// Answers a message box with OK and keeps its text.
class ExpectMessage : public wxExpectModal<wxMessageDialog>
{
public:
    // wxOK is the button the base class answers the dialog with; the target string must outlive
    // the expectation, because it is only written when the dialog appears.
    explicit ExpectMessage(wxString* text) : wxExpectModal<wxMessageDialog>(wxOK), m_text(text) {}

protected:
    // Copies the message first, then defers to the base, so the dialog is still closed with the OK
    // answer given in the constructor.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_text = dialog->GetMessage();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    // Not owned; it points at a string in the calling test.
    wxString* m_text;
};

// Replaces every `from` in the text file; false when there is none.
bool ReplaceInFile(const wxString& file, const wxString& from, const wxString& to)
{
    // Replace changes every occurrence and returns how many it changed.
    wxString text = vcttest::ReadTextFile(file);
    // When nothing matches, the function returns before the file is reopened, so the file on disk
    // stays exactly as it was.
    if (text.Replace(from, to) == 0)
        return false;
    // Mode "wb" truncates the file before the new text is written as UTF-8; the result is true
    // only if both the write and the close succeed.
    wxFFile out(file, "wb");
    return out.Write(text, wxConvUTF8) && out.Close();
}
}

TEST_F(MainFrameTest, AfterStartUpTheProjectCommandsAreDisabledAndTheLayoutHasItsSizes)
{
    ExpectProjectCommands(false, "after start-up");
    EXPECT_TRUE(MenuEnabled(FrameId::ManageIconLibrary));
    EXPECT_TRUE(ToolEnabled(wxID_NEW));
    EXPECT_EQ(m_frame->GetName(), "frame");
    EXPECT_EQ(StatusText(m_frame), "Welcome to use vistacraft.");
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 5);
    EXPECT_EQ(m_frame->GetStatusBar()->GetName(), "status_line");
    EXPECT_EQ(m_frame->GetToolBar()->GetId(), FrameId::ToolBar);
    EXPECT_EQ(m_frame->GetToolBar()->GetName(), "toolbar");

    // The outer splitter keeps each pane at least 180 pixels wide, while the side fold bar starts
    // 20 pixels wider, at 200.
    EXPECT_EQ(m_frame->GetOuterSplitter()->GetMinimumPaneSize(), 180);
    EXPECT_EQ(m_frame->GetSideFoldBar()->GetSize().x, 200);
    // 150 at least, and as high as the panels need.
    EXPECT_GE(PropertiesPaneHeight(), 150);
    // With a first panel 160 pixels high, for example, the pane must reach at least 165, so the
    // 150 floor only decides the height when the panels are small.
    EXPECT_GE(PropertiesPaneHeight(), m_frame->GetPropertiesFoldBar()->GetFoldPanel(0)->GetPanelHeight() + 5);
    EXPECT_EQ(m_frame->GetPropertiesFoldBar()->GetId(), FrameId::PropertiesFoldBar);
    // ASSERT stops the test before GetPageText(0) could read a page that does not exist.
    ASSERT_EQ(m_frame->GetStageNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(m_frame->GetStageNotebook()->GetPageText(0), "Stage");

    vctFoldPanelBar* side = m_frame->GetSideFoldBar();
    ASSERT_EQ(side->GetCount(), 3u);
    const char* captions[] = {"Skin", "Map", "Path"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(side->GetFoldPanel(i)->GetCaption(), captions[i]);
    // Only Skin is open at start-up, which matches the skin property panel checked at the end of
    // this test.
    EXPECT_TRUE(SideExpanded(SIDE_PANEL_SKIN));
    EXPECT_FALSE(SideExpanded(SIDE_PANEL_MAP));
    EXPECT_FALSE(SideExpanded(SIDE_PANEL_PATH));
    // The properties bar below uses the same first caption colour as the side bar.
    EXPECT_EQ(side->GetCaptionStyle().firstColour, wxColour(155, 208, 220));
    EXPECT_EQ(side->GetCaptionStyle().secondColour, wxColour(110, 163, 191));
    ASSERT_EQ(m_frame->GetPropertiesFoldBar()->GetCount(), 1u);
    EXPECT_EQ(m_frame->GetPropertiesFoldBar()->GetFoldPanel(0)->GetCaption(), "Properties");
    EXPECT_EQ(m_frame->GetPropertiesFoldBar()->GetCaptionStyle().firstColour, wxColour(155, 208, 220));

    // ASSERT here, because the parent check below dereferences the panel.
    ASSERT_NE(m_frame->GetPropertyPanel(), nullptr);
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_SKIN);
    // The property panel is a direct child of the single fold panel in the properties bar, not of
    // the bar itself.
    EXPECT_EQ(m_frame->GetPropertyPanel()->GetParent(), m_frame->GetPropertiesFoldBar()->GetFoldPanel(0));
}

TEST_F(MainFrameTest, MenusCarryTheirLabelsAcceleratorsAndHelp)
{
    // The expected labels include the & mnemonic and, after a tab, the accelerator, because
    // GetItemLabel returns both; comparisons are exact, so the space before the tab in Help Topics
    // is part of that label.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } entries[] = {
        {wxID_NEW, "&New Project...\tCtrl+N", "New project"},
        {wxID_OPEN, "&Open Project...\tCtrl+O", "Open project"},
        {wxID_CLOSE, "&Close Project\tCtrl+C", "Close project"},
        {wxID_SAVE, "Sav&e Project\tCtrl+S", "Save project"},
        {wxID_SAVEAS, "Save Project &As...", "Save project as"},
        {FrameId::Preview, "P&review...\tCtrl+R", "Preview"},
        {FrameId::Publish, "Pu&blish...\tCtrl+B", "Publish"},
        {wxID_EXIT, "E&xit\tCtrl+Q", "Exit"},
        {FrameId::ManageIconLibrary, "&Manage icon library", "Manage icon library"},
        {FrameId::ZoomIn, "Zoom &In", "Zoom In"},
        {FrameId::ZoomOut, "Zoom &Out", "Zoom Out"},
        {FrameId::BestFit, "&Best Fit", "Best Fit"},
        {FrameId::HelpTopics, "&Help Topics... \tF1", "Help Topics"},
        {FrameId::About, "&About Sightway Vistacraft", "About Sightway Vistacraft"},
    };
    wxMenuBar* bar = m_frame->GetMenuBar();
    // ASSERT, so the loop below never asks for a menu past the fourth.
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    const char* menus[] = {"&File", "&Edit", "&View", "&Help"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), menus[i]);
    for (const auto& entry : entries)
    {
        // FindItem searches every menu in the bar, so the entries need not be grouped by the menu
        // that holds them.
        wxMenuItem* item = bar->FindItem(entry.id);
        ASSERT_NE(item, nullptr) << entry.id;
        EXPECT_EQ(item->GetItemLabel(), entry.label) << entry.id;
        EXPECT_EQ(item->GetHelp(), entry.help) << entry.id;
    }
    // The count includes separators, so 10 means eight other items in File.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 10u) << "two separators in File";

    wxToolBar* tools = m_frame->GetToolBar();
    const struct
    {
        int id;
        const char* text;
    } toolTexts[] = {{wxID_NEW, "New project"}, {wxID_OPEN, "Open project"}, {wxID_SAVE, "Save project"},
                     {wxID_SEPARATOR, ""},      {FrameId::Preview, "Preview"}, {FrameId::Publish, "Publish"}};
    // The tools are checked by position, 0 to 5, so their order is part of what is tested.
    ASSERT_EQ(tools->GetToolsCount(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        // A separator has no label, help text or bitmaps, so only its kind is checked.
        if (toolTexts[i].id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), toolTexts[i].id);
        EXPECT_EQ(tool->GetLabel(), toolTexts[i].text);
        EXPECT_EQ(tool->GetShortHelp(), toolTexts[i].text);
        // The disabled bitmap must load as well, because the project tools start out disabled.
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
        EXPECT_TRUE(tool->GetDisabledBitmap().IsOk());
    }
}

TEST_F(MainFrameTest, ProjectMessagesSwitchTheCommandsFoldPanelsAndTitle)
{
    // The messages go straight to the subject without any document, so this test exercises only
    // the frame's reaction to them; opening a project collapses Skin and expands Map and Path.
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectOpened));
    ExpectProjectCommands(true, "after kind 1");
    EXPECT_FALSE(SideExpanded(SIDE_PANEL_SKIN));
    EXPECT_TRUE(SideExpanded(SIDE_PANEL_MAP));
    EXPECT_TRUE(SideExpanded(SIDE_PANEL_PATH));
    // The title is "Vistacraft - " followed by the name the message carries.
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectTitleChanged, "A.vct"));
    EXPECT_EQ(m_frame->GetTitle(), "Vistacraft - A.vct");
    // Switch to the map panel so that the closing message has a panel to reset back to skin.
    m_frame->ShowPropertyPanel(PROPERTY_KIND_MAP);

    // Closing collapses all three side panels, Skin included, unlike start-up, where Skin stays
    // open.
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectClosing));
    ExpectProjectCommands(false, "after kind 2");
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_SKIN);
    EXPECT_EQ(m_frame->GetTitle(), "Vistacraft");
    for (int panel : {SIDE_PANEL_SKIN, SIDE_PANEL_MAP, SIDE_PANEL_PATH})
        EXPECT_FALSE(SideExpanded(panel)) << panel;

    // A new-project message enables the commands and opens Map, the same way opening a project
    // does.
    GetSubject().Notify(vctMsgProject(MsgKind::NewProject));
    ExpectProjectCommands(true, "after kind 0");
    EXPECT_TRUE(SideExpanded(SIDE_PANEL_MAP));
}

TEST_F(MainFrameTest, NewProjectRunsTheWizardAndOpensTheProjectItMade)
{
    // Runs the New command and the wizard through the fixture helper; every path checked below
    // comes from that run.
    CreateProjectThroughTheMenu();

    const wxString projectFile = Join(m_work.File("Workspace"), "Project1.vct");
    // Both m_proposed and m_summaryFile must equal Project1.vct inside the Workspace folder of the
    // work directory.
    EXPECT_EQ(m_proposed, projectFile);
    EXPECT_EQ(m_summaryFile, projectFile);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetFilename(), projectFile);
    EXPECT_EQ(m_frame->GetTitle(), "Vistacraft - Project1.vct");

    // ProjectFolderOf gives the folder that belongs to a .vct file; the five subfolders and
    // Map/plan.png must exist as soon as the project is created.
    const wxString folder = ProjectFolderOf(projectFile);
    for (const char* sub : {"Scene", "Scene/Hotspot", "Map", "DImage", "Sound"})
        EXPECT_TRUE(wxFileName::DirExists(Join(folder, sub))) << sub;
    EXPECT_TRUE(wxFileName::FileExists(Join(Join(folder, "Map"), "plan.png")));

    // The wizard's project starts with one path of three points, and skin entry 1 is selected.
    vctMap* map = GetProjectMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetPathCount(), 1);
    EXPECT_EQ(map->GetPaths()[0]->GetPointCount(), 3);
    ASSERT_NE(GetProjectSkin(), nullptr);
    EXPECT_EQ(GetProjectSkin()->GetSelected(), 1u);

    ExpectProjectCommands(true, "with the new project");
    EXPECT_FALSE(SideExpanded(SIDE_PANEL_SKIN));
    EXPECT_TRUE(SideExpanded(SIDE_PANEL_MAP));
    EXPECT_TRUE(SideExpanded(SIDE_PANEL_PATH));
    // After the wizard, the config records m_sources as the folder the map file came from.
    EXPECT_EQ(GetConfig().MapFileDir, m_sources.Path());
}

TEST_F(MainFrameTest, CloseAsksToSaveTheModifiedProjectAndCancelKeepsIt)
{
    CreateProjectThroughTheMenu();
    wxDocument* project = Current();
    ASSERT_NE(project, nullptr);
    // A project just made by the wizard counts as modified, which is why Close asks whether to
    // save it.
    ASSERT_TRUE(project->IsModified());
    const wxString folder = ProjectFolderOf(project->GetFilename());

    // Cancel on the save question must leave the document, its modified flag, the title and the
    // commands exactly as they were.
    wxTEST_DIALOG(Command(wxID_CLOSE), wxExpectModal<wxMessageDialog>(wxCANCEL));
    EXPECT_EQ(Current(), project);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(m_frame->GetTitle(), "Vistacraft - Project1.vct");
    ExpectProjectCommands(true, "after Cancel");

    // The same question when the window is closed; Cancel keeps the window too.
    wxWeakRef<wxWindow> frame(m_frame);
    wxTEST_DIALOG(Command(wxID_EXIT), wxExpectModal<wxMessageDialog>(wxCANCEL));
    // Pumping events lets any deferred close or destruction run before the frame is checked.
    vcttest::PumpEvents(100);
    ASSERT_TRUE(frame);
    // The frame must also not be queued for delayed deletion, which would make the check above
    // pass too early.
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(m_frame));
    EXPECT_EQ(Current(), project);

    // No discards the changes: the document closes, and the project folder on disk is removed.
    wxTEST_DIALOG(Command(wxID_CLOSE), wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(m_frame->GetTitle(), "Vistacraft");
    ExpectProjectCommands(false, "after closing");
    EXPECT_FALSE(wxFileName::DirExists(folder)) << "a project never saved leaves nothing behind";
    EXPECT_FALSE(SideExpanded(SIDE_PANEL_MAP));
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_SKIN);
}

TEST_F(MainFrameTest, MarkModifiedSetsTheFlagWhenTheProjectChanged)
{
    // WriteProject returns an empty string when it cannot write the file, which the ASSERT
    // catches.
    const wxString file = WriteProject("Saved");
    ASSERT_FALSE(file.empty());
    m_frame->MarkModified(); // no project: nothing to mark, nothing happens
    // wxDOC_SILENT opens the file without showing any dialog.
    ASSERT_NE(m_manager->CreateDocument(file, wxDOC_SILENT), nullptr);
    ExpectProjectCommands(true, "after opening");
    EXPECT_EQ(m_frame->GetTitle(), "Vistacraft - Saved.vct");
    EXPECT_FALSE(Current()->IsModified());
    // MarkModified sets the flag only after the project has really changed; an unchanged call
    // leaves it clear, while editing PublishName makes the next call set it.
    m_frame->MarkModified();
    EXPECT_FALSE(Current()->IsModified()) << "nothing changed";
    GetProjectMap()->GetPublishSettings().PublishName = "Changed";
    m_frame->MarkModified();
    EXPECT_TRUE(Current()->IsModified());
}

TEST_F(MainFrameTest, DeclinedChangesStayMarkedWhenTheOpenDialogIsCancelled)
{
    const wxString file = WriteProject("A");
    ASSERT_FALSE(file.empty());
    wxDocument* document = m_manager->CreateDocument(file, 0);
    ASSERT_NE(document, nullptr);
    // Setting the flag by hand stands for unsaved edits, so Open asks about saving first.
    document->Modify(true);

    // The expectations are listed in the order the dialogs appear: No to the save question, then
    // Cancel in the file dialog.
    wxTEST_DIALOG(Command(wxID_OPEN), wxExpectModal<wxMessageDialog>(wxNO),
                  wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    EXPECT_EQ(Current(), document);
    EXPECT_TRUE(document->IsModified()) << "a later Save must still write the changes";
}

TEST_F(MainFrameTest, AFileThatCannotBeOpenedLeavesTheOpenProjectAndSaysWhy)
{
    const wxString file = WriteProject("Open");
    ASSERT_FALSE(file.empty());
    wxDocument* document = m_manager->CreateDocument(file, wxDOC_SILENT);
    ASSERT_NE(document, nullptr);
    // Keeps the current map so the test can show that a refused file does not replace the loaded
    // model.
    const vctMap* map = GetProjectMap();

    const wxString damaged = m_work.File("Damaged.vct");
    // The text stops inside the Skin element, so it cannot be read as a project file.
    vcttest::WriteTextFile(damaged, "<Vistacraft Version=\"2.00.111102\"><Skin>");
    // The damaged file gets a project folder, so its content is the only reason left to refuse it.
    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(damaged)));
    const wxString alone = WriteProject("Alone");
    // Alone is a valid project file whose folder is deleted, so the folder is the only reason left
    // to refuse it.
    ASSERT_TRUE(wxFileName::Rmdir(ProjectFolderOf(alone), wxPATH_RMDIR_RECURSIVE));
    const struct
    {
        wxString file;
        wxString reason;
    } cases[] = {{damaged, "it is damaged or is no project file"},
                 {alone, "its project folder " + ProjectFolderOf(alone) + " is missing"}};
    for (const auto& c : cases)
    {
        // Collects the messages of this iteration only; exactly one must appear for each refused
        // file.
        vcttest::CapturedMessages messages;
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileChoice(c.file));
        ASSERT_EQ(messages.Texts().size(), 1u) << c.file;
        // StartsWith allows more text after the reason.
        EXPECT_TRUE(messages.Texts()[0].StartsWith(c.file + " cannot be opened: " + c.reason)) << messages.Texts()[0];
        EXPECT_EQ(Current(), document);
        EXPECT_EQ(GetProjectMap(), map);
        EXPECT_EQ(m_frame->GetTitle(), "Vistacraft - Open.vct");
        ExpectProjectCommands(true, "after the refused file");
    }
}

TEST_F(MainFrameTest, OpenSaysInOneMessageWhatTheReadLeftOut)
{
    // Eleven paths the read refuses, the first under a name far too long to show whole.
    const wxString file = m_work.File("Incomplete.vct");
    ASSERT_TRUE(CreateProjectFolder(ProjectFolderOf(file)));
    {
        // The block scope destroys the skin and the map once the file is written, so only the file
        // on disk remains.
        vctSkin skin(ShippedSkins());
        vctMap map(wxString(), file);
        for (int i = 0; i < 11; ++i)
        {
            auto path = std::make_unique<vctPath>(&map);
            path->SetName(wxString::Format("P%d", i));
            map.AddPath(std::move(path));
        }
        ASSERT_TRUE(WriteProjectFile(file, skin, map));
    }
    // The name "a/" followed by 5000 x's is 5002 characters, and it must be cut down so that the
    // whole message stays under 2000.
    const wxString longName = "a/" + wxString('x', 5000);
    ASSERT_TRUE(ReplaceInFile(file, "Name=\"P0\"", "Name=\"" + longName + "\""));
    // The other ten names become "..", making eleven refused paths in all; the message lists ten
    // of them and sums up the rest, 11 - 10 = 1, as "and 1 more."
    for (int i = 1; i < 11; ++i)
        ASSERT_TRUE(ReplaceInFile(file, wxString::Format("Name=\"P%d\"", i), "Name=\"..\""));

    wxString said;
    // As the window opens a project (start-up, the file list, a second copy, the open dialog).
    wxTEST_DIALOG(m_manager->CreateDocument(file, 0), ExpectMessage(&said));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetFilename(), file);
    EXPECT_TRUE(said.StartsWith("Incomplete.vct was opened without some of what it names:")) << said;
    EXPECT_TRUE(said.Contains("the path \"a/xxx")) << said;
    EXPECT_TRUE(said.Contains("the path \"..\" was left out: its name cannot name a folder")) << said;
    EXPECT_TRUE(said.EndsWith("and 1 more.")) << said;
    EXPECT_LT(said.length(), 2000u) << "the long name is shown whole";
}

TEST_F(MainFrameTest, CollapsingPropertiesShrinksThePaneTo28AndExpandingRestoresItsHeight)
{
    vctFoldPanel* properties = m_frame->GetPropertiesFoldBar()->GetFoldPanel(0);
    // Sends a left-button press straight to the caption bar's handler, as a click would, without
    // needing the window on screen.
    const auto clickCaption = [&] {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(properties->GetCaptionBar());
        properties->GetCaptionBar()->GetEventHandler()->ProcessEvent(press);
    };
    const int frameHeight = m_frame->GetSize().y;
    const int expanded = PropertiesPaneHeight();

    clickCaption();
    EXPECT_TRUE(properties->IsCollapsed());
    EXPECT_EQ(PropertiesPaneHeight(), 28);
    // The stage notebook takes the freed height and must still have a positive height.
    EXPECT_GT(m_frame->GetStageNotebook()->GetSize().y, 0);

    clickCaption();
    EXPECT_TRUE(properties->IsExpanded());
    EXPECT_EQ(PropertiesPaneHeight(), expanded);
    // The frame keeps its height, so the space is shared out again inside the frame rather than by
    // resizing it.
    EXPECT_EQ(m_frame->GetSize().y, frameHeight);
}

TEST_F(MainFrameTest, ShowingAPropertyPanelReplacesTheOneShown)
{
    const struct
    {
        vctPropertyKind kind;
        const char* caption;
    } kinds[] = {{PROPERTY_KIND_MAP, "Map Name:"},
                 {PROPERTY_KIND_PATH, "Component:"},
                 {PROPERTY_KIND_POINT, "Component:"},
                 {PROPERTY_KIND_SKIN, "Skin Name:"}};
    // Point and Path share the caption "Component:", so a matching caption alone cannot tell those
    // two panels apart.
    vctFoldPanel* pane = m_frame->GetPropertiesFoldBar()->GetFoldPanel(0);
    for (const auto& k : kinds)
    {
        // The weak reference becomes null once the previous panel is deleted, which the wait at
        // the end of the loop relies on.
        wxWeakRef<wxWindow> previous(m_frame->GetPropertyPanel());
        vctPropertyPnlBase* shown = m_frame->ShowPropertyPanel(k.kind);
        EXPECT_EQ(m_frame->GetPropertyPanel(), shown);
        EXPECT_EQ(m_frame->GetPropertyPanelKind(), k.kind);
        ASSERT_EQ(pane->GetWindowCount(), 1u) << "one property panel at a time";
        EXPECT_EQ(pane->GetWindow(0), shown);
        EXPECT_EQ(shown->GetName(), "panel");
        // The panel sits 5 pixels in from the left and 5 below the caption bar; with a caption
        // height of 20, for example, it is at (5, 25).
        EXPECT_EQ(shown->GetPosition(), wxPoint(5, m_frame->GetPropertiesFoldBar()->GetCaptionHeight() + 5));
        // The width is the client width minus 10, which leaves a 5-pixel margin on each side.
        EXPECT_EQ(shown->GetSize().x, pane->GetClientSize().x - 10);
        bool captionFound = false;
        // Only direct children are searched for a static text that matches the caption.
        for (wxWindow* child : shown->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                captionFound = captionFound || text->GetLabel() == k.caption;
        EXPECT_TRUE(captionFound) << k.caption;
        // WaitFor polls for up to 3000 ms, because the replaced panel may be deleted after a delay
        // rather than at once.
        EXPECT_TRUE(vcttest::WaitFor([&] { return !previous; }, 3000)) << "the replaced panel is deleted";
    }
}

TEST_F(MainFrameTest, AboutShowsTheAboutWindowOverTheFrame)
{
    wxSize size;
    wxString title;
    wxWindow* parent = nullptr;
    // The callback copies the about window's size, title and parent into the test's locals while
    // the window exists, so they can be checked after the modal loop ends.
    class ExpectAbout : public wxExpectModalBase<AboutSplashWnd, ExpectAbout>
    {
    public:
        explicit ExpectAbout(std::function<void(AboutSplashWnd*)> seen) : m_seen(std::move(seen)) {}

    protected:
        int OnInvoked(AboutSplashWnd* about) const override
        {
            m_seen(about);
            // Returning wxID_OK ends the window's modal loop.
            return wxID_OK;
        }

    private:
        std::function<void(AboutSplashWnd*)> m_seen;
    };
    wxTEST_DIALOG(Command(FrameId::About), ExpectAbout([&](AboutSplashWnd* about) {
                      size = about->GetSize();
                      title = about->GetTitle();
                      parent = about->GetParent();
                  }));
    EXPECT_EQ(size, wxSize(572, 330));
    EXPECT_EQ(title, "Vistacraft");
    EXPECT_EQ(parent, m_frame);
}
