// The new-project wizard on its own: its pages, their browse buttons, the buttons that
// move between the pages and the answer it gives the document manager.
#include "model/Skin.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/controls/SimpleControls.h"

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace
{
using AppPaths::Join;
using namespace wizardtest;

// The message box text shown when fewer than two panoramas were chosen.
const char* const QUESTION = "At least two panoramic images are required for one path. Add path again or not?";

// Stores the message box's text and title in the caller's strings, then lets the base class answer
// with the given id. The strings must outlive the dialog run.
class ExpectQuestion : public wxExpectModal<wxMessageDialog>
{
public:
    ExpectQuestion(int answer, wxString* text, wxString* title)
        : wxExpectModal<wxMessageDialog>(answer), m_text(text), m_title(title)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_text = dialog->GetMessage();
        *m_title = dialog->GetTitle();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    wxString* m_text;
    wxString* m_title;
};

class WizardTest : public testing::Test
{
protected:
    // The map and panorama temporary folders are passed as the start folders of those pages'
    // browse dialogs, which the browse tests check.
    std::unique_ptr<vctWizardDialog> MakeWizard(const wxString& skinDir, const wxString& projectDir)
    {
        return std::make_unique<vctWizardDialog>(nullptr, vctWizardDialog::CreatePicture(), skinDir, projectDir,
                                                 m_maps.Path(), m_panoramas.Path(), wxID_ANY, "New Project");
    }

    // Uses the shipped skins and the fixture's empty project folder.
    std::unique_ptr<vctWizardDialog> MakeWizard() { return MakeWizard(ShippedSkins(), m_projects.Path()); }

    vcttest::TempDir m_projects;
    vcttest::TempDir m_maps;
    vcttest::TempDir m_panoramas;
};
}

TEST_F(WizardTest, OpensOnTheSkinPageWithTheFirstSkinAndTheFirstFreeProjectName)
{
    // Project1.vct is taken, so the first free name proposed is Project2.vct.
    vcttest::WriteTextFile(m_projects.File("Project1.vct"), "taken");
    auto wizard = MakeWizard();
    vctWizardPanelSkin* page = wizard->GetSkinPage();

    EXPECT_EQ(wizard->GetCurrentPage(), page);
    EXPECT_TRUE(page->IsShown());
    EXPECT_FALSE(wizard->FindWindow(WizardId::Previous)->IsEnabled());
    EXPECT_TRUE(wizard->FindWindow(WizardId::Next)->IsEnabled());
    // "dialog" is wxWidgets' default window name for dialogs.
    EXPECT_EQ(wizard->GetName(), "dialog");
    EXPECT_EQ(page->GetProjectFileField()->GetValue(), m_projects.File("Project2.vct"));

    wxListCtrl* list = page->GetSkinList();
    // The shipped skin folder holds exactly two skins, listed in this order.
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0), "Classic");
    EXPECT_EQ(list->GetItemText(1), "Gallery");
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
    ASSERT_TRUE(list->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), "Column1");
    EXPECT_EQ(column.GetWidth(), 200);
    // Searching from -1 returns the first selected item, which must be row 0.
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    EXPECT_EQ(wizard->GetSkinIndex(), 0u);
    EXPECT_TRUE(page->GetPreview()->GetBitmap().IsOk());
    EXPECT_FALSE(page->GetDescription()->IsEmpty());
}

TEST_F(WizardTest, SelectingASkinShowsItsDescriptionAndPreviewAndMakesItTheChoice)
{
    auto wizard = MakeWizard();
    vctWizardPanelSkin* page = wizard->GetSkinPage();
    const wxString firstDescription = page->GetDescription()->GetValue();
    // A separate skin set, switched to skin 1, supplies the description the page is expected to
    // show.
    vctSkin skins(ShippedSkins());
    skins.SelectSkin(1);

    page->GetSkinList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The selection may reach the page through a later event, so the test waits for it for up to
    // three seconds.
    ASSERT_TRUE(vcttest::WaitFor([&] { return wizard->GetSkinIndex() == 1u; }, 3000))
        << "the list's selection did not reach the page";
    EXPECT_EQ(page->GetSkinName(), "Gallery");
    EXPECT_EQ(page->GetDescription()->GetValue(), skins.GetDescription());
    EXPECT_NE(page->GetDescription()->GetValue(), firstDescription);
    wxImage expected;
    ASSERT_TRUE(skins.LoadPreview(1, expected));
    const wxBitmap& shown = page->GetPreview()->GetBitmap();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(shown.GetSize(), expected.GetSize());
}

