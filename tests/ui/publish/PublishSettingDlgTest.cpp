// The publish settings dialog: values in and out, the path order buttons, the name filter
// and the loading-window copy.
#include "base/AppPaths.h"
#include "base/Config.h"
#include "model/Map.h"
#include "model/Path.h"
#include "tests/publish/PublishTestSupport.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/publish/PublishSettingDlg.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

namespace
{
// Each test gets a fresh sample project and a settings dialog built over its map and the program's
// config; the destructor uses Destroy, as the dialog is a top-level window.
class PublishSettingDlgTest : public testing::Test
{
protected:
    PublishSettingDlgTest() : project({2, 2, 2, 2}) { dialog = new vctPublishSettingDlg(nullptr, project.Map(), GetConfig()); }
    ~PublishSettingDlgTest() override { dialog->Destroy(); }

    // The map's path indices in map order, used as a starting publish order and to build expected
    // ones.
    std::vector<int> PathIndices()
    {
        std::vector<int> indices;
        for (const auto& path : project.Map().GetPaths())
            indices.push_back(path->GetIndex());
        return indices;
    }

    // The order list's entries from top to bottom, the same order that GetValues returns as
    // PublishPathOrder.
    wxArrayString Items() const { return dialog->GetOrderList()->GetStrings(); }

    pubtest::SampleProject project;
    vctPublishSettingDlg* dialog;
};

// Builds a full settings record in which the web flag changes several fields at once, so calls
// with different flags differ in many places; 3000 is not one of the usual walk video widths, so
// it also exercises a stored width kept in its place.
PublishSettings Settings(bool web, bool fullScreen, bool showMap, int speed, const std::vector<int>& order)
{
    PublishSettings settings;
    settings.CreateAutoRunInf = true;
    settings.OpenAfterPublish = !web;
    settings.InitAutoPlay = web;
    settings.InitShowMap = showMap;
    settings.PublishToWeb = web;
    settings.EnableFullScreen = fullScreen;
    settings.PlaySpeed = speed;
    settings.LwFile = "/somewhere/wait.gif";
    settings.PublishName = web ? "Web Tour" : "Tour";
    settings.PublishDir = "/srv/tours";
    settings.PublishPathOrder = order;
    settings.PlayerSize = web ? PLAYER_SIZE_FILL : PLAYER_SIZE_SKIN;
    settings.EmbedSnippet = showMap;
    settings.WalkVideoWidth = web ? 8192 : 3000;
    return settings;
}

// Cancels a file dialog and keeps the filter it offered.
class ExpectFilter : public wxExpectModal<wxFileDialog>
{
public:
    // The expected result is wxID_CANCEL; the offered wildcard goes to the caller's string, which
    // must outlive the dialog run.
    explicit ExpectFilter(wxString* wildcard) : wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL), m_wildcard(wildcard)
    {
    }

protected:
    // Called with the real file dialog while it is modal; returning wxID_CANCEL closes it without
    // choosing a file.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_wildcard = dialog->GetWildcard();
        return wxID_CANCEL;
    }

private:
    wxString* m_wildcard;
};

// Compares, one by one, every field that Settings fills in.
bool SameSettings(const PublishSettings& a, const PublishSettings& b)
{
    return a.CreateAutoRunInf == b.CreateAutoRunInf && a.OpenAfterPublish == b.OpenAfterPublish
           && a.InitAutoPlay == b.InitAutoPlay && a.InitShowMap == b.InitShowMap && a.PublishToWeb == b.PublishToWeb
           && a.EnableFullScreen == b.EnableFullScreen && a.PlaySpeed == b.PlaySpeed && a.LwFile == b.LwFile
           && a.PublishName == b.PublishName && a.PublishDir == b.PublishDir
           && a.PublishPathOrder == b.PublishPathOrder && a.PlayerSize == b.PlayerSize
           && a.EmbedSnippet == b.EmbedSnippet && a.WalkVideoWidth == b.WalkVideoWidth;
}
}

