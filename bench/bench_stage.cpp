// Times showing and repainting a large floor plan: a 10000 x 8000 drawing (walls, door
// arcs, hatching, dimension lines and room labels) with three paths of 50 points on a
// 1280 x 800 stage beside the map panel. Prints the time from reading the plan file until
// both the stage and the map panel's preview have painted it, divided by the time of one
// decode of the plan (goal: <= 1.5), and the peak memory over that time as a multiple of
// one decoded copy (goal: <= 2). For every zoom step from 3 % to 800 % and for Best Fit it
// prints the time of one full repaint divided by the time of painting one ready 1280 x 800
// bitmap into a window of the same size (medians of 20 paints each; goal: every ratio
// <= 3). Needs a display (run it under Xvfb).

#include "base/Config.h"
#include "document/ProjectGlobals.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectContext.h"
#include "model/notify/Observer.h"
#include "bench/BenchSupport.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/MapPanel.h"
#include "view/ZoomSteps.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int PLAN_WIDTH = 10000;
constexpr int PLAN_HEIGHT = 8000;
constexpr int TILE = 1000;
constexpr int PATH_COUNT = 3;
constexpr int POINTS_PER_PATH = 50;
constexpr int PAINTS = 20;
const wxSize CANVAS_SIZE(1280, 800);
const wxSize MAP_PANEL_SIZE(240, 400);

wxString PlanFile()
{
    return wxString::FromUTF8(VCT_BENCH_CACHE_DIR) + "/stage/plan.png";
}

// One tile of the drawing, in plan coordinates shifted by the tile's corner.
void DrawPlanTile(wxDC& dc, int left, int top)
{
    dc.SetDeviceOrigin(-left, -top);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    constexpr int ROOM = 500;
    // Fine hatching in some rooms: the kind of drawing that shows moire when shrunk badly.
    dc.SetPen(wxPen(wxColour(150, 150, 150), 1));
    for (int roomX = left / ROOM * ROOM; roomX < left + TILE; roomX += ROOM)
        for (int roomY = top / ROOM * ROOM; roomY < top + TILE; roomY += ROOM)
            if ((roomX / ROOM + roomY / ROOM) % 3 == 0)
                for (int d = 0; d < ROOM; d += 6)
                    dc.DrawLine(roomX + d, roomY, roomX, roomY + d);
    // Walls on a grid of rooms, with door gaps and door arcs.
    dc.SetPen(wxPen(*wxBLACK, 5));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (int x = left / ROOM * ROOM; x <= left + TILE; x += ROOM)
        for (int y = top / ROOM * ROOM; y <= top + TILE; y += ROOM)
        {
            dc.DrawLine(x, y, x + ROOM - 120, y);
            dc.DrawLine(x, y, x, y + ROOM - 160);
            dc.SetPen(wxPen(*wxBLACK, 1));
            dc.DrawArc(x + ROOM, y, x + ROOM - 120, y, x + ROOM - 120, y + 120);
            dc.SetPen(wxPen(*wxBLACK, 5));
        }
    // Dimension lines and room labels.
    dc.SetPen(wxPen(wxColour(0, 0, 160), 1));
    dc.SetTextForeground(wxColour(30, 30, 30));
    dc.SetFont(wxFontInfo(18).Family(wxFONTFAMILY_SWISS));
    for (int x = left / ROOM * ROOM; x < left + TILE; x += ROOM)
        for (int y = top / ROOM * ROOM; y < top + TILE; y += ROOM)
        {
            dc.DrawLine(x + 20, y + ROOM - 40, x + ROOM - 20, y + ROOM - 40);
            dc.DrawText(wxString::Format("Room %d-%d  %d x %d", x / ROOM, y / ROOM, ROOM, ROOM), x + 60, y + 200);
            dc.DrawText("4.80 m", x + ROOM / 2 - 30, y + ROOM - 70);
        }
}

wxImage MakePlan()
{
    wxImage plan(PLAN_WIDTH, PLAN_HEIGHT, false);
    wxBitmap tile(TILE, TILE, 24);
    for (int top = 0; top < PLAN_HEIGHT; top += TILE)
        for (int left = 0; left < PLAN_WIDTH; left += TILE)
        {
            {
                wxMemoryDC dc(tile);
                DrawPlanTile(dc, left, top);
            }
            plan.Paste(tile.ConvertToImage(), left, top);
        }
    return plan;
}

