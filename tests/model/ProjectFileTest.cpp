/*
 * Tests the project file's writer and reader: a full model must survive writing, reading and
 * writing again unchanged, a small project must match an exact text, and edited or broken texts
 * must read, degrade or fail as each case states. The fixture creates a temporary project folder
 * with its subfolders, routes every user message into `messages` and checks their title. Most read
 * tests write the small project once, change its text with Replaced and read it into fresh map and
 * skin objects. Captured project states are also checked, both for sharing unchanged texts and for
 * restoring only what differs.
 */
#include "base/Config.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include <functional>
#include <memory>
#include <set>

namespace
{
class ProjectFileTest : public ::testing::Test
{
protected:
    // Creates the subfolders that the written files go into. It also creates an "outside" folder
    // beside the project for files the reader must refuse. The handler records each message text
    // and answers wxOK in place of the user.
    void SetUp() override
    {
        for (const char* sub : {"Scene/Hotspot", "Map", "Sound", "DImage"})
            ASSERT_TRUE(wxFileName::Mkdir(ProjectFolder() + "/" + sub, 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(folder.File("outside"), 0777));
        m_previousHandler = SetUserMessageHandler([this](const wxString& text, const wxString& title, long) {
            messages.push_back(text);
            EXPECT_EQ(title, "Sightway Vistacraft");
            return wxOK;
        });
    }

    // Putting back the previous handler stops the lambda, which captures this, from being called
    // after the fixture is gone.
    void TearDown() override
    {
        SetUserMessageHandler(m_previousHandler);
        ReleaseConfig();
    }

    // The project file and its folder share the base name "Tour". Paths stored in the file, such
    // as Scene\Path1\hall.jpg, are relative to that folder.
    wxString ProjectFile() const { return folder.File("Tour.vct"); }
    wxString ProjectFolder() const { return folder.File("Tour"); }
    static wxString SkinFolder() { return vcttest::ProgramFolder() + "/Skin"; }

    // Creates the parent folders first. A failed save fails the test and returns from this helper
    // only, with the error text attached.
    void WriteImage(const wxString& path, const wxImage& image)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        wxString error;
        ASSERT_TRUE(vctsample::SaveSampleImage(image, path, &error)) << error;
    }

    // The map takes ownership; the returned raw pointer stays usable only while the map holds the
    // path.
    vctPath* AddPath(vctMap& map, const wxString& name)
    {
        auto path = std::make_unique<vctPath>(&map);
        path->SetName(name);
        vctPath* added = path.get();
        map.AddPath(std::move(path));
        return added;
    }

    // Writes a 64x32 panorama into the path's scene folder so that the point's image exists on
    // disk. It then gives the point that size, its PointID and its position on the map.
    vctPoint* AddPoint(vctPath& path, const wxString& fileName, int pointId, double x, double y)
    {
        WriteImage(path.GetSceneFolder() + "/" + fileName, vctsample::MakePanorama(64, 32, pointId));
        auto point = std::make_unique<vctPoint>(&path);
        point->SetSyncName(fileName, true);
        point->PointID = pointId;
        point->X = x;
        point->Y = y;
        point->SetSize(64, 32);
        vctPoint* added = point.get();
        path.AddPoint(std::move(point));
        return added;
    }

