/*
 * Tests the map, path, point and hotspot model against a temporary project whose scenes go into
 * the folder named after the project file. Paths are built from panoramas written outside the
 * project, which are copied or re-encoded into Scene/<path name>. After each edit the tests check
 * anchors, spacing, names and identifiers. The fixture sends user messages to a list so their
 * exact text and order can be checked, and restores the previous handler afterwards. Some tests
 * edit JPEG bytes to fake huge sizes or camera metadata. The last tests check that scenes made on
 * two threads match one-by-one work, and that a cancel leaves nothing behind.
 */
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"

#include "base/PictureReader.h"
#include "base/Progress.h"
#include "base/UserMessage.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cmath>
#include <set>
#include <unistd.h>

namespace
{
constexpr double RAD_TO_DEG = 180.0 / M_PI;

class MapPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project file Proj.vct and its folder Proj sit side by side. The folder must exist
        // before paths can write scenes into it.
        m_projectFile = m_temp.File("Proj.vct");
        m_projectDir = m_temp.File("Proj");
        ASSERT_TRUE(wxFileName::Mkdir(m_projectDir, 0777));
        // The map is given no name, only the project file. The blank-map test checks that its
        // project folder comes out as Proj.
        m_map = std::make_unique<vctMap>("", m_projectFile);
        // Every message must carry the program's title. Answering wxOK lets code that waits for an
        // answer go on.
        m_previousHandler = SetUserMessageHandler([this](const wxString& text, const wxString& title, long) {
            m_messages.push_back(text);
            EXPECT_EQ(title, "Sightway Vistacraft");
            return wxOK;
        });
    }

    // Putting the old handler back stops this fixture's lambda, which captures `this`, from
    // outliving the test.
    void TearDown() override { SetUserMessageHandler(m_previousHandler); }

    // A panorama file outside the project, as the author would pick it.
    wxString WritePanorama(const wxString& fileName, int width, int height, int variant = 0)
    {
        // The sources folder lies outside the project, so storing a scene always means copying or
        // re-encoding it into the project.
        const wxString folder = m_temp.File("sources");
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        const wxString path = folder + "/" + fileName;
        wxString error;
        EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(width, height, variant), path, &error))
            << error;
        return path;
    }

    // A path made from `count` panoramas named scene1.jpg, scene2.jpg, ...
    vctPath* MakePathFromImages(int count, int width = 400, int height = 200)
    {
        wxArrayString sources;
        wxArrayString names;
        // Names start at scene1, and each panorama gets its own index as its variant.
        for (int i = 1; i <= count; ++i)
        {
            names.Add(wxString::Format("scene%d.jpg", i));
            sources.Add(WritePanorama(names.Last(), width, height, i));
        }
        return m_map->CreatePathFromImages(sources, names, nullptr);
    }

    // Matches any recorded message that contains the text, for messages whose full wording
    // includes a path.
    bool MessageContains(const wxString& text) const
    {
        for (const wxString& message : m_messages)
            if (message.Contains(text))
                return true;
        return false;
    }

    vcttest::TempDir m_temp;
    wxString m_projectFile;
    wxString m_projectDir;
    std::unique_ptr<vctMap> m_map;
    std::vector<wxString> m_messages;
    UserMessageHandler m_previousHandler;
};

// A path of `count` plain points (no scene files), each at (0, 0).
void AddPlainPoints(vctPath& path, int count)
{
    for (int i = 0; i < count; ++i)
        path.AddPoint(std::make_unique<vctPoint>(&path));
}

// Collects the index of every point that is an anchor, for comparison with expected sets.
std::set<int> AnchorIndices(const vctPath& path)
{
    std::set<int> anchors;
    for (const auto& point : path.GetPoints())
        if (point->IsAnchor)
            anchors.insert(point->GetIndex());
    return anchors;
}

TEST_F(MapPathTest, BlankMapIsAWhiteSheetNamedNone)
{
    // A map without a picture is an 800 x 600 white image, spot-checked at its corners and centre.
    EXPECT_EQ(m_map->GetSize(), wxSize(800, 600));
    ASSERT_NE(m_map->GetMapImage(), nullptr);
    const wxImage& image = *m_map->GetMapImage();
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_EQ(image.GetGreen(799, 599), 255);
    EXPECT_EQ(image.GetBlue(400, 300), 255);
    EXPECT_EQ(m_map->GetName(), "None");
    EXPECT_EQ(m_map->GetSyncName(), "None");
    EXPECT_FALSE(m_map->IsHasMap);
    EXPECT_EQ(m_map->GetProjectDir(), m_projectDir);
    // -1 means no scene size has been fixed for the project yet.
    EXPECT_EQ(m_map->ProjectSceneWidth, -1);

    const wxString plan = m_temp.File("plan.png");
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeFloorPlan(300, 200), plan, nullptr));
    // With false the map keeps its name. With true the name is taken from the file without its
    // extension, while the sync name keeps the extension.
    EXPECT_TRUE(m_map->SetMapImage(plan, false)); // a replaced image keeps the name
    EXPECT_EQ(m_map->GetName(), "None");
    EXPECT_TRUE(m_map->SetMapImage(plan, true));
    EXPECT_EQ(m_map->GetName(), "plan");
    EXPECT_EQ(m_map->GetSyncName(), "plan.png");
    EXPECT_TRUE(m_map->IsHasMap);
    EXPECT_EQ(m_map->GetSize(), wxSize(300, 200));
}

TEST(EvenSceneSizeTest, SphericalKeepsTwoToOneOthersLoseOddColumnAndRow)
{
    // 4002 x 2001 is exactly 2:1. Dropping only the odd row would break that ratio, so two columns
    // go as well.
    EXPECT_EQ(EvenSceneSize(wxSize(4002, 2001)), wxSize(4000, 2000));
    EXPECT_EQ(EvenSceneSize(wxSize(4001, 2000)), wxSize(4000, 2000));
    // An odd width and an odd height each lose their last column or row, and sizes that are
    // already even are left as they are.
    EXPECT_EQ(EvenSceneSize(wxSize(3601, 1201)), wxSize(3600, 1200));
    EXPECT_EQ(EvenSceneSize(wxSize(8000, 4000)), wxSize(8000, 4000));
    EXPECT_EQ(EvenSceneSize(wxSize(3000, 801)), wxSize(3000, 800));
}

