// The icon library on a shipped and a per-user folder: the icons it lists, and the
// author's changes, which reach only the author's folder.
#include "model/IconLib.h"
#include "model/IconLibraryEditor.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "tests/model/IconLibraryFiles.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace
{
// Writes a picture: PNG from the sample generator, GIF copied from the shipped default icon.
using icontest::FilesOf;
using icontest::Names;
using icontest::WritePicture;

// Each test gets a fresh temporary library. The shipped folder holds "Default" (GIFs) and "Photo"
// (PNGs), `user` is the author's folder, and `pictures` holds five 48 x 48 PNG files to add.
class IconLibraryEditorTest : public ::testing::Test, protected icontest::IconLibraryFiles
{
protected:
    // A new library and editor are built on every call, from nothing but the two folder paths, so
    // each check starts from what is on disk at that moment.
    vctIconLibrary Library() const { return vctIconLibrary(shipped, user); }
    vctIconLibraryEditor Editor() const { return vctIconLibraryEditor(Library()); }

    // Records the user messages raised during the test, so refusals can be checked by their text.
    vcttest::CapturedMessages messages;
};

TEST_F(IconLibraryEditorTest, NewIconsTakeTheFirstFreeNumberAndLiveInTheUserFolder)
{
    EXPECT_EQ(Library().IconNames(), Names({"Default", "Photo"}));
    // All five pictures are passed in, and the first free number, 1, names the icon. Each later
    // add passes one picture and takes the next number.
    EXPECT_EQ(Editor().AddIcon(pictures), "New Icon1");
    EXPECT_EQ(Editor().AddIcon(wxArrayString(1, &pictures[1])), "New Icon2");
    EXPECT_EQ(Editor().AddIcon(wxArrayString(1, &pictures[2])), "New Icon3");
    // Added icons are listed among the shipped ones in name order.
    EXPECT_EQ(Library().IconNames(), Names({"Default", "New Icon1", "New Icon2", "New Icon3", "Photo"}));
    // Five files chosen: the first three are the icon's pictures.
    EXPECT_EQ(FilesOf(AppPaths::Join(user, "New Icon1")), Names({"picture0.png", "picture1.png", "picture2.png"}));
    // New icons are written only to the author's folder, never into the shipped one.
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(shipped, "New Icon1")));

    // Deleting "New Icon2" frees the number 2.
    EXPECT_TRUE(Editor().DeleteIcon("New Icon2"));
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(user, "New Icon2")));
    EXPECT_EQ(Library().IconNames(), Names({"Default", "New Icon1", "New Icon3", "Photo"}));
    // The next add reuses the freed 2 rather than going on to 4.
    EXPECT_EQ(Editor().AddIcon(wxArrayString(1, &pictures[3])), "New Icon2");
    // None of the adds or the delete above raised a user message.
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(IconLibraryEditorTest, TheShippedIconsCannotBeDeletedOrRenamed)
{
    struct Case
    {
        const char* icon;
        const char* message;
    };
    // Three refusals, each with its own message: the default icon, any other shipped icon, and an
    // empty name.
    for (const Case& c : {Case{"Default", "Can not delete the default icon."},
                          Case{"Photo", "Can not delete an icon that comes with the program."},
                          Case{"", "Please select a icon."}})
    {
        messages.Clear();
        EXPECT_FALSE(Editor().DeleteIcon(c.icon));
        EXPECT_TRUE(messages.Contains(c.message)) << c.icon;
    }
    // The refused deletes left all three pictures of each shipped icon on disk.
    for (const char* icon : {"Default", "Photo"})
        EXPECT_EQ(FilesOf(AppPaths::Join(shipped, icon)).size(), 3u) << icon;
    messages.Clear();
    // A refused rename returns an empty name, and the messages differ for the default icon and
    // other shipped icons.
    EXPECT_TRUE(Editor().RenameIcon("Default", "Standard").empty());
    EXPECT_TRUE(messages.Contains("Can not rename the default icon."));
    EXPECT_TRUE(Editor().RenameIcon("Photo", "Camera").empty());
    EXPECT_TRUE(messages.Contains("Can not rename an icon that comes with the program."));
    // The icon list is unchanged after the refused renames.
    EXPECT_EQ(Library().IconNames(), Names({"Default", "Photo"}));
    EXPECT_TRUE(wxFileName::DirExists(AppPaths::Join(shipped, "Photo")));
}

TEST_F(IconLibraryEditorTest, EditingAShippedIconMakesAnOwnCopyThatDeleteTakesBack)
{
    const wxString gif = temp.File("replacement.gif");
    ASSERT_TRUE(WritePicture(gif));
    // Replacing picture 0 of a shipped icon first copies the icon into the author's folder, then
    // changes only that copy.
    EXPECT_TRUE(Editor().ReplacePicture("Photo", 0, gif));
    // Exactly one "0." picture, the new one, in the author's copy; the shipped icon is as it was.
    EXPECT_EQ(FilesOf(AppPaths::Join(user, "Photo")), Names({"0.gif", "1.png", "2.png"}));
    // The replacement is a GIF, so the copy holds 0.gif instead of 0.png while the shipped folder
    // keeps its PNG.
    EXPECT_EQ(FilesOf(AppPaths::Join(shipped, "Photo")), Names({"0.png", "1.png", "2.png"}));
    // With a copy in the author's folder, the icon's pictures are read from there.
    EXPECT_EQ(Library().Pictures("Photo")[0], AppPaths::Join(AppPaths::Join(user, "Photo"), "0.gif"));

    // Deleting the edited icon removes the author's copy only: the shipped pictures return.
    EXPECT_TRUE(Editor().DeleteIcon("Photo"));
    // Only the author's copy is gone; the icon remains in the list because the shipped folder
    // still has it.
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(user, "Photo")));
    EXPECT_EQ(Library().IconNames(), Names({"Default", "Photo"}));
    EXPECT_EQ(Library().Pictures("Photo")[0], AppPaths::Join(AppPaths::Join(shipped, "Photo"), "0.png"));
}

