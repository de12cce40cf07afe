// The icon library manager's list on a shipped and a per-user library, and the pop-up
// picture and web address link dialogs.
#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/FolderUtils.h"
#include "model/IconLib.h"
#include "tests/model/IconLibraryFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"
#include "tests/ui/HotspotTestSupport.h"
#include "tools/sampledata/SampleImages.h"
#include "ui/controls/SimpleControls.h"
#include "ui/dialogs/ManageIconLibDlg.h"
#include "ui/dialogs/LinkDlgs.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

namespace
{
// Writes a picture: PNG from the sample generator, GIF copied from the shipped default icon.
using icontest::FilesOf;
using icontest::Names;
using icontest::WritePicture;

class IconLibraryTest : public ::testing::Test, protected icontest::IconLibraryFiles
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh dialog over the shipped and per-user folders from
        // IconLibraryFiles, so changes made on disk by one test do not reach the next.
        dialog = new vctManageIconLibDlg(nullptr);
        // EXPECT rather than ASSERT, so a failed load is reported but the dialog is still shown
        // and destroyed in TearDown.
        EXPECT_TRUE(dialog->SetLibrary(vctIconLibrary(shipped, user), 0));
        dialog->Show();
    }

    void TearDown() override
    {
        // Destroy on a top-level wxWidgets window only schedules its deletion, so Settle follows
        // to let that happen before the next test starts.
        dialog->Destroy();
        controltest::Settle();
    }

    // Returns labels in the list's own order, so comparisons check sorting too: "New Icon1" sits
    // between "Default" and "Photo".
    wxArrayString Rows() const
    {
        wxArrayString rows;
        for (long row = 0; row < dialog->GetIconList()->GetItemCount(); ++row)
            rows.Add(dialog->GetIconList()->GetItemText(row));
        return rows;
    }

    vctManageIconLibDlg* dialog = nullptr;
    vcttest::CapturedMessages messages;
};

TEST_F(IconLibraryTest, TheListFollowsTheDiskAndSelectsWhatChanged)
{
    EXPECT_EQ(Rows(), Names({"Default", "Photo"}));
    EXPECT_EQ(dialog->GetSelectedIcon(), "Default");
    // Each AddIcon call makes one icon from the given pictures, numbered in turn: this call gives
    // New Icon1, the next gives New Icon2, and the newest one is selected.
    ASSERT_TRUE(dialog->AddIcon(pictures));
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[1])));
    EXPECT_EQ(Rows(), Names({"Default", "New Icon1", "New Icon2", "Photo"}));
    EXPECT_EQ(dialog->GetSelectedIcon(), "New Icon2");

    ASSERT_TRUE(dialog->SelectIcon("New Icon1"));
    EXPECT_TRUE(dialog->DeleteSelectedIcon());
    EXPECT_EQ(Rows(), Names({"Default", "New Icon2", "Photo"}));

    ASSERT_TRUE(dialog->SelectIcon("Photo"));
    const wxString gif = temp.File("replacement.gif");
    ASSERT_TRUE(WritePicture(gif));
    // Replaces picture 0 of the selected icon, Photo; the preview for that slot must then hold a
    // loadable bitmap.
    EXPECT_TRUE(dialog->ReplacePicture(0, gif));
    EXPECT_TRUE(dialog->GetPreview(0)->GetBitmap().IsOk());

    // Renaming moves the row to its sorted place after Photo, and the selection follows it to
    // Stars.
    EXPECT_TRUE(dialog->RenameIcon("New Icon2", "Stars"));
    EXPECT_EQ(Rows(), Names({"Default", "Photo", "Stars"}));
    EXPECT_EQ(dialog->GetSelectedIcon(), "Stars");
    EXPECT_TRUE(messages.Texts().empty());

    // Refused changes leave the list as the disk is.
    ASSERT_TRUE(dialog->SelectIcon("Default"));
    // The default icon cannot be deleted; the refusal must come with a message and leave all three
    // rows in place.
    EXPECT_FALSE(dialog->DeleteSelectedIcon());
    EXPECT_TRUE(messages.Contains("Can not delete the default icon."));
    EXPECT_EQ(Rows(), Names({"Default", "Photo", "Stars"}));
}

