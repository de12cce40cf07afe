// Undo and Redo of the main window, driven through its panels, the stage and the menu: the
// steps, their names, what they put back on disk, and the modified mark they leave.
#include "base/FolderUtils.h"
#include "tests/ui/ControlTestHelpers.h"
#include "tests/ui/PanelTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tools/sampledata/SampleImages.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/dialogs/EditorDialogs.h"
#include "model/Hotspot.h"
#include "ui/dialogs/HotspotDlg.h"
#include "ui/dialogs/HotspotPropertyPnl.h"
#include "ui/dialogs/LinkDlgs.h"
#include "ui/dialogs/PathTrendSettingsDlg.h"
#include "ui/controls/PanoTiltEditCanvasCtrl.h"
#include "ui/publish/PublishSettingDlg.h"

#include <wx/checkbox.h>
#include <wx/file.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>

#include <cmath>

namespace
{
using namespace paneltest;
using controltest::SendMouse;
using dialogtest::ExpectDialog;

// Reads the whole file into a string so that saved projects can be compared byte for byte.
std::string Bytes(const wxString& file)
{
    wxFile in(file);
    std::string bytes(static_cast<size_t>(in.Length()), '\0');
    in.Read(bytes.data(), bytes.size());
    return bytes;
}

// Each text is followed by a bar, so {"a", "b"} gives "a|b|"; used only to show captured messages
// in failure output.
wxString Joined(const std::vector<wxString>& texts)
{
    wxString all;
    for (const wxString& text : texts)
        all += text + "|";
    return all;
}

Component::PathEditCanvasCtrl* Stage()
{
    return Component::GetPathEditCanvas();
}

// Converts image coordinates on the stage to window pixels, rounding each to the nearest pixel so
// the press lands on the point.
wxPoint OnStage(const vctPoint& point)
{
    const wxPoint2DDouble at = Stage()->ImageToWindow(point.X, point.Y);
    return wxPoint(static_cast<int>(std::lround(at.m_x)), static_cast<int>(std::lround(at.m_y)));
}

// A press on the point, `steps` moves by `by` in all, the release.
void DragPoint(const vctPoint& point, const wxPoint& by, int steps)
{
    // With by (20, 12) and 5 steps the moves go to (4,2), (8,4), (12,7), (16,9), (20,12) from the
    // start, through integer division; with 0 steps no move is sent and press and release fall on
    // one spot.
    const wxPoint start = OnStage(point);
    SendMouse(Stage(), wxEVT_LEFT_DOWN, start);
    vcttest::PumpEvents(20);
    for (int step = 1; step <= steps; ++step)
    {
        SendMouse(Stage(), wxEVT_MOTION, start + wxPoint(by.x * step / steps, by.y * step / steps), true);
        vcttest::PumpEvents(20);
    }
    SendMouse(Stage(), wxEVT_LEFT_UP, start + by);
    vcttest::PumpEvents(50);
}

void ClickPoint(const vctPoint& point)
{
    // A drag of zero steps and zero distance, so only a press and a release reach the point.
    DragPoint(point, wxPoint(0, 0), 0);
}

void StageKey(int code)
{
    // Both key down and key up are sent straight to the stage's handler, so the stage needs no
    // keyboard focus.
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP})
    {
        wxKeyEvent key(type);
        key.m_keyCode = code;
        key.SetEventObject(Stage());
        Stage()->GetEventHandler()->ProcessEvent(key);
    }
    vcttest::PumpEvents(50);
}

// A hotspot added by a click in the middle of the hotspot dialog's scene.
void AddHotspotInTheMiddle(vctHotspotDlg* dialog)
{
    // Waits until the canvas is wider than 300 pixels, so the click in the middle falls inside the
    // laid-out scene.
    vcttest::WaitFor([&] { return dialog->GetCanvas()->GetCanvasClientSize().x > 300; });
    Component::HotspotCanvasCtrl* canvas = dialog->GetCanvas();
    canvas->SetAddMode(true);
    controltest::Click(canvas, canvas->GetClientRect().GetPosition() + canvas->GetClientSize() / 2);
    vcttest::PumpEvents(50);
}

class UndoTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        // The editor dialogs get the project skin through a function rather than as a value.
        InstallEditorDialogs(GetConfig(), [] { return static_cast<const vctSkin*>(GetProjectSkin()); });
    }

    // The Edit menu's entry as the menu shows it when opened.
    wxMenuItem* MenuItem(int id)
    {
        // Runs the update-UI handlers first, so the label and enabled state match the current undo
        // and redo steps, as they would in an opened menu.
        m_frame->UpdateWindowUI();
        return m_frame->GetMenuBar()->FindItem(id);
    }

    // The project saved from the wizard, with the stage showing it.
    void CreateSavedProject()
    {
        // Saving leaves the project unmodified, which gives the tests their baseline on disk and
        // for the modified mark.
        CreateProjectThroughTheMenu(true);
        Command(wxID_SAVE);
        ASSERT_FALSE(Current()->IsModified());
        vcttest::PumpEvents(100);
    }

    void Check(wxCheckBox* box, bool on)
    {
        // SetValue sends no event, so the checkbox event with the new state is sent by hand for
        // the panel to react as to a user click.
        box->SetValue(on);
        wxCommandEvent checked(wxEVT_CHECKBOX, box->GetId());
        checked.SetEventObject(box);
        checked.SetInt(on);
        box->GetEventHandler()->ProcessEvent(checked);
    }

    // The walkthrough direction dialog with its upper tilt line dragged down.
    void ChangeDirection(vctPathPropertyPnl* panel)
    {
        wxTEST_DIALOG(PressButton(panel, PathPropertyId::WalkthroughDirection),
                      ExpectDialog<vctPathTrendSettingsDlg>([](vctPathTrendSettingsDlg* dialog) {
                          Component::PanoTiltEditCanvasCtrl* canvas = dialog->GetTiltCanvas();
                          EXPECT_TRUE(vcttest::WaitFor([&] { return canvas->IsLoaded(); }));
                          // Presses 3 pixels below the top of the tilt image and releases 20
                          // pixels lower; the dialog's result is wxID_OK, so the change is kept.
                          const int top = static_cast<int>(canvas->ImageToWindow(0, 0).m_y);
                          const int x = canvas->GetClientSize().GetWidth() / 2;
                          SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(x, top + 3));
                          SendMouse(canvas, wxEVT_MOTION, wxPoint(x, top + 23), true);
                          SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(x, top + 23));
                          vcttest::PumpEvents(50);
                          return static_cast<int>(wxID_OK);
                      }));
    }

    wxString WriteSound(const wxString& name)
    {
        // Writes a short fixed text under the given name in the sources folder and returns its
        // full path, ready for a file choice.
        const wxString file = Join(m_sources.Path(), name);
        vcttest::WriteBytes(file, "ID3 not really a song");
        return file;
    }
};
}