    // Every kind of object and value, each one a value the file keeps exactly: gaps in the
    // path indices, PointIDs and hotspot indices, all link kinds, text outside ASCII.
    std::unique_ptr<vctMap> MakeFullProject()
    {
        // The map image must exist before the map is built from it, and the round-trip test
        // expects its 120x80 size back.
        WriteImage(ProjectFolder() + "/Map/plan.png", vctsample::MakeFloorPlan(120, 80));
        auto map = std::make_unique<vctMap>(ProjectFolder() + "/Map/plan.png", ProjectFile());
        map->SetName("Ground floor");
        map->PanoType = PANO_TYPE_SPHERICAL;
        map->ProjectSceneWidth = 64;
        map->ProjectSceneHeight = 32;

        // Reading a path advances the counter twice: the indices are 0, 2 and 4.
        vctPath* hall = AddPath(*map, "Hall");
        // Deleting "Gone" right away leaves a gap between Hall and Garden. The read test finds
        // them again only by the indices kept in the file.
        const int gone = AddPath(*map, "Gone")->GetIndex();
        vctPath* garden = AddPath(*map, "Garden");
        EXPECT_EQ(map->DeletePath(gone), 0);

        // These view and colour values have no role in the test other than coming back unchanged
        // through the second write.
        hall->SetWidth(3);
        hall->PathColor = wxColour(255, 0, 0);
        hall->PointColor = wxColour(1, 2, 3);
        hall->IsLoop = true;
        hall->PathPicWidth = 64;
        hall->PathPicHeight = 32;
        hall->TiltMin = 32;
        hall->PanInit = -180;
        hall->TiltInit = 10;
        // The sound only has to exist in the Sound folder; its content is never played.
        vcttest::WriteTextFile(ProjectFolder() + "/Sound/birds.mp3", "not really a sound");
        hall->SoundFile = ProjectFolder() + "/Sound/birds.mp3";

        vctPoint* entrance = AddPoint(*hall, "entrance.jpg", 0, 20, 20);
        // PointIDs 0, 4 and 7 leave gaps, and reading must give the third point 7 again.
        AddPoint(*hall, "corridor.jpg", 4, 20, 40)->IsAnchor = false;
        vctPoint* office = AddPoint(*hall, "office.jpg", 7, 20, 60);
        entrance->IsAnchor = true;
        office->IsAnchor = true;

        for (const char* name : {"normal.png", "over.png", "down.png"})
            WriteImage(ProjectFolder() + "/Scene/Hotspot/" + name, vctsample::MakeIcon(16));
        // Three hotspots, then the middle one (index 1) is deleted, which leaves indices 0 and 2.
        // The read test expects exactly {0, 2}.
        vctHotspot* door = entrance->AddHotspotAt(1200, 380);
        entrance->AddHotspotAt(5, 5);
        vctHotspot* popup = entrance->AddHotspotAt(30, 8);
        entrance->DeleteHotspots({1});
        door->SetName("Door");
        door->SetExtentWidth(32);
        door->SetExtentHeight(24);
        const wxString hotspotFolder = ProjectFolder() + "/Scene/Hotspot/";
        wxArrayString images;
        for (const char* name : {"normal.png", "over.png", "down.png"})
            images.Add(hotspotFolder + name);
        door->SetAppearanceImages(images);
        // The text and the hint carry non-ASCII characters as well as &, < and >, so escaping and
        // UTF-8 both have to round-trip.
        door->SetTextValue(wxString::FromUTF8("Küche → 1"));
        door->SetTextStyle(vctFontInfo{"Arial", 12, true, true}, wxColour(10, 20, 30), ALIGN_TOP, false);
        door->SetHintValue(wxString::FromUTF8("Zur Küche & <zurück>"));
        door->SetHintStyle(vctFontInfo{"DejaVu Sans", 9, false, true}, wxColour(0, 0, 255), wxColour(0, 128, 0),
                           wxColour(250, 240, 230));
        LinkDetail toScene;
        toScene.LinkToType = LINK_TO_SCENE;
        toScene.DestPathIndex = garden->GetIndex();
        toScene.DestSceneID = 1;
        toScene.DestTransitionTime = 4;
        toScene.SrcPan1 = -170;
        toScene.SrcTilt1 = 12;
        toScene.SrcFov1 = 75;
        // Some angles are left at ANGLE_NOT_SET, so the unset marker also has to pass through the
        // file.
        toScene.SrcPan2 = ANGLE_NOT_SET;
        toScene.SrcTilt2 = -8;
        toScene.SrcFov2 = ANGLE_NOT_SET;
        toScene.DestPan = 33;
        toScene.DestTilt = -4;
        toScene.DestFov = 100;
        door->SetLinkDetail(toScene);

        popup->SetName("Picture");
        popup->SetAppearanceStyle(APPEARANCE_NONE);
        LinkDetail toPopup;
        toPopup.LinkToType = LINK_TO_POPUP_IMAGE;
        toPopup.ImageName = "poster.png";
        toPopup.SizeType = 1;
        toPopup.WindowWidth = 640;
        toPopup.WindowHeight = 480;
        popup->SetLinkDetail(toPopup);

        LinkDetail toUrl;
        toUrl.LinkToType = LINK_TO_URL;
        toUrl.URL = "https://example.org/tour?a=1&b=2";
        toUrl.Target = 4;
        toUrl.FrameName = "side";
        hall->GetPoint(1)->AddHotspotAt(7, 9)->SetLinkDetail(toUrl);
        LinkDetail unknown;
        // 7 is none of the named LINK_TO kinds, yet the second write must still match the first.
        unknown.LinkToType = 7;
        office->AddHotspotAt(1, 2)->SetLinkDetail(unknown);

        // Garden is locked and ends up with index 4, which is where the read test looks for it and
        // expects IsLocked.
        garden->IsLocked = true;
        garden->FovInit = 46;
        garden->TiltMin = 30;
        garden->TiltMax = 2;
        garden->PathPicWidth = 64;
        garden->PathPicHeight = 32;
        AddPoint(*garden, "lawn.jpg", 0, 60, 10)->IsAnchor = true;
        AddPoint(*garden, "pond.jpg", 1, 60, 70)->IsAnchor = true;

        PublishSettings& publish = map->GetPublishSettings();
        publish.CreateAutoRunInf = true;
        publish.InitAutoPlay = true;
        publish.InitShowMap = true;
        publish.EnableFullScreen = true;
        publish.PlaySpeed = 5;
        publish.LwFile = "loading.swf";
        publish.PublishName = "Tour & Co <1>";
        publish.PublishDir = "/srv/tours/out";
        // Garden's index comes first, so the order read back is {4, 0}.
        publish.PublishPathOrder = {garden->GetIndex(), 0};
        return map;
    }

    // A blank map with one path of one scene that holds two hotspots of style 0.
    std::unique_ptr<vctMap> MakeSmallProject()
    {
        // An empty image name gives the blank sheet, which the layout test sees as Name "None"
        // with IsHasMap 0.
        auto map = std::make_unique<vctMap>(wxString(), ProjectFile());
        map->ProjectSceneWidth = 64;
        map->ProjectSceneHeight = 32;
        vctPath* path = AddPath(*map, "Path1");
        // TiltMin 2000 and the fractional FovInit are expected verbatim in the text and again
        // after reading.
        path->TiltMin = 2000;
        path->FovInit = 57.5184;
        path->PathPicWidth = 64;
        path->PathPicHeight = 32;
        // The layout expects X="100" Y="50", so the fractions of 100.9 and 50.2 are dropped when
        // the file is written.
        vctPoint* point = AddPoint(*path, "hall.jpg", 0, 100.9, 50.2);
        point->IsAnchor = true;
        for (vctHotspot* hotspot : {point->AddHotspotAt(10, 5), point->AddHotspotAt(20, 6)})
            hotspot->SetAppearanceStyle(APPEARANCE_NONE);
        return map;
    }

    // Uses the skin object as constructed, with no SelectSkinByName call. Its text is the base
    // that the read tests edit with Replaced.
    wxString WriteSmallProject()
    {
        const auto map = MakeSmallProject();
        const vctSkin skin(SkinFolder());
        EXPECT_TRUE(WriteProjectFile(ProjectFile(), skin, *map));
        return vcttest::ReadTextFile(ProjectFile());
    }