TEST_F(IconLibraryTest, ARefusedNameEditShowsTheOldLabelAgain)
{
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[0])));
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[1])));
    EXPECT_TRUE(dialog->RenameIcon("New Icon1", "Stars"));
    const wxString tooLong(300, 'x'); // the file system refuses to make this folder

    // Through the list's own editing: a refused name shows the old label again.
    const long row = dialog->GetIconList()->FindItem(-1, "New Icon2");
    ASSERT_GE(row, 0);
    // Hand-built begin and end label-edit events stand in for a user typing in the list, sent in
    // the order a real edit produces them.
    wxListEvent begin(wxEVT_LIST_BEGIN_LABEL_EDIT, dialog->GetIconList()->GetId());
    begin.m_itemIndex = row;
    dialog->GetIconList()->GetEventHandler()->ProcessEvent(begin);
    wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, dialog->GetIconList()->GetId());
    end.m_itemIndex = row;
    end.m_item.SetText(tooLong);
    dialog->GetIconList()->GetEventHandler()->ProcessEvent(end);
    controltest::Settle();
    EXPECT_TRUE(messages.Contains(" fail to create."));
    // After the refusal the row keeps its old label and its folder still holds its one picture, so
    // neither the list nor the disk changed.
    EXPECT_EQ(Rows(), Names({"Default", "New Icon2", "Photo", "Stars"}));
    EXPECT_EQ(FilesOf(AppPaths::Join(user, "New Icon2")), Names({"picture1.png"}));
}

// Takes the project folder, work folder, config and captured messages unchanged from
// ProjectFixture.
class LinkDialogTest : public hotspottest::ProjectFixture
{
};

TEST_F(LinkDialogTest, APopUpPictureIsCopiedIntoTheProjectAndAnUnreadableOneIsRefused)
{
    vctLinkToPopImgDlg dialog(nullptr, projectFolder, GetConfig());
    dialog.SetValues("Settings", 0, 1, 1);
    EXPECT_TRUE(dialog.GetImageField()->GetValue().empty());
    EXPECT_EQ(dialog.GetWidthField()->GetValue(), "1");
    wxString image;
    int sizeType = -1, width = -1, height = -1;
    // The width field shows "1" from SetValues, yet GetValues reports 0 while no picture is set.
    dialog.GetValues(image, sizeType, width, height);
    EXPECT_EQ(width, 0) << "no picture: the size stored is 0 x 0";

    const wxString broken = m_work.File("broken.png");
    vcttest::WriteTextFile(broken, "this is not a picture");
    // An unreadable file is refused with a message, and no copy of it may appear in the project's
    // hotspot folder.
    EXPECT_FALSE(dialog.ImportImage(broken));
    EXPECT_TRUE(messages.Contains("The picture cannot be read"));
    EXPECT_TRUE(dialog.GetImageField()->GetValue().empty());
    EXPECT_FALSE(wxFileName::FileExists(AppPaths::Join(HotspotFilesFolder(projectFolder), "broken.png")));

    const wxString bars = m_work.File("bars.png");
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeColourBars(120, 80), bars, nullptr));
    // A readable picture is copied into the hotspot folder under its own name; size type 0 then
    // reports the picture's own 120 x 80.
    EXPECT_TRUE(dialog.ImportImage(bars));
    const wxString copy = AppPaths::Join(HotspotFilesFolder(projectFolder), "bars.png");
    EXPECT_TRUE(wxFileName::FileExists(copy));
    dialog.GetValues(image, sizeType, width, height);
    EXPECT_EQ(image, copy);
    EXPECT_EQ(sizeType, 0);
    EXPECT_EQ(wxSize(width, height), wxSize(120, 80));

    // With size type 1 the size comes from the fields; ChangeValue sets them without sending text
    // events.
    dialog.SelectSizeType(1);
    dialog.GetWidthField()->ChangeValue("300");
    dialog.GetHeightField()->ChangeValue("200");
    dialog.GetValues(image, sizeType, width, height);
    EXPECT_EQ(wxSize(width, height), wxSize(300, 200));
}

TEST_F(LinkDialogTest, AScriptAddressIsRefusedWithAMessage)
{
    vctLinkToUrlDlg dialog(nullptr, projectFolder, GetConfig());
    // Target 4 shows the frame field, given here as "side".
    dialog.SetValues("Settings", 4, "side");
    EXPECT_TRUE(dialog.GetAddressField()->GetValue().empty());
    EXPECT_TRUE(dialog.GetFrameField()->IsShown());
    dialog.GetAddressField()->ChangeValue("javascript:alert(document.cookie)");
    EXPECT_FALSE(dialog.AcceptAddress());
    EXPECT_TRUE(messages.Contains("This address cannot be used"));

    dialog.GetAddressField()->ChangeValue("https://example.org/info");
    // Target 3 hides the frame field, and GetValues then returns no frame name.
    dialog.SelectTarget(3);
    EXPECT_TRUE(dialog.AcceptAddress());
    EXPECT_FALSE(dialog.GetFrameField()->IsShown());
    wxString address, frame;
    int target = -1;
    dialog.GetValues(address, target, frame);
    EXPECT_EQ(address, "https://example.org/info");
    EXPECT_EQ(target, 3);
    EXPECT_TRUE(frame.empty()) << "the frame name goes with target 4 only";
}
}
