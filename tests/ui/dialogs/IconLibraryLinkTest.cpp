// The icon library manager on a shipped and a per-user library, and the pop-up picture and
// web address link dialogs.
#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "model/IconLib.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"
#include "tests/ui/HotspotTestSupport.h"
#include "tools/sampledata/SampleImages.h"
#include "ui/controls/SimpleControls.h"
#include "ui/dialogs/IconLibraryDlg.h"
#include "ui/dialogs/LinkDlgs.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

namespace
{
// Writes a picture: PNG from the sample generator, GIF copied from the shipped default icon.
bool WritePicture(const wxString& path)
{
    if (wxFileName(path).GetExt() != "gif")
        return vctsample::SaveSampleImage(vctsample::MakeColourBars(32, 32), path, nullptr);
    const wxString shipped = AppPaths::Join(
        AppPaths::Join(AppPaths::Join(AppPaths::Join(vcttest::ProgramFolder(), "Libraries"), "Image"), "Hotspot"),
        "Default");
    return wxCopyFile(AppPaths::Join(shipped, "0.gif"), path);
}

class IconLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shipped = m_temp.File("shipped");
        user = m_temp.File("user");
        MakeIcon(AppPaths::Join(shipped, "Default"), {"0.gif", "1.gif", "2.gif"});
        MakeIcon(AppPaths::Join(shipped, "Photo"), {"0.png", "1.png", "2.png"});
        for (int i = 0; i < 5; ++i)
        {
            pictures.Add(m_temp.File(wxString::Format("picture%d.png", i)));
            EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakeColourBars(48, 48), pictures.Last(), nullptr));
        }
        dialog = new vctManageIconLibDlg(nullptr);
        EXPECT_TRUE(dialog->SetLibrary(vctIconLibrary(shipped, user), 0));
        dialog->Show();
    }

    void TearDown() override
    {
        dialog->Destroy();
        controltest::Settle();
    }

    static void MakeIcon(const wxString& folder, std::initializer_list<const char*> files)
    {
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* file : files)
            EXPECT_TRUE(WritePicture(AppPaths::Join(folder, file)));
    }

    wxArrayString Rows() const
    {
        wxArrayString rows;
        for (long row = 0; row < dialog->GetIconList()->GetItemCount(); ++row)
            rows.Add(dialog->GetIconList()->GetItemText(row));
        return rows;
    }

    static wxArrayString Names(std::initializer_list<const char*> names)
    {
        wxArrayString list;
        for (const char* name : names)
            list.Add(name);
        return list;
    }

    wxArrayString FilesOf(const wxString& folder) const
    {
        wxArrayString files;
        FolderList(folder, files, wxString(), FolderListMode::Files);
        for (wxString& file : files)
            file = wxFileName(file).GetFullName();
        files.Sort();
        return files;
    }

    vcttest::TempDir m_temp;
    wxString shipped;
    wxString user;
    wxArrayString pictures;
    vctManageIconLibDlg* dialog = nullptr;
    vcttest::CapturedMessages messages;
};

TEST_F(IconLibraryTest, NewIconsTakeTheFirstFreeNumberAndLiveInTheUserFolder)
{
    EXPECT_EQ(Rows(), Names({"Default", "Photo"}));
    EXPECT_EQ(dialog->GetSelectedIcon(), "Default");
    ASSERT_TRUE(dialog->AddIcon(pictures));
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[1])));
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[2])));
    EXPECT_EQ(Rows(), Names({"Default", "New Icon1", "New Icon2", "New Icon3", "Photo"}));
    EXPECT_EQ(dialog->GetSelectedIcon(), "New Icon3");
    // Five files chosen: the first three are the icon's pictures.
    EXPECT_EQ(FilesOf(AppPaths::Join(user, "New Icon1")), Names({"picture0.png", "picture1.png", "picture2.png"}));
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(shipped, "New Icon1")));

    ASSERT_TRUE(dialog->SelectIcon("New Icon2"));
    EXPECT_TRUE(dialog->DeleteSelectedIcon());
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(user, "New Icon2")));
    EXPECT_EQ(Rows(), Names({"Default", "New Icon1", "New Icon3", "Photo"}));
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[3])));
    EXPECT_EQ(dialog->GetSelectedIcon(), "New Icon2");
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(IconLibraryTest, TheShippedIconsCannotBeDeletedOrRenamed)
{
    struct Case
    {
        const char* icon;
        const char* message;
    };
    for (const Case& c : {Case{"Default", "Can not delete the default icon."},
                          Case{"Photo", "Can not delete an icon that comes with the program."}})
    {
        messages.Clear();
        ASSERT_TRUE(dialog->SelectIcon(c.icon));
        EXPECT_FALSE(dialog->DeleteSelectedIcon());
        EXPECT_TRUE(messages.Contains(c.message)) << c.icon;
        EXPECT_EQ(FilesOf(AppPaths::Join(shipped, c.icon)).size(), 3u);
    }
    messages.Clear();
    EXPECT_FALSE(dialog->RenameIcon("Default", "Standard"));
    EXPECT_TRUE(messages.Contains("Can not rename the default icon."));
    EXPECT_FALSE(dialog->RenameIcon("Photo", "Camera"));
    EXPECT_TRUE(messages.Contains("Can not rename an icon that comes with the program."));
    EXPECT_EQ(Rows(), Names({"Default", "Photo"}));
    EXPECT_TRUE(wxFileName::DirExists(AppPaths::Join(shipped, "Photo")));
}