// The same proportions as 4002 x 2001, 4001 x 2000 and 3601 x 1201 at a tenth of the size.
TEST_F(MapPathTest, PanoramaKindAndInitialFieldOfViewFollowTheImageProportions)
{
    struct Case
    {
        int width, height;
        wxSize saved;
        int panoType;
        double fovInit;
    };
    // Only 402 x 201 is exactly 2:1, so only it is spherical (type 1, 90 degrees). The others are
    // type 3 with a field of view of atan(pi * height / width): 400 x 200 gives atan(pi/2) and 360
    // x 120 gives atan(pi/3).
    const Case cases[] = {
        {402, 201, wxSize(400, 200), 1, 90.0},
        {401, 200, wxSize(400, 200), 3, std::atan(M_PI / 2) * RAD_TO_DEG}, // about 57.5
        {361, 121, wxSize(360, 120), 3, std::atan(M_PI / 3) * RAD_TO_DEG}, // about 46.3
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%d x %d", c.width, c.height).ToStdString());
        // Resetting the size lets each case fix the project's scene size afresh instead of being
        // measured against the previous case.
        m_map->ProjectSceneWidth = -1;
        m_map->ProjectSceneHeight = -1;
        vctPath* path = MakePathFromImages(3, c.width, c.height);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(m_map->PanoType, c.panoType);
        EXPECT_NEAR(path->FovInit, c.fovInit, 1e-9);
        EXPECT_EQ(m_map->ProjectSceneWidth, c.saved.x);
        EXPECT_EQ(m_map->ProjectSceneHeight, c.saved.y);
        EXPECT_EQ(path->PathPicWidth, c.saved.x);
        EXPECT_EQ(path->PathPicHeight, c.saved.y);
        // TiltMin is the saved height in rows and TiltMax is 0, so the tilt limits span the whole
        // picture.
        EXPECT_EQ(path->TiltMin, c.saved.y);
        EXPECT_EQ(path->TiltMax, 0.0);
        ASSERT_EQ(path->GetPointCount(), 3);
        for (const auto& point : path->GetPoints())
        {
            wxImage saved(point->GetFilePath(), wxBITMAP_TYPE_JPEG);
            ASSERT_TRUE(saved.IsOk()) << point->GetFilePath();
            EXPECT_EQ(saved.GetSize(), c.saved);
            EXPECT_EQ(point->GetSize(), c.saved);
            ASSERT_NE(point->GetThumbnail(), nullptr);
            // Thumbnails are 100 rows high and keep the saved proportions: 400 x 200 gives 200 x
            // 100, and 360 x 120 gives 300 x 100.
            EXPECT_EQ(point->GetThumbnail()->GetSize(), wxSize(c.saved.x * 100 / c.saved.y, 100));
        }
    }
    EXPECT_TRUE(m_messages.empty());
    EXPECT_NEAR(std::atan(M_PI / 2) * RAD_TO_DEG, 57.5, 0.05);
    EXPECT_NEAR(std::atan(M_PI / 3) * RAD_TO_DEG, 46.3, 0.05);
}

TEST_F(MapPathTest, AJpegThatNeedsNoChangeIsCopiedByteForByteAndAnyOtherIsEncoded)
{
    const struct
    {
        const char* name;
        int width;
        int height;
        bool copied;
    } cases[] = {
        {"even.jpg", 400, 200, true},
        {"odd.jpg", 401, 200, false}, // cut to 400 x 200 first
        {"even.png", 400, 200, false},
    };
    for (const auto& c : cases)
    {
        m_map->ProjectSceneWidth = -1;
        m_map->ProjectSceneHeight = -1;
        wxArrayString sources;
        wxArrayString names;
        for (int i = 1; i <= 2; ++i)
        {
            sources.Add(WritePanorama(wxString::Format("%d-%s", i, c.name), c.width, c.height, i));
            // Stored names always end in .jpg, whatever the source's type.
            names.Add(wxString::Format("scene%d.jpg", i));
        }
        const vctPath* path = m_map->CreatePathFromImages(sources, names, nullptr);
        ASSERT_NE(path, nullptr) << c.name;
        const wxString written = path->GetPoint(0)->GetFilePath();
        // Whole file contents are compared, and they are equal only when the source was copied.
        EXPECT_EQ(vcttest::ReadBytes(written) == vcttest::ReadBytes(sources[0]), c.copied) << c.name;
        wxImage saved(written, wxBITMAP_TYPE_JPEG);
        EXPECT_EQ(saved.GetSize(), wxSize(400, 200)) << c.name;
        ASSERT_NE(path->GetPoint(0)->GetThumbnail(), nullptr);
        EXPECT_EQ(path->GetPoint(0)->GetThumbnail()->GetSize(), wxSize(200, 100)) << c.name;
    }
}

TEST_F(MapPathTest, APanoramaLargerThanAWholeDecodeMayHoldIsTakenAtAReducedSize)
{
    // The size is declared in the frame header, more pixels than a picture may be decoded
    // whole; the scans after it hold a small picture's data, which decodes as it can.
    const std::string small = vcttest::ReadBytes(WritePanorama("big.jpg", 512, 256, 1));
    for (const wxSize size : {wxSize(16384, 8192), wxSize(32768, 16384)})
    {
        SCOPED_TRACE(size.x);
        m_map->ProjectSceneWidth = -1;
        m_map->ProjectSceneHeight = -1;
        std::string jpeg = small;
        // This is the first frame header. After its two marker bytes come a two-byte length and a
        // one-byte precision, so bytes 5 and 6 hold the height and bytes 7 and 8 the width, high
        // byte first.
        const size_t frame = jpeg.find("\xFF\xC0");
        ASSERT_NE(frame, std::string::npos);
        // For 16384 x 8192 the height bytes become 0x20, 0x00 and the width bytes 0x40, 0x00.
        jpeg[frame + 5] = static_cast<char>(size.y >> 8);
        jpeg[frame + 6] = static_cast<char>(size.y & 0xFF);
        jpeg[frame + 7] = static_cast<char>(size.x >> 8);
        jpeg[frame + 8] = static_cast<char>(size.x & 0xFF);
        // the bytes such a picture needs at the least
        jpeg.resize(static_cast<size_t>(size.x) * size.y / 512 + 1000, '\0');
        wxArrayString sources;
        wxArrayString names;
        for (int i = 1; i <= 2; ++i)
        {
            sources.Add(m_temp.File(wxString::Format("big%d-%d.jpg", size.x, i)));
            vcttest::WriteBytes(sources.Last(), jpeg);
            names.Add(wxString::Format("scene%d.jpg", i));
        }
        const vctPath* path = m_map->CreatePathFromImages(sources, names, nullptr);
        ASSERT_NE(path, nullptr);
        // The declared size is kept as the path's size even though the picture is decoded at a
        // reduced size.
        EXPECT_EQ(path->PathPicWidth, size.x);
        EXPECT_EQ(path->GetPoint(1)->GetSize(), size);
        // The oversized file is stored byte for byte, while its thumbnail still comes out at 200 x
        // 100 from the reduced decode.
        EXPECT_EQ(vcttest::ReadBytes(path->GetPoint(1)->GetFilePath()), jpeg);
        ASSERT_NE(path->GetPoint(1)->GetThumbnail(), nullptr);
        EXPECT_EQ(path->GetPoint(1)->GetThumbnail()->GetSize(), wxSize(200, 100));
    }
}

