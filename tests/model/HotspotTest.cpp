/*
 * Tests hotspots on a point of a path of a blank map: how a new one is named and styled, how
 * AddHotspotAt places it, what a copy keeps, and how appearance images and the normal picture
 * follow each other. It also tests how Save and Load carry every field through the XML of a
 * project file. The helpers wrap a hotspot in a Point element, so Save writes into it and Load
 * reads its Hotspot child back. Image paths are judged against the project folder, so several
 * tests write real pictures and links into a temporary folder and check that names which could
 * leave it are refused and logged.
 */
#include "base/Config.h"
#include "base/Xml.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include <memory>
#include <unistd.h>

namespace
{
// A point of a path of a blank map, as the hotspot dialog works on it.
class HotspotTest : public ::testing::Test
{
protected:
    // Members start in their declared order, so folder exists before the map takes its file name,
    // and the map exists before the path and point that are handed pointers to it. Reordering the
    // fields would pass them unbuilt objects.
    HotspotTest()
        : map(wxString(), folder.File("tour.vct")),
          path(&map),
          point(&path)
    {
    }
    ~HotspotTest() override { ReleaseConfig(); }

    // Writes a blank PNG of the given size into the temporary folder and returns its full path, so
    // picture loading has a real file to read.
    wxString WritePicture(const wxString& name, int width, int height)
    {
        const wxString file = folder.File(name);
        wxImage picture(width, height);
        picture.SaveFile(file, wxBITMAP_TYPE_PNG);
        return file;
    }

