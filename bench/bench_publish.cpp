// Times publishing against the ffmpeg command-line tool encoding the same JPEGs with the
// same settings: the walk videos alone (EncodeWalkVideo) and the whole local publish
// (vctPublishJob::PublishLocal) of a project of three paths of ten 4000 x 2000 scenes.
// The whole publish is timed cold (the walk-video cache emptied before every round, so
// every video is encoded) and warm (every video comes from the cache) separately. Shows
// whether the peak memory grows with the number of scenes.
//
// Every measured run is a child process of this small parent, so that each one's peak
// resident memory (ru_maxrss) is its own. The scenes are textured (noise, gradients,
// edges: they cost what photographs cost), generated once into a cache folder of the
// build tree and reused; the projects are made again on every start.
//
// `big` publishes a tour of scenes of 16384 x 8192 with scene tiles on, cold (no walk-video
// and no tile cache), and compares the time per scene with one decode by djpeg plus one
// encode by cjpeg of that scene; its peak memory is compared between a tour of two scenes
// (the fewest a path has) and the whole tour. `big N` publishes N scenes (10 by default;
// fewer for a smoke run).
//
// Usage: bench_publish [videos | publish | big [N]]   (videos and publish when no argument is given)

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/Progress.h"
#include "base/UserMessage.h"
#include "bench/BenchSupport.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"
#include "publish/PublishOptions.h"
#include "publish/SceneTileCache.h"
#include "publish/SceneTiles.h"
#include "publish/WalkVideo.h"
#include "publish/WalkVideoCache.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int PATH_COUNT = 3;
constexpr int SCENES_PER_PATH = 10;
// Projects of fewer and of more scenes on each path, whose peak memory is compared with
// the timed one's; the larger uses the cached scenes again.
constexpr int FEWER_SCENES_PER_PATH = 4;
constexpr int MORE_SCENES_PER_PATH = 30;
constexpr int WIDTH = 4000;
constexpr int HEIGHT = 2000;
constexpr int ROUNDS = 5;
const char* const PUBLISH_NAME = "Tour";

std::string CacheFolder()
{
    return std::string(VCT_BENCH_CACHE_DIR) + "/publish";
}

// The walk-video cache of the timed publishes, emptied for the cold rounds.
std::string VideoCacheRoot()
{
    return CacheFolder() + "/video-cache";
}

std::string ScenePath(int path, int scene)
{
    char name[64];
    std::snprintf(name, sizeof name, "/scenes/p%d_s%02d.jpg", path, scene);
    return CacheFolder() + name;
}

std::string OutputPath(const char* who, int path)
{
    return CacheFolder() + "/" + who + "/path" + std::to_string(path) + ".flv";
}

// The project of `scenesPerPath` scenes on each path: its file, the scene folder of a
// path and the folder it is published into.
std::string ProjectRoot(int scenesPerPath)
{
    return CacheFolder() + "/project-" + std::to_string(PATH_COUNT) + "x" + std::to_string(scenesPerPath);
}

std::string ProjectFilePath(int scenesPerPath)
{
    return ProjectRoot(scenesPerPath) + "/" + PUBLISH_NAME + ".vct";
}

std::string ProjectSceneFolder(int scenesPerPath, int path)
{
    // New paths are named Path1, Path2, ... and keep their scenes in Scene/<name>.
    return ProjectRoot(scenesPerPath) + "/" + PUBLISH_NAME + "/Scene/Path" + std::to_string(path + 1);
}

const char* const PROJECT_SCENE_NAME = "s%02d.jpg"; // of the scene number

std::string PublishParentFolder(int scenesPerPath)
{
    return ProjectRoot(scenesPerPath) + "/published";
}

// A file of the program folder, which ChildToolkit sets.
wxString ProgramFile(const char* name)
{
    return AppPaths::Join(AppPaths::GetProgramFolder(), name);
}

// The toolkit of a child process, without a display; messages for the user go to stderr.
class ChildToolkit : public BenchToolkit
{
public:
    ChildToolkit()
    {
        wxLog::SetLogLevel(wxLOG_Warning);
        AppPaths::SetProgramFolder(wxString::FromUTF8(VCT_PROGRAM_DIR));
    }
};

