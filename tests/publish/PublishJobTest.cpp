#include "publish/PublishJob.h"

#include "publish/SceneTileCache.h"

#include "base/AppPaths.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/publish/PublishTestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <unistd.h>

namespace
{
using pubtest::SampleProject;
using pubtest::TextAt;

// The walk video frames as the variants of the scenes they show.
std::vector<int> VariantsOf(const wxString& video, int frames, int width, int height)
{
    const vcttest::DecodedVideo decoded = vcttest::DecodeVideoFile(video);
    EXPECT_TRUE(decoded.opened) << video;
    EXPECT_EQ(decoded.width, width) << video;
    EXPECT_EQ(decoded.height, height) << video;
    EXPECT_EQ(static_cast<int>(decoded.frames.size()), frames) << video;
    std::vector<int> variants;
    for (const vcttest::DecodedFrame& frame : decoded.frames)
        variants.push_back(pubtest::VariantShown(frame.picture));
    return variants;
}

// The variants of the scenes at walking positions first..last.
std::vector<int> Scenes(int first, int last)
{
    std::vector<int> variants;
    for (int position = first; position <= last; ++position)
        variants.push_back(pubtest::VariantOfPosition(position));
    return variants;
}

std::vector<long> Numbers(const wxString& list)
{
    std::vector<long> numbers;
    wxStringTokenizer parts(list, ",", wxTOKEN_RET_EMPTY_ALL);
    while (parts.HasMoreTokens())
    {
        const wxString part = parts.GetNextToken();
        long number = -1;
        if (!part.empty() && part.ToLong(&number))
            numbers.push_back(number);
        else if (!part.empty() || parts.HasMoreTokens())
            numbers.push_back(-1);
    }
    return numbers;
}

bool Contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

class PublishJobTest : public testing::Test
{
protected:
    PublishJobTest() : skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"))
    {
        AppPaths::SetProgramFolder(vcttest::ProgramFolder());
    }

    vctPublishOptions Options(const vctMap& map, bool web)
    {
        vctPublishOptions options = MakePublishOptions(map, skin, false);
        options.localView = !web;
        return options;
    }

    wxString Resource(const char* file) const
    {
        return AppPaths::Join(AppPaths::Join(vcttest::ProgramFolder(), RESOURCE_FOLDER_NAME), file);
    }

    wxString Page(const wxSize& size, const wxString& loadingWindow) const
    {
        return Page(wxString::Format("%d", size.GetWidth()), wxString::Format("%d", size.GetHeight()), loadingWindow);
    }

    wxString Page(const wxString& width, const wxString& height, const wxString& loadingWindow) const
    {
        return wxString::Format(
            "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
            "<title>Virtual Tour Created By Sightway</title>\n</head>\n"
            "<body leftMargin=\"0\" topMargin=\"0\" rightMargin=\"0\" bottomMargin=\"0\">\n"
            "<script type=\"text/javascript\" src=\"swfObject.js\" onerror=\"window.vctBootMissing=true\"></script>\n"
            "<div id=\"flashcontent\">\n"
            "To view virtual tour properly, Flash Player 9.0.28 or later version is needed.Please download the latest "
            "version of <a href=\"http://www.sightway.com/download/player.html\" target=\"_blank\">Flash Player</a> "
            "and install it on your computer.</div>\n"
            "<script type=\"text/javascript\">if(!window.SWFObject)document.getElementById(\"flashcontent\")"
            ".textContent=\"This tour cannot be shown: swfObject.js \"+(window.vctBootMissing?\"is missing from the "
            "tour folder.\":\"in the tour folder is damaged.\");</script>\n"
            "<script type=\"text/javascript\">\n"
            "var so = new SWFObject(\"vctPlayer.swf\", \"sotester\", \"%s\", \"%s\", \"9.0.0\", \"#FFFFFF\");"
            "so.addVariable(\"iniFile\", \"config.bin\");so.addParam(\"allowNetworking\", \"all\");\n"
            "so.addParam(\"allowScriptAccess\", \"always\");\nso.addParam(\"allowFullScreen\", \"true\");\n"
            "so.addParam(\"scale\", \"noscale\"); \nso.addVariable(\"lwImg\", \"%s\");\nso.write(\"flashcontent\"); \n"
            "</script>\n</body>\n</html>\n",
            width, height, loadingWindow);
    }