// Each case sets values and reads them back; out is what the dialog should return, differing from
// in only where the dialog changes a value.
TEST_F(PublishSettingDlgTest, ValuesGoInAndComeBackOut)
{
    const std::vector<int> all = PathIndices();
    const std::vector<int> reversed(all.rbegin(), all.rend());
    struct Case
    {
        PublishSettings in;
        PublishSettings out;
    };
    PublishSettings webWithFullScreen = Settings(true, true, true, 10, all);
    PublishSettings webRead = webWithFullScreen;
    webRead.EnableFullScreen = false; // disabled while "Web" is chosen
    // 999 is a path index the map does not hold; reading back keeps the other two in their given
    // order, all[2] then all[0].
    PublishSettings withGone = Settings(false, true, false, 1, {all[2], 999, all[0]});
    PublishSettings withGoneRead = withGone;
    withGoneRead.PublishPathOrder = {all[2], all[0]}; // a path that is gone is neither listed nor returned
    const Case cases[] = {
        {Settings(false, true, true, 7, reversed), Settings(false, true, true, 7, reversed)},
        {Settings(false, false, false, 3, {}), Settings(false, false, false, 3, {})},
        {webWithFullScreen, webRead},
        {withGone, withGoneRead},
    };
    // The same dialog serves every case, so each SetValues must replace whatever the previous case
    // left.
    for (const Case& c : cases)
    {
        ASSERT_TRUE(dialog->SetValues(c.in));
        PublishSettings read;
        ASSERT_TRUE(dialog->GetValues(read));
        EXPECT_TRUE(SameSettings(read, c.out)) << c.in.PublishName << " speed " << c.in.PlaySpeed;
    }
}

TEST_F(PublishSettingDlgTest, WithoutAMapImageShowMapIsClearedAndOff)
{
    // With no map image the show-map check is disabled and cleared even though the settings ask
    // for it.
    project.Map().IsHasMap = false;
    dialog->SetValues(Settings(false, false, true, 3, {}));
    EXPECT_FALSE(dialog->GetShowMapCheck()->IsEnabled());
    EXPECT_FALSE(dialog->GetShowMapCheck()->GetValue());
    PublishSettings read;
    dialog->GetValues(read);
    EXPECT_FALSE(read.InitShowMap);
}

TEST_F(PublishSettingDlgTest, WebDisablesFullScreenAndLocalGivesItsCheckBack)
{
    dialog->SetValues(Settings(false, true, false, 3, {}));
    // Setting a radio button's value from code raises no selection event, so the lambda sends
    // wxEVT_RADIOBUTTON by hand to run the dialog's handler.
    const auto choose = [this](wxRadioButton* radio) {
        radio->SetValue(true);
        wxCommandEvent selected(wxEVT_RADIOBUTTON, radio->GetId());
        selected.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(selected);
    };
    choose(dialog->GetWebRadio());
    EXPECT_FALSE(dialog->GetFullScreenCheck()->IsEnabled());
    PublishSettings read;
    dialog->GetValues(read);
    EXPECT_TRUE(read.PublishToWeb);
    EXPECT_FALSE(read.EnableFullScreen);

    // Going back to local re-enables the check, and the value it had from SetValues, true, comes
    // back with it.
    choose(dialog->GetLocalRadio());
    EXPECT_TRUE(dialog->GetFullScreenCheck()->IsEnabled());
    PublishSettings again;
    dialog->GetValues(again);
    EXPECT_TRUE(again.EnableFullScreen);
}