void PrintError(const wxString& text)
{
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
}

int GenerateScenes()
{
    const ChildToolkit toolkit;
    wxFileName::Mkdir(wxString::FromUTF8(CacheFolder() + "/scenes"), 0777, wxPATH_MKDIR_FULL);
    for (int path = 0; path < PATH_COUNT; ++path)
        for (int scene = 0; scene < SCENES_PER_PATH; ++scene)
        {
            const wxString file = wxString::FromUTF8(ScenePath(path, scene));
            if (wxFileName::FileExists(file))
                continue;
            std::printf("generating %s\n", ScenePath(path, scene).c_str());
            std::fflush(stdout);
            wxString error;
            const int variant = path * SCENES_PER_PATH + scene;
            if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(WIDTH, HEIGHT, variant), file, &error))
            {
                PrintError(error);
                return 1;
            }
        }
    return 0;
}

// One video per entry of `videos`, each a list of (path, scene) pairs.
int EncodeOurs(const std::vector<std::vector<std::pair<int, int>>>& videos)
{
    const ChildToolkit toolkit;
    for (size_t v = 0; v < videos.size(); ++v)
    {
        wxArrayString scenes;
        for (const auto& [path, scene] : videos[v])
            scenes.Add(wxString::FromUTF8(ScenePath(path, scene)));
        wxString timeStamps;
        if (!EncodeWalkVideo(nullptr, scenes, wxString::FromUTF8(OutputPath("ours", static_cast<int>(v))), WIDTH,
                             HEIGHT, WALK_VIDEO_WIDTH_DEFAULT, timeStamps))
            return 1;
    }
    return 0;
}

std::vector<std::vector<std::pair<int, int>>> ThePaths()
{
    std::vector<std::vector<std::pair<int, int>>> videos(PATH_COUNT);
    for (int path = 0; path < PATH_COUNT; ++path)
        for (int scene = 0; scene < SCENES_PER_PATH; ++scene)
            videos[path].emplace_back(path, scene);
    return videos;
}

// The first `count` scenes of all paths as one video.
std::vector<std::vector<std::pair<int, int>>> OneVideoOf(int count)
{
    std::vector<std::vector<std::pair<int, int>>> videos(1);
    for (int i = 0; i < count; ++i)
        videos[0].emplace_back(i / SCENES_PER_PATH, i % SCENES_PER_PATH);
    return videos;
}