    vctSkin skin;
    vcttest::TempDir output;
    pubtest::RecordingSink sink;
};

TEST_F(PublishJobTest, LocalRunWritesExactlyTheTourFolder)
{
    SampleProject project({3, 2});
    vctMap& map = project.Map();
    vctPath& first = project.PathAt(0);
    first.SoundFile = project.AddProjectFile("Sound/walk.mp3", "ID3 sound");
    PublishSettings& settings = map.GetPublishSettings();
    settings.CreateAutoRunInf = true;
    settings.LwFile = project.AddProjectFile("DImage/loading.gif", "GIF89a");
    settings.PublishPathOrder.push_back(17); // a path that is gone: skipped without a word
    settings.EmbedSnippet = true; // and the page fills the window, as in a new project

    const wxString page = project.AddProjectFile("DImage/page.htm", "<html>inside</html>");
    const wxString outside = AppPaths::Join(project.Root(), "outside.htm");
    vcttest::WriteTextFile(outside, "<html>outside</html>");
    vctHotspot& toPage = *first.GetPoint(0)->AddHotspotAt(5, 5);
    toPage.GetLinkDetail().LinkToType = LINK_TO_URL;
    toPage.GetLinkDetail().URL = page;
    toPage.SetHintValue("Read more");
    vctHotspot& toOutside = *first.GetPoint(1)->AddHotspotAt(5, 5);
    toOutside.GetLinkDetail().LinkToType = LINK_TO_URL;
    toOutside.GetLinkDetail().URL = outside;
    ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, map));
    const auto before = pubtest::Snapshot(project.Root());

    pubtest::CapturedMessages messages;
    vctPublishJob job(&map, "tour", output.Path(), 1);
    job.SetProgressSink(&sink);
    const vctPublishOptions options = Options(map, false);
    ASSERT_TRUE(job.PublishLocal(options));
    EXPECT_TRUE(messages.Texts().empty());

    const wxString out = AppPaths::Join(output.Path(), "tour");
    EXPECT_EQ(job.GetOutputFolder(), out + "/");
    std::set<wxString> expected{"tour.html", "swfObject.js", "vctPlayer.swf", "config.bin", "images.bin",
                                      "Path1/", "Path1/Path1.flv", "Path2/", "Path2/Path2.flv", "Sound/",
                                      "Sound/walk.mp3", "loading.gif", "page.htm", "autorun.inf", "tour_embed.html",
                                      // script copies, for the page opened from disk
                                      "config.bin.js", "images.bin.js", "vctPlayer.swf.js", "Path1/Path1.flv.js",
                                      "Path2/Path2.flv.js"};
    const std::set<wxString> tiles1 = pubtest::TileItems(first, 0, 3, true);
    const std::set<wxString> tiles2 = pubtest::TileItems(project.PathAt(1), 0, 2, true);
    expected.insert(tiles1.begin(), tiles1.end());
    expected.insert(tiles2.begin(), tiles2.end());
    EXPECT_EQ(pubtest::ListTree(out), expected);
    std::set<wxString> written;
    for (const wxString& item : job.GetWrittenItems())
        written.insert(item);
    // The files, and each tile set as its folder, whose files it holds.
    std::set<wxString> files;
    std::copy_if(expected.begin(), expected.end(), std::inserter(files, files.end()), [](const wxString& item) {
        const bool tiled = item.Contains("/tiles/");
        return tiled ? item.EndsWith("/") && item.Freq('/') == 3 : !item.EndsWith("/");
    });
    EXPECT_EQ(written, files);

    // Videos: one frame per scene, in walking order, at the project size.
    EXPECT_EQ(VariantsOf(out + "/Path1/Path1.flv", 3, 256, 128), Scenes(0, 2));
    EXPECT_EQ(VariantsOf(out + "/Path2/Path2.flv", 2, 256, 128), Scenes(0, 1));

    // config.bin unscrambles into the document of the project.
    const std::string text = pubtest::UnscrambleConfig(out + "/config.bin");
    XmlDocument document;
    ASSERT_NO_THROW(document.Parse(text)) << text.substr(0, 200);
    const XmlElement root = document.Root("Root");
    EXPECT_EQ(TextAt(root, "System/releasePath"), out + "/");
    EXPECT_EQ(TextAt(root, "System/isLocalView"), "true");
    EXPECT_EQ(TextAt(root, "System/isPreview"), "false");
    EXPECT_EQ(TextAt(root, "System/skinFilePath"), "images/" + wxFileName(options.skinMovie).GetFullName());
    const std::vector<XmlElement> walkLines = root.Child("WalkLineSet").Children("WalkLine");
    ASSERT_EQ(walkLines.size(), 2u);
    EXPECT_EQ(TextAt(walkLines[0], "name"), "Path1");
    EXPECT_EQ(TextAt(walkLines[0], "bgSound"), "Sound/walk.mp3");
    EXPECT_EQ(TextAt(walkLines[1], "bgSound"), "");
    const std::vector<long> stamps = Numbers(TextAt(walkLines[0], "timeStamp"));
    ASSERT_EQ(stamps.size(), 3u) << TextAt(walkLines[0], "timeStamp");
    EXPECT_GT(stamps[0], 0);
    EXPECT_LT(stamps[1], stamps[2]);
    EXPECT_LE(stamps[2], wxFileName::GetSize(out + "/Path1/Path1.flv").ToULong());
    const std::vector<XmlElement> hotspots = walkLines[0].Child("HotspotSet").Children("Hotspot");
    ASSERT_EQ(hotspots.size(), 2u);
    EXPECT_EQ(TextAt(hotspots[0], "action"), "linkURL(page.htm,_blank)");
    EXPECT_EQ(TextAt(hotspots[1], "action"), "linkURL(http://" + outside + ",_blank)");
    EXPECT_EQ(pubtest::ReadBytes(out + "/page.htm"), "<html>inside</html>");
    EXPECT_EQ(root.Child("MapSet").Child("LineSet").Children("Line").size(), 2u);
    // Each scene's tile set, in walking order.
    const std::vector<XmlElement> sets = walkLines[0].Child("TileSet").Children("Tiles");
    ASSERT_EQ(sets.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TextAt(sets[i], "time"), wxString::Format("%d", i));
        const wxString folder = TextAt(sets[i], "folder");
        EXPECT_TRUE(tiles1.count(folder + "preview.jpg")) << folder;
        EXPECT_EQ(folder, "Path1/tiles/" + vctSceneTileCache::Key(first.GetPoint(i)->GetFilePath(), 512).Left(16) + "/");
        EXPECT_EQ(TextAt(sets[i], "width"), "256");
        EXPECT_EQ(TextAt(sets[i], "height"), "128");
        EXPECT_EQ(TextAt(sets[i], "tileSize"), "512");
    }

    // images.bin: every picture stored under images/, in the order added.
    const std::vector<pubtest::ArchiveEntry> entries = pubtest::ReadArchive(out + "/images.bin");
    std::vector<wxString> names;
    for (const pubtest::ArchiveEntry& entry : entries)
    {
        names.push_back(entry.name);
        EXPECT_EQ(entry.method, wxZIP_METHOD_STORE) << entry.name;
    }
    EXPECT_EQ(names, (std::vector<wxString>{"images/fullscreenbar.swf", "images/vctWaitingSwf.swf",
                                            "images/" + wxFileName(options.skinMovie).GetFullName(),
                                            "images/floorplan.png", "images/Path1_scene01_Hotspot1.png"}));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].data, pubtest::ReadBytes(Resource(FULL_SCREEN_BAR_FILE)));

    EXPECT_EQ(pubtest::ReadBytes(out + "/tour.html"), Page("100%", "100%", "loading.gif").utf8_string());
    const wxSize size = skin.GetMainWindowSize();
    EXPECT_EQ(pubtest::ReadBytes(out + "/tour_embed.html"),
              wxString::Format("<!-- The tour tour in another page: put this where it should show, with src the address of "
                               "tour.html from that page. -->\n<iframe src=\"tour.html\" title=\"tour\" "
                               "style=\"width:100%%;max-width:%dpx;aspect-ratio:%d/%d;border:0\" allow=\"fullscreen; "
                               "accelerometer; gyroscope; magnetometer; xr-spatial-tracking\" allowfullscreen></iframe>\n",
                               size.GetWidth(), size.GetWidth(), size.GetHeight())
                  .utf8_string());
    EXPECT_EQ(pubtest::ReadBytes(out + "/autorun.inf"), "[autorun]\nshellexecute=tour.html");
    EXPECT_EQ(pubtest::ReadBytes(out + "/vctPlayer.swf"), pubtest::ReadBytes(Resource(PLAYER_FILE)));
    EXPECT_EQ(pubtest::ReadBytes(out + "/swfObject.js"), pubtest::ReadBytes(Resource(BOOT_SCRIPT_FILE)));
    for (const wxString name : {"config.bin", "Path1/Path1.flv"})
    {
        const std::string copy = pubtest::ReadBytes(out + "/" + name + ".js");
        const std::string head = "vctTourFile(\"" + name.utf8_string() + "\",\"";
        ASSERT_EQ(copy.substr(0, head.size()), head) << name;
        ASSERT_EQ(copy.substr(copy.size() - 4), "\");\n") << name;
        const wxMemoryBuffer bytes = wxBase64Decode(copy.substr(head.size(), copy.size() - head.size() - 4));
        EXPECT_EQ(std::string(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen()),
                  pubtest::ReadBytes(out + "/" + name))
            << name;
    }

    EXPECT_TRUE(std::is_sorted(sink.values.begin(), sink.values.end()));
    for (const int step : {1, 2, 93, 95, 96, 97, 99, 100})
        EXPECT_TRUE(Contains(sink.values, step)) << step << " %";
    EXPECT_EQ(sink.messages, (std::vector<wxString>{"Publishing..."}));
    EXPECT_FALSE(wxDirExists(job.GetTempFolder())) << "the local run clears its temporary folder";
    EXPECT_EQ(pubtest::Snapshot(project.Root()), before) << "publishing never changes the project";
}