TEST_F(IconLibraryTest, EditingAShippedIconMakesAnOwnCopyThatDeleteTakesBack)
{
    ASSERT_TRUE(dialog->SelectIcon("Photo"));
    const wxString gif = m_temp.File("replacement.gif");
    ASSERT_TRUE(WritePicture(gif));
    EXPECT_TRUE(dialog->ReplacePicture(0, gif));
    // Exactly one "0." picture, the new one, in the author's copy; the shipped icon is as it was.
    EXPECT_EQ(FilesOf(AppPaths::Join(user, "Photo")), Names({"0.gif", "1.png", "2.png"}));
    EXPECT_EQ(FilesOf(AppPaths::Join(shipped, "Photo")), Names({"0.png", "1.png", "2.png"}));
    EXPECT_EQ(vctIconLibrary(shipped, user).Pictures("Photo")[0], AppPaths::Join(AppPaths::Join(user, "Photo"), "0.gif"));
    EXPECT_TRUE(dialog->GetPreview(0)->GetBitmap().IsOk());

    // Deleting the edited icon removes the author's copy only: the shipped pictures return.
    EXPECT_TRUE(dialog->DeleteSelectedIcon());
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(user, "Photo")));
    EXPECT_EQ(Rows(), Names({"Default", "Photo"}));
    EXPECT_EQ(vctIconLibrary(shipped, user).Pictures("Photo")[0], AppPaths::Join(AppPaths::Join(shipped, "Photo"), "0.png"));
}

TEST_F(IconLibraryTest, RenameMovesTheFolderOrLeavesListAndDiskAsTheyWere)
{
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[0])));
    ASSERT_TRUE(dialog->AddIcon(wxArrayString(1, &pictures[1])));
    EXPECT_TRUE(dialog->RenameIcon("New Icon1", "  Stars "));
    EXPECT_TRUE(wxFileName::DirExists(AppPaths::Join(user, "Stars")));
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(user, "New Icon1")));

    struct Case
    {
        const char* name;
        const char* message;
    };
    const wxString tooLong(300, 'x'); // the file system refuses to make this folder
    for (const Case& c : {Case{"   ", "You must type a name!"}, Case{"a/b", "Invalid file name."},
                          Case{"Stars", "Stars has already exist,Please rename it."},
                          Case{"Photo", "Photo has already exist,Please rename it."},
                          Case{tooLong.c_str(), " fail to create."}})
    {
        messages.Clear();
        EXPECT_FALSE(dialog->RenameIcon("New Icon2", c.name)) << c.name;
        EXPECT_TRUE(messages.Contains(c.message)) << c.name;
        EXPECT_EQ(FilesOf(AppPaths::Join(user, "New Icon2")), Names({"picture1.png"}));
    }

    // Through the list's own editing: a refused name shows the old label again.
    const long row = dialog->GetIconList()->FindItem(-1, "New Icon2");
    ASSERT_GE(row, 0);
    wxListEvent begin(wxEVT_LIST_BEGIN_LABEL_EDIT, dialog->GetIconList()->GetId());
    begin.m_itemIndex = row;
    dialog->GetIconList()->GetEventHandler()->ProcessEvent(begin);
    wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, dialog->GetIconList()->GetId());
    end.m_itemIndex = row;
    end.m_item.SetText(tooLong);
    dialog->GetIconList()->GetEventHandler()->ProcessEvent(end);
    controltest::Settle();
    EXPECT_EQ(Rows(), Names({"Default", "New Icon2", "Photo", "Stars"}));
}

TEST_F(IconLibraryTest, AFolderThatCannotBeMadeAddsNothing)
{
    // The user library's place is taken by a file: no folder can be made inside it.
    vcttest::WriteTextFile(m_temp.File("blocked"), "not a folder");
    dialog->SetLibrary(vctIconLibrary(shipped, AppPaths::Join(m_temp.File("blocked"), "library")), 0);
    vcttest::CapturedLog log;
    EXPECT_FALSE(dialog->AddIcon(pictures));
    EXPECT_TRUE(messages.Contains("Can't create folder."));
    EXPECT_TRUE(log.Contains("New Icon1 create fail."));
    EXPECT_EQ(Rows(), Names({"Default", "Photo"}));
}

