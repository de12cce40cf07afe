// The panorama views on textured JPEG scenes (needs a display; run it under
// tests/with-display for Mesa's llvmpipe).
//
// 8000 x 4000 in a 1280 x 800 window:
//   - time from opening the file to the first drawn frame, divided by one whole decode of
//     it (goal 0.5 or less): the first frame comes from a picture decoded reduced;
//   - time until the full detail is in, for the record;
//   - frame rate of continuous panning (goal 30 per second or better);
//   - peak memory from opening to the full detail, as a multiple of one decoded copy
//     (goal 1.5 or less; under llvmpipe the textures live in the process's memory too).
//
// With --big, also 16384 x 8192 and 32768 x 16384 scenes, each operation in a process of
// its own: Link To Pano (its three previews, the current scene in two), the walkthrough
// direction (the tilt editor's reduced picture and the preview of a band); time to the
// first frame, to the full detail and peak memory (goal below 2 GB).
// The scenes are generated once into a cache folder of the build tree.

#include "base/PictureReader.h"
#include "bench/BenchSupport.h"
#include "model/DirectionRules.h"
#include "model/LinkRules.h"
#include "tools/sampledata/SampleImages.h"
#include "view/PanoInteractiveCanvas.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <GL/gl.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int WIDTH = 8000;
constexpr int HEIGHT = 4000;
constexpr int VIEW_WIDTH = 1280;
constexpr int VIEW_HEIGHT = 800;
constexpr int FRAMES = 120;
constexpr double BIG_PEAK_GOAL_MB = 2048;

using Clock = std::chrono::steady_clock;
using PanoGLView::panoInteractiveCanvas;