TEST_F(PublishJobTest, WebRunCutsVideosIntoChunksOfSixScenes)
{
    SampleProject project({14});
    vctMap& map = project.Map();
    map.GetPublishSettings().PublishPathOrder.insert(map.GetPublishSettings().PublishPathOrder.begin(), 9);

    vctPublishJob job(&map, "web", output.Path(), 1);
    job.SetProgressSink(&sink);
    const vctPublishOptions options = Options(map, true);
    ASSERT_TRUE(job.PublishWeb(options));

    const wxString out = AppPaths::Join(output.Path(), "web");
    std::set<wxString> expected{"web.html",    "swfObject.js", "vctPlayer.swf", "config.bin",  "images.bin",
                                "Path1/",      "Path1/0.flv",  "Path1/1.flv",   "Path1/2.flv", "Sound/"};
    const std::set<wxString> tiles = pubtest::TileItems(project.PathAt(0), 0, 14, false);
    expected.insert(tiles.begin(), tiles.end());
    EXPECT_EQ(pubtest::ListTree(out), expected);
    EXPECT_EQ(pubtest::ReadBytes(out + "/vctPlayer.swf"), pubtest::ReadBytes(Resource(WEB_PLAYER_FILE)));
    EXPECT_EQ(VariantsOf(out + "/Path1/0.flv", 6, 256, 128), Scenes(0, 5));
    EXPECT_EQ(VariantsOf(out + "/Path1/1.flv", 6, 256, 128), Scenes(6, 11));
    EXPECT_EQ(VariantsOf(out + "/Path1/2.flv", 2, 256, 128), Scenes(12, 13));

    XmlDocument document;
    document.Parse(pubtest::UnscrambleConfig(out + "/config.bin"));
    const XmlElement root = document.Root("Root");
    EXPECT_EQ(TextAt(root, "System/isLocalView"), "false");
    const std::vector<XmlElement> walkLines = root.Child("WalkLineSet").Children("WalkLine");
    ASSERT_EQ(walkLines.size(), 3u);
    const size_t stampCounts[] = {6, 6, 2};
    for (size_t chunk = 0; chunk < 3; ++chunk)
    {
        EXPECT_EQ(TextAt(walkLines[chunk], "Flv/file"), wxString::Format("Path1/%zu.flv", chunk));
        EXPECT_EQ(Numbers(TextAt(walkLines[chunk], "timeStamp")).size(), stampCounts[chunk]);
        // Tile sets are counted within their chunk, as hotspots are.
        const std::vector<XmlElement> sets = walkLines[chunk].Child("TileSet").Children("Tiles");
        ASSERT_EQ(sets.size(), stampCounts[chunk]);
        EXPECT_EQ(TextAt(sets.back(), "time"), wxString::Format("%zu", stampCounts[chunk] - 1));
    }
    EXPECT_EQ(TextAt(walkLines[1], "name"), "");
    EXPECT_EQ(TextAt(root, "MapSet/LineSet/Line/flv"), "Path1/0.flv,Path1/1.flv,Path1/2.flv,");

    std::vector<wxString> names;
    for (const pubtest::ArchiveEntry& entry : pubtest::ReadArchive(out + "/images.bin"))
    {
        names.push_back(entry.name);
        EXPECT_EQ(entry.method, wxZIP_METHOD_STORE) << entry.name;
    }
    EXPECT_EQ(names, (std::vector<wxString>{"images/fullscreenbar.swf", "images/vctWaitingSwf.swf",
                                            "images/" + wxFileName(options.skinMovie).GetFullName(),
                                            "images/floorplan.png"}));

    EXPECT_TRUE(std::is_sorted(sink.values.begin(), sink.values.end()));
    for (const int step : {2, 3, 94, 95, 96, 98, 100})
        EXPECT_TRUE(Contains(sink.values, step)) << step << " %";
    EXPECT_FALSE(Contains(sink.values, 97));
    EXPECT_TRUE(wxDirExists(job.GetTempFolder())) << "the web run leaves its temporary folder";
}