TEST_F(UndoTest, EveryEditIsUndoneToTheSavedBytesAndRedoneToTheEditedOnes)
{
    CreateSavedProject();
    const wxString file = ProjectFile();
    const std::string original = Bytes(file);
    vcttest::CapturedMessages answers;
    // Any message box raised during the edits is answered Yes.
    answers.answer = wxYES;
    vctMap* map = GetProjectMap();

    // The stage: a drag, a nudge, a click that makes an anchor, a deletion.
    DragPoint(*map->GetPaths()[0]->GetPoint(0), wxPoint(20, 12), 5);
    StageKey(WXK_RIGHT);
    ClickPoint(*map->GetPaths()[0]->GetPoint(1));
    // The click on point 1 makes it an anchor, which is the Make Anchor step.
    ASSERT_TRUE(map->GetPaths()[0]->GetPoint(1)->IsAnchor);
    StageKey(WXK_DELETE);
    ASSERT_EQ(map->GetPaths()[0]->GetPointCount(), 2);

    // Paths and points through the panels.
    vctPath* added = AddPathOf(4);
    // Page 1 of the path list belongs to the path just added.
    vctPathListPage* page = PathList()->GetPage(1);
    ClickRow(page->GetList(), 2);
    Press(page->GetButton(PathListId::MoveUp));
    // Switching the row's icon on gives the Change Anchor step in the expected list.
    ListReports(page->GetList(), vctEVT_LIST_ICON_ON, 1);
    vcttest::PumpEvents(50);
    ClickRow(page->GetList(), 1);
    auto* pointPanel = Shown<vctPointPropertyPnl>(PROPERTY_KIND_POINT);
    ASSERT_NE(pointPanel, nullptr);
    TypeAndLeave(pointPanel->GetNameField(), "Hall");
    wxTEST_DIALOG(PressButton(pointPanel, PointPropertyId::HotspotEdit),
                  ExpectDialog<vctHotspotDlg>([](vctHotspotDlg* dialog) {
                      AddHotspotInTheMiddle(dialog);
                      return static_cast<int>(wxID_OK);
                  }));
    ASSERT_EQ(added->GetPoint(1)->GetHotspotCount(), 1);

    vctPathPropertyPnl* pathPanel = ShowPathProperties(1);
    ASSERT_NE(pathPanel, nullptr);
    TypeAndLeave(pathPanel->GetNameField(), "Garden");
    ASSERT_EQ(added->GetName(), "Garden");
    wxColourPickerCtrl* picker = pathPanel->GetPathColourPicker();
    wxColourPickerEvent picked(picker, picker->GetId(), *wxGREEN);
    picker->GetEventHandler()->ProcessEvent(picked);
    wxSpinEvent width(wxEVT_SPINCTRL, pathPanel->GetWidthField()->GetId());
    width.SetPosition(4);
    pathPanel->GetWidthField()->GetEventHandler()->ProcessEvent(width);
    // The chosen sound is written as birds.mp3, the file that must be gone from the project's
    // Sound folder after undoing everything.
    wxTEST_DIALOG(PressButton(pathPanel, PathPropertyId::SoundBrowse), ExpectFileChoice(WriteSound("birds.mp3")));
    ASSERT_FALSE(added->SoundFile.empty());
    Check(pathPanel->GetLoopBox(), true);
    ChangeDirection(pathPanel);

    // A path made and deleted again, a locked one, the map and the skin.
    AddPathOf(2);
    vctMapPropertyPnl* mapPanel = ShowMapProperties();
    ClickRow(mapPanel->GetPathList(), 2);
    // Row 2 is the path just added, so this makes and then removes a path and leaves two.
    PressButton(mapPanel, MapPropertyId::DeletePath);
    ASSERT_EQ(map->GetPathCount(), 2);
    mapPanel->SetRowLocked(0, true);
    TypeAndLeave(mapPanel->GetNameField(), "Ground floor");
    ASSERT_EQ(map->GetName(), "Ground floor");
    const wxString plan = WriteFloorPlan(m_moreSources.emplace_back().Path());
    // The new floor plan is written into an extra sources folder and chosen as the map's
    // replacement, the Change Map step.
    wxTEST_DIALOG(Press(MapPanel()->GetButton(MapPanelId::ReplaceMap)), ExpectFileChoice(plan));
    ListReports(SkinPanel()->GetList(), wxEVT_LIST_ITEM_ACTIVATED, 0);
    ASSERT_EQ(GetProjectSkin()->GetSelected(), 0u);
    wxTEST_DIALOG(Command(FrameId::Publish), ExpectDialog<vctPublishSettingDlg>([](vctPublishSettingDlg* dialog) {
                      dialog->GetFileNameField()->SetValue("Renamed");
                      // wxID_APPLY closes the publish dialog with its new file name kept, the
                      // Publish Settings step.
                      return static_cast<int>(wxID_APPLY);
                  }));
    ASSERT_EQ(map->GetPublishSettings().PublishName, "Renamed");

    Command(wxID_SAVE);
    const std::string edited = Bytes(file);
    ASSERT_NE(edited, original);

    std::vector<std::string> undone;
    // The label is read before each UndoStep and the loop ends when UndoStep returns false. For
    // "&Undo Rename Path\tCtrl+Z", BeforeFirst drops the shortcut and Mid(6) drops "&Undo ",
    // leaving "Rename Path".
    for (wxString step = MenuItem(FrameId::Undo)->GetItemLabel(); m_frame->UndoStep();
         step = MenuItem(FrameId::Undo)->GetItemLabel())
        undone.push_back(step.BeforeFirst('\t').Mid(6).utf8_string());
    const std::vector<std::string> expected = {
        "Publish Settings", "Choose Skin",   "Change Map",         "Rename Map",         "Lock Path",
        "Delete Path",      "Add Path",      "Walkthrough Direction", "Change Loop",     "Choose Sound",
        "Change Width",     "Change Path Colour", "Rename Path",  "Edit Hotspots",      "Rename Point",
        "Change Anchor",    "Reorder Points", "Add Path",          "Delete Points",      "Make Anchor",
        "Move Points",      "Move Points"};
    EXPECT_EQ(undone, expected) << "one step per edit, the last first";
    const int steps = static_cast<int>(undone.size());
    // Passes either when no message was shown or when none says a step cannot be undone.
    EXPECT_TRUE(answers.Texts().empty() || !answers.Contains("cannot be undone"));
    Command(wxID_SAVE);
    // Saving after every step is undone must give back the saved file byte for byte.
    EXPECT_EQ(Bytes(file), original);
    // Undoing also removes what the edits put on disk: the Garden scene folder and the copied
    // sound.
    EXPECT_FALSE(wxFileName::DirExists(Join(Join(ProjectFolder(), "Scene"), "Garden")));
    EXPECT_FALSE(wxFileName::FileExists(Join(Join(ProjectFolder(), "Sound"), "birds.mp3")));
    // With both added paths undone only the first path's page is left.
    EXPECT_EQ(PathList()->GetPageCount(), 1u);

    int redone = 0;
    while (m_frame->RedoStep())
        ++redone;
    // Every undone step can be redone, and saving then reproduces the edited bytes along with the
    // Garden scene files.
    EXPECT_EQ(redone, steps);
    Command(wxID_SAVE);
    EXPECT_EQ(Bytes(file), edited);
    EXPECT_TRUE(wxFileName::FileExists(Join(Join(Join(ProjectFolder(), "Scene"), "Garden"), "scene1.jpg")));
    EXPECT_EQ(PathList()->GetPageCount(), 2u);
}

