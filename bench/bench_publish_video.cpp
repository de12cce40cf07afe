// Times the walk videos of three paths of ten 4000 x 2000 scenes against the ffmpeg
// command-line tool encoding the same JPEGs with the same settings, and shows that the
// peak memory of a video does not grow with its number of scenes.
//
// Every measured run is a child process of this small parent, so that each one's peak
// resident memory (ru_maxrss) is its own. The scenes are generated once into a cache
// folder of the build tree and reused.

#include "app/UserMessage.h"
#include "publish/WalkVideo.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int PATH_COUNT = 3;
constexpr int SCENES_PER_PATH = 10;
constexpr int WIDTH = 4000;
constexpr int HEIGHT = 2000;
constexpr int ROUNDS = 5;

std::string CacheFolder()
{
    return std::string(VCT_BENCH_CACHE_DIR) + "/walk-video";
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

struct Run
{
    bool ok;
    double seconds;
    double cpuSeconds; // user and system, all threads: steadier than wall time on a busy machine
    long peakKb;
};

double CpuSeconds(const rusage& usage)
{
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `work` in a child process: its wall time and peak resident memory.
Run InChild(const std::function<int()>& work)
{
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
        _exit(work());
    int status = 0;
    rusage usage{};
    const bool waited = child > 0 && wait4(child, &status, 0, &usage) == child;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Run{waited && WIFEXITED(status) && WEXITSTATUS(status) == 0, seconds, CpuSeconds(usage),
               usage.ru_maxrss};
}

int GenerateScenes()
{
    wxInitializer toolkit;
    wxInitAllImageHandlers();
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
            if (!vctsample::SaveSampleImage(vctsample::MakePanorama(WIDTH, HEIGHT, variant), file, &error))
            {
                std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
                return 1;
            }
        }
    return 0;
}

// One video per entry of `videos`, each a list of (path, scene) pairs.
int EncodeOurs(const std::vector<std::vector<std::pair<int, int>>>& videos)
{
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    SetUserMessageHandler([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return wxOK;
    });
    for (size_t v = 0; v < videos.size(); ++v)
    {
        wxArrayString scenes;
        for (const auto& [path, scene] : videos[v])
            scenes.Add(wxString::FromUTF8(ScenePath(path, scene)));
        wxString timeStamps;
        if (!EncodeWalkVideo(nullptr, scenes, wxString::FromUTF8(OutputPath("ours", static_cast<int>(v))), WIDTH,
                             HEIGHT, timeStamps))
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

// The ffmpeg command for one path, with the settings of our walk videos.
std::vector<std::string> FFmpegCommand(int path)
{
    const FFmpegVideoParam param = WalkVideoParam(WIDTH, HEIGHT);
    std::vector<std::string> command = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                                        "-framerate", std::to_string(param.frameRate), "-start_number", "0",
                                        "-i", CacheFolder() + "/scenes/p" + std::to_string(path) + "_s%02d.jpg",
                                        "-c:v", "libx264"};
    for (const auto& [name, value] : param.codecOptions)
        command.insert(command.end(), {"-" + name, value});
    command.insert(command.end(), {"-g", "1", "-maxrate", std::to_string(param.bitRate) + "k", "-bufsize",
                                   std::to_string(param.bitRate) + "k", "-pix_fmt", "yuv420p", "-f", "flv",
                                   OutputPath("ffmpeg", path)});
    return command;
}

std::string Joined(const std::vector<std::string>& command)
{
    std::string text;
    for (const std::string& word : command)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// The three paths through ffmpeg, one process each as we make one video each.
Run EncodeWithFFmpeg()
{
    Run total{true, 0.0, 0.0, 0};
    for (int path = 0; path < PATH_COUNT; ++path)
    {
        const std::vector<std::string> command = FFmpegCommand(path);
        const Run run = InChild([&command] {
            std::vector<char*> argv;
            for (const std::string& word : command)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            std::perror("ffmpeg");
            return 127;
        });
        total.ok = total.ok && run.ok;
        total.seconds += run.seconds;
        total.cpuSeconds += run.cpuSeconds;
        total.peakKb = std::max(total.peakKb, run.peakKb);
    }
    return total;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long OwnPeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}

int main()
{
    if (!InChild(GenerateScenes).ok)
    {
        std::fprintf(stderr, "could not make the scenes in %s\n", CacheFolder().c_str());
        return 1;
    }
    for (const char* who : {"ours", "ffmpeg"})
        wxFileName::Mkdir(wxString::FromUTF8(CacheFolder() + "/" + who), 0777, wxPATH_MKDIR_FULL);

    std::printf("scenes: %d paths x %d JPEGs of %d x %d, %d rounds\n", PATH_COUNT, SCENES_PER_PATH, WIDTH, HEIGHT,
                ROUNDS);
    std::printf("ffmpeg command (per path): %s\n", Joined(FFmpegCommand(0)).c_str());

    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> oursCpu;
    std::vector<double> theirsCpu;
    long oursPeak = 0;
    long theirPeak = 0;
    for (int round = 0; round < ROUNDS; ++round)
    {
        // Alternating, so that a drifting machine shows on both sides.
        const Run mine = InChild([] { return EncodeOurs(ThePaths()); });
        const Run tool = EncodeWithFFmpeg();
        if (!mine.ok || !tool.ok)
        {
            std::fprintf(stderr, "round %d failed (ours %s, ffmpeg %s)\n", round, mine.ok ? "ok" : "failed",
                         tool.ok ? "ok" : "failed");
            return 1;
        }
        std::printf("round %d: EncodeWalkVideo %.2f s (CPU %.2f s), ffmpeg %.2f s (CPU %.2f s)\n", round + 1,
                    mine.seconds, mine.cpuSeconds, tool.seconds, tool.cpuSeconds);
        ours.push_back(mine.seconds);
        theirs.push_back(tool.seconds);
        oursCpu.push_back(mine.cpuSeconds);
        theirsCpu.push_back(tool.cpuSeconds);
        oursPeak = std::max(oursPeak, mine.peakKb);
        theirPeak = std::max(theirPeak, tool.peakKb);
    }
    const int frames = PATH_COUNT * SCENES_PER_PATH;
    std::printf("median wall time: EncodeWalkVideo %.2f s (%.3f s per scene), ffmpeg %.2f s (%.3f s per scene)\n",
                Median(ours), Median(ours) / frames, Median(theirs), Median(theirs) / frames);
    std::printf("median CPU time: EncodeWalkVideo %.2f s, ffmpeg %.2f s\n", Median(oursCpu), Median(theirsCpu));
    std::printf("ratio EncodeWalkVideo / ffmpeg: wall %.2f, CPU %.2f (goal at most 1.20)\n",
                Median(ours) / Median(theirs), Median(oursCpu) / Median(theirsCpu));
    std::printf("peak resident memory: EncodeWalkVideo %ld MB, ffmpeg %ld MB (this parent %ld MB; one decoded "
                "scene is %d MB)\n",
                oursPeak / 1024, theirPeak / 1024, OwnPeakKb() / 1024, WIDTH * HEIGHT * 3 / (1024 * 1024));

    // The allocator keeps blocks it got for the first frames, so the figure climbs over
    // the first few scenes and then stays flat however many follow.
    for (int count : {3, 10, PATH_COUNT * SCENES_PER_PATH})
    {
        const Run run = InChild([count] { return EncodeOurs(OneVideoOf(count)); });
        if (!run.ok)
        {
            std::fprintf(stderr, "the video of %d scenes failed\n", count);
            return 1;
        }
        std::printf("peak resident memory of one video of %d scenes: %ld MB\n", count, run.peakKb / 1024);
    }
    return 0;
}