TEST_F(PublishJobTest, CancelDuringTheSecondFrameStopsAndLeavesTheProjectAlone)
{
    SampleProject project({3, 2});
    ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, project.Map()));
    const auto before = pubtest::Snapshot(project.Root());

    pubtest::CapturedMessages messages;
    vcttest::CapturedLog log;
    vctPublishJob job(&project.Map(), "tour", output.Path(), 1);
    sink.cancelAt = 3; // 1 % and 2 % pass; the second frame reports past 30 %
    job.SetProgressSink(&sink);
    EXPECT_FALSE(job.PublishLocal(Options(project.Map(), false)));

    EXPECT_TRUE(log.Contains("the user canceled. the progress is:"));
    ASSERT_EQ(job.GetWrittenItems().size(), 1u);
    EXPECT_EQ(job.GetWrittenItems()[0], "Path1/Path1.flv");
    EXPECT_EQ(pubtest::ListTree(job.GetOutputFolder()), (std::set<wxString>{"Path1/", "Path1/Path1.flv"}));
    EXPECT_EQ(vcttest::DecodeVideoFile(job.GetOutputFolder() + "Path1/Path1.flv").frames.size(), 2u)
        << "a finished file of the frames written";
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Contains("Path1/Path1.flv")) << messages.Texts()[0];
    EXPECT_TRUE(messages.Contains(job.GetOutputFolder()));
    EXPECT_EQ(pubtest::Snapshot(project.Root()), before);
}