TEST_F(MapPathTest, NewPathLiesOnAVerticalLineInItsSceneFolder)
{
    // Making a two-point path first makes the second path "Path2", with index 1.
    vctPath* first = MakePathFromImages(2);
    vctPath* path = MakePathFromImages(4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetName(), "Path2");
    EXPECT_EQ(path->GetIndex(), 1);
    EXPECT_EQ(path->PathColor, wxColour(0, 81, 229));
    EXPECT_EQ(path->PointColor, wxColour(255, 0, 0));
    // Both paths join the publish order in the order of their indices.
    EXPECT_EQ(m_map->GetPublishSettings().PublishPathOrder, (std::vector<int>{0, 1}));

    // x = (index + 1) * 20, from a quarter to three quarters of the 600 rows, evenly.
    const double ys[] = {150, 250, 350, 450};
    for (int i = 0; i < 4; ++i)
    {
        const vctPoint& point = *path->GetPoint(i);
        EXPECT_DOUBLE_EQ(point.X, 40.0);
        EXPECT_DOUBLE_EQ(point.Y, ys[i]);
        EXPECT_EQ(point.GetIndex(), i);
        EXPECT_EQ(point.PointID, i);
        EXPECT_EQ(point.GetParentIndex(), 1);
        EXPECT_EQ(point.GetName(), wxString::Format("scene%d", i + 1));
        EXPECT_EQ(point.GetSyncName(), wxString::Format("scene%d.jpg", i + 1));
        // Scenes are stored in Scene/<path name> inside the project folder.
        EXPECT_EQ(point.GetFilePath(), m_projectDir + wxString::Format("/Scene/Path2/scene%d.jpg", i + 1));
        EXPECT_TRUE(wxFileName::FileExists(point.GetFilePath()));
    }
    // A new path anchors only its first and last points.
    EXPECT_EQ(AnchorIndices(*path), (std::set<int>{0, 3}));
}

TEST_F(MapPathTest, TwoImagesOfDifferentSizesLeaveNoPathAndNoSceneSize)
{
    wxArrayString sources;
    sources.Add(WritePanorama("a.jpg", 400, 200));
    sources.Add(WritePanorama("b.jpg", 300, 150));
    wxArrayString names;
    names.Add("a.jpg");
    names.Add("b.jpg");
    vcttest::CapturedLog log;

    // The second file's size differs, so it is refused with a message. That leaves one scene, too
    // few for a path, which raises a second message and a log line.
    EXPECT_EQ(m_map->CreatePathFromImages(sources, names, nullptr), nullptr);
    EXPECT_EQ(m_map->GetPathCount(), 0);
    // The scene size fixed by the first file is undone when the path fails.
    EXPECT_EQ(m_map->ProjectSceneWidth, -1);
    EXPECT_EQ(m_map->ProjectSceneHeight, -1);
    EXPECT_TRUE(m_map->GetPublishSettings().PublishPathOrder.empty());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0], sources[1] + " size differs from the size of other files in the project.");
    EXPECT_EQ(m_messages[1], "At least two panoramic images are required for one path.");
    EXPECT_TRUE(log.Contains("the path is less than 2 points.may be the size is different."));
}

TEST_F(MapPathTest, FailedPathKeepsTheSizeOfTheProjectsScenes)
{
    ASSERT_NE(MakePathFromImages(2), nullptr);
    wxArrayString sources;
    sources.Add(WritePanorama("c.jpg", 400, 200));
    sources.Add(WritePanorama("d.jpg", 300, 150));
    EXPECT_EQ(m_map->CreatePathFromImages(sources, wxSplit("c.jpg,d.jpg", ','), nullptr), nullptr);
    // With an earlier path in place, the project's 400 x 200 survives the later failure.
    EXPECT_EQ(m_map->ProjectSceneWidth, 400);
    EXPECT_EQ(m_map->ProjectSceneHeight, 200);
}

TEST_F(MapPathTest, UnreadableAndTooFewImagesAreReported)
{
    vcttest::CapturedLog log;
    wxArrayString one;
    one.Add(WritePanorama("only.jpg", 400, 200));
    // A single file is below the minimum of two. It is only logged, since the messages checked
    // further on hold just the broken file's.
    EXPECT_EQ(m_map->CreatePathFromImages(one, wxSplit("only.jpg", ','), nullptr), nullptr);
    EXPECT_TRUE(log.Contains("scene count is less than 2."));

    const wxString broken = m_temp.File("broken.jpg");
    vcttest::WriteTextFile(broken, "not an image");
    wxArrayString sources;
    sources.Add(WritePanorama("x.jpg", 400, 200));
    sources.Add(broken);
    sources.Add(WritePanorama("y.jpg", 400, 200));
    // The unreadable middle file is skipped with a message, and the other two still make a path.
    vctPath* path = m_map->CreatePathFromImages(sources, wxSplit("x.jpg,broken.jpg,y.jpg", ','), nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPointCount(), 2);
    // Only the file name appears in the message, not its full path.
    EXPECT_EQ(m_messages, (std::vector<wxString>{"broken.jpg loading failed. Please check the image."}));
    // The last file of the list marks the far end, though the one before it was skipped.
    EXPECT_DOUBLE_EQ(path->GetPoint(1)->Y, 450.0);
}

