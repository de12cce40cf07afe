// Times the hotspot canvas on a 32768 x 16384 photograph-like JPEG, far more than one
// whole decode may take (1.6 GB): from the start of reading the file until the reduced copy
// is painted, then until the full-size parts in view are painted at 100 % in the middle
// and at the bottom corner of the picture (the worst case: the decoder passes over every
// row above), and at 12 %. Prints the time until the picture is shown divided by one 1/4
// decode of it (goal: <= 1.5) and the peak memory of the program (goal: <= 1 GB, well under
// the 2 GB any operation on such a picture may take). Each run is a child process of its
// own, so that the peak is its own. Needs a display (run it under Xvfb).

#include "base/PictureReader.h"
#include "bench/BenchSupport.h"
#include "tools/sampledata/SampleImages.h"
#include "ui/controls/HotspotCanvasCtrl.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace
{
constexpr int WIDTH = 32768;
constexpr int HEIGHT = 16384;
constexpr int TILE_WIDTH = 4096;
constexpr int TILE_HEIGHT = 2048;
const wxSize CANVAS_SIZE(1000, 700);

wxString PanoramaFile()
{
    return wxString::FromUTF8(VCT_BENCH_CACHE_DIR) + "/big-panorama/pano32k.jpg";
}

// Writes the panorama row by row (a whole one would not fit in memory): textured tiles, each
// shifted in colour so that no two are alike.
bool WritePanorama()
{
    const BenchToolkit toolkit;
    wxFileName::Mkdir(wxFileName(PanoramaFile()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::printf("writing the %d x %d panorama into %s\n", WIDTH, HEIGHT,
                static_cast<const char*>(PanoramaFile().utf8_str()));
    std::fflush(stdout);
    const wxImage tile = vctsample::MakeTexturedPanorama(TILE_WIDTH, TILE_HEIGHT, 1);
    FILE* stream = std::fopen(PanoramaFile().fn_str(), "wb");
    if (!stream || !tile.IsOk())
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, stream);
    info.image_width = WIDTH;
    info.image_height = HEIGHT;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(WIDTH) * 3);
    for (int y = 0; y < HEIGHT; ++y)
    {
        const unsigned char* source = tile.GetData() + static_cast<std::size_t>(y % TILE_HEIGHT) * TILE_WIDTH * 3;
        for (int x = 0; x < WIDTH; ++x)
        {
            const int shift = (x / TILE_WIDTH * 37 + y / TILE_HEIGHT * 71) % 64;
            for (int channel = 0; channel < 3; ++channel)
                row[3 * x + channel] =
                    static_cast<unsigned char>((source[3 * (x % TILE_WIDTH) + channel] + shift * (channel + 1)) % 256);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(stream) == 0;
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Yields until `done` or 120 s passed; false on time-out.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done())
    {
        if (SecondsSince(start) > 120)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return true;
}

// The figures of one run of the canvas, written by the child into a pipe.
struct Figures
{
    double shown;        // seconds from reading until the reduced copy painted
    double sharpMiddle;  // then until the full size in view painted at 100 %
    double sharpCorner;  // the same at the bottom-right corner
    double twelve;       // painted at 12 %
    double peakMb;       // VmHWM of the program
};

int MeasureCanvas(int writeEnd)
{
    int argc = 1;
    char name[] = "bench_big_panorama";
    char* argv[] = {name, nullptr};
    wxApp::SetInstance(new BenchApp);
    wxEntryStart(argc, argv);
    if (!wxTheApp->CallOnInit())
        return 1;
    wxInitAllImageHandlers();
    wxLog::EnableLogging(false);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_big_panorama");
    frame->SetClientSize(CANVAS_SIZE);
    auto* canvas = new Component::HotspotCanvasCtrl(frame, wxID_ANY, wxDefaultPosition, CANVAS_SIZE);
    int paints = 0;
    std::chrono::steady_clock::time_point lastPaint;
    canvas->Bind(wxEVT_PAINT, [&paints, &lastPaint](wxPaintEvent& event) {
        ++paints;
        lastPaint = std::chrono::steady_clock::now();
        event.Skip();
    });
    frame->Show();
    WaitUntil([&] { return canvas->GetCanvasClientSize() == CANVAS_SIZE; });

    const auto painted = [&] {
        const int before = paints;
        canvas->Refresh();
        return WaitUntil([&] { return paints > before; });
    };
    const auto sharp = [&] {
        return WaitUntil([&] {
            canvas->Refresh();
            return !canvas->GetPyramid().NeedsReading(canvas->GetZoom(), canvas->GetOrigin(),
                                                      wxRect(canvas->GetCanvasClientSize()));
        }) && painted();
    };

    // Each figure ends at the paint that showed it: the reading of full-size parts may run
    // in the same turn of the event loop as the paint before it.
    const auto secondsTo = [&lastPaint](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(lastPaint - start).count();
    };
    Figures figures{};
    const auto start = std::chrono::steady_clock::now();
    if (!canvas->LoadPicture(PanoramaFile(), false))
        return 1;
    canvas->SetZoomPercent(100);
    canvas->CenterOn(WIDTH / 2.0, HEIGHT / 2.0);
    const int before = paints;
    canvas->Refresh();
    if (!WaitUntil([&] { return paints > before; }))
        return 1;
    figures.shown = secondsTo(start);
    const auto shown = lastPaint;
    if (!sharp())
        return 1;
    figures.sharpMiddle = secondsTo(shown);
    canvas->CenterOn(WIDTH - 600, HEIGHT - 400);
    auto moved = std::chrono::steady_clock::now();
    if (!sharp())
        return 1;
    figures.sharpCorner = secondsTo(moved);
    canvas->SetZoomPercent(12);
    moved = std::chrono::steady_clock::now();
    if (!painted())
        return 1;
    figures.twelve = secondsTo(moved);
    figures.peakMb = StatusKb("VmHWM") / 1024.0;
    return write(writeEnd, &figures, sizeof figures) == sizeof figures ? 0 : 1;
}
}

int main()
{
    if (!wxFileName::FileExists(PanoramaFile()) && !WritePanorama())
    {
        std::fprintf(stderr, "bench_big_panorama: cannot write the panorama\n");
        return 1;
    }
    // The reference: one decode of the panorama at a quarter of its size, by the decoder.
    const double quarterDecode = ValueFromChild([] {
        const BenchToolkit toolkit;
        return TimedSeconds([] { ReadPictureReduced(PanoramaFile(), HEIGHT / 4); });
    });

    int channel[2];
    if (pipe(channel) != 0)
        return 1;
    const ChildRun run = RunInChild([&channel] {
        close(channel[0]);
        return MeasureCanvas(channel[1]);
    });
    close(channel[1]);
    Figures figures{};
    const bool read = run.ok && ::read(channel[0], &figures, sizeof figures) == sizeof figures;
    close(channel[0]);
    if (!read || quarterDecode <= 0)
    {
        std::fprintf(stderr, "bench_big_panorama: the run failed\n");
        return 1;
    }
    std::printf("panorama %d x %d, canvas %d x %d\n", WIDTH, HEIGHT, CANVAS_SIZE.x, CANVAS_SIZE.y);
    std::printf("one decode at 1/4: %.2f s\n", quarterDecode);
    std::printf("reading until the canvas shows it: %.2f s\n", figures.shown);
    std::printf("then the full size in view at 100 %%, middle: %.2f s (no goal: a progress window with Cancel shows "
                "after 1 s)\n",
                figures.sharpMiddle);
    std::printf("the full size in view at 100 %%, bottom-right corner: %.2f s (no goal, as above)\n",
                figures.sharpCorner);
    std::printf("painted at 12 %%: %.2f s\n", figures.twelve);
    std::printf("peak memory of the program: %.0f MB (a whole decode would take %.0f MB)\n", figures.peakMb,
                3.0 * WIDTH * HEIGHT / 1e6);
    PrintGoal("shown / one 1/4 decode", figures.shown / quarterDecode, Better::Lower, 1.5);
    PrintGoal("peak memory of the program, MB", figures.peakMb, Better::Lower, 1024);
    PrintGoalSummary();
    return 0;
}