// The project of PATH_COUNT paths of `scenesPerPath` scenes each (the path's cached scenes
// in turn, from the first again when there are more), made as an author makes it: every
// path from its panoramas, then saved.
int MakeProject(int scenesPerPath)
{
    const ChildToolkit toolkit;
    const wxString root = wxString::FromUTF8(ProjectRoot(scenesPerPath));
    if (wxFileName::DirExists(root) && !FolderRemove(root))
    {
        PrintError("cannot remove " + root);
        return 1;
    }
    const wxString projectFile = wxString::FromUTF8(ProjectFilePath(scenesPerPath));
    const wxString plan = ProjectFolderOf(projectFile) + "/Map/floorplan.png";
    wxFileName::Mkdir(wxFileName(plan).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(wxString::FromUTF8(PublishParentFolder(scenesPerPath)), 0777, wxPATH_MKDIR_FULL);
    wxString error;
    if (!vctsample::SaveSampleImage(vctsample::MakeFloorPlan(800, 600), plan, &error))
    {
        PrintError(error);
        return 1;
    }

    vctMap map(plan, projectFile);
    for (int path = 0; path < PATH_COUNT; ++path)
    {
        wxArrayString sources;
        wxArrayString names;
        for (int scene = 0; scene < scenesPerPath; ++scene)
        {
            sources.Add(wxString::FromUTF8(ScenePath(path, scene % SCENES_PER_PATH)));
            names.Add(wxString::Format(PROJECT_SCENE_NAME, scene));
        }
        const vctPath* made = map.CreatePathFromImages(sources, names, nullptr);
        if (!made || made->GetSceneFolder() != wxString::FromUTF8(ProjectSceneFolder(scenesPerPath, path)))
        {
            PrintError(wxString::Format("path %d of the project was not made where expected", path));
            return 1;
        }
    }
    const vctSkin skin(ProgramFile("Skin"));
    if (!WriteProjectFile(projectFile, skin, map, &error))
    {
        PrintError(error);
        return 1;
    }
    return 0;
}

class NoProgress : public vctProgressSink
{
public:
    bool Update(int, const wxString&) override { return true; }
};

// Opens the project and publishes it for local viewing, as the command line does.
int PublishProject(int scenesPerPath)
{
    const ChildToolkit toolkit;
    vctSkin skin(ProgramFile("Skin"));
    vctMap map;
    wxString error;
    if (!ReadProjectFile(wxString::FromUTF8(ProjectFilePath(scenesPerPath)), skin, map, nullptr, &error))
    {
        PrintError(error);
        return 1;
    }
    vctPublishJob job(&map, PUBLISH_NAME, wxString::FromUTF8(PublishParentFolder(scenesPerPath)), 1);
    job.SetVideoCache(std::make_unique<vctWalkVideoCache>(map.GetProjectFile(), wxString::FromUTF8(VideoCacheRoot())));
    NoProgress progress;
    job.SetProgressSink(&progress);
    return job.PublishLocal(MakePublishOptions(map, skin, false)) ? 0 : 1;
}

// The ffmpeg command that encodes the JPEGs `inputPattern` (numbered from 0) into `output`
// with the settings of our walk videos.
std::vector<std::string> FFmpegCommand(const std::string& inputPattern, const std::string& output)
{
    const FFmpegVideoParam param = WalkVideoParam(WIDTH, HEIGHT);
    std::vector<std::string> command = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                                        "-framerate", std::to_string(param.frameRate), "-start_number", "0",
                                        "-i", inputPattern, "-c:v", "libx264"};
    for (const auto& [name, value] : param.codecOptions)
        command.insert(command.end(), {"-" + name, value});
    command.insert(command.end(), {"-g", "1", "-maxrate", std::to_string(param.bitRate) + "k", "-bufsize",
                                   std::to_string(param.bitRate) + "k", "-pix_fmt", "yuv420p", "-f", "flv", output});
    return command;
}

// One command per path, as we make one video per path: the cached scenes...
std::vector<std::vector<std::string>> FFmpegOfCachedScenes()
{
    std::vector<std::vector<std::string>> commands;
    for (int path = 0; path < PATH_COUNT; ++path)
        commands.push_back(FFmpegCommand(CacheFolder() + "/scenes/p" + std::to_string(path) + "_s%02d.jpg",
                                         OutputPath("ffmpeg", path)));
    return commands;
}

// ...or the scenes of the project, which publishing reads.
std::vector<std::vector<std::string>> FFmpegOfProjectScenes(int scenesPerPath)
{
    std::vector<std::vector<std::string>> commands;
    for (int path = 0; path < PATH_COUNT; ++path)
        commands.push_back(FFmpegCommand(ProjectSceneFolder(scenesPerPath, path) + "/" + PROJECT_SCENE_NAME,
                                         OutputPath("ffmpeg", path)));
    return commands;
}