TEST_F(MapPathTest, NamesThatLeaveTheProjectFolderAreRefused)
{
    wxArrayString sources;
    sources.Add(WritePanorama("a.jpg", 400, 200));
    sources.Add(WritePanorama("b.jpg", 400, 200));
    sources.Add(WritePanorama("c.jpg", 400, 200));
    // The name that climbs out of the project is refused and its scene skipped. The other two
    // still make a path, and no file lands outside the project.
    vctPath* path = m_map->CreatePathFromImages(sources, wxSplit("../../evil.jpg,b.jpg,c.jpg", ','), nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPointCount(), 2);
    EXPECT_TRUE(MessageContains("../../evil.jpg"));
    EXPECT_FALSE(wxFileName::FileExists(m_temp.File("evil.jpg")));
    EXPECT_FALSE(wxFileName::FileExists(m_projectDir + "/evil.jpg"));

    // A path name containing .. is not taken, so the name stays "Path1".
    path->SetName("../Escape");
    EXPECT_EQ(path->GetName(), "Path1");
    vctPoint* point = path->GetPoint(0);
    // The escaping sync name is refused. Point 0 keeps b.jpg, since the first source was skipped,
    // and its display name stays "b".
    point->SetSyncName("../../../outside.jpg", true);
    EXPECT_EQ(point->GetSyncName(), "b.jpg");
    EXPECT_EQ(point->GetName(), "b");

    m_messages.clear();
    // AddScene with an escaping name returns an empty path and adds no point.
    EXPECT_TRUE(path->AddScene(sources[0], "../x.jpg").empty());
    EXPECT_EQ(path->GetPointCount(), 2);
    EXPECT_TRUE(MessageContains("../x.jpg"));
}

TEST_F(MapPathTest, DeletingAPathRemovesOnlyItsSceneFolderInsideTheProject)
{
    vctPath* path = MakePathFromImages(2);
    ASSERT_NE(path, nullptr);
    const wxString sceneFolder = path->GetSceneFolder();
    ASSERT_TRUE(wxFileName::DirExists(sceneFolder));

    // A locked path is not deleted (result -1) and its scene files stay.
    path->IsLocked = true;
    EXPECT_EQ(m_map->DeletePath(path->GetIndex()), -1);
    EXPECT_EQ(m_map->GetPathCount(), 1);
    EXPECT_TRUE(wxFileName::FileExists(sceneFolder + "/scene1.jpg"));
    // An unknown index gives -2.
    EXPECT_EQ(m_map->DeletePath(42), -2);
    EXPECT_EQ(m_map->GetPathCount(), 1);

    path->IsLocked = false;
    // Deleting the unlocked path returns 0 and removes its scene folder and its publish-order
    // entry, but the shared Scene folder stays.
    EXPECT_EQ(m_map->DeletePath(0), 0);
    EXPECT_EQ(m_map->GetPathCount(), 0);
    EXPECT_FALSE(wxFileName::DirExists(sceneFolder));
    EXPECT_TRUE(m_map->GetPublishSettings().PublishPathOrder.empty());
    EXPECT_TRUE(wxFileName::DirExists(m_projectDir + "/Scene"));

    // A scene folder that is a link to somewhere else is left alone, and so is its target.
    vctPath* linked = MakePathFromImages(2);
    ASSERT_NE(linked, nullptr);
    const wxString outside = m_temp.File("Outside");
    ASSERT_TRUE(wxFileName::Mkdir(outside, 0777));
    vcttest::WriteTextFile(outside + "/keep.txt", "keep");
    // The real scene folder is moved away and replaced by a symbolic link to Outside. Deletion
    // still reports success, but must leave the link's target and its file in place.
    ASSERT_TRUE(wxRenameFile(linked->GetSceneFolder(), m_temp.File("moved")));
    ASSERT_EQ(symlink(outside.fn_str(), linked->GetSceneFolder().fn_str()), 0);
    EXPECT_EQ(m_map->DeletePath(linked->GetIndex()), 0);
    EXPECT_TRUE(wxFileName::FileExists(outside + "/keep.txt"));
}

TEST_F(MapPathTest, UpdateAnchorsMarksTheEndsOfEveryRunOfSelectedPoints)
{
    vctPath path(m_map.get());
    AddPlainPoints(path, 9);
    // Points 2, 3, 4 and 7 get selection 1, making the runs 2 to 4 and 7 alone. A run of one point
    // is both of its own ends.
    for (int index : {2, 3, 4, 7})
        path.SetPointSelection(index, 1, true);
    path.SetPointSelection(5, 3, true); // more than selected: not part of a run
    path.UpdateAnchors();
    EXPECT_EQ(AnchorIndices(path), (std::set<int>{2, 4, 7}));

    vctPath unselected(m_map.get());
    AddPlainPoints(unselected, 4);
    unselected.UpdateAnchors();
    // With nothing selected, the path's two ends become its anchors.
    EXPECT_EQ(AnchorIndices(unselected), (std::set<int>{0, 3}));

    vctPath locked(m_map.get());
    AddPlainPoints(locked, 4);
    locked.IsLocked = true;
    locked.UpdateAnchors();
    // A locked path gets no anchors at all.
    EXPECT_TRUE(AnchorIndices(locked).empty());
}

TEST_F(MapPathTest, RespacePointsSpacesEvenlyBetweenAnchors)
{
    vctPath path(m_map.get());
    AddPlainPoints(path, 8);
    const auto place = [&path](int position, double x, double y, bool anchor) {
        vctPoint& point = *path.GetPoint(position);
        point.X = x;
        point.Y = y;
        point.IsAnchor = anchor;
    };
    place(0, 0, 0, true);
    place(3, 30, 60, true);
    place(4, 90, 90, true); // neighbours: nothing between them
    place(6, 10, 10, true);
    place(7, 555, 777, false); // after the last anchor: stays
    path.GetPoint(5)->SetIndex(99);
    // Between anchors 0 at (0,0) and 3 at (30,60), points 1 and 2 take the thirds (10,20) and
    // (20,40). Between 4 at (90,90) and 6 at (10,10), point 5 takes the midpoint (50,50), and its
    // index 99 is reset to its position, 5.
    path.RespacePoints();

    EXPECT_DOUBLE_EQ(path.GetPoint(1)->X, 10);
    EXPECT_DOUBLE_EQ(path.GetPoint(1)->Y, 20);
    EXPECT_DOUBLE_EQ(path.GetPoint(2)->X, 20);
    EXPECT_DOUBLE_EQ(path.GetPoint(2)->Y, 40);
    EXPECT_DOUBLE_EQ(path.GetPoint(5)->X, 50);
    EXPECT_DOUBLE_EQ(path.GetPoint(5)->Y, 50);
    EXPECT_EQ(path.GetPoint(5)->GetIndex(), 5);
    EXPECT_DOUBLE_EQ(path.GetPoint(7)->X, 555);
    EXPECT_DOUBLE_EQ(path.GetPoint(7)->Y, 777);

    path.IsLocked = true;
    place(1, -1, -1, false);
    // On a locked path, respacing moves nothing.
    path.RespacePoints();
    EXPECT_DOUBLE_EQ(path.GetPoint(1)->X, -1);
}