TEST(IconLibraryListTest, TheDefaultIconComesFirstAndTheAuthorsIconsJoinTheShippedOnes)
{
    vcttest::TempDir temp;
    for (const char* folder : {"shipped/Arrows", "shipped/Default", "user/Arrows", "user/Mine", "user/Empty/.."})
        wxFileName::Mkdir(temp.File(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const char* file : {"shipped/Arrows/0.png", "shipped/Default/0.gif", "user/Arrows/0.png", "user/Mine/0.png"})
        ASSERT_TRUE(WritePicture(temp.File(file)));
    const vctIconLibrary library(temp.File("shipped"), temp.File("user"));
    EXPECT_EQ(library.IconNames(), wxSplit("Default,Arrows,Mine", ','));
    EXPECT_EQ(library.IconFolder("Arrows"), temp.File("user/Arrows"));
    EXPECT_TRUE(library.IsShipped("Arrows"));
    EXPECT_FALSE(library.IsShipped("Mine"));
    EXPECT_TRUE(library.IconFolder("../shipped/Arrows").empty());
    const auto records = ListIconLibrary(library);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->GetNormalPath(), temp.File("shipped/Default/0.gif"));

    // The program's own library: at least six icons, each with three pictures, "Default" first.
    AppPaths::SetProgramFolder(vcttest::ProgramFolder());
    const vctIconLibrary installed(GetIconLibraryFolder(), temp.File("nobody"));
    const wxArrayString names = installed.IconNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Default");
    for (const wxString& name : names)
        EXPECT_EQ(installed.Pictures(name).size(), 3u) << name;
    EXPECT_EQ(wxFileName(installed.Pictures("Default")[0]).GetFullName(), "0.gif");
}

TEST(LinkAddressTest, OnlyWebMailAndTourAddressesAreAllowed)
{
    vcttest::TempDir project;
    vcttest::WriteTextFile(project.File("page.html"), "<p>hi</p>");
    struct Case
    {
        wxString address;
        bool allowed;
    };
    for (const Case& c : {Case{"http://example.org/a", true}, Case{"HTTPS://example.org", true},
                          Case{"mailto:someone@example.org", true}, Case{"pages/info.html", true},
                          Case{"tour-link.invalid/welcome.html", true}, Case{project.File("page.html"), true},
                          Case{"javascript:alert(1)", false}, Case{" JavaScript:alert(1)", false},
                          Case{"data:text/html,<script>", false}, Case{"file:///etc/passwd", false},
                          Case{"../outside.html", false}, Case{"pages/../../x.html", false}, Case{"/etc/passwd", false},
                          Case{"//evil.example", false}, Case{"http:", false}, Case{"", false}})
        EXPECT_EQ(IsAllowedLinkAddress(c.address, project.Path()), c.allowed) << c.address;
}

class LinkDialogTest : public hotspottest::ProjectFixture
{
};

TEST_F(LinkDialogTest, APopUpPictureIsCopiedIntoTheProjectAndAnUnreadableOneIsRefused)
{
    vctLinkToPopImgDlg dialog(nullptr, projectFolder);
    dialog.SetValues("Settings", 0, 1, 1);
    EXPECT_TRUE(dialog.GetImageField()->GetValue().empty());
    EXPECT_EQ(dialog.GetWidthField()->GetValue(), "1");
    wxString image;
    int sizeType = -1, width = -1, height = -1;
    dialog.GetValues(image, sizeType, width, height);
    EXPECT_EQ(width, 0) << "no picture: the size stored is 0 x 0";

    const wxString broken = m_work.File("broken.png");
    vcttest::WriteTextFile(broken, "this is not a picture");
    EXPECT_FALSE(dialog.ImportImage(broken));
    EXPECT_TRUE(messages.Contains("The picture cannot be read"));
    EXPECT_TRUE(dialog.GetImageField()->GetValue().empty());
    EXPECT_FALSE(wxFileName::FileExists(AppPaths::Join(HotspotFilesFolder(projectFolder), "broken.png")));

    const wxString bars = m_work.File("bars.png");
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeColourBars(120, 80), bars, nullptr));
    EXPECT_TRUE(dialog.ImportImage(bars));
    const wxString copy = AppPaths::Join(HotspotFilesFolder(projectFolder), "bars.png");
    EXPECT_TRUE(wxFileName::FileExists(copy));
    dialog.GetValues(image, sizeType, width, height);
    EXPECT_EQ(image, copy);
    EXPECT_EQ(sizeType, 0);
    EXPECT_EQ(wxSize(width, height), wxSize(120, 80));

    dialog.SelectSizeType(1);
    dialog.GetWidthField()->ChangeValue("300");
    dialog.GetHeightField()->ChangeValue("200");
    dialog.GetValues(image, sizeType, width, height);
    EXPECT_EQ(wxSize(width, height), wxSize(300, 200));
}

TEST_F(LinkDialogTest, AScriptAddressIsRefusedWithAMessage)
{
    vctLinkToUrlDlg dialog(nullptr, projectFolder);
    dialog.SetValues("Settings", 4, "side");
    EXPECT_TRUE(dialog.GetAddressField()->GetValue().empty());
    EXPECT_TRUE(dialog.GetFrameField()->IsShown());
    dialog.GetAddressField()->ChangeValue("javascript:alert(document.cookie)");
    EXPECT_FALSE(dialog.AcceptAddress());
    EXPECT_TRUE(messages.Contains("This address cannot be used"));

    dialog.GetAddressField()->ChangeValue("https://example.org/info");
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