TEST_F(PublishJobTest, MissingSceneFileStopsTheRunWithItsMessage)
{
    SampleProject project({3});
    const wxString missing = project.PathAt(0).GetPoint(1)->GetFilePath();
    ASSERT_TRUE(wxRemoveFile(missing));

    pubtest::CapturedMessages messages;
    vctPublishJob job(&project.Map(), "tour", output.Path(), 1);
    job.SetProgressSink(&sink);
    EXPECT_FALSE(job.PublishWeb(Options(project.Map(), true)));
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts()[0], missing + " does not exist!");
    EXPECT_FALSE(wxFileExists(job.GetOutputFolder() + "config.bin"));
}

TEST_F(PublishJobTest, RunsThatCannotStartSayWhyAndWriteNothing)
{
    SampleProject project({2});
    const wxString aFile = output.File("plain.txt");
    vcttest::WriteTextFile(aFile, "not a folder");

    const struct
    {
        const char* what;
        wxString name;
        wxString folder;
        bool missingResources;
        wxString message;
    } cases[] = {
        {"name that leaves the folder", "../escape", output.Path(), false, "cannot be used as the name"},
        {"name with a line break", "tour\nopen=x", output.Path(), false, "cannot be used as the name"},
        {"folder below a file", "tour", aFile, false, "cannot be written"},
        {"resource folder gone", "tour", output.Path(), true, " The system files are damaged, please repair program!"},
    };
    for (const auto& c : cases)
    {
        pubtest::CapturedMessages messages;
        vcttest::CapturedLog log;
        vctPublishJob job(&project.Map(), c.name, c.folder, 1);
        job.SetProgressSink(&sink);
        vctPublishOptions options = Options(project.Map(), false);
        if (c.missingResources)
            options.resourceFolder = output.File("no-resources");
        EXPECT_FALSE(job.PublishLocal(options)) << c.what;
        ASSERT_EQ(messages.Texts().size(), 1u) << c.what;
        EXPECT_TRUE(messages.Contains(c.message)) << c.what << ": " << messages.Texts()[0];
        EXPECT_EQ(log.Contains("resource dir miss!"), c.missingResources) << c.what;
    }
    EXPECT_FALSE(wxDirExists(output.File("../escape")));
    EXPECT_EQ(pubtest::ListTree(output.Path()), (std::set<wxString>{"plain.txt", "tour/"}));
}

