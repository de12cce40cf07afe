/*
 * Tests the player configuration writer: free helpers that cut a path into chunks of scenes, turn
 * tilt rows into degrees, give key points their direction, print numbers and colours, and draw
 * hint pictures; and vctPlayerConfig, which builds an XML document from a project map for the
 * Local or Web player. The fixture gives each test a sample project of two paths, a release
 * folder, a temporary folder and a pack list. A config is fed WriteSystem, then one WriteWalkLine
 * per path or chunk, then WriteMapSet, and the root's children follow that order. Pictures it
 * makes go to the temporary folder and into the pack list; pictures it cannot write end up in
 * Failures().
 */
#include "publish/PlayerConfig.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "tests/publish/PublishTestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <vector>

namespace
{
using pubtest::SampleProject;
using pubtest::TextAt;

// The entries of a list, for comparing with a brace list.
std::vector<wxString> Entries(const wxArrayString& list)
{
    // Copies the entries into a vector so that EXPECT_EQ can compare them with a brace list and
    // print them when they differ.
    return std::vector<wxString>(list.begin(), list.end());
}

// Collects child names in document order, duplicates kept, so a test checks both which children
// exist and their order.
std::vector<wxString> ChildNames(const XmlElement& element)
{
    std::vector<wxString> names;
    for (const XmlElement& child : element.Children())
        names.push_back(child.Name());
    return names;
}

// Chunks hold at most six scenes. For 14 scenes the starts are 0, 6 and 12 and the last chunk
// holds only 14 - 12 = 2; zero scenes give no chunk at all.
TEST(PlayerConfigPiecesTest, PathsAreCutIntoChunksOfSixScenes)
{
    const struct
    {
        int scenes;
        // Each pair is the index of the chunk's first scene and its scene count.
        std::vector<std::pair<int, int>> chunks; // first, count
    } cases[] = {
        {0, {}},
        {2, {{0, 2}}},
        {6, {{0, 6}}},
        {7, {{0, 6}, {6, 1}}},
        {14, {{0, 6}, {6, 6}, {12, 2}}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<int, int>> got;
        for (const SceneRange& range : CutIntoChunks(c.scenes))
            got.emplace_back(range.first, range.count);
        EXPECT_EQ(got, c.chunks) << c.scenes << " scenes";
    }
    // The Local player names the video after the path and ignores the chunk number; the Web player
    // names it after the chunk number alone.
    EXPECT_EQ(WalkVideoFileName(PlayerVariant::Local, "Hall", 3), "Hall.flv");
    EXPECT_EQ(WalkVideoFileName(PlayerVariant::Web, "Hall", 2), "2.flv");
}

TEST(PlayerConfigPiecesTest, TiltLimitsTurnSceneRowsIntoDegrees)
{
    // One map and one path serve every case; each field the conversion reads is reset at the top
    // of the loop, so no case inherits a value from the one before.
    vctMap map{wxString(), wxString()};
    vctPath path(&map);
    const struct
    {
        int panoType;
        int sceneWidth, sceneHeight, pathHeight;
        double tiltMin, tiltMax;
        int minTilt, maxTilt;
    } cases[] = {
        // Whole spherical scene: top row +90, bottom row -90.
        {PANO_TYPE_SPHERICAL, 256, 128, 128, 128, 0, -90, 90},
        // Cylinder 2:1 -> field 2 atan(pi / 2) = 115 degrees; integer steps truncate toward zero.
        {PANO_TYPE_CYLINDRICAL, 256, 128, 128, 96, 16, -28, 42},
        {PANO_TYPE_CYLINDRICAL, 256, 128, 128, 100.7, 0, -32, 57},
        // A limit past the middle row keeps its sign.
        {PANO_TYPE_SPHERICAL, 256, 128, 128, 32, 96, 45, -45},
        // No scene height known: the whole field, no division by zero.
        {PANO_TYPE_SPHERICAL, 256, 128, 0, 0, 0, -90, 90},
        {PANO_TYPE_CYLINDRICAL, 0, 0, 0, 0, 0, -90, 90},
    };
    for (const auto& c : cases)
    {
        map.PanoType = c.panoType;
        map.ProjectSceneWidth = c.sceneWidth;
        map.ProjectSceneHeight = c.sceneHeight;
        path.PathPicHeight = c.pathHeight;
        path.TiltMin = c.tiltMin;
        path.TiltMax = c.tiltMax;
        // A path height of zero leads to the full field of -90 to 90 in both projections, whatever
        // scene size the map reports.
        const TiltLimits limits = TiltLimitsInDegrees(map, path);
        EXPECT_EQ(limits.minTilt, c.minTilt) << c.tiltMin << " in " << c.sceneWidth << "x" << c.sceneHeight;
        EXPECT_EQ(limits.maxTilt, c.maxTilt) << c.tiltMax << " in " << c.sceneWidth << "x" << c.sceneHeight;
    }
}

// One angle comes back for every point, anchor or not. In the first case the anchor at (0,0) and
// the plain points up to the next anchor take the eastward direction 0. The anchor at (10,0)
// points south to (10,10), which gives 90 because y grows downward, and the last anchor repeats
// that 90.
TEST(PlayerConfigPiecesTest, KeyPointsCarryTheDirectionOfTheirSegment)
{
    vctMap map{wxString(), wxString()};
    const struct
    {
        const char* what;
        std::vector<std::tuple<double, double, bool>> points; // x, y, anchor
        std::vector<int> angles;
    } cases[] = {
        {"east then south (y grows downward)",
         {{0, 0, true}, {5, 0, false}, {10, 0, true}, {10, 5, false}, {10, 10, true}},
         {0, 0, 0, 90, 90}},
        {"west and a little north, truncated", {{10, 10, true}, {0, 9.5, true}}, {-177, -177}},
        {"two anchors at one place: no reading past the list",
         {{0, 0, true}, {0, 10, true}, {0, 10, true}, {0, 15, false}, {10, 10, true}},
         {90, 90, 0, 0, 0}},
        {"all at one place", {{3, 3, true}, {3, 3, true}}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        // A fresh path for each case keeps points from piling up across cases, while the map is
        // shared.
        vctPath path(&map);
        for (const auto& [x, y, anchor] : c.points)
        {
            auto point = std::make_unique<vctPoint>(&path);
            point->X = x;
            point->Y = y;
            point->IsAnchor = anchor;
            // The path takes ownership of the point through the unique_ptr.
            path.AddPoint(std::move(point));
        }
        EXPECT_EQ(KeyPointAngles(path), c.angles) << c.what;
    }
}

// Numbers always use a point as the decimal separator. Whole values print without decimals, 6000
// stays out of exponent form, and 57.518363 is cut to six significant digits as 57.5184.
TEST(PlayerConfigPiecesTest, ValuesArePrintedTheSameInEveryLocale)
{
    EXPECT_EQ(PlayerNumber(90), "90");
    EXPECT_EQ(PlayerNumber(57.518363), "57.5184");
    EXPECT_EQ(PlayerNumber(-0.5), "-0.5");
    EXPECT_EQ(PlayerNumber(6000), "6000");
    // Colours print as red, green, blue and alpha; an opaque colour gets alpha 255.
    EXPECT_EQ(PlayerColour(wxColour(0, 81, 229)), "0,81,229,255");
}

TEST(PlayerConfigPiecesTest, HintPictureBreaksLinesAtTheWidthLimitAndHasABorder)
{
    vctMap map{wxString(), wxString()};
    vctPath path(&map);
    vctPoint point(&path);
    vctHotspot hotspot(&point, map.GetHotspotDefaults());
    // The expectations below show the second colour as the border at the corners and the third,
    // pale yellow, as the background; black is the colour the dark text pixels are counted
    // against.
    hotspot.SetHintStyle(vctFontInfo{"Sans", 10, false, false}, wxColour(0, 0, 0), wxColour(255, 0, 0),
                         wxColour(255, 255, 200));

    hotspot.SetHintValue("   ");
    // Text that is only blank gives an invalid image, which callers can test with IsOk.
    EXPECT_FALSE(MakeHintPicture(hotspot).IsOk()) << "nothing to show";

    hotspot.SetHintValue("  Hi  ");
    const wxImage shortHint = MakeHintPicture(hotspot);
    ASSERT_TRUE(shortHint.IsOk());
    EXPECT_LT(shortHint.GetWidth(), 60) << "as wide as the trimmed text";
    // The one-line picture's height is the unit: a wrapped hint must be an exact multiple of it,
    // so the border and padding come from the same per-line height.
    const int lineHeight = shortHint.GetHeight();

    hotspot.SetHintValue("A hint that is far too long for one line of one hundred and fifty pixels");
    const wxImage longHint = MakeHintPicture(hotspot);
    ASSERT_TRUE(longHint.IsOk());
    // Text too long for the limit fills the full HINT_LINE_WIDTH and wraps to at least three
    // lines.
    EXPECT_EQ(longHint.GetWidth(), HINT_LINE_WIDTH);
    EXPECT_GE(longHint.GetHeight(), 3 * lineHeight);
    EXPECT_EQ(longHint.GetHeight() % lineHeight, 0) << "whole lines";

    const int w = longHint.GetWidth();
    const int h = longHint.GetHeight();
    // All four corners must carry the border colour, which shows a one-pixel frame around the
    // whole picture.
    for (const wxPoint corner : {wxPoint(0, 0), wxPoint(w - 1, 0), wxPoint(0, h - 1), wxPoint(w - 1, h - 1)})
        EXPECT_EQ(wxColour(longHint.GetRed(corner.x, corner.y), longHint.GetGreen(corner.x, corner.y),
                           longHint.GetBlue(corner.x, corner.y)),
                  wxColour(255, 0, 0));
    // Some background and some text inside the border.
    int background = 0;
    int dark = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
        {
            // Background pixels are picked out by red 255 together with blue 200, which sets them
            // apart from the red border, whose blue is 0.
            if (longHint.GetRed(x, y) == 255 && longHint.GetBlue(x, y) == 200)
                ++background;
            if (longHint.GetRed(x, y) < 100)
                ++dark;
        }
    // Background must fill more than half the picture, and more than twenty dark pixels show that
    // text was drawn on it.
    EXPECT_GT(background, w * h / 2);
    EXPECT_GT(dark, 20);
}

// Hall's three scenes are borne out by its lastTime of 2 and its three key points.
class PlayerConfigTest : public testing::Test
{
protected:
    PlayerConfigTest() : project({3, 2}) {}

    vctPath& Hall() { return project.PathAt(0); }
    vctPath& Garden() { return project.PathAt(1); }

    // Puts a hotspot at (10, 20) on the point at index scene and sets only its link type; callers
    // fill in the rest.
    vctHotspot& AddHotspot(vctPath& path, int scene, int linkType)
    {
        vctHotspot& hotspot = *path.GetPoint(scene)->AddHotspotAt(10, 20);
        hotspot.GetLinkDetail().LinkToType = linkType;
        return hotspot;
    }

    // The trailing slash matters: the expected releasePath is exactly this string.
    wxString Output() const { return output.Path() + "/"; }

    SampleProject project;
    // The release folder, where linked pages inside the project are copied.
    vcttest::TempDir output;
    // Receives the pictures the config draws or scales, such as hint images and sized pop-ups.
    vcttest::TempDir temp;
    // Gathers the files to pack, each once, in the order the config meets them.
    vctPackList packList;
};

TEST_F(PlayerConfigTest, LocalDocumentCarriesEveryValueOfTheProject)
{
    vctMap& map = project.Map();
    Hall().SetName("Hall");
    Garden().SetName("Garden");
    Hall().PanInit = 12.5;
    Hall().TiltInit = -3;
    Hall().FovInit = 57.518363;
    Hall().IsLoop = true;
    Hall().PathColor = wxColour(10, 20, 30);
    Hall().SetWidth(3);
    // A sound inside the project is published under its path relative to the project folder, here
    // "Sound/walk.mp3".
    Hall().SoundFile = project.AddProjectFile("Sound/walk.mp3", "ID3");
    // Coordinates are truncated on output: 100.9 and 50.2 become key point x 100 and y 50.
    Hall().GetPoint(1)->X = 100.9;
    Hall().GetPoint(1)->Y = 50.2;
    Garden().SoundFile = AppPaths::Join(project.Root(), "outside.mp3"); // not the project's
    wxCopyFile(Hall().SoundFile, Garden().SoundFile);

    // Bounds are truncated as well: 10.7, 20.2, 40.9 and 30 become "10,20,40,30".
    vctHotspot& captioned = AddHotspot(Hall(), 1, LINK_TO_NONE);
    captioned.SetX(10.7);
    captioned.SetY(20.2);
    captioned.SetExtentWidth(40.9);
    captioned.SetExtentHeight(30);
    // The markup must be escaped in the raw text yet read back unchanged once the document is
    // parsed.
    captioned.SetTextValue("<b>Tom & \"Jerry\"</b>");
    captioned.SetTextStyle(vctFontInfo{"Arial", 14, true, false}, wxColour(1, 2, 3), ALIGN_RIGHT, true);
    captioned.SetHintValue("Look here");
    const wxString icon = project.AddProjectImage("Scene/Hotspot/icon.png", vctsample::MakeIcon(16));
    captioned.SetAppearanceImage(IMAGE_NORMAL, icon);
    AddHotspot(Hall(), 2, LINK_TO_NONE).SetTextStyle(vctFontInfo{"Serif", 9, false, true}, *wxBLACK, ALIGN_TOP,
                                                     false);
    // The order is Garden, then a missing index, then Hall, so the map gets a Garden line and a
    // Hall line and nothing for 7.
    map.GetPublishSettings().PublishPathOrder = {1, 7, 0}; // 7 names no path

    vctPlayerConfig config(map, PlayerVariant::Local, Output(), temp.Path(), packList);
    PlayerSystemValues system;
    // Only the file names of the absolute skin and waiting movies survive; they are published
    // under "images/".
    system.skinMovie = "/program/Skin/Classic.skin/Classic.swf";
    system.autoPlay = true;
    system.waitingMovie = "/program/Resource/vctWaitingSwf.swf";
    system.hasMap = true;
    system.playSpeed = 5;
    system.panoType = map.PanoType;
    // playSpeed becomes panoFps, panoType becomes panoKind "Sphere", and width and height come
    // from the sample's 256 x 128 scenes; isShowMap stays "false" although hasMap is set.
    config.WriteSystem(system);
    config.WriteWalkLine(Garden(), 0, "10,20,");
    // Garden is written before Hall, so Hall is the second walk line.
    config.WriteWalkLine(Hall(), 0, "100,200,300,");
    config.WriteMapSet(map.GetPublishSettings().PublishPathOrder);

    const std::string text = config.ToString();
    // rfind at position 0 returning 0 is a starts-with check on the raw text.
    EXPECT_EQ(text.rfind("<Root>\n    <System>\n        <resFilePath>images.bin</resFilePath>\n", 0), 0u)
        << "no declaration, four spaces per level:\n" << text.substr(0, 120);
    EXPECT_NE(text.find("&lt;b&gt;Tom &amp;"), std::string::npos) << "caption text is escaped";
    EXPECT_EQ(text.find("<b>Tom"), std::string::npos);

    XmlDocument document;
    document.Parse(text);
    const XmlElement root = document.Root("Root");
    EXPECT_EQ(ChildNames(root), (std::vector<wxString>{"System", "WalkLineSet", "MapSet"}));

    const XmlElement sys = root.Child("System");
    EXPECT_EQ(ChildNames(sys), (std::vector<wxString>{
                                   "resFilePath", "skinFilePath", "isAutoRunWalkLine", "releasePath", "isPreview",
                                   "isShowMap", "waitSwf", "hotTipSwf", "isHaveMap", "isFullScreenEnable", "width",
                                   "height", "fps", "panoFps", "flvSplitTime", "panoKind", "isLocalView"}));
    const std::pair<const char*, wxString> systemValues[] = {
        {"skinFilePath", "images/Classic.swf"}, {"isAutoRunWalkLine", "true"}, {"releasePath", Output()},
        {"isPreview", "false"}, {"isShowMap", "false"}, {"waitSwf", "images/vctWaitingSwf.swf"},
        {"hotTipSwf", ""}, {"isHaveMap", "true"}, {"isFullScreenEnable", "false"}, {"width", "256"},
        {"height", "128"}, {"fps", "1"}, {"panoFps", "5"}, {"flvSplitTime", "6"}, {"panoKind", "Sphere"},
        {"isLocalView", "true"},
    };
    for (const auto& [name, value] : systemValues)
        EXPECT_EQ(TextAt(sys, name), value) << name;

    // Walk lines in the order written; every value of the hall.
    const std::vector<XmlElement> walkLines = root.Child("WalkLineSet").Children("WalkLine");
    ASSERT_EQ(walkLines.size(), 2u);
    const XmlElement hall = walkLines[1];
    EXPECT_EQ(ChildNames(hall), (std::vector<wxString>{"name", "Flv", "initPan", "initTilt", "initFov", "lastTime",
                                                      "bgSound", "loop", "timeStamp", "minTilt", "maxTilt",
                                                      "HotspotSet"}));
    // Flv joins the path's name as a folder with the Local video name; the tilt limits keep the
    // full field of -90 to 90, and initFov goes through the same number printing as above.
    const std::pair<const char*, wxString> hallValues[] = {
        {"name", "Hall"}, {"Flv/file", "Hall/Hall.flv"}, {"initPan", "12.5"}, {"initTilt", "-3"},
        {"initFov", "57.5184"}, {"lastTime", "2"}, {"bgSound", "Sound/walk.mp3"}, {"loop", "true"},
        {"timeStamp", "100,200,300,"}, {"minTilt", "-90"}, {"maxTilt", "90"},
    };
    for (const auto& [name, value] : hallValues)
        EXPECT_EQ(TextAt(hall, name), value) << name;
    // Garden's sound was copied outside the project folder, so its bgSound is left empty.
    EXPECT_EQ(TextAt(walkLines[0], "bgSound"), "") << "a sound outside the project is not published";
    EXPECT_EQ(TextAt(walkLines[0], "loop"), "false");

    const std::vector<XmlElement> hotspots = hall.Child("HotspotSet").Children("Hotspot");
    ASSERT_EQ(hotspots.size(), 2u);
    EXPECT_EQ(ChildNames(hotspots[0]),
              (std::vector<wxString>{"bounds", "normalImg", "overImg", "pressImg", "hint", "action", "textImg",
                                     "textColor", "textString", "isTextBold", "isTextItalic", "textFontName",
                                     "textFontSize", "textAlign", "time"}));
    // The hotspot sits on scene index 1 and the name reads scene02, which numbers scenes from one
    // with two digits; its time, 1, is the index itself.
    const wxString hintName = "Hall_scene02_" + captioned.GetName() + ".png";
    const std::pair<const char*, wxString> captionedValues[] = {
        {"bounds", "10,20,40,30"}, {"normalImg", "images/icon.png"}, {"overImg", ""}, {"pressImg", ""},
        {"hint", "images/" + hintName}, {"action", ""}, {"textImg", ""}, {"textColor", "1,2,3,255"},
        {"textString", "<b>Tom & \"Jerry\"</b>"}, {"isTextBold", "true"}, {"isTextItalic", "false"},
        {"textFontName", "Arial"}, {"textFontSize", "14"}, {"textAlign", "1"}, {"time", "1"},
    };
    for (const auto& [name, value] : captionedValues)
        EXPECT_EQ(TextAt(hotspots[0], name), value) << name;
    EXPECT_EQ(TextAt(hotspots[1], "textString"), "H") << "style 1, no image, no caption";
    EXPECT_EQ(TextAt(hotspots[1], "isTextItalic"), "true");
    EXPECT_EQ(TextAt(hotspots[1], "time"), "2");

    // The hint picture is drawn into the temporary folder and packed from there.
    const wxString hintFile = AppPaths::Join(temp.Path(), hintName);
    EXPECT_TRUE(wxImage(hintFile).IsOk()) << "hint picture in the temporary folder";
    // The icon comes first because normalImg is handled before the hint within the same hotspot.
    EXPECT_EQ(Entries(packList.Files()), (std::vector<wxString>{icon, hintFile}))
        << "each picture once, in the order met";

    // The map: lines of the publishing order, missing path skipped.
    const XmlElement mapSet = root.Child("MapSet");
    EXPECT_EQ(TextAt(mapSet, "imgPath"), "images/floorplan.png");
    const std::vector<XmlElement> lines = mapSet.Child("LineSet").Children("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextAt(lines[0], "flv"), "Garden/Garden.flv");
    EXPECT_EQ(TextAt(lines[1], "flv"), "Hall/Hall.flv");
    EXPECT_EQ(TextAt(lines[1], "lineColor"), "10,20,30,255");
    EXPECT_EQ(TextAt(lines[1], "lineWidth"), "3");
    const std::vector<XmlElement> keyPoints = lines[1].Child("KeyPointSet").Children("KeyPoint");
    ASSERT_EQ(keyPoints.size(), 3u);
    EXPECT_EQ(TextAt(keyPoints[1], "x"), "100");
    EXPECT_EQ(TextAt(keyPoints[1], "y"), "50");
    EXPECT_EQ(TextAt(keyPoints[1], "time"), "1");
    const std::vector<int> angles = KeyPointAngles(Hall());
    // The key point angles in the document must match the free helper's output for the same path.
    EXPECT_EQ(TextAt(keyPoints[2], "angle"), wxString::Format("%d", angles[2]));
    EXPECT_EQ(TextAt(keyPoints[0], "angle"), "90") << "the new path runs down the map";
}

TEST_F(PlayerConfigTest, WebVariantCutsAPathOfFourteenScenesIntoThreeWalkLines)
{
    SampleProject long14({14}, 64, 32);
    vctMap& map = long14.Map();
    vctPath& path = long14.PathAt(0);
    // Index 8 lies in the chunk of scenes 6 to 11, so its time is 8 - 6 = 2.
    vctHotspot& late = *path.GetPoint(8)->AddHotspotAt(1, 1); // 9th scene: chunk 1, time 2
    late.SetTextValue("late");

    vctPlayerConfig config(map, PlayerVariant::Web, Output(), temp.Path(), packList);
    PlayerSystemValues system;
    // A system value left at its default is written as well; only localView is set here, and it
    // shows as "false".
    system.localView = false;
    config.WriteSystem(system);
    for (int chunk = 0; chunk < 3; ++chunk)
        config.WriteWalkLine(path, chunk, "1,");
    config.WriteMapSet(map.GetPublishSettings().PublishPathOrder);

    XmlDocument document;
    document.Parse(config.ToString());
    const XmlElement root = document.Root("Root");
    EXPECT_EQ(TextAt(root, "System/isLocalView"), "false");
    const std::vector<XmlElement> walkLines = root.Child("WalkLineSet").Children("WalkLine");
    ASSERT_EQ(walkLines.size(), 3u);
    const wxString name = path.GetName();
    const wxString names[] = {name, "", ""};
    // lastTime is the chunk's scene count minus one: 6, 6 and 2 give 5, 5 and 1.
    const wxString lastTimes[] = {"5", "5", "1"};
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        // Only the first chunk carries the path's name; the later chunks are left unnamed.
        EXPECT_EQ(TextAt(walkLines[chunk], "name"), names[chunk]);
        EXPECT_EQ(TextAt(walkLines[chunk], "Flv/file"), name + wxString::Format("/%d.flv", chunk));
        EXPECT_EQ(TextAt(walkLines[chunk], "lastTime"), lastTimes[chunk]);
    }
    // The late hotspot must not appear in chunk 0.
    EXPECT_TRUE(walkLines[0].Child("HotspotSet").Children().empty());
    const std::vector<XmlElement> inChunk1 = walkLines[1].Child("HotspotSet").Children("Hotspot");
    ASSERT_EQ(inChunk1.size(), 1u);
    EXPECT_EQ(TextAt(inChunk1[0], "textString"), "late");
    EXPECT_EQ(TextAt(inChunk1[0], "time"), "2");
    // The map line lists every chunk's video, each followed by a comma, the last one included.
    EXPECT_EQ(TextAt(root, "MapSet/LineSet/Line/flv"), name + "/0.flv," + name + "/1.flv," + name + "/2.flv,");
}

TEST_F(PlayerConfigTest, LinkCommands)
{
    vctMap& map = project.Map();
    Hall().SetName("Hall");
    const wxString page = project.AddProjectFile("DImage/page.htm", "<html></html>");
    const wxString outside = AppPaths::Join(project.Root(), "outside.htm");
    vcttest::WriteTextFile(outside, "<html></html>");
    // Its name matches a reserved name apart from letter case, and the case below shows that this
    // match is enough to keep it from being copied.
    const wxString sameName = project.AddProjectFile("DImage/config.bin", "would replace the tour's own");
    wxArrayString reserved;
    reserved.Add("swfObject.js");
    reserved.Add("CONFIG.BIN");
    const wxString popup = project.AddProjectImage("DImage/popup.png", vctsample::MakeColourBars(80, 60));
    const wxString outsidePopup = AppPaths::Join(project.Root(), "far.png");
    ASSERT_TRUE(wxCopyFile(popup, outsidePopup));

    SampleProject long14({14}, 64, 32);
    vctPath& walk = long14.PathAt(0);
    walk.SetName("Walk");
    // A ninth scene whose PointID differs from its place: links name the ID, frames the place.
    walk.SwapPoints(8, 0);
    walk.RenumberPoints();
    const int ninthId = walk.GetPoint(8)->PointID;
    ASSERT_NE(ninthId, 8);

    LinkDetail scene;
    scene.LinkToType = LINK_TO_SCENE;
    scene.DestPathIndex = walk.GetIndex();
    scene.DestSceneID = ninthId;
    scene.DestTransitionTime = 3;
    // A pan that is not set is printed as 6000 in the command.
    scene.SrcPan2 = ANGLE_NOT_SET;
    scene.SrcTilt2 = -2.5;
    scene.SrcFov2 = 75;
    scene.DestPan = 180;
    scene.DestTilt = 0;
    scene.DestFov = 57.518363;
    LinkDetail missingPath = scene;
    // An index with no path and an ID with no point both give an empty command, and each writes a
    // log line that the loop checks.
    missingPath.DestPathIndex = 42;
    LinkDetail missingPoint = scene;
    missingPoint.DestSceneID = 99;

    // The expected commands map targets 0 to _blank, 1 to _parent, 2 to _self and 3 to _top;
    // target 4 uses the frame name.
    const auto url = [](const wxString& address, int target, const wxString& frame = wxString()) {
        LinkDetail link;
        link.LinkToType = LINK_TO_URL;
        link.URL = address;
        link.Target = target;
        link.FrameName = frame;
        return link;
    };
    const auto image = [](const wxString& file, int sizeType) {
        LinkDetail link;
        link.LinkToType = LINK_TO_POPUP_IMAGE;
        link.ImageName = file;
        link.SizeType = sizeType;
        link.WindowWidth = 40;
        link.WindowHeight = 30;
        return link;
    };
    LinkDetail none;
    // A default LinkDetail and a type number the code does not handle both give an empty command.
    LinkDetail unknown;
    unknown.LinkToType = 7;

    const struct
    {
        const char* what;
        const vctMap* map;
        LinkDetail link;
        wxString local;
        wxString web;
    } cases[] = {
        {"scene link", &long14.Map(), scene, "loadRoad(Walk/Walk.flv,8,1,3,6000,-2.5,75,180,0,57.5184)",
         "loadRoad(Walk/1.flv,2,1,3,6000,-2.5,75,180,0,57.5184)"},
        {"missing path", &long14.Map(), missingPath, "", ""},
        {"missing point", &long14.Map(), missingPoint, "", ""},
        {"address without scheme", &map, url("  www.example.com/tour ", 2),
         "linkURL(http://www.example.com/tour,_self)",
         "linkURL(http://www.example.com/tour,_self)"},
        {"address with scheme", &map, url("http://example.com/a,b", 0), "linkURL(http://example.com/a,b,_blank)",
         "linkURL(http://example.com/a,b,_blank)"},
        {"secure address keeps its scheme", &map, url("https://example.com/t", 0), "linkURL(https://example.com/t,_blank)",
         "linkURL(https://example.com/t,_blank)"},
        {"mail address keeps its scheme", &map, url("mailto:desk@example.com", 0),
         "linkURL(mailto:desk@example.com,_blank)", "linkURL(mailto:desk@example.com,_blank)"},
        {"scheme in capitals is kept, in lower case", &map, url("HTTP://EXAMPLE.COM", 4, "main"),
         "linkURL(http://EXAMPLE.COM,main)", "linkURL(http://EXAMPLE.COM,main)"},
        {"secure scheme in capitals", &map, url("HTTPS://example.com/t", 0), "linkURL(https://example.com/t,_blank)",
         "linkURL(https://example.com/t,_blank)"},
        {"mail scheme in capitals", &map, url("MailTo:desk@example.com", 0), "linkURL(mailto:desk@example.com,_blank)",
         "linkURL(mailto:desk@example.com,_blank)"},
        {"page inside the tour stays relative", &map, url("pages/info.html", 0), "linkURL(pages/info.html,_blank)",
         "linkURL(pages/info.html,_blank)"},
        {"page beside the tour stays relative", &map, url(" info.html", 2), "linkURL(info.html,_self)",
         "linkURL(info.html,_self)"},
        {"parent and top targets", &map, url("a.example", 1), "linkURL(http://a.example,_parent)",
         "linkURL(http://a.example,_parent)"},
        {"page inside the project is copied", &map, url(page, 3), "linkURL(page.htm,_top)",
         "linkURL(page.htm,_top)"},
        {"file outside the project is only an address", &map, url(outside, 0),
         "linkURL(http://" + outside + ",_blank)", "linkURL(http://" + outside + ",_blank)"},
        {"file named like one of the tour's own is only an address", &map, url(sameName, 0),
         "linkURL(http://" + sameName + ",_blank)", "linkURL(http://" + sameName + ",_blank)"},
        {"pop-up image", &map, image(popup, 0), "popupImage(images/popup.png)", "popupImage(images/popup.png)"},
        {"pop-up image outside the project", &map, image(outsidePopup, 1), "", ""},
        {"no link", &map, none, "", ""},
        {"unknown link type", &map, unknown, "", ""},
    };
    for (const auto& c : cases)
    {
        for (const PlayerVariant variant : {PlayerVariant::Local, PlayerVariant::Web})
        {
            vctPackList list;
            // Each case and variant gets its own pack list and config, so the packing of one case
            // cannot change the next.
            vctPlayerConfig config(*c.map, variant, Output(), temp.Path(), list);
            config.ReserveOutputNames(reserved);
            // A stand-alone hotspot on Hall's first point with a default vctConfig; only its link
            // detail matters here.
            vctHotspot hotspot(Hall().GetPoint(0), vctConfig());
            hotspot.SetLinkDetail(c.link);
            // Captures log messages for its lifetime, so each check sees only this call's
            // messages.
            vcttest::CapturedLog log;
            EXPECT_EQ(config.LinkCommand(hotspot), variant == PlayerVariant::Local ? c.local : c.web)
                << c.what << (variant == PlayerVariant::Local ? " (local)" : " (web)");
            if (c.link.DestPathIndex == 42)
            {
                // The messages are matched verbatim, wording and spacing included.
                EXPECT_TRUE(log.Contains("path not founded. The Index is: 42"));
            }
            if (c.link.DestSceneID == 99)
            {
                EXPECT_TRUE(log.Contains("point not founded.The ID is: 99"));
            }
        }
    }
    // Only the page inside the project reaches the release folder. Files outside it, and a file
    // whose name is reserved, are never copied.
    EXPECT_EQ(vcttest::ReadTextFile(AppPaths::Join(output.Path(), "page.htm")), "<html></html>");
    EXPECT_FALSE(wxFileExists(AppPaths::Join(output.Path(), "outside.htm")));
    EXPECT_FALSE(wxFileExists(AppPaths::Join(output.Path(), "far.png")));
    EXPECT_FALSE(wxFileExists(AppPaths::Join(output.Path(), "config.bin")));
}

TEST_F(PlayerConfigTest, PopupImagesArePackedOnceAndScaledWhenSized)
{
    // An 80 x 60 picture; asIs holds the same bytes under another name and is used without
    // scaling.
    const wxString popup = project.AddProjectImage("DImage/popup.png", vctsample::MakeColourBars(80, 60));
    const wxString asIs = project.AddProjectFile("DImage/plain.png", pubtest::ReadBytes(popup));

    vctPlayerConfig config(project.Map(), PlayerVariant::Local, Output(), temp.Path(), packList);
    vctHotspot& sized = AddHotspot(Hall(), 0, LINK_TO_POPUP_IMAGE);
    sized.GetLinkDetail().ImageName = popup;
    // SizeType 1 with a 40 x 30 window asks for a scaled copy, named after the original plus its
    // size.
    sized.GetLinkDetail().SizeType = 1;
    sized.GetLinkDetail().WindowWidth = 40;
    sized.GetLinkDetail().WindowHeight = 30;
    vctHotspot& plain = AddHotspot(Hall(), 0, LINK_TO_POPUP_IMAGE);
    // A relative ImageName is resolved against the project folder; the packed file is the absolute
    // asIs path.
    plain.GetLinkDetail().ImageName = "DImage/plain.png"; // relative to the project folder
    // The second round must return the same commands without packing anything again.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(config.LinkCommand(sized), "popupImage(images/popup_40x30.png)");
        EXPECT_EQ(config.LinkCommand(plain), "popupImage(images/plain.png)");
    }

    const wxString scaled = AppPaths::Join(temp.Path(), "popup_40x30.png");
    // The scaled copy comes from the temporary folder and the plain picture is packed from the
    // project itself, each once.
    EXPECT_EQ(Entries(packList.Files()), (std::vector<wxString>{scaled, asIs}));
    const wxImage copy(scaled);
    EXPECT_EQ(copy.GetSize(), wxSize(40, 30));
    EXPECT_EQ(wxImage(popup).GetSize(), wxSize(80, 60)) << "the project's picture is untouched";
}
}

// A full disk or a vanished folder: a regular file where the folder should be fails for
// every user, root too.
TEST_F(PlayerConfigTest, PicturesThatCannotBeWrittenAreFailuresAndNeverPacked)
{
    // A regular file stands where the temporary folder's parent should be, so nothing under
    // unwritable can be created.
    const wxString blocker = AppPaths::Join(temp.Path(), "not-a-folder");
    vcttest::WriteTextFile(blocker, "x");
    const wxString unwritable = AppPaths::Join(blocker, "run");

    vctHotspot& hinted = AddHotspot(Hall(), 1, LINK_TO_NONE);
    hinted.SetHintValue("Look here");
    const wxString popup = project.AddProjectImage("DImage/popup.png", vctsample::MakeColourBars(80, 60));
    vctHotspot& sized = AddHotspot(Hall(), 2, LINK_TO_POPUP_IMAGE);
    sized.GetLinkDetail().ImageName = popup;
    sized.GetLinkDetail().SizeType = 1;
    sized.GetLinkDetail().WindowWidth = 40;
    sized.GetLinkDetail().WindowHeight = 30;

    // The unwritable folder is passed as the temporary folder, where hint pictures and scaled
    // pop-ups are written.
    vctPlayerConfig config(project.Map(), PlayerVariant::Local, Output(), unwritable, packList);
    config.WriteWalkLine(Hall(), 0, "100,200,300,");

    // Exactly one failure is recorded: the hint picture. The pop-up does not add one.
    ASSERT_EQ(config.Failures().size(), 1u) << "the hint picture";
    EXPECT_NE(config.Failures()[0].find("hint picture not written"), wxString::npos) << config.Failures()[0];
    // Nothing in the document refers to the hint picture that was never written.
    EXPECT_EQ(config.ToString().find("_Look"), std::string::npos);
    for (const wxString& file : packList.Files())
        EXPECT_FALSE(file.StartsWith(unwritable)) << "packed although never written: " << file;
    // The pop-up keeps its picture at its own size instead of an unwritten copy.
    EXPECT_TRUE(packList.Contains(popup));
}