TEST_F(UndoTest, TheMenuNamesTheStepsAndTheModifiedMarkFollowsTheSavedContent)
{
    CreateSavedProject();
    const wxString name = GetProjectMap()->GetPaths()[0]->GetName();
    EXPECT_FALSE(MenuItem(FrameId::Undo)->IsEnabled());
    EXPECT_FALSE(MenuItem(FrameId::Redo)->IsEnabled());

    vctPathPropertyPnl* pathPanel = ShowPathProperties(0);
    ASSERT_NE(pathPanel, nullptr);
    TypeAndLeave(pathPanel->GetNameField(), "Hallway");
    EXPECT_TRUE(Current()->IsModified());
    // The Undo label names the step and keeps its shortcut after a tab.
    EXPECT_EQ(MenuItem(FrameId::Undo)->GetItemLabel(), "&Undo Rename Path\tCtrl+Z");
    EXPECT_TRUE(MenuItem(FrameId::Undo)->IsEnabled());

    Command(FrameId::Undo);
    EXPECT_EQ(GetProjectMap()->GetPaths()[0]->GetName(), name);
    // Undoing back to the saved content clears the modified mark, and Undo is disabled again
    // because no step is left.
    EXPECT_FALSE(Current()->IsModified()) << "back at the content saved";
    EXPECT_EQ(MenuItem(FrameId::Undo)->GetItemLabel(), "&Undo\tCtrl+Z");
    EXPECT_FALSE(MenuItem(FrameId::Undo)->IsEnabled());
    EXPECT_EQ(MenuItem(FrameId::Redo)->GetItemLabel(), "&Redo Rename Path\tCtrl+Y");

    Command(FrameId::Redo);
    EXPECT_EQ(GetProjectMap()->GetPaths()[0]->GetName(), "Hallway");
    EXPECT_TRUE(Current()->IsModified());

    // A new edit after an undo: the step undone is no longer offered.
    Command(FrameId::Undo);
    pathPanel = ShowPathProperties(0);
    Check(pathPanel->GetLoopBox(), true);
    EXPECT_EQ(MenuItem(FrameId::Undo)->GetItemLabel(), "&Undo Change Loop\tCtrl+Z");
    EXPECT_FALSE(MenuItem(FrameId::Redo)->IsEnabled());
    EXPECT_EQ(MenuItem(FrameId::Redo)->GetItemLabel(), "&Redo\tCtrl+Y");
}

