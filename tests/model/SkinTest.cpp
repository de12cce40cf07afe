/*
 * Tests for vctSkin, which scans a folder for skin subfolders, builds each skin's file paths from
 * its name and reads the selected skin's description file for window sizes and a text. The tests
 * also cover loading preview pictures, filling skin change messages without changing the choice,
 * and storing and restoring the chosen skin name in project XML. Form writes the text of a
 * description file and MakeSkin lays out a skin folder on disk. Most tests build their skins in a
 * temporary folder; the others use the two skins shipped beside the test program.
 */
#include "base/Xml.h"
#include "model/Skin.h"
#include "model/notify/Messages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

namespace
{
// The skins shipped beside the test program; every test that uses them expects exactly two,
// Classic and Gallery.
wxString ShippedSkins()
{
    return vcttest::ProgramFolder() + "/Skin";
}

// Writes a description file with a Vistacraft root carrying the version and a MainWindow holding a
// SceneViewer. For example Form("1", 640, 480, 600, 400,
// "<SkinDescription>first</SkinDescription>") gives the 640 x 480 main window that the scan test
// reads back.
wxString Form(const wxString& version, int mainWidth, int mainHeight, int viewerWidth, int viewerHeight,
              const wxString& descriptionElement)
{
    // descriptionElement is appended rather than formatted, so it may contain '%'; an empty one
    // leaves no description element at all.
    return wxString::Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Vistacraft version=\"%s\"><MovieUI>"
                            "<MainWindow width=\"%d\" height=\"%d\"><SceneViewer width=\"%d\" height=\"%d\"/>",
                            version, mainWidth, mainHeight, viewerWidth, viewerHeight)
           + descriptionElement + "</MainWindow></MovieUI></Vistacraft>\n";
}

// A skin folder "<name>.skin" holding the given files (name, content).
void MakeSkin(const wxString& skinFolder, const wxString& folderName,
              std::initializer_list<std::pair<wxString, wxString>> files)
{
    // A missing file in the list means the skin simply lacks it; the scan test depends on that.
    const wxString folder = skinFolder + "/" + folderName;
    // A failed ASSERT here only returns from this helper, so the calling test goes on, but it is
    // still marked failed.
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
    // An empty list leaves an empty folder, which lets the scan test show that a folder with no
    // files is not taken as a skin.
    for (const auto& [name, content] : files)
        vcttest::WriteTextFile(folder + "/" + name, content);
}