TEST_F(WizardTest, MissingSkinFolderOrUnusableProjectFolderLeavesThePageEmpty)
{
    // A file named "blocker" makes any folder beneath that name impossible to create.
    vcttest::WriteTextFile(m_projects.File("blocker"), "a file where the folder would go");
    const struct
    {
        wxString skinDir;
        wxString projectDir;
        const char* logLine;
    } cases[] = {
        {m_projects.File("no-skins"), m_projects.Path(), "skin dir not exist!"},
        {ShippedSkins(), Join(m_projects.File("blocker"), "Workspace"), "create project dir fail!"},
    };
    for (const auto& c : cases)
    {
        vcttest::CapturedLog log;
        // Each case gets a fresh wizard with its own captured log.
        auto wizard = MakeWizard(c.skinDir, c.projectDir);
        EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
        EXPECT_EQ(wizard->GetSkinPage()->GetSkinList()->GetItemCount(), 0) << c.logLine;
        EXPECT_TRUE(wizard->GetSkinPage()->GetProjectFileField()->IsEmpty()) << c.logLine;
    }
}

TEST_F(WizardTest, MissingProjectFolderIsCreatedForTheProposal)
{
    // Neither "new" nor "Workspace" exists. The wizard creates both, then proposes the first free
    // name, Project1.vct.
    const wxString folder = m_projects.File("new/Workspace");
    auto wizard = MakeWizard(ShippedSkins(), folder);
    EXPECT_TRUE(wxFileName::DirExists(folder));
    EXPECT_EQ(wizard->GetProjectFile(), Join(folder, "Project1.vct"));
}

TEST_F(WizardTest, ProjectBrowseGivesAVctFileThatExistsEmptyAtOnce)
{
    auto wizard = MakeWizard();
    FileDialogSeen seen;
    // The user picks x.txt. The wizard swaps the extension to .vct and creates that file empty at
    // once; x.txt is never created.
    wxTEST_DIALOG(PressButton(wizard->GetSkinPage()), ExpectFileChoice(m_projects.File("x.txt"), wxID_OK, &seen));

    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(seen.directory, m_projects.Path());
    EXPECT_EQ(seen.wildcard, "VCT File (*.vct)|*.vct");
    EXPECT_TRUE(seen.style & wxFD_SAVE);
    EXPECT_TRUE(seen.style & wxFD_OVERWRITE_PROMPT);
    const wxString made = m_projects.File("x.vct");
    EXPECT_EQ(wizard->GetSkinPage()->GetProjectFileField()->GetValue(), made);
    EXPECT_EQ(wizard->GetProjectFile(), made);
    ASSERT_TRUE(wxFileName::FileExists(made));
    EXPECT_EQ(wxFileName(made).GetSize(), 0u);
    EXPECT_FALSE(wxFileName::FileExists(m_projects.File("x.txt")));
}

TEST_F(WizardTest, ChoosingAnExistingProjectFileLeavesItsContentUntilTheProjectIsSaved)
{
    const wxString existing = m_projects.File("Tour.vct");
    vcttest::WriteTextFile(existing, "<Vistacraft/>");
    auto wizard = MakeWizard();
    // Choosing a file that already exists does not truncate it. Its content is still intact after
    // the choice.
    wxTEST_DIALOG(PressButton(wizard->GetSkinPage()), ExpectFileChoice(existing));
    EXPECT_EQ(wizard->GetProjectFile(), existing);
    EXPECT_EQ(vcttest::ReadTextFile(existing), "<Vistacraft/>");
}