    // Reads `text` as the project file into fresh objects.
    bool ReadText(const wxString& text, vctMap& map, vctSkin& skin)
    {
        // Overwrites the project file with the edited text and reads it without asking for the
        // version.
        vcttest::WriteTextFile(ProjectFile(), text);
        return ReadProjectFile(ProjectFile(), skin, map, nullptr);
    }

    vcttest::TempDir folder;
    std::vector<wxString> messages;

private:
    // The handler that SetUp replaced, saved so TearDown can put it back.
    UserMessageHandler m_previousHandler;
};

// `text` with its one occurrence of `from` replaced.
wxString Replaced(const wxString& text, const wxString& from, const wxString& to)
{
    // A pattern that is not found fails the test and returns the text unchanged, so a case that no
    // longer edits anything shows up as a failure.
    EXPECT_NE(text.Find(from), wxNOT_FOUND) << from;
    wxString result = text;
    // With false, only the first occurrence is replaced.
    result.Replace(from, to, false);
    return result;
}

// Collects the Index of each hotspot in stored order, so gaps such as {0, 2} can be compared.
std::vector<int> HotspotIndices(const vctPoint& point)
{
    std::vector<int> indices;
    for (const auto& hotspot : point.GetHotspots())
        indices.push_back(hotspot->GetIndex());
    return indices;
}

// Writing, reading and writing again must give identical texts, so any value that reading loses or
// alters shows up as a text difference.
TEST_F(ProjectFileTest, WrittenReadAndWrittenAgainGivesTheSameFile)
{
    const auto map = MakeFullProject();
    vctSkin skin(SkinFolder());
    ASSERT_TRUE(skin.SelectSkinByName("Gallery"));
    ASSERT_TRUE(WriteProjectFile(ProjectFile(), skin, *map));

    vctMap read;
    vctSkin readSkin(SkinFolder());
    wxString version;
    vcttest::CapturedLog log;
    ASSERT_TRUE(ReadProjectFile(ProjectFile(), readSkin, read, &version));
    // The version string comes back through the out-parameter and is also logged in exactly the
    // text matched here.
    EXPECT_EQ(version, "2.00.111102");
    EXPECT_TRUE(log.Contains("project file verison is:2.00.111102"));
    // Nothing in the full project may prompt the user, not even the sound file.
    EXPECT_TRUE(messages.empty());

    const wxString again = folder.File("Again.vct");
    ASSERT_TRUE(WriteProjectFile(again, readSkin, read));
    const wxString first = vcttest::ReadTextFile(ProjectFile());
    EXPECT_EQ(vcttest::ReadTextFile(again), first);

    // The model read is the model written, where the file names it by full path.
    EXPECT_EQ(readSkin.GetSkinFile(SKIN_ENTRY_NAME), "Gallery");
    EXPECT_EQ(read.GetName(), "Ground floor");
    EXPECT_TRUE(read.IsHasMap);
    EXPECT_EQ(read.GetSize(), wxSize(120, 80));
    ASSERT_EQ(read.GetPathCount(), 2);
    const vctPath* hall = read.FindPathByIndex(0);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->SoundFile, ProjectFolder() + "/Sound/birds.mp3");
    ASSERT_EQ(hall->GetPointCount(), 3);
    EXPECT_EQ(hall->GetPoint(2)->PointID, 7);
    EXPECT_EQ(hall->GetPoint(2)->GetFilePath(), ProjectFolder() + "/Scene/Hall/office.jpg");
    // The gap left by deleting hotspot 1 survives reading; the hotspots are not renumbered.
    EXPECT_EQ(HotspotIndices(*hall->GetPoint(0)), (std::vector<int>{0, 2}));
    const vctHotspot* door = hall->GetPoint(0)->FindHotspotByName("Door", true);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetAppearanceImage(IMAGE_MOUSE_DOWN), ProjectFolder() + "/Scene/Hotspot/down.png");
    EXPECT_TRUE(door->GetNormalPicture().IsOk());
    EXPECT_EQ(door->GetTextValue(), wxString::FromUTF8("Küche → 1"));
    // Garden's index 4 stays in the publishing order.
    EXPECT_EQ(read.GetPublishSettings().PublishPathOrder, (std::vector<int>{4, 0}));
    ASSERT_NE(read.FindPathByIndex(4), nullptr);
    EXPECT_TRUE(read.FindPathByIndex(4)->IsLocked);
}

