/*
 * Checks EncodeWalkVideo, which turns a path's scenes into an FLV walk video with H.264 pictures,
 * one key frame per scene and one second apart, and appends to a text list the byte positions
 * where the frames end. SetUp builds a project whose four scenes each carry a different colour
 * variant, so ExpectScene can tell from a decoded frame which scene it shows. The FLV helpers read
 * the file's tags on their own, without a decoder, to check the offsets in that list. Further
 * tests drive FFmpegEncoder directly, cancel through the progress sink, feed scenes that cannot be
 * read, fill the disk, and check the size rules, the scaling and the colour matrix the stream
 * declares.
 */
#include "publish/WalkVideo.h"

#include "base/Progress.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VideoDecoding.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
using vcttest::DecodedFrame;
using vcttest::DecodedVideo;

// Each scene gets a different variant, so no two frames can be confused; WIDTH and HEIGHT are
// even, the sides a 4:2:0 video keeps unchanged.
const int VARIANTS[] = {3, 7, 1, 10}; // one per scene, in walking order
constexpr int SCENE_COUNT = 4;
constexpr int WIDTH = 256;
constexpr int HEIGHT = 128;

// ---- The FLV file's own structure ----

std::string ReadBytes(const wxString& path)
{
    // A file that cannot be opened gives an empty string, which no check of tags or bytes accepts.
    wxFFile file(path, "rb");
    std::string bytes(file.IsOpened() ? file.Length() : 0, '\0');
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Reads count bytes from at, most significant first: bytes 00 00 01 2C give 300.
unsigned BigEndian(const std::string& bytes, size_t at, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where each coded picture lies in the file: its tag from the first byte through the
// size field that follows it.
struct FrameTag
{
    // begin is the offset of the tag's type byte, and end is one past the trailing size field,
    // which is where the next tag starts.
    size_t begin;
    size_t end;
};

std::vector<FrameTag> FindFrameTags(const std::string& bytes)
{
    std::vector<FrameTag> tags;
    if (bytes.compare(0, 3, "FLV") != 0)
        return tags;
    // Bytes 5 to 8 of the FLV header give its length, and the four-byte size of a previous tag
    // follows it, so with a 9-byte header the first tag starts at 13.
    size_t at = BigEndian(bytes, 5, 4) + 4; // header, then the first previous-tag size
    // A tag header is 11 bytes (a type byte, a three-byte data size, then time and stream id), and
    // the tag ends after its data and a four-byte size, so a tag at 13 with 100 data bytes ends at
    // 128.
    while (at + 11 <= bytes.size())
    {
        const unsigned type = static_cast<unsigned char>(bytes[at]);
        const size_t dataSize = BigEndian(bytes, at + 1, 3);
        const size_t end = at + 11 + dataSize + 4;
        // A tag cut short by the end of the file ends the search.
        if (end > bytes.size())
            break;
        // Type 9 is video; the low four bits of the first data byte are the codec id, 7 for AVC,
        // and a second byte of 1 marks a coded picture, so the sequence header (0) is not counted
        // as a frame.
        const bool avcPicture = type == 9 && dataSize > 2 && (bytes[at + 11] & 0x0F) == 7 && bytes[at + 12] == 1;
        if (avcPicture)
            tags.push_back({at, end});
        at = end;
    }
    return tags;
}

std::vector<int> ParseTimeStamps(const wxString& text)
{
    std::vector<int> values;
    const std::string s(text.utf8_str());
    // The text must be numbers each followed by a comma, as the encoder appends them, and any
    // other text gives {-1}; "120,4000," gives {120, 4000}, and an empty text gives an empty list.
    if (!std::regex_match(s, std::regex("([0-9]+,)*")))
        return {-1};
    const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), number); it != std::sregex_iterator(); ++it)
        values.push_back(std::stoi(it->str()));
    return values;
}

// ---- Fixture: a project with one path of four recognisable scenes ----

class WalkVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxArrayString sources;
        wxArrayString names;
        for (int i = 0; i < SCENE_COUNT; ++i)
        {
            // The sources are PNG so that the pictures given to the project are exact; the project
            // stores them under the names in names.
            sources.Add(m_folder.File(wxString::Format("source%d.png", i)));
            names.Add(wxString::Format("scene%d.jpg", i));
            wxString error;
            ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(WIDTH, HEIGHT, VARIANTS[i]), sources[i],
                                                   &error))
                << error;
        }
        m_map = std::make_unique<vctMap>(wxString(), m_folder.File("Tour.vct"));
        // Encode reads the project's copies, not the sources, so m_scenes takes the file path of
        // each point of the new path.
        const vctPath* path = m_map->CreatePathFromImages(sources, names, nullptr);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->GetPointCount(), SCENE_COUNT);
        for (const auto& point : path->GetPoints())
            m_scenes.Add(point->GetFilePath());
        // The project takes its scene size from the pictures, and Encode passes that size on.
        ASSERT_EQ(m_map->ProjectSceneWidth, WIDTH);
        ASSERT_EQ(m_map->ProjectSceneHeight, HEIGHT);
        // The folders of this path are not created here; EncodeWalkVideo makes them.
        m_video = m_folder.File("Publish/Tour/Path1/Path1.flv");
    }

    bool Encode(const wxArrayString& scenes, ProgbarSetter* progress = nullptr)
    {
        // Appends this run's entries to m_timeStamps.
        return EncodeWalkVideo(progress, scenes, m_video, m_map->ProjectSceneWidth, m_map->ProjectSceneHeight, WALK_VIDEO_WIDTH_DEFAULT,
                               m_timeStamps);
    }

    // Every sector of the picture has the hue that the scene's variant gives it.
    static void ExpectScene(const wxImage& picture, int scene)
    {
        ASSERT_EQ(picture.GetSize(), wxSize(WIDTH, HEIGHT));
        // Bands 2 and 3 are sampled at their centre row in every sector's column; a frame of
        // another scene, or one shifted sideways, gives a hue closer to another sector.
        for (int band : {2, 3})
            for (int sector = 0; sector < vctsample::SECTOR_COUNT; ++sector)
            {
                const int x = vctsample::ColumnOfPan(vctsample::PanOfSector(sector), WIDTH);
                const int y = vctsample::CentreRowOfBand(band, HEIGHT);
                const wxColour seen(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
                EXPECT_EQ(vctsample::ClosestSector(seen, VARIANTS[scene]), sector)
                    << "scene " << scene << ", band " << band << ", sector " << sector;
            }
    }

    vcttest::TempDir m_folder;
    std::unique_ptr<vctMap> m_map;
    wxArrayString m_scenes;
    wxString m_video;
    // Starts with an entry of its own, so that tests can tell the encoder appends rather than
    // replaces.
    wxString m_timeStamps = "earlier,";
};

TEST_F(WalkVideoTest, EveryScenePlaysAsOneKeyFrameInWalkingOrder)
{
    vcttest::RecordingSink sink;
    // Sets the shared last value to 0 so that the run below starts from a known value; whatever
    // this sends is cleared next.
    ProgbarSetter(&sink, wxString(), 0, 0).SetPos(0); // a fresh start for the shared last value
    sink.values.clear();
    ProgbarSetter progress(&sink, wxString(), 0, 100);
    ASSERT_TRUE(Encode(m_scenes, &progress));
    ASSERT_FALSE(sink.values.empty());
    EXPECT_EQ(sink.values.back(), 100);
    EXPECT_TRUE(m_timeStamps.StartsWith("earlier,")) << "the list is appended to";

    const DecodedVideo video = vcttest::DecodeVideoFile(m_video);
    ASSERT_TRUE(video.opened);
    EXPECT_TRUE(video.h264);
    EXPECT_EQ(video.width, WIDTH);
    EXPECT_EQ(video.height, HEIGHT);
    // Four frames at 0, 1, 2 and 3 seconds add up to 4 seconds only if the last frame is shown for
    // a second as well.
    EXPECT_DOUBLE_EQ(video.seconds, SCENE_COUNT) << "the last frame lasts one second too";
    ASSERT_EQ(video.frames.size(), size_t(SCENE_COUNT));
    for (int n = 0; n < SCENE_COUNT; ++n)
    {
        const DecodedFrame& frame = video.frames[n];
        EXPECT_DOUBLE_EQ(frame.seconds, n) << "frame " << n;
        // The FLV packet is flagged as key and the decoded picture is a key picture, so any frame
        // can be shown without the ones before it.
        EXPECT_TRUE(frame.keyPacket) << "frame " << n;
        EXPECT_TRUE(frame.keyPicture) << "frame " << n;
        ExpectScene(frame.picture, n);
    }
}