TEST_F(PublishJobTest, OutputFolderIsTheFolderJoinedWithTheName)
{
    EXPECT_EQ(PublishOutputFolder("/", "tour"), "/tour/") << "a root";
    EXPECT_EQ(PublishOutputFolder("/srv/www", "tour"), "/srv/www/tour/");
    EXPECT_EQ(PublishOutputFolder("/srv/www/", "tour"), "/srv/www/tour/");
}

TEST_F(PublishJobTest, PageNamesTheLoadingWindowOnlyWhenItIsPublishedOtherwiseSaysWhyAndAutorunIsUtf8)
{
    SampleProject project({2});
    const wxString inside = project.AddProjectFile("DImage/wait.gif", "GIF89a");
    const wxString movie = project.AddProjectFile("DImage/wait.swf", "movie");
    const wxString outside = output.File("elsewhere.gif");
    vcttest::WriteTextFile(outside, "GIF89a");
    const wxString folder = output.Path() + "/";

    const struct
    {
        const char* what;
        wxString file;
        wxString lwImg;
        wxString told; // what the author is told the tour goes without
    } cases[] = {
        {"none", "", "", ""},
        {"missing", project.ProjectFolder() + "/DImage/gone.gif", "", "does not exist"},
        {"inside the project", inside, "wait.gif", ""},
        {"outside the project", outside, "", "is not a file inside the project folder"},
        {"a movie the player cannot show", movie, "", "the player shows only pictures"},
    };
    for (const auto& c : cases)
    {
        vctPublishJob job(&project.Map(), "page", output.Path(), 1);
        ASSERT_TRUE(job.WritePage(folder, "page", wxSize(640, 480), c.file)) << c.what;
        EXPECT_EQ(pubtest::ReadBytes(folder + "page.html"), Page(wxSize(640, 480), c.lwImg).utf8_string()) << c.what;
        if (c.told.empty())
        {
            EXPECT_TRUE(job.GetShortfalls().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(job.GetShortfalls().size(), 1u) << c.what;
        EXPECT_TRUE(job.GetShortfalls()[0].Contains(c.told)) << job.GetShortfalls()[0];
        EXPECT_TRUE(job.GetShortfalls()[0].Contains(c.file)) << job.GetShortfalls()[0];
    }
    EXPECT_EQ(pubtest::ReadBytes(folder + "wait.gif"), "GIF89a");
    EXPECT_FALSE(wxFileExists(folder + "wait.swf")) << "a file the player cannot show is not copied";

    vctPublishJob snippetJob(&project.Map(), "page", output.Path(), 1);
    ASSERT_TRUE(snippetJob.WriteEmbedSnippet(folder, wxString::FromUTF8("R&D F\xc3\xbchrung"), wxSize(800, 600)));
    const std::string snippet = pubtest::ReadBytes(folder + wxString::FromUTF8("R&D F\xc3\xbchrung_embed.html"));
    EXPECT_NE(snippet.find("src=\"R%26D%20F%C3%BChrung.html\" title=\"R&amp;D F\xc3\xbchrung\""), std::string::npos) << snippet;

    vctPublishJob job(&project.Map(), "page", output.Path(), 1);
    ASSERT_TRUE(job.WriteAutoRun(folder, wxString::FromUTF8("F\xc3\xbchrung")));
    EXPECT_EQ(pubtest::ReadBytes(folder + "autorun.inf"), "[autorun]\nshellexecute=F\xc3\xbchrung.html") << "UTF-8";
}

// The walk video is at most as wide as the publish settings say; the tiles keep the scenes'
// full size.
TEST_F(PublishJobTest, TheWalkVideoIsAtMostTheWidthSetAndTheTilesKeepTheFullSize)
{
    SampleProject project({2}, 2048, 1024);
    project.Map().GetPublishSettings().WalkVideoWidth = 1024;
    vctPublishJob job(&project.Map(), "tour", output.Path(), 1);
    job.SetProgressSink(&sink);
    ASSERT_TRUE(job.PublishLocal(Options(project.Map(), false)));
    EXPECT_EQ(VariantsOf(job.GetOutputFolder() + "Path1/Path1.flv", 2, 1024, 512), Scenes(0, 1));
    XmlDocument document;
    document.Parse(pubtest::UnscrambleConfig(job.GetOutputFolder() + "config.bin"));
    const std::vector<XmlElement> sets =
        document.Root("Root").Child("WalkLineSet").Children("WalkLine")[0].Child("TileSet").Children("Tiles");
    ASSERT_EQ(sets.size(), 2u);
    for (const XmlElement& set : sets)
        EXPECT_EQ(TextAt(set, "width") + "x" + TextAt(set, "height"), "2048x1024");
}

TEST_F(PublishJobTest, PreviewRunsWithoutAProgressSink)
{
    SampleProject project({2});
    project.Map().GetPublishSettings().EmbedSnippet = true;
    vctPublishJob job(&project.Map(), "Preview", output.Path(), 0);
    ASSERT_TRUE(job.PublishLocal(MakePublishOptions(project.Map(), skin, true)));
    EXPECT_FALSE(wxFileExists(job.GetOutputFolder() + "Preview_embed.html")) << "the preview writes no snippet";

    XmlDocument document;
    document.Parse(pubtest::UnscrambleConfig(job.GetOutputFolder() + "config.bin"));
    const XmlElement root = document.Root("Root");
    EXPECT_EQ(TextAt(root, "System/isPreview"), "true");
    EXPECT_EQ(TextAt(root, "System/waitSwf"), "images/");
    std::vector<wxString> names;
    for (const pubtest::ArchiveEntry& entry : pubtest::ReadArchive(job.GetOutputFolder() + "images.bin"))
        names.push_back(entry.name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "images/vctWaitingSwf.swf"), 0);
}
}