    vcttest::TempDir folder;
    vctMap map;
    vctPath path;
    vctPoint point;
};

// Saves `hotspot` under a fresh element and returns that element's document text.
std::string SaveToText(const vctHotspot& hotspot, const wxString& projectFolder)
{
    // The root is named Point, so the output is shaped like a project file and LoadFromText can
    // find the Hotspot child that Save writes under it.
    XmlDocument document;
    XmlElement root = document.CreateRoot("Point");
    hotspot.Save(root, projectFolder);
    return document.ToString();
}

void LoadFromText(vctHotspot& hotspot, const std::string& text, const wxString& projectFolder)
{
    XmlDocument document;
    document.Parse(text);
    // Load gets the Hotspot element itself, not the Point, and any XmlError it throws passes
    // straight to the test.
    hotspot.Load(document.Root("Point").Child("Hotspot"), projectFolder);
}

wxArrayString Names(std::initializer_list<wxString> names)
{
    wxArrayString list;
    for (const wxString& name : names)
        list.Add(name);
    return list;
}

// One empty name per image slot, which is what a hotspot without images reports.
const wxArrayString NO_IMAGES = Names({"", "", ""});

// A complete hint block; HotspotXml accepts another one, so a test can drop it or leave out a
// part.
const std::string HINT_XML = "<Hint><HintValue>tip</HintValue><Font><Font-Family>Arial</Font-Family><Size>9</Size>"
                             "<Color>red</Color><Bold>1</Bold><Italic>0</Italic></Font>"
                             "<BorderColor>blue</BorderColor><BgColor>#00FF00</BgColor></Hint>";

// A hotspot element as a project file holds it, with `linkXml` inside its link.
std::string HotspotXml(const std::string& linkXml, const std::string& hintXml = HINT_XML)
{
    // Y is 57.52 and AppearanceStyle is 0 on purpose: the tests check that the fraction is dropped
    // and that 0 reads as no images.
    return "<Point><Hotspot Index=\"4\" Name=\"Door\" X=\"100\" Y=\"57.52\" Width=\"30\" Height=\"20\">"
           "<AppearanceStyle>0</AppearanceStyle>"
           "<Text><TextValue>Kitchen</TextValue><Font><Font-Family>Times New Roman</Font-Family><Size>12</Size>"
           "<Color>rgb(1, 2, 3)</Color><Bold>0</Bold><Italic>1</Italic></Font><Align>2</Align><IsWrap>1</IsWrap></Text>"
           + hintXml + "<LinkToDetail>" + linkXml + "</LinkToDetail></Hotspot></Point>";
}

TEST_F(HotspotTest, NewHotspotTakesTheFirstFreeNameAndTheDefaults)
{
    point.AddHotspotAt(0, 0);
    point.AddHotspotAt(0, 0);
    point.AddHotspotAt(0, 0);
    point.DeleteHotspots({1}); // Hotspot2

    // Built directly rather than added, so it takes the lowest unused name, Hotspot2, while its
    // index continues after the three hotspots made before.
    const vctHotspot hotspot(&point, map.GetHotspotDefaults());

    EXPECT_EQ(hotspot.GetName(), "Hotspot2");
    EXPECT_EQ(hotspot.GetIndex(), 3); // the counter never goes back
    EXPECT_EQ(hotspot.GetAppearanceStyle(), APPEARANCE_IMAGES);
    EXPECT_EQ(hotspot.GetAppearanceImages(), NO_IMAGES);
    EXPECT_EQ(hotspot.GetX(), 0.0);
    EXPECT_EQ(hotspot.GetY(), 0.0);
    EXPECT_EQ(hotspot.GetExtentWidth(), 40.0);
    EXPECT_EQ(hotspot.GetExtentHeight(), 40.0);
    EXPECT_EQ(hotspot.GetSelection(), 0);
    EXPECT_TRUE(hotspot.GetTextValue().empty());
    EXPECT_TRUE(hotspot.GetHintValue().empty());

    // With no image, the normal picture is the built-in 20 by 20 mark, masked so its corner is
    // see-through and its middle is drawn.
    const wxImage& mark = hotspot.GetNormalPicture();
    ASSERT_TRUE(mark.IsOk());
    EXPECT_EQ(mark.GetSize(), wxSize(20, 20));
    EXPECT_TRUE(mark.HasMask());
    EXPECT_TRUE(mark.IsTransparent(0, 0));
    EXPECT_FALSE(mark.IsTransparent(10, 10));
}

TEST_F(HotspotTest, TextAndHintStylesComeFromTheConfiguration)
{
    vctConfig config;
    config.TextFont = vctFontInfo{"No Such Face 7", 17, true, false};
    config.TextColor = wxColour(10, 20, 30);
    config.TextAlign = ALIGN_RIGHT;
    config.TextIsWrap = false;
    config.HintFont = vctFontInfo{"Hint Face", 8, false, true};
    config.HintTextColor = wxColour(1, 1, 1);
    config.HintBorderColor = wxColour(2, 2, 2);
    config.HintBgColor = wxColour(3, 3, 3);

    // The constructor copies the styles out of config, so the change on the next line must not
    // show in this hotspot.
    vctHotspot hotspot(&point, config);
    config.TextFont.PointSize = 30; // later changes of the defaults do not reach it

    EXPECT_EQ(hotspot.GetTextFont(), (vctFontInfo{"No Such Face 7", 17, true, false}));
    EXPECT_EQ(hotspot.GetTextColor(), wxColour(10, 20, 30));
    EXPECT_EQ(hotspot.GetAlign(), ALIGN_RIGHT);
    EXPECT_FALSE(hotspot.GetIsWrap());
    EXPECT_EQ(hotspot.GetHintFont(), (vctFontInfo{"Hint Face", 8, false, true}));
    EXPECT_EQ(hotspot.GetHintTextColor(), wxColour(1, 1, 1));
    EXPECT_EQ(hotspot.GetBorderColor(), wxColour(2, 2, 2));
    EXPECT_EQ(hotspot.GetBgColor(), wxColour(3, 3, 3));

    // The map asks its source for every new hotspot, so the changed default arrives.
    EXPECT_EQ(point.AddHotspotAt(0, 0)->GetTextFont(), vctConfig().TextFont) << "no source: the built-in styles";
    // The lambda reads config each time it runs, so hotspots added after this line get the font
    // size 30 set above.
    map.SetHotspotDefaults([&config]() -> const vctConfig& { return config; });
    EXPECT_EQ(point.AddHotspotAt(0, 0)->GetTextFont(), (vctFontInfo{"No Such Face 7", 30, true, false}));
    EXPECT_EQ(point.AddHotspotAt(0, 0)->GetBgColor(), wxColour(3, 3, 3));
}

TEST_F(HotspotTest, AddHotspotAtPlacesItAndMarksTheUnsetAngles)
{
    // AddHotspotAt takes the source tilt from the path's TiltInit, so this value should appear in
    // SrcTilt2.
    path.TiltInit = -12.5;

    vctHotspot* hotspot = point.AddHotspotAt(1200, 380);

    ASSERT_EQ(point.GetHotspotCount(), 1);
    EXPECT_EQ(point.GetHotspots()[0].get(), hotspot);
    EXPECT_EQ(hotspot->GetName(), "Hotspot1");
    EXPECT_EQ(hotspot->GetX(), 1200.0);
    EXPECT_EQ(hotspot->GetY(), 380.0);
    EXPECT_EQ(hotspot->GetExtentWidth(), 40.0);
    EXPECT_EQ(hotspot->GetExtentHeight(), 40.0);
    const LinkDetail& link = hotspot->GetLinkDetail();
    // Pan and field of view are marked ANGLE_NOT_SET, while DestTilt and SrcPan1 keep their plain
    // zero defaults.
    EXPECT_EQ(link.SrcPan2, ANGLE_NOT_SET);
    EXPECT_EQ(link.SrcTilt2, -12.5);
    EXPECT_EQ(link.SrcFov2, ANGLE_NOT_SET);
    EXPECT_EQ(link.DestPan, ANGLE_NOT_SET);
    EXPECT_EQ(link.DestTilt, 0.0);
    EXPECT_EQ(link.SrcPan1, 0.0);
    EXPECT_EQ(link.LinkToType, LINK_TO_NONE);

    point.AddHotspotAt(0, 0);
    EXPECT_EQ(point.GetHotspots()[1]->GetIndex(), hotspot->GetIndex() + 1);
}

TEST(LinkDetailTest, Defaults)
{
    // Every angle starts at zero and every field of view at 90, the same pan, tilt and field of
    // view as a fresh data object's initial view.
    const LinkDetail link;
    EXPECT_EQ(link.LinkToType, 0);
    EXPECT_EQ(link.URL, "Settings");
    EXPECT_EQ(link.Target, 0);
    EXPECT_TRUE(link.FrameName.empty());
    EXPECT_EQ(link.ImageName, "Settings");
    EXPECT_EQ(link.SizeType, 0);
    EXPECT_EQ(link.WindowWidth, 1);
    EXPECT_EQ(link.WindowHeight, 1);
    EXPECT_EQ(link.DestPathIndex, -1);
    EXPECT_EQ(link.DestSceneID, -1);
    EXPECT_EQ(link.DestTransitionTime, 2);
    const double angles[] = {link.SrcPan1, link.SrcTilt1, link.SrcPan2, link.SrcTilt2, link.DestPan, link.DestTilt};
    for (double angle : angles)
        EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(link.SrcFov1, 90.0);
    EXPECT_EQ(link.SrcFov2, 90.0);
    EXPECT_EQ(link.DestFov, 90.0);
}

TEST_F(HotspotTest, CopyKeepsEverythingButTheTextsAndThePicture)
{
    vctHotspot original(&point, map.GetHotspotDefaults());
    original.SetX(12.5);
    original.SetY(7);
    original.SetExtentWidth(33);
    original.SetExtentHeight(44);
    original.SetSelection(1);
    original.SetName("Door");
    const wxString normal = WritePicture("n.png", 8, 6);
    original.SetAppearanceImages(Names({normal, "/p/o.png", "/p/d.png"}));
    original.SetTextValue("caption");
    original.SetHintValue("hint");
    original.SetTextStyle(vctFontInfo{"Caption Face", 11, true, true}, *wxRED, ALIGN_TOP, false);
    original.SetHintStyle(vctFontInfo{"Hint Face", 9, false, true}, *wxGREEN, *wxBLUE, *wxCYAN);
    LinkDetail link;
    link.LinkToType = LINK_TO_SCENE;
    link.DestPathIndex = 2;
    link.DestSceneID = 5;
    link.DestPan = 33.5;
    original.SetLinkDetail(link);
    ASSERT_TRUE(original.GetNormalPicture().IsOk());

    // The copy keeps the index, placement, styles and link, but starts with no text, no hint and
    // no loaded picture, as checked below.
    const vctHotspot copy(original);

    EXPECT_EQ(copy.GetIndex(), original.GetIndex());
    EXPECT_EQ(copy.GetName(), "Door");
    EXPECT_EQ(copy.GetX(), 12.5);
    EXPECT_EQ(copy.GetY(), 7.0);
    EXPECT_EQ(copy.GetExtentWidth(), 33.0);
    EXPECT_EQ(copy.GetExtentHeight(), 44.0);
    EXPECT_EQ(copy.GetSelection(), 1);
    EXPECT_EQ(copy.GetAppearanceStyle(), APPEARANCE_IMAGES);
    EXPECT_EQ(copy.GetAppearanceImages(), original.GetAppearanceImages());
    EXPECT_EQ(copy.GetTextFont(), original.GetTextFont());
    EXPECT_EQ(copy.GetTextColor(), *wxRED);
    EXPECT_EQ(copy.GetAlign(), ALIGN_TOP);
    EXPECT_FALSE(copy.GetIsWrap());
    EXPECT_EQ(copy.GetHintFont(), original.GetHintFont());
    EXPECT_EQ(copy.GetHintTextColor(), *wxGREEN);
    EXPECT_EQ(copy.GetBorderColor(), *wxBLUE);
    EXPECT_EQ(copy.GetBgColor(), *wxCYAN);
    EXPECT_EQ(copy.GetLinkDetail().LinkToType, LINK_TO_SCENE);
    EXPECT_EQ(copy.GetLinkDetail().DestSceneID, 5);
    EXPECT_EQ(copy.GetLinkDetail().DestPan, 33.5);

    EXPECT_TRUE(copy.GetTextValue().empty());
    EXPECT_TRUE(copy.GetHintValue().empty());
    EXPECT_FALSE(copy.GetNormalPicture().IsOk());
}

TEST_F(HotspotTest, AppearanceStyleRules)
{
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    hotspot.SetAppearanceImages(Names({"/p/n.png", "/p/o.png"}));
    // Slot names are read back by position, so the second name given is the mouse-over image.
    EXPECT_EQ(hotspot.GetAppearanceImage(IMAGE_MOUSE_OVER), "/p/o.png");

    // A style value of 2 is kept as the image style, and the image names set before stay in place.
    hotspot.SetAppearanceStyle(2);
    EXPECT_EQ(hotspot.GetAppearanceStyle(), APPEARANCE_IMAGES);
    EXPECT_EQ(hotspot.GetAppearanceImage(IMAGE_NORMAL), "/p/n.png");

    // Switching to no appearance empties every slot and drops the loaded picture.
    hotspot.SetAppearanceStyle(APPEARANCE_NONE);
    EXPECT_EQ(hotspot.GetAppearanceStyle(), APPEARANCE_NONE);
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
        EXPECT_TRUE(hotspot.GetAppearanceImage(slot).empty()) << slot;
    EXPECT_FALSE(hotspot.GetNormalPicture().IsOk());
}

TEST_F(HotspotTest, NormalImageLoadsThePicture)
{
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    const wxString normal = WritePicture("n.png", 24, 16);

    // Only the normal slot loads the file into the picture, here 24 by 16; the mouse-down call
    // below leaves it untouched.
    EXPECT_TRUE(hotspot.SetAppearanceImage(IMAGE_NORMAL, normal));
    EXPECT_EQ(hotspot.GetNormalPicture().GetSize(), wxSize(24, 16));

    // The other slots leave the picture alone.
    EXPECT_TRUE(hotspot.SetAppearanceImage(IMAGE_MOUSE_DOWN, folder.File("missing.png")));
    EXPECT_EQ(hotspot.GetNormalPicture().GetSize(), wxSize(24, 16));

    // A missing normal image is stored, but there is nothing to draw.
    EXPECT_TRUE(hotspot.SetAppearanceImage(IMAGE_NORMAL, folder.File("missing.png")));
    EXPECT_EQ(hotspot.GetAppearanceImage(IMAGE_NORMAL), folder.File("missing.png"));
    EXPECT_FALSE(hotspot.GetNormalPicture().IsOk());

    // Slot 3 is past the last slot, so the call fails and the list keeps its three entries.
    EXPECT_FALSE(hotspot.SetAppearanceImage(3, normal));
    EXPECT_EQ(hotspot.GetAppearanceImages().size(), 3u);
}

TEST_F(HotspotTest, ImageNamesThatCouldLeaveTheirFolderAreRefused)
{
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    const wxString normal = WritePicture("n.png", 24, 16);
    ASSERT_TRUE(hotspot.SetAppearanceImage(IMAGE_NORMAL, normal));
    vcttest::CapturedLog log;

    // Each file name holds a backslash or a drive colon, or is a bare dot-dot. Each call fails,
    // and the earlier image and its picture stay.
    const wxString unsafe[] = {
        folder.File("..\\..\\evil.png"), folder.File("a\\b.png"), folder.File("C:evil.png"),
        folder.File(".."),
    };
    for (const wxString& path : unsafe)
    {
        EXPECT_FALSE(hotspot.SetAppearanceImage(IMAGE_NORMAL, path)) << path;
        EXPECT_EQ(hotspot.GetAppearanceImage(IMAGE_NORMAL), normal) << path;
    }
    EXPECT_TRUE(hotspot.GetNormalPicture().IsOk());
    EXPECT_TRUE(log.Contains("refused hotspot image"));
}

TEST_F(HotspotTest, SaveAndLoadKeepEveryField)
{
    // Images sit under Scene/Hotspot in the project folder, the place that saved image names point
    // to.
    const wxString hotspotFolder = folder.Path() + "/Scene/Hotspot";
    ASSERT_TRUE(wxFileName::Mkdir(hotspotFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxImage(5, 7).SaveFile(hotspotFolder + "/n.png", wxBITMAP_TYPE_PNG);

    vctHotspot original(&point, map.GetHotspotDefaults());
    original.SetName("Door");
    // Placement is stored as whole numbers with the fraction dropped toward zero: 100.9 reads back
    // as 100, -3.7 as -3 and 64.2 as 64.
    original.SetX(100.9);
    original.SetY(-3.7);
    original.SetExtentWidth(64.2);
    original.SetAppearanceImages(Names({hotspotFolder + "/n.png", hotspotFolder + "/o.png", wxString()}));
    // A non-ASCII caption checks that the text survives writing and reading the XML.
    original.SetTextValue("Küche");
    original.SetHintValue("hint");
    original.SetTextStyle(vctFontInfo{"Times New Roman", 13, true, false}, wxColour(1, 2, 3), ALIGN_LEFT, true);
    // A face name that is not installed must still come back unchanged.
    original.SetHintStyle(vctFontInfo{"Nonexistent Face", 9, false, true}, *wxRED, wxColour(4, 5, 6), *wxWHITE);

    struct LinkCase
    {
        const char* name;
        LinkDetail link;
    };
    // Three links cover the scene, popup image and URL actions. Each one is saved and loaded in
    // turn while the rest of the hotspot stays fixed.
    LinkDetail scene;
    scene.LinkToType = LINK_TO_SCENE;
    scene.DestPathIndex = 3;
    scene.DestSceneID = 8;
    scene.DestTransitionTime = 4;
    scene.SrcPan1 = -45.8;
    // ANGLE_NOT_SET must survive the round trip as itself.
    scene.SrcPan2 = ANGLE_NOT_SET;
    scene.DestFov = 70;
    LinkDetail popup;
    popup.LinkToType = LINK_TO_POPUP_IMAGE;
    // Held as a full path; the file names it relative to the project folder.
    popup.ImageName = folder.Path() + "/DImage/plan.jpg";
    popup.SizeType = 1;
    popup.WindowWidth = 640;
    popup.WindowHeight = 480;
    LinkDetail url;
    url.LinkToType = LINK_TO_URL;
    // The ampersands in the URL must come back unchanged after writing and reading the XML.
    url.URL = "http://example.org/?a=1&b=2";
    url.Target = 4;
    url.FrameName = "main";
    for (const LinkCase& linkCase : {LinkCase{"scene", scene}, LinkCase{"popup", popup}, LinkCase{"url", url}})
    {
        SCOPED_TRACE(linkCase.name);
        original.SetLinkDetail(linkCase.link);
        const std::string text = SaveToText(original, folder.Path());

        // A fresh hotspot reads the text, so every field checked comes from the file and not from
        // the original object.
        vctHotspot read(&point, map.GetHotspotDefaults());
        LoadFromText(read, text, folder.Path());

        EXPECT_EQ(read.GetIndex(), original.GetIndex());
        EXPECT_EQ(read.GetName(), "Door");
        EXPECT_EQ(read.GetX(), 100.0);
        EXPECT_EQ(read.GetY(), -3.0);
        EXPECT_EQ(read.GetExtentWidth(), 64.0);
        // The height was never set, so the default of 40 comes back.
        EXPECT_EQ(read.GetExtentHeight(), 40.0);
        // Load rebuilds full paths under the project folder passed to it.
        EXPECT_EQ(read.GetAppearanceImage(IMAGE_NORMAL), folder.Path() + "/Scene/Hotspot/n.png");
        EXPECT_EQ(read.GetAppearanceImage(IMAGE_MOUSE_OVER), folder.Path() + "/Scene/Hotspot/o.png");
        EXPECT_TRUE(read.GetAppearanceImage(IMAGE_MOUSE_DOWN).empty());
        EXPECT_EQ(read.GetNormalPicture().GetSize(), wxSize(5, 7));
        EXPECT_EQ(read.GetTextValue(), "Küche");
        EXPECT_EQ(read.GetHintValue(), "hint");
        EXPECT_EQ(read.GetTextFont(), original.GetTextFont());
        EXPECT_EQ(read.GetTextColor(), wxColour(1, 2, 3));
        EXPECT_EQ(read.GetAlign(), ALIGN_LEFT);
        EXPECT_TRUE(read.GetIsWrap());
        EXPECT_EQ(read.GetHintFont(), original.GetHintFont());
        EXPECT_EQ(read.GetHintTextColor(), *wxRED);
        EXPECT_EQ(read.GetBorderColor(), wxColour(4, 5, 6));
        EXPECT_EQ(read.GetBgColor(), *wxWHITE);

        const LinkDetail& expected = linkCase.link;
        const LinkDetail& got = read.GetLinkDetail();
        EXPECT_EQ(got.LinkToType, expected.LinkToType);
        EXPECT_EQ(got.URL, expected.URL);
        EXPECT_EQ(got.Target, expected.Target);
        EXPECT_EQ(got.FrameName, expected.FrameName);
        EXPECT_EQ(got.ImageName, expected.ImageName);
        EXPECT_EQ(got.SizeType, expected.SizeType);
        EXPECT_EQ(got.WindowWidth, expected.WindowWidth);
        EXPECT_EQ(got.WindowHeight, expected.WindowHeight);
        EXPECT_EQ(got.DestPathIndex, expected.DestPathIndex);
        EXPECT_EQ(got.DestSceneID, expected.DestSceneID);
        EXPECT_EQ(got.DestTransitionTime, expected.DestTransitionTime);
        // SrcPan1 is stored as a whole number, so -45.8 comes back as -45.
        EXPECT_EQ(got.SrcPan1, static_cast<int>(expected.SrcPan1));
        EXPECT_EQ(got.SrcPan2, expected.SrcPan2);
        EXPECT_EQ(got.DestFov, expected.DestFov);
    }
}

TEST_F(HotspotTest, SavedLayout)
{
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    hotspot.SetAppearanceImages(
        Names({"/x/n.png", "/x/o.png", "/x/d.png"}));
    // Images in /x are saved by file name alone under Scene\Hotspot, whatever folder they were set
    // from.
    std::string text = SaveToText(hotspot, folder.Path());
    EXPECT_NE(text.find("<NormalImage>\\Scene\\Hotspot\\n.png</NormalImage>"), std::string::npos) << text;
    EXPECT_NE(text.find("<MouseOverImage>\\Scene\\Hotspot\\o.png</MouseOverImage>"), std::string::npos);
    EXPECT_NE(text.find("<MouseDownImage>Scene\\Hotspot\\d.png</MouseDownImage>"), std::string::npos);
    // With link type 0, the link detail holds only its type; the match also fixes the indentation
    // of the written text.
    EXPECT_NE(text.find("<LinkToDetail>\n            <LinkToType>0</LinkToType>\n        </LinkToDetail>"),
              std::string::npos)
        << text;

    hotspot.SetAppearanceStyle(APPEARANCE_NONE);
    text = SaveToText(hotspot, folder.Path());
    // With no appearance, no element ending in Image> is written at all.
    EXPECT_EQ(text.find("Image>"), std::string::npos) << text;
    EXPECT_NE(text.find("<AppearanceStyle>0</AppearanceStyle>"), std::string::npos);

    vctHotspot read(&point, map.GetHotspotDefaults());
    LoadFromText(read, text, folder.Path());
    EXPECT_EQ(read.GetAppearanceStyle(), APPEARANCE_NONE);
    EXPECT_EQ(read.GetAppearanceImages(), NO_IMAGES);
}

TEST_F(HotspotTest, LoadReadsWhatTheFileSays)
{
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    // Link type 7 matches no action, so the URL action in the text is ignored and URL keeps its
    // default.
    LoadFromText(hotspot, HotspotXml("<LinkToType>7</LinkToType><LinkToURLAction><URL>x</URL></LinkToURLAction>"),
                 folder.Path());

    EXPECT_EQ(hotspot.GetIndex(), 4);
    EXPECT_EQ(hotspot.GetY(), 57.0);
    EXPECT_EQ(hotspot.GetAppearanceStyle(), APPEARANCE_NONE);
    // Italic 1 and Bold 0 in the file give the font flags, and Align 2 reads as ALIGN_TOP.
    EXPECT_EQ(hotspot.GetTextFont(), (vctFontInfo{"Times New Roman", 12, false, true}));
    EXPECT_EQ(hotspot.GetTextColor(), wxColour(1, 2, 3));
    EXPECT_EQ(hotspot.GetAlign(), ALIGN_TOP);
    EXPECT_EQ(hotspot.GetHintFont(), (vctFontInfo{"Arial", 9, true, false}));
    // Both the rgb() form of the text colour and the #RRGGBB form of the background are read.
    EXPECT_EQ(hotspot.GetBgColor(), wxColour(0, 255, 0));
    EXPECT_EQ(hotspot.GetLinkDetail().LinkToType, 7);
    EXPECT_EQ(hotspot.GetLinkDetail().URL, "Settings"); // no action for an unknown type
}

TEST_F(HotspotTest, BrokenLinkIsLoggedAndKeepsWhatWasRead)
{
    vcttest::CapturedLog log;
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    // The popup action lacks WindowHeight, so reading the link fails part way. Fields read before
    // the gap are kept, the missing one keeps its default of 1, and the failure is logged rather
    // than thrown.
    LoadFromText(hotspot,
                 HotspotXml("<LinkToType>2</LinkToType><LinkToPopImageAction><ImageName>DImage\\a.jpg</ImageName>"
                            "<SizeType>1</SizeType><WindowWidth>320</WindowWidth></LinkToPopImageAction>"),
                 folder.Path());

    EXPECT_TRUE(log.Contains("decode xml fail. LinkTo"));
    const LinkDetail& link = hotspot.GetLinkDetail();
    EXPECT_EQ(link.LinkToType, LINK_TO_POPUP_IMAGE);
    // The stored backslash name becomes a full path under the project folder.
    EXPECT_EQ(link.ImageName, folder.Path() + "/DImage/a.jpg");
    EXPECT_EQ(link.WindowWidth, 320);
    EXPECT_EQ(link.WindowHeight, 1);
    EXPECT_EQ(hotspot.GetHintValue(), "tip"); // the rest of the hotspot was read
}

TEST_F(HotspotTest, MissingRequiredPartThrowsToTheReadingPoint)
{
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    // An empty hint and a hint without BorderColor both make Load throw XmlError, unlike the
    // broken link above, so whoever reads the point must handle it.
    EXPECT_THROW(LoadFromText(hotspot, HotspotXml("<LinkToType>0</LinkToType>", ""), folder.Path()), XmlError);
    const std::string noBorder = "<Hint><Font><Font-Family>A</Font-Family><Size>9</Size><Color>red</Color>"
                                 "<Bold>0</Bold><Italic>0</Italic></Font><BgColor>red</BgColor></Hint>";
    EXPECT_THROW(LoadFromText(hotspot, HotspotXml("<LinkToType>0</LinkToType>", noBorder), folder.Path()),
                 XmlError);
}

TEST_F(HotspotTest, LoadRefusesImagePathsOutsideTheProjectFolder)
{
    const wxString project = folder.Path() + "/tour";
    ASSERT_TRUE(wxFileName::Mkdir(project + "/Scene", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(folder.Path() + "/outside", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxImage(3, 3).SaveFile(folder.Path() + "/outside/n.png", wxBITMAP_TYPE_PNG);
    // A Hotspot folder that is a link to somewhere else.
    ASSERT_EQ(symlink((folder.Path() + "/outside").fn_str(), (project + "/Scene/Hotspot").fn_str()), 0);

    // Each name reaches outside the project: by a leading dot-dot, by dot-dot steps past
    // Scene/Hotspot, or through the Hotspot link itself.
    const std::string images[] = {
        "<NormalImage>\\..\\outside\\n.png</NormalImage>",
        "<NormalImage>Scene/Hotspot/../../../outside/n.png</NormalImage>",
        "<NormalImage>\\Scene\\Hotspot\\n.png</NormalImage>",
    };
    for (const std::string& image : images)
    {
        SCOPED_TRACE(image);
        vcttest::CapturedLog log;
        std::string text = HotspotXml("<LinkToType>0</LinkToType>");
        // 36 is the length of the AppearanceStyle element, which is swapped for style 1 followed
        // by a normal and a mouse-over image.
        text.replace(text.find("<AppearanceStyle>0</AppearanceStyle>"), 36,
                     "<AppearanceStyle>1</AppearanceStyle>" + image
                         + "<MouseOverImage>\\Scene\\o.png</MouseOverImage>");
        vctHotspot hotspot(&point, map.GetHotspotDefaults());
        LoadFromText(hotspot, text, project);

        // Only the refused normal name is dropped: the picture stays the built-in mark, and the
        // mouse-over image inside the project is kept.
        EXPECT_TRUE(hotspot.GetAppearanceImage(IMAGE_NORMAL).empty());
        EXPECT_TRUE(hotspot.GetNormalPicture().IsOk()); // still the built-in mark
        EXPECT_EQ(hotspot.GetNormalPicture().GetSize(), wxSize(20, 20));
        EXPECT_EQ(hotspot.GetAppearanceImage(IMAGE_MOUSE_OVER), project + "/Scene/o.png");
        EXPECT_TRUE(log.Contains("refused hotspot image outside the project folder"));
    }
}
}