TEST_F(WalkVideoTest, TimeStampsTellWhereEachFrameEndsSoThatItDecodesAlone)
{
    ASSERT_TRUE(Encode(m_scenes));
    // Only the entries after the fixture's own belong to this run, and there must be one per
    // scene.
    const std::vector<int> stamps = ParseTimeStamps(m_timeStamps.Mid(std::strlen("earlier,")));
    ASSERT_EQ(stamps.size(), size_t(SCENE_COUNT)) << m_timeStamps;

    const std::string bytes = ReadBytes(m_video);
    const std::vector<FrameTag> tags = FindFrameTags(bytes);
    ASSERT_EQ(tags.size(), size_t(SCENE_COUNT));
    // The first entry is the size of the first picture tag alone; each later entry is an absolute
    // offset, the end of that frame's tag in the file.
    EXPECT_EQ(size_t(stamps[0]), tags[0].end - tags[0].begin) << "the first frame's own bytes";
    for (int k = 1; k < SCENE_COUNT; ++k)
        EXPECT_EQ(size_t(stamps[k]), tags[k].end) << "the file's length after frame " << k;

    // The header (up to the first picture) and one frame's bytes, cut where the list says.
    const size_t header = tags[0].begin;
    for (int k = 0; k < SCENE_COUNT; ++k)
    {
        // Frame 0 is the stated number of bytes after the header; frame 1 starts where frame 0
        // ended, at header + stamps[0]; each frame from 2 on starts at stamps[k - 1]. With a
        // 500-byte header and a first tag of 3000 bytes, frame 1 spans 3500 to stamps[1].
        const size_t begin = k == 0 ? header : k == 1 ? header + stamps[0] : stamps[k - 1];
        const size_t end = k == 0 ? header + stamps[0] : stamps[k];
        // The header plus one frame's tag must decode as a complete one-frame video that keeps
        // that frame's own time.
        const DecodedVideo alone = vcttest::DecodeVideoBytes(bytes.substr(0, header) + bytes.substr(begin, end - begin));
        ASSERT_TRUE(alone.opened) << "frame " << k;
        ASSERT_EQ(alone.frames.size(), 1u) << "frame " << k;
        EXPECT_TRUE(alone.frames[0].keyPicture);
        EXPECT_DOUBLE_EQ(alone.frames[0].seconds, k);
        ExpectScene(alone.frames[0].picture, k);
    }
}