namespace
{
// Every "images/..." reference of the tour's configuration, in order.
std::vector<wxString> ImageReferences(const std::string& config)
{
    std::vector<wxString> references;
    const wxString text = wxString::FromUTF8(config);
    for (size_t at = text.find("images/"); at != wxString::npos; at = text.find("images/", at + 1))
    {
        size_t end = at;
        while (end < text.size() && wxString("<),\"").Find(text[end]) == wxNOT_FOUND)
            ++end;
        references.push_back(text.Mid(at, end - at));
    }
    return references;
}

vctHotspot& PopupTo(vctPoint& scene, const wxString& image, int width, int height)
{
    vctHotspot& hotspot = *scene.AddHotspotAt(5, 5);
    LinkDetail& link = hotspot.GetLinkDetail();
    link.LinkToType = LINK_TO_POPUP_IMAGE;
    link.ImageName = image;
    link.SizeType = width > 0 ? 1 : 0;
    link.WindowWidth = width;
    link.WindowHeight = height;
    return hotspot;
}
}

// A project's pictures may be named like the tour's own files or like each other; each must
// still reach the player as itself.
TEST_F(PublishJobTest, EveryPackedFileKeepsAnEntryOfItsOwn)
{
    SampleProject project({3});
    vctPath& path = project.PathAt(0);
    const std::string mapBytes = pubtest::ReadBytes(project.Map().GetFilePath());
    const wxString mapName = wxFileName(project.Map().GetFilePath()).GetFullName();
    const wxString likeTheMap = project.AddProjectImage("DImage/" + mapName, wxImage(8, 8));
    const wxString likeTheBar = project.AddProjectImage("DImage/fullscreenbar.png", wxImage(9, 9));
    ASSERT_TRUE(wxRenameFile(likeTheBar, project.ProjectFolder() + "/DImage/fullscreenbar.swf"));
    const wxString photo = project.AddProjectImage("DImage/photo.png", wxImage(40, 40));

    vctPoint& first = *path.GetPoint(0);
    PopupTo(first, likeTheMap, 0, 0);
    PopupTo(first, project.ProjectFolder() + "/DImage/fullscreenbar.swf", 0, 0);
    PopupTo(first, photo, 20, 10);
    PopupTo(first, photo, 30, 15);
    // Hint names made of path, scene and hotspot names that meet: "<path>_a_b_c" twice.
    path.GetPoint(1)->SetName("a_b");
    path.GetPoint(1)->AddHotspotAt(5, 5)->SetName("c");
    path.GetPoint(1)->GetHotspots().back()->SetHintValue("first");
    path.GetPoint(2)->SetName("a");
    path.GetPoint(2)->AddHotspotAt(5, 5)->SetName("b_c");
    path.GetPoint(2)->GetHotspots().back()->SetHintValue("second");
    // A scene name a file name cannot hold.
    first.SetName("Hall: east?");
    first.GetHotspots().front()->SetHintValue("third");

    vctPublishJob job(&project.Map(), "tour", output.Path(), 1);
    ASSERT_TRUE(job.PublishLocal(Options(project.Map(), false)));

    std::map<wxString, std::string> archive;
    for (const pubtest::ArchiveEntry& entry : pubtest::ReadArchive(job.GetOutputFolder() + "images.bin"))
        EXPECT_TRUE(archive.emplace(entry.name.Lower(), entry.data).second) << "twice: " << entry.name;
    EXPECT_EQ(archive["images/fullscreenbar.swf"], pubtest::ReadBytes(Resource(FULL_SCREEN_BAR_FILE)));

    const std::vector<wxString> references = ImageReferences(pubtest::UnscrambleConfig(job.GetOutputFolder() + "config.bin"));
    std::vector<wxString> popups;
    for (const wxString& reference : references)
        EXPECT_TRUE(reference == "images/" || archive.count(reference.Lower())) << "not packed: " << reference;
    const std::string config = pubtest::UnscrambleConfig(job.GetOutputFolder() + "config.bin");
    EXPECT_NE(config.find("<imgPath>images/" + mapName.ToStdString() + "</imgPath>"), std::string::npos);
    EXPECT_EQ(archive["images/" + mapName.Lower()], mapBytes) << "the map stays the map";

    const wxString text = wxString::FromUTF8(config);
    for (size_t at = text.find("popupImage("); at != wxString::npos; at = text.find("popupImage(", at + 1))
        popups.push_back(text.Mid(at + 11, text.find(')', at) - at - 11));
    ASSERT_EQ(popups.size(), 4u);
    EXPECT_EQ(std::set<wxString>(popups.begin(), popups.end()).size(), 4u) << "one entry each";
    EXPECT_NE(archive[popups[0].Lower()], mapBytes) << "the pop-up named like the map shows itself";
    EXPECT_NE(archive[popups[1].Lower()], archive["images/fullscreenbar.swf"]);
    wxImage small, large;
    wxMemoryInputStream smallBytes(archive[popups[2].Lower()].data(), archive[popups[2].Lower()].size());
    wxMemoryInputStream largeBytes(archive[popups[3].Lower()].data(), archive[popups[3].Lower()].size());
    ASSERT_TRUE(small.LoadFile(smallBytes) && large.LoadFile(largeBytes));
    EXPECT_EQ(small.GetSize(), wxSize(20, 10));
    EXPECT_EQ(large.GetSize(), wxSize(30, 15));

    size_t hintCount = 0;
    for (size_t at = text.find("<hint>images/"); at != wxString::npos; at = text.find("<hint>images/", at + 1))
        ++hintCount;
    EXPECT_EQ(hintCount, 3u) << "every hint is published, the one of \"Hall: east?\" too";
    std::set<std::string> hintPictures;
    for (size_t at = text.find("<hint>"); at != wxString::npos; at = text.find("<hint>", at + 1))
    {
        const wxString reference = text.Mid(at + 6, text.find("</hint>", at) - at - 6);
        if (!reference.empty())
            hintPictures.insert(archive[reference.Lower()]);
    }
    EXPECT_EQ(hintPictures.size(), 3u) << "three different hint pictures";
}