TEST_F(ProjectFileTest, AStateSharesWhatAnEditLeftAloneAndARestoreReadsOnlyWhatDiffers)
{
    auto map = MakeFullProject();
    vctSkin skin(SkinFolder());
    // States are captured relative to the folder holding the project file.
    const wxString folder = wxFileName(ProjectFile()).GetPath();
    ASSERT_TRUE(WriteProjectFile(ProjectFile(), skin, *map));
    const wxString original = vcttest::ReadTextFile(ProjectFile());
    // With no earlier state, every path's text is produced afresh.
    const vctProjectState first = CaptureProjectState(skin, *map, folder);
    ASSERT_EQ(first.paths.size(), 2u);
    const vctPath* garden = map->GetPaths()[1].get();
    const int gardenIndex = garden->GetIndex();

    // Only Hall is moved and only Hall's index is listed as changed. Garden's entry is compared as
    // a pointer, so equality means the text from `first` is reused, while Hall's differing content
    // is compared by value.
    map->GetPaths()[0]->GetPoint(0)->X += 5;
    const std::set<int> changed{map->GetPaths()[0]->GetIndex()};
    const vctProjectState moved = CaptureProjectState(skin, *map, folder, &first, &changed);
    EXPECT_EQ(moved.settings, first.settings);
    EXPECT_EQ(moved.paths[1].second, first.paths[1].second);
    EXPECT_NE(*moved.paths[0].second, *first.paths[0].second);
    EXPECT_NE(moved, first);
    // Written again in full, equal texts are still shared.
    const vctProjectState again = CaptureProjectState(skin, *map, folder, &moved);
    EXPECT_EQ(again.paths[0].second, moved.paths[0].second);
    EXPECT_EQ(again.settings, moved.settings);

    // Restoring from `moved` to `first` leaves the Garden object in place, and the rewritten file
    // equals the original text.
    ASSERT_TRUE(RestoreProjectState(first, moved, skin, *map));
    EXPECT_EQ(map->GetPaths()[1].get(), garden) << "an unchanged path is not read again";
    ASSERT_TRUE(WriteProjectFile(ProjectFile(), skin, *map));
    EXPECT_EQ(vcttest::ReadTextFile(ProjectFile()), original);

    // A path deleted comes back in its place, with the publishing order.
    map->GetPaths()[1]->IsLocked = false;
    ASSERT_EQ(map->DeletePath(gardenIndex), 0);
    // An empty changed set says no path was edited, so the capture holds only Hall. The settings
    // still differ because the publishing order named Garden.
    const std::set<int> noPath;
    const vctProjectState deleted = CaptureProjectState(skin, *map, folder, &first, &noPath);
    EXPECT_EQ(deleted.paths.size(), 1u);
    EXPECT_NE(deleted.settings, first.settings);
    ASSERT_TRUE(RestoreProjectState(first, deleted, skin, *map));
    ASSERT_EQ(map->GetPathCount(), 2);
    EXPECT_EQ(map->GetPaths()[1]->GetIndex(), gardenIndex);
    ASSERT_TRUE(WriteProjectFile(ProjectFile(), skin, *map));
    EXPECT_EQ(vcttest::ReadTextFile(ProjectFile()), original);
    // A new path never takes the Index of one that came back.
    EXPECT_GT(std::make_unique<vctPath>(map.get())->GetIndex(), gardenIndex);
}

TEST_F(ProjectFileTest, SmallProjectLayout)
{
    const wxString text = WriteSmallProject();
    const wxString font = "<Font>\n"
                          "                            <Font-Family>Times New Roman</Font-Family>\n"
                          "                            <Size>10</Size>\n"
                          "                            <Color>black</Color>\n"
                          "                            <Bold>0</Bold>\n"
                          "                            <Italic>0</Italic>\n"
                          "                        </Font>\n";
    // Expected text of one style-0 hotspot. Its default name is "Hotspot" followed by index + 1,
    // so index 0 is Hotspot1, with a 40x40 extent.
    const auto hotspot = [&font](int index, int x, int y) {
        return wxString::Format("                <Hotspot Index=\"%d\" Name=\"Hotspot%d\" X=\"%d\" Y=\"%d\" "
                                "Width=\"40\" Height=\"40\">\n",
                                index, index + 1, x, y)
               + "                    <AppearanceStyle>0</AppearanceStyle>\n"
                 "                    <Text>\n"
                 "                        <TextValue/>\n"
                 "                        "
               + font
               + "                        <Align>3</Align>\n"
                 "                        <IsWrap>1</IsWrap>\n"
                 "                    </Text>\n"
                 "                    <Hint>\n"
                 "                        <HintValue/>\n"
                 "                        "
               + font
               + "                        <BorderColor>black</BorderColor>\n"
                 "                        <BgColor>white</BgColor>\n"
                 "                    </Hint>\n"
                 "                    <LinkToDetail>\n"
                 "                        <LinkToType>0</LinkToType>\n"
                 "                    </LinkToDetail>\n"
                 "                </Hotspot>\n";
    };
    // The view limits appear twice, first the short TiltMin/TiltMax pair and then the full pan,
    // tilt and fov block. Stored paths use backslashes relative to the project folder, and the
    // order of the single path is written as "0|".
    const wxString expected =
        "<?xml version=\"1.0\" encoding=\"Utf-8\"?>\n"
        "<!--Created By Vistacraft 2.0-->\n"
        "<Vistacraft Version=\"2.00.111102\" Type=\"pro\" Language=\"English\" other=\"other information\">\n"
        "    <Skin>\n"
        "        <SelectedSkinName>Classic</SelectedSkinName>\n"
        "    </Skin>\n"
        "    <Map Index=\"0\" ParentIndex=\"0\" Name=\"None\" SyncName=\"None\" Width=\"800\" Height=\"600\" "
        "PanoType=\"3\" ProjectSceneWidth=\"64\" ProjectSceneHeight=\"32\" IsHasMap=\"0\" FilePath=\"Map\\None\">\n"
        "        <Path Index=\"0\" ParentIndex=\"0\" Name=\"Path1\" Width=\"1\">\n"
        "            <IsLocked>0</IsLocked>\n"
        "            <PathPicWidth>64</PathPicWidth>\n"
        "            <PathPicHeight>32</PathPicHeight>\n"
        "            <PathColor>rgb(0, 81, 229)</PathColor>\n"
        "            <PointColor>red</PointColor>\n"
        "            <SoundFile/>\n"
        "            <IsLoop>0</IsLoop>\n"
        "            <TiltMin>2000</TiltMin>\n"
        "            <TiltMax>0</TiltMax>\n"
        "            <PanInit>0</PanInit>\n"
        "            <PanMin>-180</PanMin>\n"
        "            <PanMax>180</PanMax>\n"
        "            <TiltInit>0</TiltInit>\n"
        "            <TiltMin>-90</TiltMin>\n"
        "            <TiltMax>90</TiltMax>\n"
        "            <FovInit>57.5184</FovInit>\n"
        "            <FovMin>30</FovMin>\n"
        "            <FovMax>120</FovMax>\n"
        "            <Point Index=\"0\" ParentIndex=\"0\" PointID=\"0\" Name=\"hall\" SyncName=\"hall.jpg\" X=\"100\" "
        "Y=\"50\" Width=\"64\" Height=\"32\" IsAnchor=\"1\" FilePath=\"Scene\\Path1\\hall.jpg\">\n"
        + hotspot(0, 10, 5) + hotspot(1, 20, 6)
        + "            </Point>\n"
          "        </Path>\n"
          "    </Map>\n"
          "    <PublishSettings>\n"
          "        <CreateAutoRunInf>0</CreateAutoRunInf>\n"
          "        <OpenAfterPublish>0</OpenAfterPublish>\n"
          "        <InitAutoPlay>0</InitAutoPlay>\n"
          "        <InitShowMap>0</InitShowMap>\n"
          "        <PublishToWeb>0</PublishToWeb>\n"
          "        <EnableFullScreen>0</EnableFullScreen>\n"
          "        <PlaySpeed>3</PlaySpeed>\n"
          "        <LwFile/>\n"
          "        <PublishName/>\n"
          "        <PublishDir/>\n"
          "        <PublishPathOrder>0|</PublishPathOrder>\n"
          "        <PlayerSize>1</PlayerSize>\n"
          "        <EmbedSnippet>0</EmbedSnippet>\n"
          "        <WalkVideoWidth>4096</WalkVideoWidth>\n"
          "    </PublishSettings>\n"
          "</Vistacraft>\n";
    EXPECT_EQ(text.ToStdString(wxConvUTF8), expected.ToStdString(wxConvUTF8));
}