TEST_F(IconLibraryEditorTest, RenameMovesTheFolderOrLeavesTheDiskAsItWas)
{
    ASSERT_EQ(Editor().AddIcon(wxArrayString(1, &pictures[0])), "New Icon1");
    ASSERT_EQ(Editor().AddIcon(wxArrayString(1, &pictures[1])), "New Icon2");
    // The new name is trimmed, so "  Stars " becomes "Stars", and the folder is moved under the
    // trimmed name.
    EXPECT_EQ(Editor().RenameIcon("New Icon1", "  Stars "), "Stars");
    EXPECT_TRUE(wxFileName::DirExists(AppPaths::Join(user, "Stars")));
    EXPECT_FALSE(wxFileName::DirExists(AppPaths::Join(user, "New Icon1")));

    struct Case
    {
        const char* name;
        const char* message;
    };
    // This name passes every name check and fails only when the folder is made, which is the last
    // case below.
    const wxString tooLong(300, 'x'); // the file system refuses to make this folder
    // The cases are a blank name, a slash, a name held by an author's icon, a name held by a
    // shipped icon, and a name that cannot be created. Each is refused with its own message.
    for (const Case& c : {Case{"   ", "You must type a name!"}, Case{"a/b", "Invalid file name."},
                          Case{"Stars", "Stars has already exist,Please rename it."},
                          Case{"Photo", "Photo has already exist,Please rename it."},
                          Case{tooLong.c_str(), " fail to create."}})
    {
        messages.Clear();
        EXPECT_TRUE(Editor().RenameIcon("New Icon2", c.name).empty()) << c.name;
        EXPECT_TRUE(messages.Contains(c.message)) << c.name;
        // After every refusal "New Icon2" still holds its one picture, so a failed rename neither
        // moves nor loses files.
        EXPECT_EQ(FilesOf(AppPaths::Join(user, "New Icon2")), Names({"picture1.png"}));
    }
    EXPECT_EQ(Library().IconNames(), Names({"Default", "New Icon2", "Photo", "Stars"}));
}

TEST_F(IconLibraryEditorTest, AFolderThatCannotBeMadeAddsNothing)
{
    // The user library's place is taken by a file: no folder can be made inside it.
    vcttest::WriteTextFile(temp.File("blocked"), "not a folder");
    // The author's library path runs through a plain file, so no folder can be created for a new
    // icon.
    const vctIconLibrary blocked(shipped, AppPaths::Join(temp.File("blocked"), "library"));
    vcttest::CapturedLog log;
    EXPECT_TRUE(vctIconLibraryEditor(blocked).AddIcon(pictures).empty());
    EXPECT_TRUE(messages.Contains("Can't create folder."));
    // The failure raises a user message and also writes a separate log line that names the icon.
    EXPECT_TRUE(log.Contains("New Icon1 create fail."));
    // Nothing was added, and the shipped icons are still listed.
    EXPECT_EQ(blocked.IconNames(), Names({"Default", "Photo"}));
}

TEST(IconLibraryListTest, TheDefaultIconComesFirstAndTheAuthorsIconsJoinTheShippedOnes)
{
    vcttest::TempDir temp;
    for (const char* folder : {"shipped/Arrows", "shipped/Default", "user/Arrows", "user/Mine", "user/Empty/.."})
        wxFileName::Mkdir(temp.File(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const char* file : {"shipped/Arrows/0.png", "shipped/Default/0.gif", "user/Arrows/0.png", "user/Mine/0.png"})
        ASSERT_TRUE(WritePicture(temp.File(file)));
    const vctIconLibrary library(temp.File("shipped"), temp.File("user"));
    // "Default" comes first and the others follow. "Arrows" appears once although both folders
    // hold it, and "Mine", found only in the author's folder, joins the list.
    EXPECT_EQ(library.IconNames(), wxSplit("Default,Arrows,Mine", ','));
    // When both folders have an icon, its folder is the author's copy, yet the icon still counts
    // as shipped.
    EXPECT_EQ(library.IconFolder("Arrows"), temp.File("user/Arrows"));
    EXPECT_TRUE(library.IsShipped("Arrows"));
    EXPECT_FALSE(library.IsShipped("Mine"));
    // A name that climbs out of the library resolves to no folder.
    EXPECT_TRUE(library.IconFolder("../shipped/Arrows").empty());
    const auto records = ListIconLibrary(library);
    ASSERT_EQ(records.size(), 3u);
    // The records follow the library's order, so the first one is Default's GIF from the shipped
    // folder.
    EXPECT_EQ(records[0]->GetNormalPath(), temp.File("shipped/Default/0.gif"));

    // The program's own library: at least six icons, each with three pictures, "Default" first.
    AppPaths::SetProgramFolder(vcttest::ProgramFolder());
    // The installed library is paired with an author's folder that was never made, so only shipped
    // icons are listed.
    const vctIconLibrary installed(GetIconLibraryFolder(), temp.File("nobody"));
    const wxArrayString names = installed.IconNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Default");
    for (const wxString& name : names)
        EXPECT_EQ(installed.Pictures(name).size(), 3u) << name;
    // The shipped "Default" icon is made of GIF pictures.
    EXPECT_EQ(wxFileName(installed.Pictures("Default")[0]).GetFullName(), "0.gif");
}
}