// A project folder that is a link (a tarball can carry one) would make everything under the
// link's target count as the project's.
TEST_F(PublishJobTest, NothingIsPublishedFromAProjectFolderThatIsALink)
{
    SampleProject project({2});
    vcttest::TempDir elsewhere;
    const wxString real = elsewhere.File("real");
    ASSERT_TRUE(wxRenameFile(project.ProjectFolder(), real));
    ASSERT_EQ(symlink(real.fn_str(), project.ProjectFolder().fn_str()), 0);
    const std::string secret = "-----BEGIN PRIVATE KEY----- not for a tour";
    vcttest::WriteBytes(AppPaths::Join(real, "Map/id_key"), secret);
    project.Map().SetMapImage(AppPaths::Join(project.ProjectFolder(), "Map/id_key"), true);

    vcttest::CapturedMessages messages;
    vctPublishJob job(&project.Map(), "tour", output.Path(), 1);
    EXPECT_FALSE(job.PublishLocal(Options(project.Map(), false)));
    EXPECT_TRUE(messages.Contains("is not a file inside the project folder")) << messages.Texts().size();
    for (const auto& [file, bytes] : pubtest::Snapshot(output.Path()))
        EXPECT_EQ(bytes.find(secret), std::string::npos) << file;
    for (const pubtest::ArchiveEntry& entry : pubtest::ReadArchive(job.GetOutputFolder() + "images.bin"))
        EXPECT_EQ(entry.data.find(secret), std::string::npos) << entry.name;
}