TEST_F(WalkVideoTest, EncoderCountsTheBytesInTheFileAfterEveryFrame)
{
    FFmpegEncoder encoder(WalkVideoParam(WIDTH, HEIGHT));
    const wxString path = m_folder.File("direct.flv");
    // open returns 0 on success, and by then it has written the header.
    ASSERT_EQ(encoder.open(path.fn_str()), 0);
    // getVideoBufferLen, a double, equals the bytes in the file; before any frame the time stamp
    // is -1.
    EXPECT_EQ(encoder.getVideoBufferLen(), double(wxFileName::GetSize(path).GetValue()));
    EXPECT_GT(encoder.getVideoBufferLen(), 0);
    EXPECT_EQ(encoder.getVideoTimeStamp(), -1);

    AVFrame* frame = av_frame_alloc();
    // A YUV 4:2:0 frame holds a full luma plane and two quarter-size chroma planes: 256 * 128 * 3
    // / 2 = 49152 bytes.
    std::vector<uint8_t> buffer(encoder.getVideoFrameSize());
    ASSERT_EQ(buffer.size(), size_t(WIDTH * HEIGHT * 3 / 2));
    // Points the frame's three planes into buffer, with no padding between rows.
    av_image_fill_arrays(frame->data, frame->linesize, buffer.data(), AV_PIX_FMT_YUV420P, WIDTH, HEIGHT, 1);
    for (int n = 0; n < SCENE_COUNT; ++n)
    {
        wxImage scene(m_scenes[n]);
        // Converts the scene's RGB pixels into frame and gives it time n.
        ASSERT_TRUE(encoder.fillTestVieoFrame(frame, n, WIDTH, HEIGHT, scene.GetData()));
        ASSERT_EQ(encoder.writeVideoFrame(frame), 0);
        EXPECT_EQ(encoder.getVideoBufferLen(), double(wxFileName::GetSize(path).GetValue())) << "frame " << n;
        EXPECT_EQ(encoder.getVideoTimeStamp(), n);
    }
    {
        vcttest::CapturedLog log;
        // A width of 128 for a 256 x 128 video is refused with a log line.
        EXPECT_FALSE(encoder.fillTestVieoFrame(frame, 4, WIDTH / 2, HEIGHT, buffer.data()));
        EXPECT_TRUE(log.Contains("does not fit a video of 256 x 128"));
    }
    const double beforeClose = encoder.getVideoBufferLen();
    EXPECT_EQ(encoder.close(), 0);
    // close writes the trailer, so the file grows past the count taken after the last frame.
    EXPECT_GT(wxFileName::GetSize(path).GetValue(), beforeClose) << "the trailer follows the last frame";
    av_frame_free(&frame);
    EXPECT_EQ(vcttest::DecodeVideoFile(path).frames.size(), size_t(SCENE_COUNT));

    // The walk video decodes each next scene beside the encoding: not a byte differs from
    // the scenes encoded one after the other.
    ASSERT_TRUE(Encode(m_scenes));
    // EncodeWalkVideo, which decodes the next scene while the encoder works, must give the same
    // bytes as these frames written one after another.
    EXPECT_EQ(ReadBytes(m_video), ReadBytes(path));
}

TEST_F(WalkVideoTest, CancelDuringSecondFrameLeavesAFinishedFileOfTheFramesWritten)
{
    // The first frame reports 0 %, the value sent last already, so it does not reach the
    // sink; the second frame's 25 % is the first report, and the sink cancels there.
    vcttest::RecordingSink sink;
    // The sink cancels when it receives 25.
    sink.cancelAt = 25;
    ProgbarSetter(&sink, wxString(), 0, 0).SetPos(0);
    sink.values.clear();

    ProgbarSetter progress(&sink, wxString(), 0, 100);
    // Cleared so that the entries counted below are this run's only.
    m_timeStamps.clear();
    EXPECT_FALSE(Encode(m_scenes, &progress));
    EXPECT_EQ(sink.values, std::vector<int>{25});
    EXPECT_EQ(ParseTimeStamps(m_timeStamps).size(), 1u) << "only the first frame was finished: " << m_timeStamps;

    // Closed properly: the demuxer reads the stated length and both frames written.
    const DecodedVideo video = vcttest::DecodeVideoFile(m_video);
    ASSERT_TRUE(video.opened);
    // The file is still closed properly, two frames and 2 seconds long, though the list holds one
    // entry.
    EXPECT_DOUBLE_EQ(video.seconds, 2);
    ASSERT_EQ(video.frames.size(), 2u);
    ExpectScene(video.frames[0].picture, 0);
    ExpectScene(video.frames[1].picture, 1);
}