TEST_F(WizardTest, TypedProjectFileGetsTheProjectExtension)
{
    auto wizard = MakeWizard();
    // The surrounding spaces are trimmed and the .txt extension is replaced.
    wizard->GetSkinPage()->GetProjectFileField()->ChangeValue("  " + m_projects.File("Typed.txt") + " ");
    EXPECT_EQ(wizard->GetProjectFile(), m_projects.File("Typed.vct"));
}

TEST_F(WizardTest, MapBrowseShowsThePictureAndItsPathAndCancelChangesNothing)
{
    const wxString plan = WriteFloorPlan(m_maps.Path());
    auto wizard = MakeWizard();
    vctWizardPanelMap* page = wizard->GetMapPage();
    EXPECT_TRUE(wizard->GetMapImage().empty()) << "no map means the blank sheet";

    // Cancel leaves the field empty and shows no preview.
    wxTEST_DIALOG(PressButton(page), ExpectFileChoice(plan, wxID_CANCEL));
    EXPECT_TRUE(page->GetMapField()->IsEmpty());
    EXPECT_FALSE(page->GetPreview()->GetBitmap().IsOk());

    FileDialogSeen seen;
    wxTEST_DIALOG(PressButton(page), ExpectFileChoice(plan, wxID_OK, &seen));
    EXPECT_EQ(seen.title, "Select a map");
    EXPECT_EQ(seen.directory, m_maps.Path());
    EXPECT_EQ(seen.wildcard, "Image Files(*.gif;*.jpeg;*.jpg;*.png)|*.gif;*.jpeg;*.jpg;*.png");
    EXPECT_TRUE(seen.style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(page->GetMapField()->GetValue(), plan);
    EXPECT_EQ(wizard->GetMapImage(), plan);
    ASSERT_TRUE(page->GetPreview()->GetBitmap().IsOk());
    // The chosen map is shown scaled to 300 × 200.
    EXPECT_EQ(page->GetPreview()->GetBitmap().GetSize(), wxSize(300, 200));
}

TEST_F(WizardTest, OnePanoramaAsksToChooseAgainAndNoGivesUp)
{
    const wxArrayString panoramas = WritePanoramas(m_panoramas.Path(), 3);
    auto wizard = MakeWizard();
    vctWizardPanelPanoImage* page = wizard->GetPanoramaPage();
    FileDialogSeen first, second;
    wxString firstText, firstTitle, secondText, secondTitle;

    // One file chosen, Yes to choose again, one file again, then No. With No the wizard gives up
    // and keeps no panoramas at all.
    wxTEST_DIALOG(PressButton(page), ExpectFileChoice(panoramas[0], wxID_OK, &first),
                  ExpectQuestion(wxYES, &firstText, &firstTitle),
                  ExpectFileChoice(panoramas[1], wxID_OK, &second),
                  ExpectQuestion(wxNO, &secondText, &secondTitle));

    EXPECT_EQ(firstText, QUESTION);
    EXPECT_EQ(firstTitle, "Sightway Vistacraft");
    EXPECT_EQ(secondText, QUESTION);
    EXPECT_TRUE(second.shown) << "Yes shows the file dialog again";
    EXPECT_EQ(first.title, "Open Images");
    EXPECT_EQ(first.directory, m_panoramas.Path());
    EXPECT_EQ(first.wildcard, "JPEG Image Format (*.jpeg;*.jpg)|*.jpeg;*.jpg|Portable Network Graphics "
                              "(*.png)|*.png|All Image Format|*.jpeg;*.jpg;*.png");
    EXPECT_TRUE(first.style & wxFD_MULTIPLE);
    EXPECT_TRUE(first.style & wxFD_FILE_MUST_EXIST);
    EXPECT_TRUE(first.style & wxFD_PREVIEW);
    EXPECT_EQ(page->GetList()->GetItemCount(), 0);
    EXPECT_TRUE(wizard->GetPanoramaFiles().empty());

    // Cancelling the file dialog asks nothing.
    wxTEST_DIALOG(PressButton(page), ExpectFileChoice(panoramas[0], wxID_CANCEL));
    EXPECT_EQ(page->GetList()->GetItemCount(), 0);
}

TEST_F(WizardTest, ChosenPanoramasAreListedByNameAndPathInTheirOrder)
{
    const wxArrayString panoramas = WritePanoramas(m_panoramas.Path(), 3);
    auto wizard = MakeWizard();
    vctWizardPanelPanoImage* page = wizard->GetPanoramaPage();
    page->SetPanoramaFiles(panoramas);
    page->SetPanoramaFiles(panoramas); // a second choice replaces the first

    ASSERT_EQ(page->GetList()->GetItemCount(), 3);
    // Column 0 holds the file name and column 1 the full path.
    EXPECT_EQ(page->GetList()->GetItemText(1, 0), "scene2.jpg");
    EXPECT_EQ(page->GetList()->GetItemText(1, 1), panoramas[1]);
    EXPECT_EQ(wizard->GetPanoramaFiles(), panoramas);
    const wxArrayString names = wizard->GetPanoramaNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "scene1.jpg");
    EXPECT_EQ(names[2], "scene3.jpg");
}