TEST_F(MapPathTest, SwapPointsLeavesPositionsAndSelectionsWithThePlaces)
{
    vctPath path(m_map.get());
    AddPlainPoints(path, 3);
    vctPoint* first = path.GetPoint(0);
    vctPoint* third = path.GetPoint(2);
    first->X = 1;
    first->Y = 2;
    first->SetSelection(1, true);
    third->X = 5;
    third->Y = 6;
    third->SetSelection(2, true);
    // The point objects trade places but hand over their coordinates, so each position stays with
    // its place. Both end with selection 3, as the checks below expect.
    path.SwapPoints(0, 2);
    EXPECT_EQ(path.GetPoint(0), third);
    EXPECT_EQ(path.GetPoint(2), first);
    EXPECT_DOUBLE_EQ(third->X, 1);
    EXPECT_DOUBLE_EQ(third->Y, 2);
    EXPECT_DOUBLE_EQ(first->X, 5);
    EXPECT_EQ(third->GetSelection(), 3);
    EXPECT_EQ(first->GetSelection(), 3);
}

TEST_F(MapPathTest, AddSceneInsertsBeforeTheLastPoint)
{
    vctPath* path = MakePathFromImages(3);
    ASSERT_NE(path, nullptr);
    // The new scene is inserted before the last of three points, at position 2, with the next
    // point ID, 3.
    const wxString written = path->AddScene(WritePanorama("extra.jpg", 400, 200), "extra.jpg");
    EXPECT_EQ(written, path->GetSceneFolder() + "/extra.jpg");
    EXPECT_TRUE(wxFileName::FileExists(written));
    ASSERT_EQ(path->GetPointCount(), 4);
    const vctPoint& added = *path->GetPoint(2);
    EXPECT_EQ(added.GetName(), "extra");
    EXPECT_EQ(added.GetFilePath(), written);
    EXPECT_EQ(added.PointID, 3);
    EXPECT_EQ(added.GetIndex(), 2);
    // After the insert the four points are spaced evenly from 150 to 450, so position 2 lies at
    // 350.
    EXPECT_DOUBLE_EQ(added.Y, 150 + 2 * 100.0);

    // A scene of another size and a missing file are each refused with their own message, and the
    // count stays at 4.
    EXPECT_TRUE(path->AddScene(WritePanorama("small.jpg", 200, 100), "small.jpg").empty());
    EXPECT_TRUE(path->AddScene(m_temp.File("missing.jpg"), "missing.jpg").empty());
    EXPECT_EQ(m_messages, (std::vector<wxString>{"small.jpg is not the same size with the project.",
                                                 "missing.jpg load fail.Please check the image."}));
    EXPECT_EQ(path->GetPointCount(), 4);
}

TEST_F(MapPathTest, ASceneThatCannotBeWrittenLeavesTheSceneOfItsNameInPlace)
{
    vctPath* path = MakePathFromImages(3);
    ASSERT_NE(path, nullptr);
    const wxString existing = path->GetPoint(1)->GetFilePath();
    const wxString name = wxFileName(existing).GetFullName();
    const wxULongLong before = wxFileName::GetSize(existing);
    // A folder where the new picture is written first makes the write fail.
    ASSERT_TRUE(wxFileName::Mkdir(path->GetSceneFolder() + "/.new-" + name));

    // The write fails because a folder takes the staging name. The existing scene keeps its file
    // size and no point is added.
    EXPECT_TRUE(path->AddScene(WritePanorama("other.jpg", 400, 200), name).empty());
    EXPECT_EQ(wxFileName::GetSize(existing), before);
    EXPECT_EQ(path->GetPointCount(), 3);
    EXPECT_EQ(m_messages, std::vector<wxString>{name + " can not be written into the project folder."});
}

TEST_F(MapPathTest, DeletePointsRemovesSceneFilesUnlessLocked)
{
    vctPath* path = MakePathFromImages(4);
    ASSERT_NE(path, nullptr);
    const wxString lastFile = path->GetPoint(3)->GetFilePath();
    const wxString secondFile = path->GetPoint(1)->GetFilePath();

    path->IsLocked = true;
    // On a locked path, DeletePoints refuses and all four points stay.
    EXPECT_FALSE(path->DeletePoints({1}));
    EXPECT_EQ(path->GetPointCount(), 4);

    path->IsLocked = false;
    // Deleting through the map removes points 1 and 3 and their files. The two left become the
    // anchors at positions 0 and 1.
    EXPECT_TRUE(m_map->DeletePathPoints(path->GetIndex(), {1, 3}));
    EXPECT_EQ(path->GetPointCount(), 2);
    EXPECT_FALSE(wxFileName::FileExists(secondFile));
    EXPECT_FALSE(wxFileName::FileExists(lastFile));
    EXPECT_EQ(AnchorIndices(*path), (std::set<int>{0, 1}));

    vcttest::CapturedLog log;
    // An unknown path index fails and writes a log line.
    EXPECT_FALSE(m_map->DeletePathPoints(77, {0}));
    EXPECT_TRUE(log.Contains("Path is not founded"));
}

TEST_F(MapPathTest, NextFreeNamesIgnoreCase)
{
    auto first = std::make_unique<vctPath>(m_map.get());
    auto second = std::make_unique<vctPath>(m_map.get());
    second->SetName("path2");
    m_map->AddPath(std::move(first));
    m_map->AddPath(std::move(second));
    // "path2" takes the number 2 although its case differs, so the next free name is "Path3".
    EXPECT_EQ(m_map->MakeChildName(), "Path3");
    EXPECT_EQ(m_map->FindPathByName("PATH2")->GetName(), "path2");
    // Lookup ignores case by default, but with true it matches case exactly and finds nothing.
    EXPECT_EQ(m_map->FindPathByName("PATH2", true), nullptr);

    vctPath path(m_map.get());
    AddPlainPoints(path, 1);
    vctPoint& point = *path.GetPoint(0);
    EXPECT_EQ(point.AddHotspotAt(0, 0)->GetName(), "Hotspot1");
    EXPECT_EQ(point.AddHotspotAt(0, 0)->GetName(), "Hotspot2");
    point.AddHotspotAt(0, 0);
    point.DeleteHotspots({1});
    EXPECT_EQ(point.MakeChildName(), "Hotspot2");
    // Deleting the second hotspot frees its name, so the next one is named "Hotspot2" again, but
    // it takes index 3.
    EXPECT_EQ(point.AddHotspotAt(0, 0)->GetIndex(), 3); // indices are never reused
}