TEST(SkinTest, ShippedSkinsAreFoundAndDescribed)
{
    // The constructor scans the folder and selects skin 0, so the sizes below are read without any
    // explicit selection.
    vctSkin skin(ShippedSkins());
    ASSERT_EQ(skin.GetSkinCount(), 2u);
    // The numbers used with GetSkinEntry below follow this order: 0 is Classic and 1 is Gallery.
    EXPECT_EQ(skin.GetSkinNames(), (std::vector<wxString>{"Classic", "Gallery"}));
    for (unsigned int number = 0; number < skin.GetSkinCount(); ++number)
    {
        // Each entry is built from the folder and the skin name. For Gallery the movie is
        // ".../Skin/Gallery.skin/Gallery.swf", the description is "Gallery.form" and the preview
        // is always named "_PREVIEW.SKP".
        const wxString name = skin.GetSkinEntry(number, SKIN_ENTRY_NAME);
        SCOPED_TRACE(name);
        const wxString folder = ShippedSkins() + "/" + name + ".skin/";
        EXPECT_EQ(skin.GetSkinEntry(number, SKIN_ENTRY_PREVIEW), folder + "_PREVIEW.SKP");
        EXPECT_EQ(skin.GetSkinEntry(number, SKIN_ENTRY_DESCRIPTION), folder + name + ".form");
        EXPECT_EQ(skin.GetSkinEntry(number, SKIN_ENTRY_MOVIE), folder + name + ".swf");
        // The paths are only built from the name, so this checks separately that the shipped files
        // really exist.
        for (int kind : {SKIN_ENTRY_PREVIEW, SKIN_ENTRY_DESCRIPTION, SKIN_ENTRY_MOVIE})
            EXPECT_TRUE(wxFileName::FileExists(skin.GetSkinEntry(number, kind)));
    }

    // Skin 0 is taken at construction.
    EXPECT_EQ(skin.GetSelected(), 0u);
    EXPECT_EQ(skin.GetSkinFile(SKIN_ENTRY_NAME), "Classic");
    // These sizes come from Classic's description, which was read when skin 0 was selected at
    // construction.
    EXPECT_EQ(skin.GetMainWindowSize(), wxSize(800, 600));
    EXPECT_EQ(skin.GetSceneViewerSize(), wxSize(760, 480));
    EXPECT_TRUE(skin.GetDescription().StartsWith("Classic:"));

    // Previews are read by skin number and do not depend on which skin is selected.
    wxImage preview;
    ASSERT_TRUE(skin.LoadPreview(0, preview));
    EXPECT_EQ(preview.GetSize(), wxSize(200, 150));
    ASSERT_TRUE(skin.LoadPreview(1, preview));
    EXPECT_EQ(preview.GetSize(), wxSize(256, 160));

    // Selecting by name rereads the description, so every size and the text below switch to
    // Gallery's.
    ASSERT_TRUE(skin.SelectSkinByName("Gallery"));
    EXPECT_EQ(skin.GetSelected(), 1u);
    EXPECT_EQ(skin.GetMainWindowSize(), wxSize(1024, 640));
    EXPECT_EQ(skin.GetSceneViewerSize(), wxSize(1000, 500));
    EXPECT_TRUE(skin.GetDescription().StartsWith("Gallery:"));

    // 6060 is the sender and 15 is the SkinChanged kind, as in the delivery test of the notify
    // tests.
    vctMsgSkinChange message(6060, 15);
    // Fills the message from skin 0's description while Gallery stays selected.
    ASSERT_TRUE(skin.FillSkinChange(0, message));
    EXPECT_EQ(message.SkinName, "Classic");
    // The version is taken from the root's version attribute.
    EXPECT_EQ(message.Version, "2.0");
    EXPECT_TRUE(message.Description.StartsWith("Classic:"));
    EXPECT_EQ(wxSize(message.MainWidth, message.MainHeight), wxSize(800, 600));
    EXPECT_EQ(wxSize(message.ViewerWidth, message.ViewerHeight), wxSize(760, 480));
    // Describing a skin does not choose it.
    EXPECT_EQ(skin.GetSelected(), 1u);
}

TEST(SkinTest, ScanTakesFoldersWithADotThatHoldAFile)
{
    vcttest::TempDir skins;
    const wxString form = Form("1", 640, 480, 600, 400, "<SkinDescription>first</SkinDescription>");
    MakeSkin(skins.Path(), "Classic.skin", {{"Classic.form", form}, {"Classic.swf", "movie"}});
    MakeSkin(skins.Path(), "Empty.skin", {});
    MakeSkin(skins.Path(), "Hidden.v2.skin", {{".keep", ""}});
    MakeSkin(skins.Path(), "NoDot", {{"NoDot.form", form}});
    vcttest::WriteTextFile(skins.File("Loose.skin"), "a file, not a folder");

    vcttest::CapturedLog log;
    vctSkin skin(skins.Path());
    EXPECT_EQ(skin.GetSkinNames(), (std::vector<wxString>{"Classic", "Hidden.v2"}));
    // Entry paths are derived from the name even when the file is missing; Hidden.v2.form below
    // does not exist.
    EXPECT_EQ(skin.GetSkinEntry(0, SKIN_ENTRY_MOVIE), skins.Path() + "/Classic.skin/Classic.swf");
    EXPECT_EQ(skin.GetSkinEntry(1, SKIN_ENTRY_DESCRIPTION), skins.Path() + "/Hidden.v2.skin/Hidden.v2.form");
    // A skin number past the end, or an entry kind that is not known, gives an empty string rather
    // than failing.
    EXPECT_TRUE(skin.GetSkinEntry(2, SKIN_ENTRY_NAME).empty());
    EXPECT_TRUE(skin.GetSkinEntry(0, 4).empty());
    // Classic, skin 0, was selected by the constructor, so this is the 640 x 480 from its form.
    EXPECT_EQ(skin.GetMainWindowSize(), wxSize(640, 480));
    EXPECT_FALSE(log.Contains("there is no skin files!"));

    // Selecting a skin without a description keeps the sizes of the one before.
    skin.SelectSkin(1);
    // The selection still moves to skin 1. A missing description only logs a line and leaves the
    // earlier sizes and text in place.
    EXPECT_EQ(skin.GetSelected(), 1u);
    EXPECT_TRUE(log.Contains("Skin xml file not exists."));
    EXPECT_EQ(skin.GetMainWindowSize(), wxSize(640, 480));
    EXPECT_EQ(skin.GetDescription(), "first");
    wxImage preview;
    // Hidden.v2.skin has no _PREVIEW.SKP, so loading its preview fails.
    EXPECT_FALSE(skin.LoadPreview(1, preview));
    EXPECT_FALSE(preview.IsOk());

    // No such number, no such name (names compare exactly): nothing changes.
    skin.SelectSkin(7);
    EXPECT_EQ(skin.GetSelected(), 1u);
    EXPECT_FALSE(skin.SelectSkinByName("classic"));
    EXPECT_EQ(skin.GetSelected(), 1u);
}