std::string Joined(const std::vector<std::string>& command)
{
    std::string text;
    for (const std::string& word : command)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// The commands one after the other, one process each: their summed times, the largest peak.
ChildRun RunCommands(const std::vector<std::vector<std::string>>& commands)
{
    ChildRun total{true, 0.0, 0.0, 0};
    for (const std::vector<std::string>& command : commands)
    {
        const ChildRun run = RunInChild([&command] {
            std::vector<char*> argv;
            for (const std::string& word : command)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            std::perror(argv[0]);
            return 127;
        });
        total.ok = total.ok && run.ok;
        total.seconds += run.seconds;
        total.cpuSeconds += run.cpuSeconds;
        total.peakKb = std::max(total.peakKb, run.peakKb);
    }
    return total;
}

long Largest(const std::vector<long>& values)
{
    return *std::max_element(values.begin(), values.end());
}

long Smallest(const std::vector<long>& values)
{
    return *std::min_element(values.begin(), values.end());
}

long OwnPeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Comparison
{
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> oursCpu;
    std::vector<double> theirsCpu;
    std::vector<long> oursPeakKb;
    long theirPeakKb = 0;
};

// ROUNDS of `ours` and `theirs`, alternating so that a drifting machine shows on both
// sides, and the goal for our wall time against theirs; false (reported) when a run failed.
bool Compare(const char* ourName, const std::function<ChildRun()>& ours, const std::function<ChildRun()>& theirs,
             Comparison& result)
{
    for (int round = 0; round < ROUNDS; ++round)
    {
        const ChildRun mine = ours();
        const ChildRun tool = theirs();
        if (!mine.ok || !tool.ok)
        {
            std::fprintf(stderr, "round %d failed (%s %s, ffmpeg %s)\n", round + 1, ourName,
                         mine.ok ? "ok" : "failed", tool.ok ? "ok" : "failed");
            return false;
        }
        std::printf("round %d: %s %.2f s (CPU %.2f s), ffmpeg %.2f s (CPU %.2f s)\n", round + 1, ourName,
                    mine.seconds, mine.cpuSeconds, tool.seconds, tool.cpuSeconds);
        result.ours.push_back(mine.seconds);
        result.theirs.push_back(tool.seconds);
        result.oursCpu.push_back(mine.cpuSeconds);
        result.theirsCpu.push_back(tool.cpuSeconds);
        result.oursPeakKb.push_back(mine.peakKb);
        result.theirPeakKb = std::max(result.theirPeakKb, tool.peakKb);
    }
    const int frames = PATH_COUNT * SCENES_PER_PATH;
    std::printf("median wall time: %s %.2f s (%.3f s per scene), ffmpeg %.2f s (%.3f s per scene)\n", ourName,
                Median(result.ours), Median(result.ours) / frames, Median(result.theirs),
                Median(result.theirs) / frames);
    std::printf("median CPU time: %s %.2f s, ffmpeg %.2f s (ratio %.2f)\n", ourName, Median(result.oursCpu),
                Median(result.theirsCpu), Median(result.oursCpu) / Median(result.theirsCpu));
    PrintGoal(std::string(ourName) + " / ffmpeg, wall time", Median(result.ours) / Median(result.theirs),
              Better::Lower, 0.7);
    return true;
}

bool BenchWalkVideos()
{
    std::printf("\n== walk videos: EncodeWalkVideo of the cached JPEGs, one video per path ==\n");
    std::printf("ffmpeg command (per path): %s\n", Joined(FFmpegOfCachedScenes()[0]).c_str());
    Comparison result;
    if (!Compare("EncodeWalkVideo", [] { return RunInChild([] { return EncodeOurs(ThePaths()); }); },
                 [] { return RunCommands(FFmpegOfCachedScenes()); }, result))
        return false;
    std::printf("peak resident memory: EncodeWalkVideo %ld MB, ffmpeg %ld MB (one decoded scene is %d MB)\n",
                Largest(result.oursPeakKb) / 1024, result.theirPeakKb / 1024, WIDTH * HEIGHT * 3 / (1024 * 1024));

    // The allocator keeps blocks it got for the first frames, so the figure climbs over
    // the first few scenes and then stays flat however many follow.
    for (int count : {3, 10, PATH_COUNT * SCENES_PER_PATH})
    {
        const ChildRun run = RunInChild([count] { return EncodeOurs(OneVideoOf(count)); });
        if (!run.ok)
        {
            std::fprintf(stderr, "the video of %d scenes failed\n", count);
            return false;
        }
        std::printf("peak resident memory of one video of %d scenes: %ld MB\n", count, run.peakKb / 1024);
    }
    return true;
}

// A publish with every walk video encoded: the cache is emptied first.
ChildRun PublishCold(int scenesPerPath)
{
    FolderRemove(wxString::FromUTF8(VideoCacheRoot()));
    return RunInChild([scenesPerPath] { return PublishProject(scenesPerPath); });
}

// The peak memory of ROUNDS cold publishes of the project of `scenesPerPath` scenes on
// each path; empty (reported) when one failed.
std::vector<long> PublishPeaksKb(int scenesPerPath)
{
    std::vector<long> peaks;
    for (int round = 0; round < ROUNDS; ++round)
    {
        const ChildRun run = PublishCold(scenesPerPath);
        if (!run.ok)
        {
            std::fprintf(stderr, "publishing %s failed\n", ProjectFilePath(scenesPerPath).c_str());
            return {};
        }
        peaks.push_back(run.peakKb);
    }
    return peaks;
}

void PrintPeakRange(int scenesPerPath, const std::vector<long>& peaksKb, const char* note)
{
    std::printf("  %d x %d scenes: %ld to %ld MB%s\n", PATH_COUNT, scenesPerPath, Smallest(peaksKb) / 1024,
                Largest(peaksKb) / 1024, note);
}

bool BenchWholePublish()
{
    std::printf("\n== whole local publish: a child process opens the project and runs PublishLocal ==\n");
    for (int scenes : {SCENES_PER_PATH, FEWER_SCENES_PER_PATH, MORE_SCENES_PER_PATH})
    {
        if (!RunInChild([scenes] { return MakeProject(scenes); }).ok)
        {
            std::fprintf(stderr, "could not make the project %s\n", ProjectFilePath(scenes).c_str());
            return false;
        }
    }
    std::printf("project: %s (%d paths x %d scenes)\n", ProjectFilePath(SCENES_PER_PATH).c_str(), PATH_COUNT,
                SCENES_PER_PATH);
    std::printf("ffmpeg command (per path): %s\n", Joined(FFmpegOfProjectScenes(SCENES_PER_PATH)[0]).c_str());
    std::printf("cold: the walk-video cache is emptied before every round\n");
    Comparison result;
    if (!Compare("PublishLocal (cold)", [] { return PublishCold(SCENES_PER_PATH); },
                 [] { return RunCommands(FFmpegOfProjectScenes(SCENES_PER_PATH)); }, result))
        return false;

    // The last cold round left every video in the cache.
    std::vector<double> warm;
    for (int round = 0; round < ROUNDS; ++round)
    {
        const ChildRun run = RunInChild([] { return PublishProject(SCENES_PER_PATH); });
        if (!run.ok)
        {
            std::fprintf(stderr, "warm round %d failed\n", round + 1);
            return false;
        }
        std::printf("warm round %d: PublishLocal %.2f s (CPU %.2f s)\n", round + 1, run.seconds, run.cpuSeconds);
        warm.push_back(run.seconds);
    }
    std::printf("warm: every walk video comes from the cache; median %.2f s\n", Median(warm));
    PrintGoal("PublishLocal warm / cold, wall time", Median(warm) / Median(result.ours), Better::Lower, 0.1);

    // The peak moves by some tens of MB from run to run (the allocator and the encoder's
    // threads) and climbs over the first scenes, so each project is published as often
    // and the ranges are compared.
    const std::vector<long> fewer = PublishPeaksKb(FEWER_SCENES_PER_PATH);
    const std::vector<long> more = PublishPeaksKb(MORE_SCENES_PER_PATH);
    if (fewer.empty() || more.empty())
        return false;
    std::printf("peak resident memory of PublishLocal, smallest to largest of %d runs:\n", ROUNDS);
    PrintPeakRange(FEWER_SCENES_PER_PATH, fewer, "");
    PrintPeakRange(SCENES_PER_PATH, result.oursPeakKb, " (the timed rounds)");
    PrintPeakRange(MORE_SCENES_PER_PATH, more, "");
    std::printf("  ffmpeg, %d x %d scenes: %ld MB at most\n", PATH_COUNT, SCENES_PER_PATH, result.theirPeakKb / 1024);
    std::vector<double> fewerMb;
    std::vector<double> moreMb;
    for (long kb : fewer)
        fewerMb.push_back(kb / 1024.0);
    for (long kb : more)
        moreMb.push_back(kb / 1024.0);
    PrintGoal(wxString::Format("peak memory %d scenes / %d scenes per path (flat)", MORE_SCENES_PER_PATH,
                               FEWER_SCENES_PER_PATH)
                  .ToStdString(),
              Median(moreMb) / Median(fewerMb), Better::Lower, 1.2);
    return true;
}

// ---- A tour of scenes as big as stitchers make them, published with scene tiles ----

constexpr int BIG_SCENES = 10;
constexpr int BIG_WIDTH = 16384;
constexpr int BIG_HEIGHT = 8192;
constexpr int FEWEST_SCENES = 2;

std::string BigScenePath(int scene)
{
    return CacheFolder() + "/big/scenes/s" + std::to_string(scene) + ".jpg";
}

std::string BigProjectFile(int count)
{
    return CacheFolder() + "/big/project-" + std::to_string(count) + "/" + PUBLISH_NAME + ".vct";
}

int GenerateBigScenes(int count)
{
    const ChildToolkit toolkit;
    wxFileName::Mkdir(wxString::FromUTF8(CacheFolder() + "/big/scenes"), 0777, wxPATH_MKDIR_FULL);
    for (int scene = 0; scene < count; ++scene)
    {
        const wxString file = wxString::FromUTF8(BigScenePath(scene));
        if (wxFileName::FileExists(file))
            continue;
        std::printf("generating %s\n", BigScenePath(scene).c_str());
        std::fflush(stdout);
        wxString error;
        if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(BIG_WIDTH, BIG_HEIGHT, scene), file, &error))
        {
            PrintError(error);
            return 1;
        }
    }
    return 0;
}