void AddPaths(vctMap& map)
{
    for (int p = 0; p < PATH_COUNT; ++p)
    {
        auto path = std::make_unique<vctPath>(&map);
        path->PathColor = wxColour(0, 81, 229);
        path->PointColor = wxColour(255, 0, 0);
        path->SetWidth(4);
        for (int i = 0; i < POINTS_PER_PATH; ++i)
        {
            auto point = std::make_unique<vctPoint>(path.get());
            point->X = 500 + i * 180;
            point->Y = 1500 + p * 2500 + (i % 5) * 150;
            point->IsAnchor = i % 3 == 0 || i == POINTS_PER_PATH - 1;
            path->AddPoint(std::move(point));
        }
        path->SetIndex(p);
        map.AddPath(std::move(path));
    }
    map.GetPaths()[1]->GetPoint(10)->SetSelection(1, true);
}

double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Wall-clock and processor milliseconds of one call.
struct Timing
{
    double wall;
    double cpu;
};

template <typename Paint>
Timing TimedMs(Paint paint)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMs();
    paint();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            CpuMs() - cpuStart};
}

// A window that paints one ready bitmap, the reference for the canvas's repaints.
class BitmapWindow : public wxWindow
{
public:
    BitmapWindow(wxWindow* parent, const wxBitmap& bitmap) : wxWindow(parent, wxID_ANY), m_bitmap(bitmap)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.DrawBitmap(m_bitmap, 0, 0);
            ++paints;
        });
    }
    int paints = 0;

private:
    wxBitmap m_bitmap;
};

// Refreshes `window` and waits until its paint handler has run.
void Repaint(wxWindow* window, const std::function<int()>& paintCount)
{
    const int before = paintCount();
    window->Refresh();
    window->Update();
    while (paintCount() == before)
        wxTheApp->Yield(true);
}