TEST_F(WalkVideoTest, SceneThatCannotBeAFrameStopsWithItsMessage)
{
    // Three scenes that cannot become a frame: a path that does not exist, a picture of half the
    // project size, and a file with a .jpg name that holds no picture.
    const wxString missing = m_folder.File("Tour/Scene/Path1/gone.jpg");
    const wxString small = m_folder.File("small.png");
    const wxString damaged = m_folder.File("damaged.jpg");
    vcttest::WriteBytes(damaged, "\xff\xd8\xff\xe0 no picture follows");
    wxString error;
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(WIDTH / 2, HEIGHT / 2, 0), small, &error)) << error;
    const struct
    {
        wxString scene;
        wxString message;
    } cases[] = {{missing, missing + " does not exist!"},
                 {small, small + " size differs from the size of other files in the project."},
                 {damaged, damaged + " cannot be read as a picture!"}};

    for (const auto& c : cases)
    {
        std::vector<wxString> shown;
        // Catches the user message instead of showing it and checks that it offers an OK button;
        // the previous handler is put back after each case.
        const UserMessageHandler previous = SetUserMessageHandler([&](const wxString& text, const wxString& title, long style) {
            shown.push_back(text);
            EXPECT_EQ(title, "Sightway Vistacraft");
            EXPECT_TRUE(style & wxOK);
            return wxOK;
        });
        vcttest::CapturedLog log;
        wxArrayString scenes = m_scenes;
        scenes[1] = c.scene;
        m_timeStamps.clear();
        // Scene 1 fails, so only scene 0 is encoded.
        EXPECT_FALSE(Encode(scenes));
        SetUserMessageHandler(previous);

        // Each failure shows exactly one message, with the scene's path in it.
        EXPECT_EQ(shown, std::vector<wxString>{c.message});
        EXPECT_TRUE(log.Contains(c.scene)) << "logged";
        // Scene 0's entry is written before scene 1 fails.
        EXPECT_EQ(ParseTimeStamps(m_timeStamps).size(), 1u) << c.scene;
        const DecodedVideo video = vcttest::DecodeVideoFile(m_video);
        ASSERT_TRUE(video.opened) << "the frames before it stay in a finished file";
        ASSERT_EQ(video.frames.size(), 1u);
        ExpectScene(video.frames[0].picture, 0);
    }
}