// One path of the first `count` big scenes, made as an author makes it.
int MakeBigProject(int count)
{
    const ChildToolkit toolkit;
    const wxString projectFile = wxString::FromUTF8(BigProjectFile(count));
    const wxString root = wxFileName(projectFile).GetPath();
    if (wxFileName::DirExists(root) && !FolderRemove(root))
    {
        PrintError("cannot remove " + root);
        return 1;
    }
    wxFileName::Mkdir(root + "/published", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(ProjectFolderOf(projectFile), 0777, wxPATH_MKDIR_FULL);
    vctMap map(wxString(), projectFile);
    wxArrayString sources;
    wxArrayString names;
    for (int scene = 0; scene < count; ++scene)
    {
        sources.Add(wxString::FromUTF8(BigScenePath(scene)));
        names.Add(wxString::Format(PROJECT_SCENE_NAME, scene));
    }
    wxString error;
    const vctSkin skin(ProgramFile("Skin"));
    if (!map.CreatePathFromImages(sources, names, nullptr) || !WriteProjectFile(projectFile, skin, map, &error))
    {
        PrintError("the big project was not made: " + error);
        return 1;
    }
    return 0;
}

// Publishes the big project for local viewing with scene tiles, nothing from a cache.
int PublishBigProject(int count)
{
    const ChildToolkit toolkit;
    vctSkin skin(ProgramFile("Skin"));
    vctMap map;
    wxString error;
    const wxString projectFile = wxString::FromUTF8(BigProjectFile(count));
    if (!ReadProjectFile(projectFile, skin, map, nullptr, &error))
    {
        PrintError(error);
        return 1;
    }
    vctPublishJob job(&map, PUBLISH_NAME, wxFileName(projectFile).GetPath() + "/published", 1);
    job.SetVideoCache(nullptr);
    job.SetTileCache(nullptr);
    NoProgress progress;
    job.SetProgressSink(&progress);
    vctPublishOptions options = MakePublishOptions(map, skin, false);
    options.sceneTiles = true;
    return job.PublishLocal(options) ? 0 : 1;
}

// One decode of the first big scene by djpeg and one encode of the result by cjpeg at the
// tiles' quality, each in its own process.
ChildRun RunJpegTools()
{
    const std::string decoded = CacheFolder() + "/big/decoded.ppm";
    const std::string encoded = CacheFolder() + "/big/encoded.jpg";
    const std::vector<std::vector<std::string>> commands = {
        {"djpeg", "-outfile", decoded, BigScenePath(0)},
        {"cjpeg", "-quality", std::to_string(SCENE_TILE_QUALITY), "-outfile", encoded, decoded}};
    const ChildRun total = RunCommands(commands);
    wxRemoveFile(wxString::FromUTF8(decoded));
    return total;
}

bool BenchBigScenes(int count)
{
    std::printf("\n== big scenes: a local publish with scene tiles of %d scenes of %d x %d ==\n", count, BIG_WIDTH,
                BIG_HEIGHT);
    if (!RunInChild([count] { return GenerateBigScenes(count); }).ok)
    {
        std::fprintf(stderr, "could not make the big scenes\n");
        return false;
    }
    for (const int scenes : {FEWEST_SCENES, count})
        if (!RunInChild([scenes] { return MakeBigProject(scenes); }).ok)
            return false;
    const ChildRun tools = RunJpegTools();
    if (!tools.ok)
    {
        std::fprintf(stderr, "djpeg or cjpeg failed (scripts/install-deps installs them)\n");
        return false;
    }
    const ChildRun fewest = RunInChild([] { return PublishBigProject(FEWEST_SCENES); });
    const ChildRun all = count > FEWEST_SCENES ? RunInChild([count] { return PublishBigProject(count); }) : fewest;
    if (!fewest.ok || !all.ok)
    {
        std::fprintf(stderr, "publishing the big project failed\n");
        return false;
    }
    const double perScene = all.seconds / count;
    std::printf("djpeg + cjpeg of one scene: %.2f s (CPU %.2f s), peak %ld MB\n", tools.seconds, tools.cpuSeconds,
                tools.peakKb / 1024);
    std::printf("publish of %d scenes: %.2f s (CPU %.2f s), %.2f s per scene; of %d scenes: %.2f s\n", count,
                all.seconds, all.cpuSeconds, perScene, FEWEST_SCENES, fewest.seconds);
    std::printf("peak resident memory: %ld MB with %d scenes, %ld MB with %d scenes\n", fewest.peakKb / 1024,
                FEWEST_SCENES, all.peakKb / 1024, count);
    PrintGoal("publish time per scene / (djpeg + cjpeg)", perScene / tools.seconds, Better::Lower, 3.0);
    PrintGoal("peak memory of the whole tour, MB", all.peakKb / 1024.0, Better::Lower, 2048);
    PrintGoal(wxString::Format("peak memory %d scenes / %d scenes (flat)", count, FEWEST_SCENES).ToStdString(),
              static_cast<double>(all.peakKb) / fewest.peakKb, Better::Lower, 1.2);
    return true;
}
}

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "big") == 0)
    {
        const int count = argc > 2 ? std::atoi(argv[2]) : BIG_SCENES;
        if (argc > 3 || count < FEWEST_SCENES)
        {
            std::fprintf(stderr, "usage: %s big [number of scenes]\n", argv[0]);
            return 2;
        }
        if (!BenchBigScenes(count))
            return 1;
        PrintGoalSummary();
        return 0;
    }
    const bool videos = argc < 2 || std::strcmp(argv[1], "videos") == 0;
    const bool publish = argc < 2 || std::strcmp(argv[1], "publish") == 0;
    if (argc > 2 || (!videos && !publish))
    {
        std::fprintf(stderr, "usage: %s [videos | publish | big [N]]\n", argv[0]);
        return 2;
    }
    if (!RunInChild(GenerateScenes).ok)
    {
        std::fprintf(stderr, "could not make the scenes in %s\n", CacheFolder().c_str());
        return 1;
    }
    for (const char* who : {"ours", "ffmpeg"})
        wxFileName::Mkdir(wxString::FromUTF8(CacheFolder() + "/" + who), 0777, wxPATH_MKDIR_FULL);

    std::printf("scenes: %d paths x %d JPEGs of %d x %d, %d rounds\n", PATH_COUNT, SCENES_PER_PATH, WIDTH, HEIGHT,
                ROUNDS);
    if ((videos && !BenchWalkVideos()) || (publish && !BenchWholePublish()))
        return 1;
    std::printf("\npeak resident memory of this parent: %ld MB\n", OwnPeakKb() / 1024);
    PrintGoalSummary();
    return 0;
}