int Run()
{
    wxInitAllImageHandlers();
    wxLog::EnableLogging(false);
    if (!wxFileName::FileExists(PlanFile()))
    {
        wxFileName::Mkdir(wxFileName(PlanFile()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::printf("drawing the %d x %d plan into %s\n", PLAN_WIDTH, PLAN_HEIGHT,
                    static_cast<const char*>(PlanFile().utf8_str()));
        if (!MakePlan().SaveFile(PlanFile(), wxBITMAP_TYPE_PNG))
        {
            std::fprintf(stderr, "bench_stage: cannot write the plan\n");
            return 1;
        }
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_stage");
    frame->SetClientSize(CANVAS_SIZE.x + MAP_PANEL_SIZE.x, CANVAS_SIZE.y);
    const vctProjectContext context{[] { return GetProjectMap(); }, [] { return GetProjectSkin(); }, GetSubject(),
                                    GetConfig()};
    auto* canvas = new Component::PathEditCanvasCtrl(frame, context, Component::PathEditCanvasCtrl::WINDOW_ID,
                                                     wxDefaultPosition, CANVAS_SIZE, wxWANTS_CHARS);
    auto* mapPanel = new vctMapPanel(frame, context);
    mapPanel->SetSize(wxRect(wxPoint(CANVAS_SIZE.x, 0), MAP_PANEL_SIZE));
    int canvasPaints = 0;
    canvas->Bind(wxEVT_PAINT, [&canvasPaints](wxPaintEvent& event) {
        ++canvasPaints;
        event.Skip();
    });
    int previewPaints = 0;
    mapPanel->GetPreview()->Bind(wxEVT_PAINT, [&previewPaints](wxPaintEvent& event) {
        ++previewPaints;
        event.Skip();
    });
    frame->Show();
    while (canvas->GetCanvasClientSize() != CANVAS_SIZE)
        wxTheApp->Yield(true);

    // The reference: one decode of the plan file.
    const double decodeSeconds = TimedSeconds([] { wxImage plan(PlanFile()); });

    const double decodedBytes = 3.0 * PLAN_WIDTH * PLAN_HEIGHT;
    const long residentBefore = StatusKb("VmRSS");
    ResetPeakMemory();
    const auto loadStart = std::chrono::steady_clock::now();
    SetProjectMap(std::make_unique<vctMap>(PlanFile(), wxString()));
    vctMap& map = *GetProjectMap();
    if (!map.GetMapImage())
    {
        std::fprintf(stderr, "bench_stage: cannot read the plan\n");
        return 1;
    }
    AddPaths(map);
    canvas->SetMap(&map);
    mapPanel->RefreshFromMap();
    Repaint(canvas, [&] { return canvasPaints; });
    Repaint(mapPanel->GetPreview(), [&] { return previewPaints; });
    const double loadSeconds = SecondsSince(loadStart);
    const double peakBytes = 1024.0 * (StatusKb("VmHWM") - residentBefore);
    const double heldBytes = 1024.0 * (StatusKb("VmRSS") - residentBefore);

    // The reference: a ready bitmap of the canvas's size painted into a window of that size.
    wxBitmap ready(CANVAS_SIZE);
    {
        wxMemoryDC dc(ready);
        canvas->Render(dc);
    }
    auto* reference = new BitmapWindow(frame, ready);
    reference->SetSize(CANVAS_SIZE);
    reference->Hide();

    std::printf("plan %d x %d, canvas %d x %d, %d paints per median\n", PLAN_WIDTH, PLAN_HEIGHT, CANVAS_SIZE.x,
                CANVAS_SIZE.y, PAINTS);
    std::printf("one decode of the plan: %.2f s\n", decodeSeconds);
    std::printf("reading the plan until the stage and the map panel's preview show it: %.2f s\n", loadSeconds);
    std::printf("peak memory over that time: %.0f MB (held afterwards %.2f x one decoded copy)\n", peakBytes / 1e6,
                heldBytes / decodedBytes);
    // Wall-clock times on a busy machine mostly measure the other processes; the ratio is
    // taken from the processor time of this process, which leaves out the display server's
    // share of both kinds of paint (so it can only come out higher than the true ratio).
    std::printf("%-9s %10s %12s %12s %11s %11s %7s %10s\n", "zoom", "first ms", "repaint ms", "bitmap ms",
                "repaint cpu", "bitmap cpu", "ratio", "wall ratio");

    double worstRatio = 0;
    std::vector<double> steps = ZoomSteps::Table();
    steps.push_back(-1); // Best Fit
    for (double step : steps)
    {
        reference->Hide();
        canvas->Show();
        if (step < 0)
            canvas->FitToWindow();
        else
            canvas->SetZoomPercent(step * 100);
        canvas->CenterOn(PLAN_WIDTH / 2.0 + 1234, PLAN_HEIGHT / 2.0 + 567);
        const double first = TimedMs([&] { Repaint(canvas, [&] { return canvasPaints; }); }).wall;

        // The two kinds of paint take turns, so that load from elsewhere on the machine
        // falls on both alike.
        std::vector<double> repaints, bitmaps, repaintsCpu, bitmapsCpu;
        for (int i = 0; i < PAINTS; ++i)
        {
            reference->Hide();
            canvas->Show();
            wxTheApp->Yield(true);
            const Timing repaint = TimedMs([&] { Repaint(canvas, [&] { return canvasPaints; }); });
            canvas->Hide();
            reference->Show();
            wxTheApp->Yield(true);
            const Timing bitmap = TimedMs([&] { Repaint(reference, [&] { return reference->paints; }); });
            repaints.push_back(repaint.wall);
            repaintsCpu.push_back(repaint.cpu);
            bitmaps.push_back(bitmap.wall);
            bitmapsCpu.push_back(bitmap.cpu);
        }
        const double repaint = Median(repaints);
        const double bitmap = Median(bitmaps);
        const double ratio = Median(repaintsCpu) / Median(bitmapsCpu);
        worstRatio = std::max(worstRatio, ratio);
        const std::string label = step < 0 ? std::string("Best Fit")
                                           : std::to_string(static_cast<int>(step * 100 + 0.5)) + " %";
        std::printf("%-9s %10.2f %12.2f %12.2f %11.2f %11.2f %7.2f %10.2f\n", label.c_str(), first, repaint, bitmap,
                    Median(repaintsCpu), Median(bitmapsCpu), ratio, repaint / bitmap);
    }
    PrintGoal("plan shown / one decode of it", loadSeconds / decodeSeconds, Better::Lower, 1.5);
    PrintGoal("peak memory / one decoded copy", peakBytes / decodedBytes, Better::Lower, 2.0);
    PrintGoal("worst repaint / ready bitmap over the zoom steps", worstRatio, Better::Lower, 3.0);
    PrintGoalSummary();
    delete frame;
    DeleteProjectMap();
    return 0;
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
}

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    wxEntryStart(argc, argv);
    if (!wxTheApp->CallOnInit())
        return 1;
    const int status = Run();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