TEST_F(MapPathTest, HotspotAddedAtAPositionStartsWithUnsetLinkAngles)
{
    vctPath path(m_map.get());
    path.TiltInit = 12.0;
    AddPlainPoints(path, 1);
    vctHotspot* hotspot = path.GetPoint(0)->AddHotspotAt(1200, 380);
    EXPECT_EQ(hotspot->GetX(), 1200);
    EXPECT_EQ(hotspot->GetY(), 380);
    EXPECT_EQ(hotspot->GetExtentWidth(), 40);
    // 6000 is the value these link angles start with when a hotspot is added at a position. The
    // source tilt starts at the path's initial tilt, 12.
    EXPECT_EQ(hotspot->GetLinkDetail().SrcPan2, 6000);
    EXPECT_EQ(hotspot->GetLinkDetail().SrcFov2, 6000);
    EXPECT_EQ(hotspot->GetLinkDetail().DestPan, 6000);
    EXPECT_EQ(hotspot->GetLinkDetail().SrcTilt2, 12.0);
    EXPECT_EQ(path.GetPoint(0)->GetHotspotCount(), 1);
}

// A project file read back with gaps in its numbering (after deletions), as the reader
// builds it: construct, overwrite the identifiers, append.
TEST(CountersAfterReadTest, LaterObjectsNeverReuseAnIdentifier)
{
    vctMap map;
    vctPath* read = nullptr;
    // Identifiers 5 and 2 are set after construction, as a reader does, and the paths are appended
    // in that order.
    for (int index : {5, 2})
    {
        auto path = std::make_unique<vctPath>(&map);
        path->SetIndex(index);
        read = path.get();
        map.AddPath(std::move(path));
    }
    auto point = std::make_unique<vctPoint>(read);
    point->PointID = 7;
    vctPoint* readPoint = point.get();
    read->AddPoint(std::move(point));
    auto hotspot = std::make_unique<vctHotspot>(readPoint, map.GetHotspotDefaults());
    hotspot->SetIndex(4);
    readPoint->AddHotspot(std::move(hotspot));

    // New objects must take numbers above every identifier read so far: above path 5, point 7 and
    // hotspot 4.
    EXPECT_GT(vctPath(&map).GetIndex(), 5);
    EXPECT_GT(vctPoint(read).PointID, 7);
    EXPECT_GT(vctHotspot(readPoint, map.GetHotspotDefaults()).GetIndex(), 4);
    // The publish order follows the order the paths were appended, 5 then 2, not their numbers.
    EXPECT_EQ(map.GetPublishSettings().PublishPathOrder, (std::vector<int>{5, 2}));
}

TEST(PointTest, HitTestCoversTheTenPixelSquareAroundThePoint)
{
    vctMap map;
    vctPath path(&map);
    vctPoint point(&path);
    point.X = 100.7;
    point.Y = 50.2;
    EXPECT_TRUE(point.HitTest(95, 45));
    EXPECT_TRUE(point.HitTest(104.9, 54.9));
    EXPECT_FALSE(point.HitTest(105, 50));
    // The hits fit the square from 95 up to, but not including, 105, and from 45 to 55. So 95 and
    // 104.9 hit, while 94.5 and 105 miss.
    EXPECT_FALSE(point.HitTest(94.5, 50));
    EXPECT_FALSE(point.HitTest(100, 55));

    point.SetSelection(1, true);
    point.SetSelection(2, false);
    // The values read back are 1 after (1, true), 3 after (2, false) and 0 after (0, true).
    EXPECT_EQ(point.GetSelection(), 3);
    point.SetSelection(0, true);
    EXPECT_EQ(point.GetSelection(), 0);
}

TEST_F(MapPathTest, ThumbnailIsMadeFromTheSceneFileWhenMissing)
{
    vctPath* path = MakePathFromImages(2);
    ASSERT_NE(path, nullptr);
    // This point is never added to the path. Giving it the name of an existing scene file lets its
    // thumbnail be made from that file on first request.
    vctPoint fresh(path);
    fresh.SetSyncName("scene1.jpg", true);
    const wxImage* thumbnail = fresh.GetThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetSize(), wxSize(200, 100));

    vcttest::CapturedLog log;
    // An empty image is refused with a log line, and the thumbnail already made stays the same
    // object.
    fresh.SetThumbnail(wxImage());
    EXPECT_TRUE(log.Contains("set thumbnail image fail."));
    EXPECT_EQ(fresh.GetThumbnail(), thumbnail);
}
}