// With rows A, B, C, D and B and C selected, MoveUp moves the block as one to give B, C, A, D, the
// selection following to rows 0 and 1; two MoveDown calls then give A, B, C, D and A, D, B, C,
// leaving the block at the bottom.
TEST_F(PublishSettingDlgTest, OrderButtonsMoveASelectedBlockAndFollowTheSelection)
{
    const std::vector<int> all = PathIndices();
    dialog->SetValues(Settings(false, false, false, 3, all));
    wxListBox* list = dialog->GetOrderList();
    const wxArrayString names = Items(); // Path1..Path4: A, B, C, D
    ASSERT_EQ(names.size(), 4u);
    // Both buttons stay enabled while nothing is selected; they are disabled when the selection
    // touches an end or when there is just one path.
    EXPECT_TRUE(dialog->GetUpButton()->IsEnabled()) << "enabled while nothing is selected";
    EXPECT_TRUE(dialog->GetDownButton()->IsEnabled());

    list->SetSelection(1);
    // The second call adds to the first selection rather than replacing it, since the test then
    // finds two rows selected.
    list->SetSelection(2);
    dialog->MoveUp();
    const wxArrayString moved = Items();
    EXPECT_EQ(moved[0], names[1]);
    EXPECT_EQ(moved[1], names[2]);
    EXPECT_EQ(moved[2], names[0]);
    EXPECT_EQ(moved[3], names[3]);
    EXPECT_TRUE(list->IsSelected(0) && list->IsSelected(1) && !list->IsSelected(2));
    // The selected block now starts at row 0, so Up is disabled while Down stays enabled.
    EXPECT_FALSE(dialog->GetUpButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetDownButton()->IsEnabled());
    PublishSettings read;
    dialog->GetValues(read);
    EXPECT_EQ(read.PublishPathOrder, (std::vector<int>{all[1], all[2], all[0], all[3]}));

    dialog->MoveUp(); // the first item is selected: nothing moves
    EXPECT_EQ(Items()[0], names[1]);

    dialog->MoveDown();
    dialog->MoveDown();
    const wxArrayString down = Items();
    EXPECT_EQ(down[0], names[0]);
    EXPECT_EQ(down[1], names[3]);
    EXPECT_EQ(down[2], names[1]);
    EXPECT_EQ(down[3], names[2]);
    // The block now ends at the last row, so Down is disabled.
    EXPECT_FALSE(dialog->GetDownButton()->IsEnabled());
}

TEST_F(PublishSettingDlgTest, OnePathLeavesBothOrderButtonsDisabled)
{
    dialog->SetValues(Settings(false, false, false, 3, {PathIndices()[0]}));
    EXPECT_FALSE(dialog->GetUpButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetDownButton()->IsEnabled());
}

TEST_F(PublishSettingDlgTest, FileNameRefusesForbiddenCharactersAndABlankNameDisablesOkAndApply)
{
    dialog->SetValues(Settings(false, false, false, 3, {}));
    // Shown so that the field can take the focus and receive simulated typing.
    dialog->Show();
    ASSERT_TRUE(vcttest::WaitFor([this] { return dialog->IsShownOnScreen(); }));
    wxTextCtrl* name = dialog->GetFileNameField();
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    wxWindow* apply = dialog->FindWindow(wxID_APPLY);
    ASSERT_TRUE(ok && apply);

    // Clearing the name, or leaving only a space, disables OK and Apply at once, without pumping
    // events.
    name->Clear();
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_FALSE(apply->IsEnabled());
    name->SetValue(" ");
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_FALSE(apply->IsEnabled());

    name->Clear();
    name->SetFocus();
    vcttest::PumpEvents(100);
    wxUIActionSimulator typing;
    typing.Text("a*b/c");
    // Simulated keys arrive through the event loop, so the test waits until three characters have
    // landed: a, b and c, once the asterisk and the slash are refused.
    ASSERT_TRUE(vcttest::WaitFor([name] { return name->GetValue().length() >= 3; }, 3000));
    EXPECT_EQ(name->GetValue(), "abc");
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_TRUE(apply->IsEnabled());
}

TEST_F(PublishSettingDlgTest, ALoadingWindowFileIsCopiedIntoTheProject)
{
    vcttest::TempDir elsewhere;
    const wxString chosen = elsewhere.File("wait.swf");
    vcttest::WriteTextFile(chosen, "movie");
    // The chosen file lies outside the project; the dialog copies it into the project's DImage
    // folder, shows the copy's path and stores the source folder in the config.
    dialog->TakeLoadingWindowFile(chosen);
    const wxString copy = AppPaths::Join(AppPaths::Join(project.Map().GetProjectDir(), "DImage"), "wait.swf");
    EXPECT_EQ(dialog->GetLoadingWindowField()->GetValue(), copy);
    EXPECT_EQ(vcttest::ReadTextFile(copy), "movie");
    EXPECT_EQ(GetConfig().LoadingWindowFileDir, elsewhere.Path());
}

