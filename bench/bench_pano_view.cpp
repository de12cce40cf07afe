// The panorama view on an 8000 x 4000 panorama at 1280 x 800 (needs a display; run it
// under tests/with-display for Mesa's llvmpipe):
//   - time from the decoded image to the first drawn frame, divided by the JPEG decoding
//     time (goal 0.5 or less);
//   - frame time of continuous panning divided by one glClear + swap of the same window
//     (goal: 30 frames per second or better);
//   - peak memory from decoding to the first frame as a multiple of one decoded copy
//     (goal 1.5 or less; under llvmpipe the textures live in the process's memory too).
// The panorama is generated once into a cache folder of the build tree.

#include "bench/BenchSupport.h"
#include "tools/sampledata/SampleImages.h"
#include "view/PanoInteractiveCanvas.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
constexpr int WIDTH = 8000;
constexpr int HEIGHT = 4000;
constexpr int VIEW_WIDTH = 1280;
constexpr int VIEW_HEIGHT = 800;
constexpr int FRAMES = 120;

using Clock = std::chrono::steady_clock;

void Pump()
{
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

// Mean seconds per frame over FRAMES frames, each moved by `move` and finished on the GPU.
template <typename Move>
double FrameTime(PanoGLView::panoInteractiveCanvas* canvas, Move move)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < FRAMES; ++i)
    {
        move();
        canvas->Render();
        glFinish();
    }
    return SecondsSince(start) / FRAMES;
}
}

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "bench_pano_view: no display\n");
        return 1;
    }
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);

    const wxString cache = wxString(VCT_BENCH_CACHE_DIR) + "/pano-view";
    const wxString file = cache + "/sphere_8000_textured.jpg";
    if (!wxFileExists(file))
    {
        wxFileName::Mkdir(cache, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxString error;
        if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(WIDTH, HEIGHT), file, &error))
        {
            std::fprintf(stderr, "bench_pano_view: %s\n", static_cast<const char*>(error.utf8_str()));
            return 1;
        }
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_pano_view");
    auto* canvas = new PanoGLView::panoInteractiveCanvas(frame, wxID_ANY, wxDefaultPosition,
                                                        wxSize(VIEW_WIDTH, VIEW_HEIGHT));
    frame->SetClientSize(VIEW_WIDTH, VIEW_HEIGHT);
    frame->Show();
    const Clock::time_point waitStart = Clock::now();
    while (!canvas->HasDrawable() && SecondsSince(waitStart) < 10)
        Pump();
    if (!canvas->HasDrawable() || !canvas->IsGLReady())
    {
        std::fprintf(stderr, "bench_pano_view: the GL canvas never became drawable\n");
        return 1;
    }
    canvas->ShowView(0, 0, 70);
    const double clearSwap = FrameTime(canvas, [] {});

    const long baselineKb = StatusKb("VmRSS");
    ResetPeakMemory();
    Clock::time_point start = Clock::now();
    wxImage image(file);
    const double decode = SecondsSince(start);
    if (!image.IsOk())
    {
        std::fprintf(stderr, "bench_pano_view: cannot decode %s\n", static_cast<const char*>(file.utf8_str()));
        return 1;
    }
    start = Clock::now();
    canvas->LoadPanorama(image);
    canvas->Render();
    glFinish();
    const double firstFrame = SecondsSince(start);
    const int firstFrameTiles = canvas->Renderer().Grid().TileCount() - canvas->Renderer().PendingTiles();
    // The tiles the first frame did not show are filled while the program is idle.
    image = wxImage();
    while (canvas->Renderer().PendingTiles() > 0)
        Pump();
    glFinish();
    const double allTiles = SecondsSince(start);
    const long peakKb = StatusKb("VmHWM");
    const double decodedKb = static_cast<double>(WIDTH) * HEIGHT * 3 / 1024;

    const double panning = FrameTime(canvas, [canvas] { canvas->RotateLimited(1.5, 0, 0); });
    const PanoGLView::TileGrid& grid = canvas->Renderer().Grid();

    std::printf("panorama %d x %d in %d textures of %d x %d; window %d x %d\n", WIDTH, HEIGHT, grid.TileCount(),
                grid.textureWidth, grid.textureHeight, VIEW_WIDTH, VIEW_HEIGHT);
    std::printf("JPEG decoding                     %8.1f ms\n", decode * 1000);
    std::printf("decoded image to first frame      %8.1f ms\n", firstFrame * 1000);
    std::printf("  tiles filled for it             %8d of %d\n", firstFrameTiles, grid.TileCount());
    std::printf("decoded image to all tiles filled %8.1f ms   ratio %.2f\n", allTiles * 1000, allTiles / decode);
    std::printf("glClear + swap                    %8.2f ms\n", clearSwap * 1000);
    std::printf("panning frame                     %8.2f ms   ratio %.2f to glClear + swap\n", panning * 1000,
                panning / clearSwap);
    std::printf("peak memory, decoding to all tiles %8.1f MB\n", (peakKb - baselineKb) / 1024.0);
    PrintGoal("first frame / JPEG decoding", firstFrame / decode, Better::Lower, 0.5);
    PrintGoal("panning, frames per second", 1.0 / panning, Better::Higher, 30);
    PrintGoal("peak memory / one decoded copy", (peakKb - baselineKb) / decodedKb, Better::Lower, 1.5);
    PrintGoalSummary();

    frame->Destroy();
    Pump();
    wxEntryCleanup();
    return 0;
}