// An empty folder and a path that does not exist behave the same way: a log line, no skins, an
// empty name, a 0 x 0 window and no message can be filled.
TEST(SkinTest, FolderWithoutSkins)
{
    vcttest::TempDir skins;
    for (const wxString& folder : {skins.Path(), skins.File("missing")})
    {
        vcttest::CapturedLog log;
        vctSkin skin(folder);
        EXPECT_TRUE(log.Contains("there is no skin files!"));
        EXPECT_EQ(skin.GetSkinCount(), 0u);
        EXPECT_TRUE(skin.GetSkinFile(SKIN_ENTRY_NAME).empty());
        EXPECT_EQ(skin.GetMainWindowSize(), wxSize(0, 0));
        vctMsgSkinChange message(0, 15);
        EXPECT_FALSE(skin.FillSkinChange(0, message));
    }
}

// Skin A selects cleanly first, then skin B's broken description is selected. Unlike a missing
// file, a decode failure does not keep A's 1 x 2 sizes. Values read before the fault are kept and
// everything after it resets.
TEST(SkinTest, BrokenDescriptions)
{
    struct Case
    {
        const char* name;
        wxString form;
        wxSize mainWindow;
        wxSize sceneViewer;
        wxString description;
    };
    // Height 0 is written first and then swapped for "x". The main window is 700 high, so the
    // viewer's is the only height="0" attribute.
    wxString viewerHeightText = Form("3", 900, 700, 880, 0, "<SkinDescription>x</SkinDescription>");
    viewerHeightText.Replace("height=\"0\"", "height=\"x\"");
    const Case cases[] = {
        {"no description element", Form("3", 900, 700, 880, 500, ""), {900, 700}, {880, 500}, ""},
        {"viewer height not a number", viewerHeightText, {900, 700}, {880, 0}, ""},
        {"not XML", "<Vistacraft version=\"3\"><MovieUI>", {0, 0}, {0, 0}, ""},
        {"another root", "<Skin version=\"3\"/>", {0, 0}, {0, 0}, ""},
        {"empty file", "", {0, 0}, {0, 0}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcttest::TempDir skins;
        MakeSkin(skins.Path(), "A.skin", {{"A.form", Form("1", 1, 2, 3, 4, "<SkinDescription>a</SkinDescription>")}});
        MakeSkin(skins.Path(), "B.skin", {{"B.form", c.form}});
        vctSkin skin(skins.Path());
        // Confirms A's sizes are in place, so any zero seen after selecting B comes from a reset
        // and not from a leftover.
        ASSERT_EQ(skin.GetMainWindowSize(), wxSize(1, 2));

        vcttest::CapturedLog log;
        skin.SelectSkin(1);
        EXPECT_TRUE(log.Contains("Decode skin xml fail."));
        // What was read before the fault is taken; the rest becomes 0 and empty.
        EXPECT_EQ(skin.GetMainWindowSize(), c.mainWindow);
        EXPECT_EQ(skin.GetSceneViewerSize(), c.sceneViewer);
        EXPECT_EQ(skin.GetDescription(), c.description);
    }
}

// Jpeg.skin holds an empty form only so that it counts as a skin. Its preview is a JPEG under the
// .SKP name, so the format is found from the content. Junk.skin's preview is plain text.
TEST(SkinTest, PreviewDecodesAnyFormatAndRefusesGarbage)
{
    vcttest::TempDir skins;
    MakeSkin(skins.Path(), "Jpeg.skin", {{"Jpeg.form", ""}});
    MakeSkin(skins.Path(), "Junk.skin", {{"_PREVIEW.SKP", "this is not a picture"}});
    wxImage picture(30, 20);
    // JPEG is lossy, so the test later checks only that the centre pixel is clearly red rather
    // than exactly 200.
    picture.SetRGB(wxRect(0, 0, 30, 20), 200, 10, 10);
    ASSERT_TRUE(picture.SaveFile(skins.File("Jpeg.skin/_PREVIEW.SKP"), wxBITMAP_TYPE_JPEG));
    vctSkin skin(skins.Path());

    wxImage preview;
    ASSERT_TRUE(skin.LoadPreview(0, preview));
    EXPECT_EQ(preview.GetSize(), wxSize(30, 20));
    EXPECT_GT(preview.GetRed(15, 10), 150);
    // The same image was valid after the previous load. After this failure it is no longer valid,
    // so a failed load clears the output.
    EXPECT_FALSE(skin.LoadPreview(1, preview));
    EXPECT_FALSE(preview.IsOk());
    EXPECT_FALSE(skin.LoadPreview(5, preview));
}

// Save writes the chosen name under Skin/SelectedSkinName in the layout shown, with four-space
// indents. Load finds that name among the installed skins and selects it.
TEST(SkinTest, ProjectElement)
{
    vctSkin skin(ShippedSkins());
    ASSERT_TRUE(skin.SelectSkinByName("Gallery"));
    XmlDocument document;
    XmlElement root = document.CreateRoot("Vistacraft");
    ASSERT_TRUE(skin.Save(root, vcttest::ProgramFolder()));
    EXPECT_EQ(document.ToString(),
              "<Vistacraft>\n    <Skin>\n        <SelectedSkinName>Gallery</SelectedSkinName>\n    </Skin>\n"
              "</Vistacraft>\n");

    vctSkin read(ShippedSkins());
    EXPECT_TRUE(read.Load(root, vcttest::ProgramFolder()));
    EXPECT_EQ(read.GetSelected(), 1u);
    EXPECT_EQ(read.GetMainWindowSize(), wxSize(1024, 640));

    struct Case
    {
        const char* name;
        std::string text;
        const char* logLine;
    };
    // Each failure logs its own line, returns false and leaves the constructor's choice (skin 0,
    // Classic) in place.
    const Case cases[] = {
        {"unknown name", "<Vistacraft><Skin><SelectedSkinName>Nope</SelectedSkinName></Skin></Vistacraft>",
         "the project's skin is not installed: Nope"},
        {"no name", "<Vistacraft><Skin/></Vistacraft>", "read skin information error"},
        {"no skin", "<Vistacraft/>", "read skin information error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XmlDocument broken;
        broken.Parse(c.text);
        vctSkin fresh(ShippedSkins());
        vcttest::CapturedLog log;
        EXPECT_FALSE(fresh.Load(broken.Root("Vistacraft"), vcttest::ProgramFolder()));
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_EQ(fresh.GetSelected(), 0u);
        EXPECT_EQ(fresh.GetSkinFile(SKIN_ENTRY_NAME), "Classic");
    }
}
}