TEST_F(WizardTest, NextAndPreviousWalkThePagesAndTheLastPageSummarises)
{
    auto wizard = MakeWizard();
    const wxArrayString panoramas = WritePanoramas(m_panoramas.Path(), 2);
    wizard->GetPanoramaPage()->SetPanoramaFiles(panoramas);
    wxWindow* previous = wizard->FindWindow(WizardId::Previous);
    wxWindow* next = wizard->FindWindow(WizardId::Next);

    // After the skin page come the map, panorama and finish pages, in that order.
    const vctWizardPanel* expected[] = {wizard->GetMapPage(), wizard->GetPanoramaPage(), wizard->GetFinishPage()};
    for (const vctWizardPanel* page : expected)
    {
        PressButton(wizard.get(), WizardId::Next);
        EXPECT_EQ(wizard->GetCurrentPage(), page);
        EXPECT_TRUE(page->IsShown());
        EXPECT_FALSE(wizard->GetSkinPage()->IsShown());
        EXPECT_TRUE(previous->IsEnabled());
    }
    EXPECT_FALSE(next->IsEnabled());

    vctWizardPanelFinish* finish = wizard->GetFinishPage();
    // The project name is the project file's name without its extension.
    EXPECT_EQ(finish->GetSummary(vctWizardPanelFinish::SUMMARY_PROJECT_NAME), "Project1");
    EXPECT_EQ(finish->GetSummary(vctWizardPanelFinish::SUMMARY_PANORAMAS), "2");
    EXPECT_EQ(finish->GetSummary(vctWizardPanelFinish::SUMMARY_PROJECT_FILE), m_projects.File("Project1.vct"));
    EXPECT_EQ(finish->GetSummary(vctWizardPanelFinish::SUMMARY_SKIN_NAME), "Classic");

    PressButton(wizard.get(), WizardId::Previous);
    EXPECT_EQ(wizard->GetCurrentPage(), wizard->GetPanoramaPage());
    EXPECT_TRUE(next->IsEnabled());
    PressButton(wizard.get(), WizardId::Previous);
    // Two more steps back from the panorama page reach the skin page.
    PressButton(wizard.get(), WizardId::Previous);
    EXPECT_EQ(wizard->GetCurrentPage(), wizard->GetSkinPage());
    EXPECT_FALSE(previous->IsEnabled());
}

TEST_F(WizardTest, CloseBoxAndEscapeCancelWhileFinishedEndsWithOk)
{
    const struct
    {
        const char* how;
        std::function<void(vctWizardDialog&)> act;
        int result;
    } cases[] = {
        {"close box", [](vctWizardDialog& wizard) { wizard.Close(); }, wxID_CANCEL},
        {"Escape",
         [](vctWizardDialog& wizard) {
             // Escape is sent as a char hook event, which reaches the dialog before its child
             // controls.
             wxKeyEvent escape(wxEVT_CHAR_HOOK);
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(&wizard);
             wizard.GetEventHandler()->ProcessEvent(escape);
         },
         wxID_CANCEL},
        {"Finished on the map page",
         [](vctWizardDialog& wizard) {
             // OK is pressed on the map page, so finishing does not require reaching the last
             // page.
             PressButton(&wizard, WizardId::Next);
             PressButton(&wizard, wxID_OK);
         },
         wxID_OK},
    };
    for (const auto& c : cases)
    {
        auto wizard = MakeWizard();
        // The action runs once ShowModal's event loop is running, because only that loop can end
        // with the result being checked.
        wizard->CallAfter([&] { c.act(*wizard); });
        EXPECT_EQ(wizard->ShowModal(), c.result) << c.how;
    }
}