TEST_F(PublishSettingDlgTest, OnlyPicturesAreOfferedForTheLoadingWindowAndAMovieIsToldToBeOfNoUse)
{
    wxString wildcard;
    // Sends the browse button's click as an event; wxTEST_DIALOG expects it to open a modal file
    // dialog, which ExpectFilter answers.
    wxCommandEvent browse(vctEVT_BMPBUTTON_CLICKED, PublishDlgId::BrowseLoadingWindow);
    wxTEST_DIALOG(dialog->ProcessWindowEvent(browse), ExpectFilter(&wildcard));
    for (const char* picture : {"*.gif", "*.png", "*.jpg", "*.jpeg"})
        EXPECT_TRUE(wildcard.Contains(picture)) << wildcard;
    EXPECT_FALSE(wildcard.Lower().Contains("swf")) << wildcard;

    dialog->Show();
    const wxStaticText* note = dialog->GetLoadingWindowNote();
    PublishSettings settings = Settings(false, true, true, 3, PathIndices());
    // The note appears for a .swf name in either letter case and stays hidden for a picture or an
    // empty name.
    for (const auto& [file, told] : {std::pair<wxString, bool>{"/work/Tour/DImage/wait.swf", true},
                                     {"/work/Tour/DImage/wait.gif", false},
                                     {"", false},
                                     {"/work/Tour/DImage/WAIT.SWF", true}})
    {
        settings.LwFile = file;
        dialog->SetValues(settings);
        EXPECT_EQ(note->IsShown(), told) << file;
    }
    EXPECT_TRUE(note->GetLabel().Contains("only pictures")) << note->GetLabel();
    // A positive height shows the note was laid out, not just marked as shown.
    EXPECT_GT(note->GetSize().y, 0);
    // Changing the field's text alone updates the note; no SetValues call is needed.
    dialog->GetLoadingWindowField()->SetValue("/elsewhere/logo.png");
    EXPECT_FALSE(note->IsShown()) << "typing a picture's name takes the note away";
}

// In each case the three usual widths are offered, and a stored width that is not one of them is
// inserted in sorted place: 3000 between 2048 and 4096, 1024 ahead of all.
TEST(WalkVideoWidthChoicesTest, TheUsualWidthsAndAStoredOneInItsPlace)
{
    const struct
    {
        int stored;
        std::vector<int> choices;
    } cases[] = {
        {4096, {2048, 4096, 8192}},
        {2048, {2048, 4096, 8192}},
        {1024, {1024, 2048, 4096, 8192}},
        {3000, {2048, 3000, 4096, 8192}},
        {6000, {2048, 4096, 6000, 8192}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WalkVideoWidthChoices(c.stored), c.choices) << c.stored;
}

TEST_F(PublishSettingDlgTest, TheWalkVideoWidthIsShownAndTheOneChosenComesBack)
{
    PublishSettings settings = Settings(false, false, false, 3, {});
    // With the default width the choice lists the three usual widths and selects the 4096 entry;
    // picking item 0 then reads back as 2048.
    settings.WalkVideoWidth = WALK_VIDEO_WIDTH_DEFAULT;
    dialog->SetValues(settings);
    wxChoice* width = dialog->GetWalkVideoWidthChoice();
    const wxArrayString items = width->GetStrings();
    EXPECT_EQ(std::vector<wxString>(items.begin(), items.end()),
              (std::vector<wxString>{"2048 pixels", "4096 pixels (plays in every browser)", "8192 pixels"}));
    EXPECT_EQ(width->GetStringSelection(), "4096 pixels (plays in every browser)");
    width->SetSelection(0);
    PublishSettings read;
    dialog->GetValues(read);
    EXPECT_EQ(read.WalkVideoWidth, 2048);
}