TEST_F(ProjectFileTest, SmallProjectReadsBackAsTheFormatSays)
{
    WriteSmallProject();
    vctMap map;
    vctSkin skin(SkinFolder());
    vcttest::CapturedLog log;
    ASSERT_TRUE(ReadProjectFile(ProjectFile(), skin, map, nullptr));

    // An empty sound logs one line and asks nothing.
    EXPECT_TRUE(log.Contains("no sound file for this path."));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(map.GetPathCount(), 1);
    const vctPath& path = *map.GetPaths()[0];
    EXPECT_TRUE(path.SoundFile.empty());
    // The view keeps its fraction: reading and writing again changes nothing.
    EXPECT_EQ(path.FovInit, 57.5184);
    EXPECT_EQ(path.TiltMin, 2000.0);
    EXPECT_EQ(path.GetPoint(0)->X, 100.0);
    const vctHotspot& hotspot = *path.GetPoint(0)->GetHotspots()[0];
    EXPECT_EQ(hotspot.GetAppearanceStyle(), APPEARANCE_NONE);
    // Style 0 reads back with every appearance image name empty.
    for (const wxString& image : hotspot.GetAppearanceImages())
        EXPECT_TRUE(image.empty());
    // The blank sheet named in the file stays the blank sheet.
    EXPECT_FALSE(map.IsHasMap);
    EXPECT_EQ(map.GetName(), "None");
    EXPECT_EQ(map.GetSize(), wxSize(BLANK_MAP_WIDTH, BLANK_MAP_HEIGHT));
}

