// Times the preview run of a project of three paths of ten 4000 x 2000 scenes with the
// walk video cache: a first run (every video encoded), a second run after changing one
// hotspot's caption (goal: at most 0.15 of the first), and a third after replacing one
// panorama of one path (only that path's video is made again).
//
// The textured scenes are generated once into a cache folder of the build tree (the same
// ones bench_publish uses); the project and the walk video cache are made new on every start.
//
// Usage: bench_preview_cache

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/Progress.h"
#include "base/UserMessage.h"
#include "bench/BenchSupport.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"
#include "publish/WalkVideoCache.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace
{
// PATH_COUNT also sets the expected reuse in the third run: with three paths, one video is encoded
// again and PATH_COUNT - 1 = 2 are reused.
constexpr int PATH_COUNT = 3;
constexpr int SCENES_PER_PATH = 10;
constexpr int WIDTH = 4000;
constexpr int HEIGHT = 2000;
// The highest allowed ratio of the second run's seconds to the first's; for example, a 40 s first
// run needs a second run under 6 s.
constexpr double GOAL = 0.15;

wxString BenchFolder()
{
    return wxString::FromUTF8(VCT_BENCH_CACHE_DIR) + "/publish";
}

wxString ScenePath(int path, int scene)
{
    // For example, path 1, scene 3 gives .../scenes/p1_s03.jpg.
    return BenchFolder() + wxString::Format("/scenes/p%d_s%02d.jpg", path, scene);
}

class QuietSink : public vctProgressSink
{
public:
    // Always returns true, so the publish is never asked to stop and prints no progress.
    bool Update(int, const wxString&) override { return true; }
};

bool MakeScenes()
{
    // wxPATH_MKDIR_FULL creates any missing parent folders of the scene folder as well.
    wxFileName::Mkdir(BenchFolder() + "/scenes", 0777, wxPATH_MKDIR_FULL);
    for (int path = 0; path < PATH_COUNT; ++path)
        for (int scene = 0; scene < SCENES_PER_PATH; ++scene)
        {
            const wxString file = ScenePath(path, scene);
            // Scenes already on disk are kept, so only the first start pays for generating them.
            if (wxFileName::FileExists(file))
                continue;
            std::printf("generating %s\n", static_cast<const char*>(file.utf8_str()));
            std::fflush(stdout);
            wxString error;
            // The variant path * SCENES_PER_PATH + scene gives each of the 30 scenes its own
            // number from 0 to 29, so no two scenes are alike. The error text is not printed; main
            // just returns 1.
            if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(WIDTH, HEIGHT, path * SCENES_PER_PATH + scene), file,
                                            &error))
                return false;
        }
    return true;
}

struct PreviewRun
{
    bool ok = false;
    double seconds = 0;
    int reused = 0;
    int encoded = 0;
};