TEST_F(UndoTest, ADragIsOneStepAndItsUndoPutsEveryPointBack)
{
    CreateSavedProject();
    const vctPath& path = *GetProjectMap()->GetPaths()[0];
    std::vector<wxRealPoint> before;
    for (const auto& point : path.GetPoints())
        before.emplace_back(point->X, point->Y);
    // Six moves by (30, 20) in all, each of which changes the point on the stage.
    DragPoint(*path.GetPoint(0), wxPoint(30, 20), 6);
    EXPECT_NE(GetProjectMap()->GetPaths()[0]->GetPoint(0)->X, before[0].x);
    EXPECT_EQ(MenuItem(FrameId::Undo)->GetItemLabel(), "&Undo Move Points\tCtrl+Z");

    ASSERT_TRUE(m_frame->UndoStep());
    EXPECT_FALSE(MenuItem(FrameId::Undo)->IsEnabled()) << "six mouse moves, one step";
    const vctPath& restored = *GetProjectMap()->GetPaths()[0];
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(wxRealPoint(restored.GetPoint(i)->X, restored.GetPoint(i)->Y), before[i]) << i;
    EXPECT_FALSE(Current()->IsModified());
}

TEST_F(UndoTest, UndoingARenameMovesTheSceneFolderBack)
{
    CreateSavedProject();
    const wxString scenes = Join(ProjectFolder(), "Scene");
    const wxString name = GetProjectMap()->GetPaths()[0]->GetName();
    // The scene files kept under the path's folder, which the rename moves and the undo must bring
    // back unchanged.
    const std::vector<wxString> files = FilesUnder(Join(scenes, name));
    ASSERT_FALSE(files.empty());
    TypeAndLeave(ShowPathProperties(0)->GetNameField(), "Garden");
    ASSERT_TRUE(wxFileName::DirExists(Join(scenes, "Garden")));

    ASSERT_TRUE(m_frame->UndoStep());
    EXPECT_FALSE(wxFileName::DirExists(Join(scenes, "Garden")));
    EXPECT_EQ(FilesUnder(Join(scenes, name)), files);
    // The list shows the image path under the old folder again, so the undo also restores the
    // paths the list displays.
    EXPECT_EQ(PathList()->GetPage(0)->GetList()->GetItemText(0, 4), Join(Join(scenes, name), "scene1.jpg"));

    // Something now in the rename's way: the step is refused, named, and nothing moves.
    ASSERT_TRUE(wxFileName::Mkdir(Join(scenes, "Garden")));
    vcttest::CapturedMessages messages;
    EXPECT_FALSE(m_frame->RedoStep());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Rename Path cannot be redone")) << messages.Texts()[0];
    EXPECT_EQ(FilesUnder(Join(scenes, name)), files);
    EXPECT_EQ(GetProjectMap()->GetPaths()[0]->GetName(), name);
}

TEST_F(UndoTest, APopUpPictureCopiedInByTheLinkDialogGoesAndComesBackWithItsStep)
{
    CreateSavedProject();
    const wxString bars = Join(m_sources.Path(), "bars.png");
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeColourBars(120, 80), bars, nullptr));
    ClickRow(PathList()->GetPage(0)->GetList(), 1);
    auto* pointPanel = Shown<vctPointPropertyPnl>(PROPERTY_KIND_POINT);
    ASSERT_NE(pointPanel, nullptr);
    wxTEST_DIALOG(PressButton(pointPanel, PointPropertyId::HotspotEdit),
                  ExpectDialog<vctHotspotDlg>([](vctHotspotDlg* dialog) {
                      AddHotspotInTheMiddle(dialog);
                      // The popup settings link opens the link dialog, which the second
                      // ExpectDialog handles; the two expectations follow the order in which the
                      // dialogs appear.
                      wxWindow* settings = dialog->FindWindow(vctHotspotPropertyPnl::ID_POPUP_SETTINGS);
                      EXPECT_NE(settings, nullptr);
                      if (settings)
                      {
                          wxHyperlinkEvent clicked(settings, settings->GetId(), wxString());
                          settings->GetEventHandler()->ProcessEvent(clicked);
                      }
                      return static_cast<int>(wxID_OK);
                  }),
                  ExpectDialog<vctLinkToPopImgDlg>([&bars](vctLinkToPopImgDlg* dialog) {
                      EXPECT_TRUE(dialog->ImportImage(bars));
                      return static_cast<int>(wxID_OK);
                  }));
    // The imported image is copied into the project's hotspot files folder, and the hotspot refers
    // to that copy, not to the source.
    const wxString copy = Join(HotspotFilesFolder(ProjectFolder()), "bars.png");
    const vctPoint& point = *GetProjectMap()->GetPaths()[0]->GetPoint(1);
    ASSERT_EQ(point.GetHotspotCount(), 1);
    ASSERT_EQ(point.GetHotspots().front()->GetLinkDetail().ImageName, copy);
    ASSERT_TRUE(wxFileName::FileExists(copy));
    EXPECT_EQ(MenuItem(FrameId::Undo)->GetItemLabel(), "&Undo Edit Hotspots\tCtrl+Z");

    ASSERT_TRUE(m_frame->UndoStep());
    EXPECT_FALSE(wxFileName::FileExists(copy)) << "the copy goes with the edit that made it";
    EXPECT_EQ(GetProjectMap()->GetPaths()[0]->GetPoint(1)->GetHotspotCount(), 0);
    ASSERT_TRUE(m_frame->RedoStep());
    // Redo brings the copy back along with the hotspot that refers to it.
    EXPECT_TRUE(wxFileName::FileExists(copy));
    EXPECT_EQ(GetProjectMap()->GetPaths()[0]->GetPoint(1)->GetHotspots().front()->GetLinkDetail().ImageName, copy);
}