TEST_F(WizardTest, FinishedWithoutAFullProjectPathSaysSoAndStays)
{
    auto wizard = MakeWizard();
    wxString text, title;
    bool stillOpen = false;
    // Everything runs inside the modal loop. The relative path draws a message box, and the wizard
    // stays modal and goes back to the skin page. After the path is corrected, OK closes it.
    wizard->CallAfter([&] {
        wizard->GetSkinPage()->GetProjectFileField()->ChangeValue("Relative.vct");
        PressButton(wizard.get(), WizardId::Next);
        // ExpectQuestion also serves for this plain message box, answered with wxOK.
        wxTEST_DIALOG(PressButton(wizard.get(), wxID_OK), ExpectQuestion(wxOK, &text, &title));
        stillOpen = wizard->IsModal();
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->GetSkinPage());
        wizard->GetSkinPage()->GetProjectFileField()->ChangeValue(m_projects.File("Fine.vct"));
        PressButton(wizard.get(), wxID_OK);
    });
    EXPECT_EQ(wizard->ShowModal(), wxID_OK);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(text, "Please choose where the project file is to be saved.");
    EXPECT_EQ(title, "Sightway Vistacraft");
}

TEST_F(WizardTest, SourceAnswersTheRequestFromTheFinishedWizard)
{
    const wxArrayString panoramas = WritePanoramas(m_panoramas.Path(), 2);
    const wxString plan = WriteFloorPlan(m_maps.Path());
    // The Last…Dir fields give the folders the wizard starts in. Ask fills in the rest of the
    // request only when the wizard ends with OK.
    vctNewProjectRequest request;
    request.SkinDir = ShippedSkins();
    request.LastProjectDir = m_projects.Path();
    request.LastMapDir = m_maps.Path();
    request.LastPanoramaDir = m_panoramas.Path();
    vctWizardProjectSource source;

    wxString title;
    wxSize size;
    long style = 0;
    bool answered = false;
    wxTEST_DIALOG(answered = source.Ask(request), ExpectWizard([&](vctWizardDialog& wizard) {
                      title = wizard.GetTitle();
                      size = wizard.GetSize();
                      style = wizard.GetWindowStyle();
                      wizard.GetSkinPage()->SelectSkin(1);
                      wizard.GetMapPage()->SetMapImage(plan);
                      wizard.GetPanoramaPage()->SetPanoramaFiles(panoramas);
                      return wxID_OK;
                  }));
    ASSERT_TRUE(answered);
    EXPECT_EQ(title, "New Project");
    EXPECT_EQ(size, wxSize(580, 300));
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    // No project file was chosen, so the proposal of Project1.vct in the last project folder is
    // used.
    EXPECT_EQ(request.ProjectFile, m_projects.File("Project1.vct"));
    EXPECT_EQ(request.SkinIndex, 1u);
    EXPECT_EQ(request.MapImage, plan);
    EXPECT_EQ(request.PanoramaFiles, panoramas);
    ASSERT_EQ(request.PanoramaNames.size(), 2u);
    EXPECT_EQ(request.PanoramaNames[1], "scene2.jpg");

    // On cancel Ask returns false and leaves the cleared project file empty.
    vctNewProjectRequest cancelled = request;
    cancelled.ProjectFile.clear();
    wxTEST_DIALOG(answered = source.Ask(cancelled), ExpectWizard([](vctWizardDialog&) { return wxID_CANCEL; }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(cancelled.ProjectFile.empty());
}