PreviewRun Preview(vctMap& map, const vctSkin& skin, const wxString& cacheRoot)
{
    // Each run publishes into its own new folder, removed after timing, so the walk video cache
    // under cacheRoot is the only state carried from one run to the next.
    const wxString runFolder = AppPaths::MakePrivateRunFolder("Preview");
    PreviewRun run;
    // The clock starts before the job is built and stops after its block closes, so building,
    // publishing and destroying the job are all timed.
    const auto start = std::chrono::steady_clock::now();
    {
        vctPublishJob job(&map, "Preview", runFolder, 0);
        job.SetVideoCache(std::make_unique<vctWalkVideoCache>(map.GetProjectFile(), cacheRoot));
        QuietSink sink;
        job.SetProgressSink(&sink);
        run.ok = job.PublishLocal(MakePublishOptions(map, skin, true));
        // Hits and misses are read while the job, which holds the cache passed to SetVideoCache,
        // is still in scope.
        run.reused = job.GetVideoCache()->GetHits();
        run.encoded = job.GetVideoCache()->GetMisses();
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FolderRemove(runFolder);
    return run;
}

void Print(const char* what, const PreviewRun& run)
{
    // The label is left-aligned in 44 columns; a failed publish is still printed with its time,
    // followed by "(FAILED)".
    std::printf("%-44s %7.2f s  videos reused %d, encoded %d%s\n", what, run.seconds, run.reused, run.encoded,
                run.ok ? "" : "  (FAILED)");
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    wxInitAllImageHandlers();
    wxInitializeStockLists();
    wxLog::SetLogLevel(wxLOG_Warning);
    AppPaths::SetProgramFolder(wxString::FromUTF8(VCT_PROGRAM_DIR));
    // Messages go to stderr and are answered with wxOK, so nothing waits for a user.
    SetUserMessageHandler([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return wxOK;
    });
    if (!MakeScenes())
        return 1;

    const wxString root = BenchFolder() + "/preview-cache";
    // Removing the previous project and its cache makes the first run really start from an empty
    // cache.
    if (wxDirExists(root))
        FolderRemove(root);
    wxFileName::Mkdir(root + "/Tour/Map", 0777, wxPATH_MKDIR_FULL);
    const wxString plan = root + "/Tour/Map/floorplan.png";
    vctMap map(wxString(), root + "/Tour.vct");
    wxString error;
    if (!vctsample::SaveSampleImage(vctsample::MakeFloorPlan(400, 300), plan, &error) || !map.SetMapImage(plan, true))
        return 1;
    std::printf("copying %d scenes of %d x %d into the project\n", PATH_COUNT * SCENES_PER_PATH, WIDTH, HEIGHT);
    std::fflush(stdout);
    for (int path = 0; path < PATH_COUNT; ++path)
    {
        wxArrayString sources, names;
        for (int scene = 0; scene < SCENES_PER_PATH; ++scene)
        {
            sources.Add(ScenePath(path, scene));
            names.Add(wxString::Format("s%02d.jpg", scene));
        }
        if (!map.CreatePathFromImages(sources, names, nullptr))
            return 1;
    }
    // The hotspot sits on the first scene of the first path, at the panorama's centre (2000,
    // 1000); the second run measures changing its caption.
    vctHotspot* hotspot = map.GetPaths()[0]->GetPoint(0)->AddHotspotAt(WIDTH / 2, HEIGHT / 2);
    hotspot->SetTextValue("Hall");
    const vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
    const wxString cacheRoot = root + "/cache";

    const PreviewRun first = Preview(map, skin, cacheRoot);
    Print("first preview (empty cache)", first);

    // Only the caption changes, so the second run is expected to reuse every walk video.
    hotspot->SetTextValue("Entrance hall");
    const PreviewRun second = Preview(map, skin, cacheRoot);
    Print("second preview (one hotspot caption changed)", second);

    // Another panorama in place of the second path's fourth scene.
    const wxString replaced = map.GetPaths()[1]->GetPoint(3)->GetFilePath();
    // This overwrites the project's copy of the scene, not the cached source. Variant 99 lies
    // outside 0 to 29, so it differs from every generated scene. The project is rebuilt on each
    // start, so the original comes back next time.
    if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(WIDTH, HEIGHT, 99), replaced, &error))
        return 1;
    const PreviewRun third = Preview(map, skin, cacheRoot);
    Print("third preview (one panorama of one path replaced)", third);

    // Better::Lower with GOAL means the ratio meets the goal only when it is low enough, here 0.15
    // or less.
    PrintGoal("second preview / first", second.seconds / first.seconds, Better::Lower, GOAL);
    std::printf("after replacing one panorama, videos encoded %d and reused %d (goal: 1 and %d): %s\n", third.encoded,
                third.reused, PATH_COUNT - 1,
                third.encoded == 1 && third.reused == PATH_COUNT - 1 ? "met" : "NOT MET");
    PrintGoalSummary();
    FolderRemove(root);
    wxDeleteStockLists();
    // The exit code reflects only whether the three publishes succeeded; missed goals still exit
    // 0.
    return first.ok && second.ok && third.ok ? 0 : 1;
}