// Edits the project file keeps mark it modified, and can be undone; looks that change
// nothing leave it as saved.
TEST_F(UndoTest, TheModifiedMarkSaysWhetherTheProjectDiffersFromItsFile)
{
    CreateSavedProject();
    vcttest::CapturedMessages answers;
    // Questions are answered No; the publish case depends on that to keep its settings without the
    // folder.
    answers.answer = wxNO;
    const struct
    {
        const char* what;
        std::function<void()> edit;
        bool modifies;
    } cases[] = {
        {"a sound chosen",
         [this] {
             wxTEST_DIALOG(PressButton(ShowPathProperties(0), PathPropertyId::SoundBrowse),
                           ExpectFileChoice(WriteSound("rain.mp3")));
         },
         true},
        {"the sound cleared",
         [this] {
             wxKeyEvent del(wxEVT_CHAR);
             wxTextCtrl* field = ShowPathProperties(0)->GetSoundField();
             del.SetId(field->GetId());
             del.m_keyCode = WXK_DELETE;
             del.SetEventObject(field);
             field->GetEventHandler()->ProcessEvent(del);
         },
         true},
        {"Loop", [this] { Check(ShowPathProperties(0)->GetLoopBox(), true); }, true},
        {"the walkthrough direction", [this] { ChangeDirection(ShowPathProperties(0)); }, true},
        {"publish settings kept after No to the folder",
         [this] {
             wxTEST_DIALOG(Command(FrameId::Publish),
                           ExpectDialog<vctPublishSettingDlg>([this](vctPublishSettingDlg* dialog) {
                               dialog->GetOutputField()->SetValue(m_work.File("NotYet"));
                               return static_cast<int>(wxID_OK);
                           }));
         },
         true},
        {"a click on an anchor", [] { ClickPoint(*GetProjectMap()->GetPaths()[0]->GetPoint(0)); }, false},
        {"the map name left as it was",
         [this] { TypeAndLeave(ShowMapProperties()->GetNameField(), GetProjectMap()->GetName()); }, false},
    };
    for (const auto& entry : cases)
    {
        // The Undo label before the edit shows whether the edit added a step.
        const wxString lastStep = MenuItem(FrameId::Undo)->GetItemLabel();
        entry.edit();
        vcttest::PumpEvents(50);
        EXPECT_EQ(Current()->IsModified(), entry.modifies) << entry.what << " " << Joined(answers.Texts());
        // An edit adds an undo step exactly when it marks the project modified; the no-change
        // cases must leave both alone.
        EXPECT_EQ(MenuItem(FrameId::Undo)->GetItemLabel() != lastStep, entry.modifies) << entry.what;
        if (entry.modifies)
        {
            // Undoing the single new step must bring back the saved state; redoing and saving then
            // make the edited project the next case's baseline.
            EXPECT_TRUE(m_frame->UndoStep()) << entry.what;
            EXPECT_FALSE(Current()->IsModified()) << entry.what;
            // The next case starts from the edit saved.
            EXPECT_TRUE(m_frame->RedoStep()) << entry.what;
            Command(wxID_SAVE);
        }
    }
}