// The disk fills while the second frame is written, with the third scene being decoded
// meanwhile: the run fails and leaves no video, not even a broken one, and no file of its
// own in the folder.
TEST_F(WalkVideoTest, ADiskThatFillsUpDuringTheFramesLeavesNoVideo)
{
    ASSERT_TRUE(Encode(m_scenes));
    // Encodes once to learn the full size, then removes the video and limits every written file to
    // a third of that size.
    const wxULongLong whole = wxFileName::GetSize(m_video);
    ASSERT_TRUE(wxRemoveFile(m_video));
    bool encoded = true;
    {
        vcttest::CapturedLog log;
        const vcttest::FileSizeLimit limit(whole.GetValue() / 3);
        encoded = Encode(m_scenes);
    }
    EXPECT_FALSE(encoded);
    wxArrayString left;
    // Nothing may be left in the video's folder, neither the video nor a file of its own.
    wxDir::GetAllFiles(wxFileName(m_video).GetPath(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left[0];
}

TEST_F(WalkVideoTest, UnwritableVideoOrUnknownEncoderFailsWithALogLine)
{
    // A plain file where the video's folder must go makes creating the folder fail.
    const wxString blocker = m_folder.File("not-a-folder");
    vcttest::WriteTextFile(blocker, "a file where the video folder should be");
    bool messageShown = false;
    const UserMessageHandler previous = SetUserMessageHandler([&](const wxString&, const wxString&, long) {
        messageShown = true;
        return wxOK;
    });
    {
        vcttest::CapturedLog log;
        EXPECT_FALSE(EncodeWalkVideo(nullptr, m_scenes, blocker + "/Path1/Path1.flv", WIDTH, HEIGHT, WALK_VIDEO_WIDTH_DEFAULT, m_timeStamps));
        EXPECT_TRUE(log.Contains("can not create the walk video folder")) << "folder";
    }
    {
        // A folder with the video file's name makes creating the file fail.
        const wxString folderInTheWay = m_folder.File("Path1.flv");
        ASSERT_TRUE(wxFileName::Mkdir(folderInTheWay));
        vcttest::CapturedLog log;
        EXPECT_FALSE(EncodeWalkVideo(nullptr, m_scenes, folderInTheWay, WIDTH, HEIGHT, WALK_VIDEO_WIDTH_DEFAULT, m_timeStamps));
        EXPECT_TRUE(log.Contains("can not create the video file")) << "a folder has the video's name";
    }
    {
        vcttest::CapturedLog log;
        FFmpegVideoParam param = WalkVideoParam(WIDTH, HEIGHT);
        param.videoCodecName = "no-such-encoder";
        FFmpegEncoder encoder(param);
        // An unknown codec name makes open return a negative value; close afterwards has nothing
        // to finish and returns 0.
        EXPECT_LT(encoder.open(m_folder.File("unknown.flv").fn_str()), 0);
        EXPECT_TRUE(log.Contains("the video encoder no-such-encoder is not available"));
        EXPECT_EQ(encoder.close(), 0) << "nothing left to finish";
    }
    SetUserMessageHandler(previous);
    // These failures only log, so no message reaches the user, and the time-stamp list keeps only
    // the fixture's entry.
    EXPECT_FALSE(messageShown) << "these failures are only logged";
    EXPECT_EQ(m_timeStamps, "earlier,");
}
}

// Panoramas of odd width or height are common; 4:2:0 video needs even sides.
TEST_F(WalkVideoTest, OddSceneSizesLoseTheirLastColumnAndRowAndTinyOnesAreRefused)
{
    wxArrayString odd;
    for (int i = 0; i < 2; ++i)
    {
        odd.Add(m_folder.File(wxString::Format("odd%d.png", i)));
        wxString error;
        // Scenes of 257 x 129 pixels.
        ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(WIDTH + 1, HEIGHT + 1, VARIANTS[i]), odd[i],
                                               &error))
            << error;
    }
    ASSERT_TRUE(EncodeWalkVideo(nullptr, odd, m_video, WIDTH + 1, HEIGHT + 1, WALK_VIDEO_WIDTH_DEFAULT, m_timeStamps));
    const DecodedVideo video = vcttest::DecodeVideoFile(m_video);
    ASSERT_TRUE(video.opened);
    // Each odd side loses one pixel, so 257 x 129 becomes 256 x 128.
    EXPECT_EQ(video.width, WIDTH);
    EXPECT_EQ(video.height, HEIGHT);
    ASSERT_EQ(video.frames.size(), 2u);
    // The scenes drawn one pixel larger keep their sectors where a WIDTH-wide picture has them.
    for (int n = 0; n < 2; ++n)
        ExpectScene(video.frames[n].picture, n);

    // Sizes too small for a video are refused with a log line, and no file is created for them.
    for (const wxSize tiny : {wxSize(1, HEIGHT), wxSize(WIDTH, 1), wxSize(0, 0)})
    {
        vcttest::CapturedLog log;
        const wxString refused = m_folder.File("tiny.flv");
        EXPECT_FALSE(EncodeWalkVideo(nullptr, odd, refused, tiny.x, tiny.y, WALK_VIDEO_WIDTH_DEFAULT, m_timeStamps));
        EXPECT_TRUE(log.Contains("cannot be a walk video")) << tiny.x << " x " << tiny.y;
        EXPECT_FALSE(wxFileExists(refused));
    }
}

TEST(WalkVideoSizeTest, EvenSidesAtMostTheWidthSet)
{
    const struct
    {
        wxSize scene;
        int maxWidth;
        wxSize video;
    } cases[] = {
        {{4000, 2000}, 4096, {4000, 2000}},   {{4001, 2001}, 4096, {4000, 2000}},
        {{4096, 2048}, 4096, {4096, 2048}},   {{11904, 5952}, 4096, {4096, 2048}},
        {{32768, 16384}, 4096, {4096, 2048}}, {{8200, 200}, 4096, {4096, 98}},
        {{11904, 5952}, 2048, {2048, 1024}},  {{11904, 5952}, 8192, {8192, 4096}},
        {{4001, 2001}, 8192, {4000, 2000}},   {{3000, 1500}, 1025, {1024, 512}},
    };
    // Sides are made even and the width is limited to maxWidth, keeping the ratio: 11904 x 5952 at
    // 2048 gives 2048 x 1024, and 8200 x 200 at 4096 gives a height of 200 * 4096 / 8200 = 99.9,
    // which comes out as 98, the even number below 99. Smaller scenes are not enlarged, so 4001 x
    // 2001 at 8192 stays 4000 x 2000.
    for (const auto& c : cases)
        EXPECT_EQ(WalkVideoSize(c.scene.x, c.scene.y, c.maxWidth), c.video)
            << c.scene.x << " x " << c.scene.y << " at most " << c.maxWidth;
}