TEST_F(ProjectFileTest, PublishPathOrderPlaySpeedPlayerSizeAndWalkVideoWidth)
{
    const wxString good = WriteSmallProject();
    const wxString order = "<PublishPathOrder>0|</PublishPathOrder>";
    const wxString page = "<PlayerSize>1</PlayerSize>";
    const wxString embed = "<EmbedSnippet>0</EmbedSnippet>";
    const wxString video = "<WalkVideoWidth>4096</WalkVideoWidth>";
    struct Case
    {
        const char* name;
        wxString text;
        std::vector<int> order;
        int playSpeed;
        int playerSize;
        bool embed;
        // Rows that do not touch the width fall back to WALK_VIDEO_WIDTH_DEFAULT through this
        // member initializer.
        int walkVideoWidth = WALK_VIDEO_WIDTH_DEFAULT;
    };
    // Cutting the text at this line and closing the root removes the whole PublishSettings
    // element.
    const wxString settingsStart = "    <PublishSettings>";
    // "3|x|4|" stops at x and keeps {3}. A missing order element empties the order, but missing
    // settings keep {0}, the paths in file order. PlayerSize 0 and the unknown 7 both mean the
    // skin's size. Widths 16 and 100000 leave the default, while 3000 is kept.
    const Case cases[] = {
        {"two entries", Replaced(good, order, "<PublishPathOrder>2|0|</PublishPathOrder>"), {2, 0}, 3, PLAYER_SIZE_FILL, false},
        {"empty element", Replaced(good, order, "<PublishPathOrder/>"), {}, 3, PLAYER_SIZE_FILL, false},
        {"stops at a piece that is not a number", Replaced(good, order, "<PublishPathOrder>3|x|4|</PublishPathOrder>"),
         {3}, 3, PLAYER_SIZE_FILL, false},
        {"no trailing bar", Replaced(good, order, "<PublishPathOrder>5|6</PublishPathOrder>"), {5, 6}, 3, PLAYER_SIZE_FILL, false},
        {"element missing empties the order", Replaced(good, order, ""), {}, 3, PLAYER_SIZE_FILL, false},
        {"settings missing keep the file order of the paths and the skin's size",
         good.Left(good.Find(settingsStart)) + "</Vistacraft>\n", {0}, 3, PLAYER_SIZE_SKIN, false},
        {"speed missing", Replaced(good, "<PlaySpeed>3</PlaySpeed>", ""), {0}, 3, PLAYER_SIZE_FILL, false},
        {"speed read", Replaced(good, "<PlaySpeed>3</PlaySpeed>", "<PlaySpeed>7</PlaySpeed>"), {0}, 7, PLAYER_SIZE_FILL, false},
        {"a file from before the page settings keeps the skin's size", Replaced(Replaced(good, page, ""), embed, ""),
         {0}, 3, PLAYER_SIZE_SKIN, false},
        {"the skin's size and a snippet", Replaced(Replaced(good, page, "<PlayerSize>0</PlayerSize>"), embed, "<EmbedSnippet>1</EmbedSnippet>"),
         {0}, 3, PLAYER_SIZE_SKIN, true},
        {"an unknown size is the skin's", Replaced(good, page, "<PlayerSize>7</PlayerSize>"), {0}, 3, PLAYER_SIZE_SKIN, false},
        {"a walk video width read", Replaced(good, video, "<WalkVideoWidth>8192</WalkVideoWidth>"), {0}, 3,
         PLAYER_SIZE_FILL, false, 8192},
        {"an odd width in range is kept", Replaced(good, video, "<WalkVideoWidth>3000</WalkVideoWidth>"), {0}, 3,
         PLAYER_SIZE_FILL, false, 3000},
        {"a width too large keeps the default", Replaced(good, video, "<WalkVideoWidth>100000</WalkVideoWidth>"), {0}, 3,
         PLAYER_SIZE_FILL, false},
        {"a width too small keeps the default", Replaced(good, video, "<WalkVideoWidth>16</WalkVideoWidth>"), {0}, 3,
         PLAYER_SIZE_FILL, false},
        {"a file from before the width setting", Replaced(good, video, ""), {0}, 3, PLAYER_SIZE_FILL, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vctMap map;
        vctSkin skin(SkinFolder());
        // Fresh map and skin objects for each row keep values from carrying over between rows.
        ASSERT_TRUE(ReadText(c.text, map, skin));
        EXPECT_EQ(map.GetPublishSettings().PublishPathOrder, c.order);
        EXPECT_EQ(map.GetPublishSettings().PlaySpeed, c.playSpeed);
        EXPECT_EQ(map.GetPublishSettings().PlayerSize, c.playerSize);
        EXPECT_EQ(map.GetPublishSettings().EmbedSnippet, c.embed);
        EXPECT_EQ(map.GetPublishSettings().WalkVideoWidth, c.walkVideoWidth);
    }
    // A new PublishSettings fills the window, while a file without PlayerSize gets the skin's
    // size: the two defaults differ on purpose of the rows above.
    EXPECT_EQ(PublishSettings().PlayerSize, PLAYER_SIZE_FILL) << "a new project fills the window";
}

TEST_F(ProjectFileTest, MapImageMissingGivesTheBlankSheet)
{
    const wxString blank = WriteSmallProject();
    {
        // The blank sheet's stored picture name asks for no picture.
        vctMap map;
        vctSkin skin(SkinFolder());
        ASSERT_TRUE(ReadText(blank, map, skin));
        // The streamed message is evaluated only on failure, when the list does have an entry to
        // show.
        EXPECT_TRUE(map.GetLeftOutAtLoad().empty()) << map.GetLeftOutAtLoad()[0];
    }
    // Names a picture in both attributes. Together with the FilePath and IsHasMap edits below, the
    // file claims an image that is not on disk yet.
    const wxString good = Replaced(blank, "Name=\"None\" SyncName=\"None\"",
                                   "Name=\"Ground\" SyncName=\"plan.png\"");
    // The file's IsHasMap does not count: the image decides.
    const wxString withImage = Replaced(Replaced(good, "FilePath=\"Map\\None\"", "FilePath=\"Map\\plan.png\""),
                                        "IsHasMap=\"0\"", "IsHasMap=\"1\"");
    {
        vctMap map;
        vctSkin skin(SkinFolder());
        ASSERT_TRUE(ReadText(withImage, map, skin));
        // Even with IsHasMap 1 in the file, the missing image gives the blank sheet. Both names
        // return to "None", the size is the blank default, and the pixel at (400, 300) has red
        // 255. One left-out entry records the missing file.
        EXPECT_FALSE(map.IsHasMap);
        EXPECT_EQ(map.GetName(), "None");
        EXPECT_EQ(map.GetSyncName(), "None");
        ASSERT_NE(map.GetMapImage(), nullptr);
        EXPECT_EQ(map.GetSize(), wxSize(BLANK_MAP_WIDTH, BLANK_MAP_HEIGHT));
        EXPECT_EQ(map.GetMapImage()->GetRed(400, 300), 255);
        ASSERT_EQ(map.GetLeftOutAtLoad().size(), 1u);
        EXPECT_TRUE(map.GetLeftOutAtLoad()[0].Contains("plan.png\" was left out: it does not exist"));
    }
    // With the image in the map folder the name read stays.
    WriteImage(ProjectFolder() + "/Map/plan.png", vctsample::MakeFloorPlan(90, 60));
    vctMap map;
    vctSkin skin(SkinFolder());
    ASSERT_TRUE(ReadText(withImage, map, skin));
    EXPECT_TRUE(map.IsHasMap);
    EXPECT_EQ(map.GetName(), "Ground");
    EXPECT_EQ(map.GetSize(), wxSize(90, 60));
}

TEST_F(ProjectFileTest, ReadingKeepsIdentifiersUniqueForNewObjects)
{
    const auto written = MakeFullProject();
    vctSkin skin(SkinFolder());
    ASSERT_TRUE(WriteProjectFile(ProjectFile(), skin, *written));
    // Raise the stored identifiers past every counter the reading advances.
    wxString text = vcttest::ReadTextFile(ProjectFile());
    text = Replaced(text, "<Path Index=\"4\"", "<Path Index=\"41\"");
    text = Replaced(text, "PointID=\"7\"", "PointID=\"30\"");
    text = Replaced(text, "<Hotspot Index=\"2\"", "<Hotspot Index=\"17\"");

    vctMap map;
    ASSERT_TRUE(ReadText(text, map, skin));
    vctPath* hall = map.FindPathByIndex(0);
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(map.FindPathByIndex(41), nullptr);

    std::set<wxString> pathNames;
    for (const auto& path : map.GetPaths())
        pathNames.insert(path->GetName());
    // A path built after reading must get an index above 41 and a non-empty name that no loaded
    // path carries.
    vctPath fresh(&map);
    EXPECT_GT(fresh.GetIndex(), 41);
    EXPECT_FALSE(fresh.GetName().empty());
    EXPECT_EQ(pathNames.count(fresh.GetName()), 0u);

    // A new point's PointID must exceed 30, the highest one read.
    vctPoint freshPoint(hall);
    EXPECT_GT(freshPoint.PointID, 30);

    vctPoint* entrance = hall->GetPoint(0);
    // A new hotspot's index must exceed 17, and looking its name up on the point must find this
    // same hotspot.
    const vctHotspot* added = entrance->AddHotspotAt(1, 1);
    EXPECT_GT(added->GetIndex(), 17);
    EXPECT_FALSE(added->GetName().empty());
    EXPECT_EQ(entrance->FindHotspotByName(added->GetName(), false), added);
}

TEST_F(ProjectFileTest, BrokenFilesFailOrDegradeAsTheyShould)
{
    const wxString good = WriteSmallProject();
    const wxString outsideImage = folder.File("outside/plan.png");
    WriteImage(outsideImage, vctsample::MakeFloorPlan(50, 40));
    vcttest::WriteTextFile(folder.File("outside/birds.mp3"), "sound");
    // 200 nested <a> elements inside PublishSettings; a file nested this deep must fail to read.
    wxString deep;
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    for (int i = 0; i < 200; ++i)
        deep += "</a>";
    // second(from, to) edits only the text from the second hotspot on. A pattern such as
    // <Align>3</Align>, which both hotspots contain, therefore changes only in the second one.
    const wxString secondHotspot = "<Hotspot Index=\"1\" Name=\"Hotspot2\"";
    const wxString secondText = good.Mid(good.Find(secondHotspot));
    const auto second = [&](const wxString& from, const wxString& to) {
        return good.Left(good.Find(secondHotspot)) + Replaced(secondText, from, to);
    };
    using Check = std::function<void(const vctMap&, const vctSkin&)>;
    const Check none = [](const vctMap&, const vctSkin&) {};
    const auto blankSheet = [](const vctMap& map, const vctSkin&) {
        EXPECT_FALSE(map.IsHasMap);
        EXPECT_EQ(map.GetSize(), wxSize(BLANK_MAP_WIDTH, BLANK_MAP_HEIGHT));
    };
    const auto noSound = [](const vctMap& map, const vctSkin&) {
        ASSERT_EQ(map.GetPathCount(), 1);
        EXPECT_TRUE(map.GetPaths()[0]->SoundFile.empty());
    };
    const auto oneHotspot = [](const vctMap& map, const vctSkin&) {
        ASSERT_EQ(map.GetPathCount(), 1);
        EXPECT_EQ(HotspotIndices(*map.GetPaths()[0]->GetPoint(0)), std::vector<int>{0});
    };
    // A missing-sound message is the sound name exactly as written in the file, followed by this
    // suffix.
    const wxString soundMissing = " does not exist! Please check!";

    struct Case
    {
        const char* name;
        wxString text;
        bool read;
        const char* logLine; // expected in the log, or empty
        wxString message;    // expected message to the user, or empty
        Check check;
    };
    // Structural faults fail the whole read with an error. A bad value inside one hotspot drops
    // that hotspot only. Names or files leading out of the project are refused and logged, and the
    // read still succeeds.
    const Case cases[] = {
        {"empty file", "", false, "", "", none},
        {"truncated at a quarter", good.Left(good.length() / 4), false, "", "", none},
        {"truncated at half", good.Left(good.length() / 2), false, "", "", none},
        {"truncated at three quarters", good.Left(good.length() * 3 / 4), false, "", "", none},
        {"truncated before the last bracket", good.Left(good.length() - 2), false, "", "", none},
        {"not XML", "hello, world", false, "", "", none},
        {"another root", Replaced(Replaced(good, "<Vistacraft ", "<Tour "), "</Vistacraft>", "</Tour>"), false, "",
         "", none},
        {"nesting too deep", Replaced(good, "<PublishSettings>", "<PublishSettings>" + deep), false, "", "", none},
        {"no skin", Replaced(good, "<SelectedSkinName>Classic</SelectedSkinName>", ""), true,
         "read skin information error", "", none},
        {"unknown skin keeps skin 0",
         Replaced(good, "<SelectedSkinName>Classic</SelectedSkinName>", "<SelectedSkinName>Nope</SelectedSkinName>"),
         true, "", "", [](const vctMap&, const vctSkin& skin) { EXPECT_EQ(skin.GetSelected(), 0u); }},
        {"map width not a number", Replaced(good, "Width=\"800\"", "Width=\"wide\""), false, "", "", none},
        {"map without name", Replaced(good, "Name=\"None\" ", ""), false, "", "", none},
        {"no map", Replaced(Replaced(good, "<Map ", "<Mop "), "</Map>", "</Mop>"), false, "", "", none},
        {"path without IsLoop", Replaced(good, "<IsLoop>0</IsLoop>", ""), false, "", "", none},
        {"path width not a number", Replaced(good, "Name=\"Path1\" Width=\"1\"", "Name=\"Path1\" Width=\"\""), false,
         "", "", none},
        {"empty PathPicWidth keeps the default", Replaced(good, "<PathPicWidth>64</PathPicWidth>", "<PathPicWidth/>"),
         true, "", "",
         [](const vctMap& map, const vctSkin&) {
             ASSERT_EQ(map.GetPathCount(), 1);
             // The written value was 64; an empty element reads as 0.
             EXPECT_EQ(map.GetPaths()[0]->PathPicWidth, 0);
         }},
        {"fraction in X", Replaced(good, "X=\"100\"", "X=\"12.7\""), true, "", "",
         [](const vctMap& map, const vctSkin&) {
             ASSERT_EQ(map.GetPathCount(), 1);
             // "12.7" reads as 12, the same truncation the writer applies to 100.9.
             EXPECT_EQ(map.GetPaths()[0]->GetPoint(0)->X, 12.0);
         }},
        {"number too large", Replaced(good, "PointID=\"0\"", "PointID=\"99999999999\""), false, "", "", none},
        {"path index out of range", Replaced(good, "<Path Index=\"0\"", "<Path Index=\"2147483647\""), false, "", "",
         none},
        {"negative PointID", Replaced(good, "PointID=\"0\"", "PointID=\"-1\""), false, "", "", none},
        {"publish flag not a number", Replaced(good, "<InitShowMap>0</InitShowMap>", "<InitShowMap>yes</InitShowMap>"),
         false, "", "", none},
        {"second hotspot with a wrong type", second("<Align>3</Align>", "<Align>top</Align>"), true,
         "error while reading hotspot data", "", oneHotspot},
        {"second hotspot index out of range", second("Index=\"1\"", "Index=\"2147483647\""), true,
         "error while reading hotspot data", "", oneHotspot},
        {"broken link", Replaced(good, "<LinkToType>0</LinkToType>", "<LinkToType>x</LinkToType>"), true,
         "decode xml fail. LinkTo", "",
         [](const vctMap& map, const vctSkin&) {
             ASSERT_EQ(map.GetPathCount(), 1);
             // An unreadable LinkToType is only logged, and both hotspots stay.
             EXPECT_EQ(map.GetPaths()[0]->GetPoint(0)->GetHotspotCount(), 2);
         }},
        {"path name with separators", Replaced(good, "Name=\"Path1\"", "Name=\"../Path1\""), true,
         "refused path whose name is not a folder name", "",
         [](const vctMap& map, const vctSkin&) { EXPECT_EQ(map.GetPathCount(), 0); }},
        {"scene name leaving its folder", Replaced(good, "SyncName=\"hall.jpg\"", "SyncName=\"..\\hall.jpg\""), true,
         "refused scene file name", "",
         [](const vctMap& map, const vctSkin&) {
             ASSERT_EQ(map.GetPathCount(), 1);
             // The refused scene name leaves the point in place with no file path.
             EXPECT_TRUE(map.GetPaths()[0]->GetPoint(0)->GetFilePath().empty());
         }},
        {"scene path on a drive", Replaced(good, "FilePath=\"Scene\\Path1\\hall.jpg\"", "FilePath=\"C:\\hall.jpg\""),
         true, "refused scene file outside the project folder", "", none},
        {"map image above the project", Replaced(good, "FilePath=\"Map\\None\"", "FilePath=\"..\\outside\\plan.png\""),
         true, "refused map image outside the project folder", "", blankSheet},
        {"map image by absolute path", Replaced(good, "FilePath=\"Map\\None\"", "FilePath=\"" + outsideImage + "\""),
         true, "refused map image outside the project folder", "", blankSheet},
        {"sound above the project", Replaced(good, "<SoundFile/>", "<SoundFile>..\\outside\\birds.mp3</SoundFile>"),
         true, "refused sound file outside the project folder", "..\\outside\\birds.mp3" + soundMissing, noSound},
        {"sound by absolute path",
         Replaced(good, "<SoundFile/>", "<SoundFile>" + folder.File("outside/birds.mp3") + "</SoundFile>"), true,
         "refused sound file outside the project folder", folder.File("outside/birds.mp3") + soundMissing, noSound},
        {"sound missing", Replaced(good, "<SoundFile/>", "<SoundFile>Sound\\gone.mp3</SoundFile>"), true, "",
         "Sound\\gone.mp3" + soundMissing, noSound},
        {"hotspot image above the project",
         Replaced(good, "<AppearanceStyle>0</AppearanceStyle>",
                  "<AppearanceStyle>1</AppearanceStyle><NormalImage>\\..\\..\\outside\\plan.png</NormalImage>"),
         true, "refused hotspot image outside the project folder", "",
         [](const vctMap& map, const vctSkin&) {
             ASSERT_EQ(map.GetPathCount(), 1);
             // The refused image leaves the normal appearance image empty, while the hotspot
             // itself stays.
             EXPECT_TRUE(map.GetPaths()[0]->GetPoint(0)->GetHotspots()[0]->GetAppearanceImage(IMAGE_NORMAL).empty());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        vctMap map;
        vctSkin skin(SkinFolder());
        vcttest::CapturedLog log;
        wxString error;
        vcttest::WriteTextFile(ProjectFile(), c.text);
        // A failed read must set the error text, and a successful one must leave it empty.
        EXPECT_EQ(ReadProjectFile(ProjectFile(), skin, map, nullptr, &error), c.read);
        EXPECT_EQ(error.empty(), c.read);
        // An empty logLine skips the log check; it does not require an empty log.
        if (*c.logLine)
        {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        // messages is cleared before each row, so an empty expected message means no message was
        // shown at all.
        if (c.message.empty())
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_EQ(messages, std::vector<wxString>{c.message});
        if (c.read)
            c.check(map, skin);
    }
}

TEST_F(ProjectFileTest, WriteFailureIsReported)
{
    const auto map = MakeSmallProject();
    const vctSkin skin(SkinFolder());
    // A target whose folder does not exist and a target that is itself a folder must both fail
    // with an error text.
    for (const wxString& target : {folder.File("missing/Tour.vct"), ProjectFolder()})
    {
        SCOPED_TRACE(target);
        wxString error;
        EXPECT_FALSE(WriteProjectFile(target, skin, *map, &error));
        EXPECT_FALSE(error.empty());
    }
    // The failed write onto the project folder's own path leaves that folder in place.
    EXPECT_TRUE(wxFileName::DirExists(ProjectFolder()));
}
}