namespace
{
// `jpeg` with a header segment after its start: an XMP packet of photo-sphere attributes or
// an EXIF orientation.
std::string WithSegment(std::string jpeg, const std::string& payload)
{
    // The segment length counts its own two length bytes but not the two marker bytes. The segment
    // goes at offset 2, right after the start-of-image marker.
    const size_t length = payload.size() + 2;
    jpeg.insert(2, std::string{'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)}
                       + payload);
    return jpeg;
}

std::string Sphere(const std::string& attributes)
{
    // The namespace identifier is 29 bytes, including its terminating zero byte, and is followed
    // by a description that declares an equirectangular projection plus the given attributes.
    return std::string("http://ns.adobe.com/xap/1.0/\0", 29)
           + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
             "<rdf:Description xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\" "
             "GPano:ProjectionType=\"equirectangular\" "
           + attributes + "/></rdf:RDF></x:xmpmeta>";
}

std::string Orientation(int value)
{
    // The given value is placed as a single byte after the fixed 25-byte header, followed by six
    // zero bytes.
    return std::string("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25)
           + static_cast<char>(value) + std::string(6, '\0');
}
}

// What the camera wrote shapes the path: a band of latitudes is placed in its sphere with
// matching tilt limits, a stored initial view opens the path, an upright turn is applied;
// without any the path is as it always was.
TEST_F(MapPathTest, WhatTheCameraWroteShapesTheNewPath)
{
    const struct
    {
        const char* what;
        int width, height;
        std::string segment;
        wxSize scene;
        double tiltMax, tiltMin; // rows
        double pan, tilt, fov;
        bool copied;
    } cases[] = {
        {"nothing written", 400, 200, std::string(), {400, 200}, 0, 200, 0, 0, 90, true},
        {"a band from 18 degrees up to 54 down", 400, 80,
         Sphere("GPano:FullPanoWidthPixels=\"800\" GPano:FullPanoHeightPixels=\"400\" "
                "GPano:CroppedAreaImageWidthPixels=\"800\" GPano:CroppedAreaImageHeightPixels=\"160\" "
                "GPano:CroppedAreaLeftPixels=\"0\" GPano:CroppedAreaTopPixels=\"160\""),
         {400, 200}, 80, 160, 0, 0, 90, false},
        {"an initial view", 400, 200,
         Sphere("GPano:PoseHeadingDegrees=\"10\" GPano:InitialViewHeadingDegrees=\"280\" "
                "GPano:InitialViewPitchDegrees=\"-20\" GPano:InitialHorizontalFOVDegrees=\"70\""),
         {400, 200}, 0, 200, -90, -20, 70, true},
        {"turned a quarter", 200, 400, Orientation(6), {400, 200}, 0, 200, 0, 0, 90, false},
    };
    // The counter keeps each case's file names unique, so no case overwrites another's sources.
    int pathCount = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh map for each case, so every case fixes its own project scene size.
        m_map = std::make_unique<vctMap>("", m_projectFile);
        wxArrayString sources;
        wxArrayString names;
        for (int i = 0; i < 2; ++i)
        {
            const wxString plain = WritePanorama(wxString::Format("%d-%d.jpg", pathCount, i), c.width, c.height, i);
            sources.Add(m_temp.File(wxString::Format("camera-%d-%d.jpg", pathCount, i)));
            const std::string bytes = vcttest::ReadBytes(plain);
            // Cases without a segment use the written panorama unchanged.
            vcttest::WriteBytes(sources.Last(), c.segment.empty() ? bytes : WithSegment(bytes, c.segment));
            names.Add(wxString::Format("scene%d.jpg", i));
        }
        ++pathCount;
        const vctPath* path = m_map->CreatePathFromImages(sources, names, nullptr);
        ASSERT_NE(path, nullptr);
        // The quarter-turned 200 x 400 picture is stored upright at 400 x 200. The band is placed
        // into a 400 x 200 sphere.
        EXPECT_EQ(wxSize(path->PathPicWidth, path->PathPicHeight), c.scene);
        EXPECT_EQ(m_map->PanoType, PANO_TYPE_SPHERICAL);
        EXPECT_DOUBLE_EQ(path->TiltMax, c.tiltMax);
        EXPECT_DOUBLE_EQ(path->TiltMin, c.tiltMin);
        // For the initial view, heading 280 minus the pose heading 10 is 270, expected as -90.
        // Pitch -20 and field of view 70 are taken as written.
        EXPECT_NEAR(path->PanInit, c.pan, 1e-9);
        EXPECT_NEAR(path->TiltInit, c.tilt, 1e-9);
        EXPECT_NEAR(path->FovInit, c.fov, 1e-9);
        const wxString scene = path->GetPoint(0)->GetFilePath();
        // Only the cases that need no pixel change are copied. The band and the turned picture are
        // re-encoded.
        EXPECT_EQ(vcttest::ReadBytes(scene) == vcttest::ReadBytes(sources[0]), c.copied);
        const wxImage stored(scene);
        ASSERT_EQ(stored.GetSize(), c.scene);
        // The band's full sphere is 800 x 400, cropped from row 160 to row 320. At half size that
        // is rows 80 to 160, which are the tilt limits, so stored row 120 shows source row 40.
        if (c.tiltMax > 0)
        {
            // Filled above and below the band; the band holds the picture.
            EXPECT_LT(stored.GetRed(200, 40) + stored.GetGreen(200, 40) + stored.GetBlue(200, 40), 30);
            EXPECT_LT(stored.GetRed(200, 180) + stored.GetGreen(200, 180) + stored.GetBlue(200, 180), 30);
            const wxImage source(sources[0]);
            EXPECT_NEAR(stored.GetRed(100, 120), source.GetRed(100, 40), 24);
        }
    }
}

// Panoramas of another size: the question names them with their sizes; Yes brings them to
// the path's size, No leaves them out, Cancel takes none.
TEST_F(MapPathTest, PanoramasOfAnotherSizeAreResampledOrLeftOutAsTheAuthorAnswers)
{
    const wxString fits = WritePanorama("fits.jpg", 400, 200);
    const wxString larger = WritePanorama("larger.png", 800, 400, 2);
    const wxString smaller = WritePanorama("smaller.jpg", 300, 150, 3);
    // There is one question per answer. Yes keeps all three files, No drops the two of another
    // size, and Cancel drops all of them.
    for (const int answer : {wxYES, wxNO, wxCANCEL})
    {
        SCOPED_TRACE(answer);
        m_messages.clear();
        long style = 0;
        SetUserMessageHandler([&](const wxString& text, const wxString&, long asked) {
            m_messages.push_back(text);
            style = asked;
            return answer;
        });
        wxArrayString files;
        wxArrayString names;
        for (const wxString& file : {fits, larger, smaller})
        {
            files.Add(file);
            names.Add(wxFileName(file).GetFullName());
        }
        // No size is given, so the first file's 400 x 200 is the one the others are measured
        // against, as the message shows.
        const OtherSizeAnswer chosen = KeepScenesOfSize(files, names, wxSize());
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].Contains(larger + ": 800 x 400\n" + smaller + ": 300 x 150")) << m_messages[0];
        EXPECT_TRUE(m_messages[0].Contains("400 x 200")) << m_messages[0];
        // The question offers Yes, No and Cancel.
        EXPECT_EQ(style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        const size_t kept[] = {3, 1, 0};
        EXPECT_EQ(files.size(), kept[answer == wxYES ? 0 : answer == wxNO ? 1 : 2]);
        EXPECT_EQ(names.size(), files.size());
        if (chosen != OtherSizeAnswer::Resample)
            continue;
        m_map = std::make_unique<vctMap>("", m_projectFile);
        // The trailing true lets the path resample scenes of another size to its own.
        vctPath* path = m_map->CreatePathFromImages(files, names, nullptr, true);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->GetPointCount(), 3);
        for (const auto& point : path->GetPoints())
        {
            EXPECT_EQ(point->GetSize(), wxSize(400, 200));
            EXPECT_EQ(wxImage(point->GetFilePath()).GetSize(), wxSize(400, 200));
            ASSERT_NE(point->GetThumbnail(), nullptr);
            EXPECT_EQ(point->GetThumbnail()->GetSize(), wxSize(200, 100));
        }
        // Resampled, not cut: the stored scene is the whole larger one at half its size.
        const wxImage source(larger);
        const wxImage stored(path->GetPoint(1)->GetFilePath());
        const auto difference = [&stored](const wxImage& other) {
            double sum = 0;
            for (int i = 0; i < 400 * 200 * 3; ++i)
                sum += std::abs(stored.GetData()[i] - other.GetData()[i]);
            return sum / (400 * 200 * 3);
        };
        const double toHalf = difference(source.Scale(400, 200, wxIMAGE_QUALITY_HIGH));
        // The stored scene must be close to the whole larger image halved (mean byte difference
        // under 12), and at least twice as far from its top-left 400 x 200 crop.
        EXPECT_LT(toHalf, 12.0);
        EXPECT_LT(2 * toHalf, difference(source.GetSubImage(wxRect(0, 0, 400, 200))));
        // Adding one more of another size to the path.
        EXPECT_TRUE(path->AddScene(smaller, "again.jpg").empty());
        // Without the flag the smaller picture is refused, and with true it is resampled and
        // added, giving four points.
        EXPECT_FALSE(path->AddScene(smaller, "again.jpg", true).empty());
        EXPECT_EQ(path->GetPointCount(), 4);
    }
    // This replaces the handler that captures this test's loop locals by reference, before they go
    // out of scope.
    SetUserMessageHandler([this](const wxString& text, const wxString&, long) {
        m_messages.push_back(text);
        return wxOK;
    });
}