void Pump()
{
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

// Mean seconds per frame over FRAMES frames, each moved by `move` and finished on the GPU.
template <typename Move>
double FrameTime(panoInteractiveCanvas* canvas, Move move)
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

// A textured scene of any size the program accepts, written a row at a time (a 32K scene
// does not fit the sample generator): a textured panorama of a quarter the size, scaled
// up, with fresh noise on every pixel so that it costs the decoder what a photograph costs.
bool WriteBigScene(const wxString& path, int width, int height)
{
    const wxImage source = vctsample::MakeTexturedPanorama(width / 4, height / 4, 5);
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!source.IsOk() || !file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    std::uint32_t state = 12345;
    const int sourceWidth = source.GetWidth();
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* sourceRow = source.GetData() + static_cast<size_t>(y / 4) * sourceWidth * 3;
        for (int x = 0; x < width; ++x)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            for (int c = 0; c < 3; ++c)
            {
                const int noise = static_cast<int>((state >> (c * 8)) & 15) - 8;
                row[static_cast<size_t>(x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp(sourceRow[(x / 4) * 3 + c] + noise, 0, 255));
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

wxString CachedScene(int width, int height)
{
    const wxString cache = wxString(VCT_BENCH_CACHE_DIR) + "/pano-view";
    const wxString file = cache + wxString::Format("/sphere_%d_textured.jpg", width);
    if (wxFileExists(file))
        return file;
    wxFileName::Mkdir(cache, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    bool written = false;
    if (width <= 8000)
    {
        wxString error;
        written = vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(width, height), file, &error);
    }
    else
        written = WriteBigScene(file, width, height);
    if (!written)
    {
        wxRemoveFile(file);
        return wxString();
    }
    return file;
}

// A shown frame with canvases of `size`; false when GL never came.
struct Window
{
    wxFrame* frame = nullptr;
    std::vector<panoInteractiveCanvas*> canvases;

    bool Open(int count, const wxSize& size)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench_pano_view");
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < count; ++i)
        {
            canvases.push_back(new panoInteractiveCanvas(frame, wxID_ANY, wxDefaultPosition, size));
            canvases.back()->SetMinSize(size);
            sizer->Add(canvases.back());
        }
        frame->SetSizerAndFit(sizer);
        frame->Show();
        const Clock::time_point waitStart = Clock::now();
        auto drawable = [this] {
            for (panoInteractiveCanvas* canvas : canvases)
                if (!canvas->HasDrawable() || !canvas->IsGLReady())
                    return false;
            return true;
        };
        while (!drawable() && SecondsSince(waitStart) < 10)
            Pump();
        return drawable();
    }
    bool ReadingFirstFrame() const
    {
        for (panoInteractiveCanvas* canvas : canvases)
            if (canvas->IsReadingFirstFrame())
                return true;
        return false;
    }
    bool Streaming() const
    {
        for (panoInteractiveCanvas* canvas : canvases)
            if (canvas->IsStreaming())
                return true;
        return false;
    }
    void Close()
    {
        frame->Destroy();
        Pump();
    }
};

// One operation on a big scene, in this process: prints "first-frame-s complete-s peak-MB".
int RunBigOperation(const std::string& operation, const wxString& file)
{
    Window window;
    const bool link = operation == "link";
    const wxSize size = link ? LinkPreviewSize(wxSize()) : DirectionPreviewSize(wxSize());
    if (!window.Open(link ? 3 : 1, size))
        return 1;
    const long baselineKb = StatusKb("VmRSS");
    ResetPeakMemory();
    const Clock::time_point start = Clock::now();
    bool read = true;
    if (link)
    {
        // As the dialog does: the current scene's reduced picture read once for its two
        // views; the destination (the same file here) on its own.
        const auto current = PanoGLView::StartFirstFrameRead(file);
        read = window.canvases[0]->LoadPanoramaFile(file, nullptr, 0, 0, current)
               && window.canvases[1]->LoadPanoramaFile(file, nullptr, 0, 0, current)
               && window.canvases[2]->LoadPanoramaFile(file);
    }
    else
    {
        // The tilt editor's picture, then the preview of the band between its lines.
        PictureFacts facts;
        const wxImage tilt = ReadPictureFacts(file, facts) ? ReadPictureReduced(file, 1024) : wxImage();
        read = tilt.IsOk() && window.canvases[0]->LoadPanoramaFile(file, nullptr, facts.size.y / 6, facts.size.y * 2 / 3);
    }
    while (window.ReadingFirstFrame())
        Pump();
    for (panoInteractiveCanvas* canvas : window.canvases)
    {
        canvas->ShowView(0, 0, 70);
        canvas->Render();
    }
    glFinish();
    const double firstFrame = SecondsSince(start);
    while (window.Streaming())
        Pump();
    for (panoInteractiveCanvas* canvas : window.canvases)
        canvas->Render();
    glFinish();
    const double complete = SecondsSince(start);
    const long peakKb = StatusKb("VmHWM");
    std::printf("%.3f %.3f %.1f\n", firstFrame, complete, (peakKb - baselineKb) / 1024.0);
    window.Close();
    return read ? 0 : 1;
}

void RunBigScenes(const char* program)
{
    for (const auto& [width, height] : {std::pair<int, int>{16384, 8192}, {32768, 16384}})
    {
        const wxString file = CachedScene(width, height);
        if (file.empty())
        {
            std::fprintf(stderr, "bench_pano_view: cannot write the %d x %d scene\n", width, height);
            continue;
        }
        for (const char* operation : {"link", "direction"})
        {
            const std::string command = std::string(program) + " --operation " + operation + " '"
                                        + std::string(file.utf8_str()) + "'";
            FILE* child = popen(command.c_str(), "r");
            double firstFrame = -1, complete = -1, peakMb = -1;
            const bool parsed = child && std::fscanf(child, "%lf %lf %lf", &firstFrame, &complete, &peakMb) == 3;
            const int status = child ? pclose(child) : -1;
            if (!parsed || status != 0)
            {
                std::printf("%d x %d %-9s failed (status %d)\n", width, height, operation, status);
                continue;
            }
            std::printf("%d x %d %-9s first frame %6.2f s, full detail %6.2f s, peak %7.1f MB\n", width, height,
                        operation, firstFrame, complete, peakMb);
            PrintGoal(wxString::Format("%d x %d %s, peak memory (MB)", width, height, operation).ToStdString(), peakMb,
                      Better::Lower, BIG_PEAK_GOAL_MB);
        }
    }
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
    if (argc == 4 && std::string(argv[1]) == "--operation")
    {
        const int status = RunBigOperation(argv[2], wxString::FromUTF8(argv[3]));
        wxEntryCleanup();
        return status;
    }

    const wxString file = CachedScene(WIDTH, HEIGHT);
    if (file.empty())
    {
        std::fprintf(stderr, "bench_pano_view: cannot write the scene\n");
        return 1;
    }
    Window window;
    if (!window.Open(1, wxSize(VIEW_WIDTH, VIEW_HEIGHT)))
    {
        std::fprintf(stderr, "bench_pano_view: the GL canvas never became drawable\n");
        return 1;
    }
    panoInteractiveCanvas* canvas = window.canvases[0];
    canvas->ShowView(0, 0, 70);
    const double clearSwap = FrameTime(canvas, [] {});

    // The floor: one whole decode, its memory given back before the view's turn.
    Clock::time_point start = Clock::now();
    {
        const wxImage decoded = ReadPicture(file);
        if (!decoded.IsOk())
        {
            std::fprintf(stderr, "bench_pano_view: cannot decode %s\n", static_cast<const char*>(file.utf8_str()));
            return 1;
        }
    }
    const double decode = SecondsSince(start);

    const long baselineKb = StatusKb("VmRSS");
    ResetPeakMemory();
    start = Clock::now();
    canvas->LoadPanoramaFile(file);
    while (canvas->IsReadingFirstFrame())
        Pump();
    canvas->Render();
    glFinish();
    const double firstFrame = SecondsSince(start);
    const int firstWidth = canvas->Renderer().Grid().imageWidth;
    while (canvas->IsStreaming())
        Pump();
    canvas->Render();
    glFinish();
    const double complete = SecondsSince(start);
    const long peakKb = StatusKb("VmHWM");
    const double decodedKb = static_cast<double>(WIDTH) * HEIGHT * 3 / 1024;

    const double panning = FrameTime(canvas, [canvas] { canvas->RotateLimited(1.5, 0, 0); });
    const PanoGLView::TileGrid& grid = canvas->Renderer().DetailGrid();

    std::printf("panorama %d x %d, first frame from %d across, detail %d x %d in %d textures of %d x %d; window %d x %d\n",
                WIDTH, HEIGHT, firstWidth, grid.imageWidth, grid.imageHeight, grid.TileCount(), grid.textureWidth,
                grid.textureHeight, VIEW_WIDTH, VIEW_HEIGHT);
    std::printf("one whole JPEG decode               %8.1f ms\n", decode * 1000);
    std::printf("file opened to first frame          %8.1f ms\n", firstFrame * 1000);
    std::printf("file opened to full detail shown    %8.1f ms   ratio %.2f to one decode\n", complete * 1000,
                complete / decode);
    std::printf("glClear + swap                      %8.2f ms\n", clearSwap * 1000);
    std::printf("panning frame                       %8.2f ms   ratio %.2f to glClear + swap\n", panning * 1000,
                panning / clearSwap);
    std::printf("peak memory, opening to full detail %8.1f MB\n", (peakKb - baselineKb) / 1024.0);
    PrintGoal("first frame / one JPEG decode", firstFrame / decode, Better::Lower, 0.5);
    PrintGoal("panning, frames per second", 1.0 / panning, Better::Higher, 30);
    PrintGoal("peak memory / one decoded copy", (peakKb - baselineKb) / decodedKb, Better::Lower, 1.5);
    window.Close();
    if (argc == 2 && std::string(argv[1]) == "--big")
        RunBigScenes(argv[0]);
    PrintGoalSummary();
    wxEntryCleanup();
    return 0;
}