TEST_F(WalkVideoTest, ScenesWiderThanAVideoMayBeAreScaledDown)
{
    wxArrayString wide;
    for (int i = 0; i < 2; ++i)
    {
        wide.Add(m_folder.File(wxString::Format("wide%d.jpg", i)));
        wxString error;
        ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(8200, 200, VARIANTS[i]), wide[i], &error))
            << error;
    }
    // The video comes out at 4096 x 98, the size the table above gives for 8200 x 200 with a limit
    // of 4096.
    ASSERT_TRUE(EncodeWalkVideo(nullptr, wide, m_video, 8200, 200, WALK_VIDEO_WIDTH_DEFAULT, m_timeStamps));
    const DecodedVideo video = vcttest::DecodeVideoFile(m_video);
    ASSERT_TRUE(video.opened);
    EXPECT_EQ(video.width, 4096);
    EXPECT_EQ(video.height, 98);
    ASSERT_EQ(video.frames.size(), 2u);
    // The whole width is in the frame, scaled: each sector where its pan puts it.
    for (int n = 0; n < 2; ++n)
        for (int sector = 0; sector < vctsample::SECTOR_COUNT; ++sector)
        {
            const wxImage& picture = video.frames[n].picture;
            // Columns are found for the 4096-wide frame, so a frame cut off at the edge instead of
            // scaled would move the hues to other sectors.
            const int x = vctsample::ColumnOfPan(vctsample::PanOfSector(sector), 4096);
            const int y = vctsample::CentreRowOfBand(2, 98);
            const wxColour seen(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
            EXPECT_EQ(vctsample::ClosestSector(seen, VARIANTS[n]), sector) << "frame " << n << " sector " << sector;
        }
}

// Browsers read an undeclared stream as BT.709; a stream converted with other coefficients
// would shift every colour the tour shows.
TEST_F(WalkVideoTest, ColoursComeBackAsTheSceneHasThemAndTheStreamSaysHowTheyWereStored)
{
    // Each block fills a sixth of the width, 42 pixels, which is 256 / 6 rounded down.
    const wxColour colours[] = {{0, 255, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 0}, {128, 128, 128}, {240, 240, 240}};
    const int columns = static_cast<int>(std::size(colours));
    wxImage blocks(WIDTH, HEIGHT);
    // Block i starts at i * 256 / 6, that is at 0, 42, 85, 128, 170 and 213.
    for (int i = 0; i < columns; ++i)
        blocks.SetRGB(wxRect(i * WIDTH / columns, 0, WIDTH / columns, HEIGHT), colours[i].Red(), colours[i].Green(),
                      colours[i].Blue());
    const wxString scene = m_folder.File("blocks.png");
    ASSERT_TRUE(blocks.SaveFile(scene, wxBITMAP_TYPE_PNG));

    ASSERT_TRUE(EncodeWalkVideo(nullptr, wxArrayString(1, &scene), m_video, WIDTH, HEIGHT, WALK_VIDEO_WIDTH_DEFAULT, m_timeStamps));
    const DecodedVideo video = vcttest::DecodeVideoFile(m_video);
    ASSERT_TRUE(video.opened);
    // The stream declares the BT.709 matrix and the limited (MPEG) range, so a player converts
    // back with the same coefficients.
    EXPECT_EQ(video.colorMatrix, AVCOL_SPC_BT709);
    EXPECT_EQ(video.colorRange, AVCOL_RANGE_MPEG);
    ASSERT_EQ(video.frames.size(), 1u);
    const wxImage& seen = video.frames[0].picture;
    for (int i = 0; i < columns; ++i)
    {
        // The centre of each block, 21 pixels past its start, must come back within 8 per channel.
        const int x = i * WIDTH / columns + WIDTH / columns / 2;
        const int y = HEIGHT / 2;
        EXPECT_NEAR(seen.GetRed(x, y), colours[i].Red(), 8) << "colour " << i;
        EXPECT_NEAR(seen.GetGreen(x, y), colours[i].Green(), 8) << "colour " << i;
        EXPECT_NEAR(seen.GetBlue(x, y), colours[i].Blue(), 8) << "colour " << i;
    }
}