// The scenes are read and written on two threads; the path is what one scene after the
// other makes: the same points in the same order, the same messages in the same order, the
// same bytes in every scene file, nothing staged left behind.
TEST_F(MapPathTest, ScenesMadeOnTwoThreadsAreThoseOfOneAfterTheOther)
{
    const struct
    {
        const char* name;
        int width, height;
    } panoramas[] = {{"a.jpg", 400, 200}, {"b.png", 400, 200}, {"c.jpg", 401, 200}, {"broken.jpg", 0, 0},
                     {"d.jpg", 300, 150}, {"e.png", 400, 200}, {"f.jpg", 400, 200}, {"g.jpg", 400, 200}};
    wxArrayString sources;
    wxArrayString names;
    int variant = 0;
    for (const auto& panorama : panoramas)
    {
        // Every stored name ends in .jpg, whatever the source's type.
        names.Add(wxString(panorama.name).BeforeLast('.') + ".jpg");
        if (panorama.width == 0)
        {
            sources.Add(m_temp.File(panorama.name));
            // These bytes load as no picture, so this source fails to load.
            vcttest::WriteBytes(sources.Last(), "\xFF\xD8\xFF\xE0 not a picture");
            continue;
        }
        sources.Add(WritePanorama(panorama.name, panorama.width, panorama.height, ++variant));
    }
    const vctPath* path = m_map->CreatePathFromImages(sources, names, nullptr);
    ASSERT_NE(path, nullptr);
    // The broken file and the 300 x 150 one are refused. Their messages come in source order,
    // which is the order one-by-one work would give.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0], "broken.jpg loading failed. Please check the image.");
    EXPECT_EQ(m_messages[1], sources[4] + " size differs from the size of other files in the project.");
    const wxString taken[] = {"a", "b", "c", "e", "f", "g"};
    ASSERT_EQ(path->GetPointCount(), 6);

    // The reference: each scene read and written alone, into another project.
    vcttest::TempDir other;
    vctMap otherMap("", other.File("Other.vct"));
    wxFileName::Mkdir(other.File("Other"), 0777);
    vctPath reference(&otherMap);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(taken[i].ToStdString());
        const vctPoint& point = *path->GetPoint(i);
        EXPECT_EQ(point.GetName(), taken[i]);
        const int source = names.Index(taken[i] + ".jpg");
        vctSceneSource scene;
        ASSERT_TRUE(ReadSceneSource(sources[source], scene));
        // Each reference scene is read and written alone into another project at 400 x 200. The
        // path's file must match it byte for byte.
        const wxString alone = reference.WriteScene(scene, wxSize(400, 200), taken[i] + ".jpg", 90);
        ASSERT_FALSE(alone.empty());
        EXPECT_TRUE(vcttest::ReadBytes(point.GetFilePath()) == vcttest::ReadBytes(alone));
        EXPECT_EQ(point.GetMadeThumbnail().GetSize(), wxSize(200, 100));
    }
    wxArrayString inFolder;
    // Hidden files are listed too, so a leftover staged file would push the count past six.
    wxDir::GetAllFiles(path->GetSceneFolder(), &inFolder, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(inFolder.size(), 6u);
}

// Cancel while the threads still work: no path, no scene file, no folder, the sizes as
// they were.
TEST_F(MapPathTest, ACancelledPathLeavesNothingBehind)
{
    wxArrayString sources;
    wxArrayString names;
    for (int i = 0; i < 8; ++i)
    {
        names.Add(wxString::Format("s%d.jpg", i));
        sources.Add(WritePanorama(wxString::Format("s%d.png", i), 400, 200, i));
    }
    vcttest::RecordingSink sink;
    // cancelAt is 40. The last recorded value must be at least 40 and below 100, so the run
    // stopped partway.
    sink.cancelAt = 40;
    ProgbarSetter setter(&sink, "", 0, 100);
    EXPECT_EQ(m_map->CreatePathFromImages(sources, names, &setter), nullptr);
    ASSERT_FALSE(sink.values.empty());
    EXPECT_GE(sink.values.back(), 40);
    EXPECT_LT(sink.values.back(), 100);
    wxArrayString left;
    // Files, folders and hidden entries are all listed, so not even an empty Scene folder may
    // remain.
    wxDir::GetAllFiles(m_projectDir, &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left[0];
    EXPECT_FALSE(wxFileName::DirExists(m_projectDir + "/Scene/Path1"));
    // The scene size is undone, as after any failed path.
    EXPECT_EQ(m_map->ProjectSceneWidth, -1);
    EXPECT_EQ(m_map->GetPathCount(), 0);
}
