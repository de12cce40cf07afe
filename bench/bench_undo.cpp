// Times one step of the edit history on a project of 50 paths of 20 points (two hotspots
// each): recording the step after an edit (the project's content written as the project
// file would be) and taking it back (the history's undo and the content restored into the
// open map). Prints the medians of 50 runs and the bytes one step keeps; goal: recording
// and undoing each take at most 8 ms, half of one repaint at 60 frames a second.

#include "BenchSupport.h"
#include "document/UndoHistory.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr int PATHS = 50;
constexpr int POINTS = 20;
constexpr int HOTSPOTS = 2;
constexpr int RUNS = 50;
constexpr double GOAL_MS = 8.0;

void FillProject(vctMap& map)
{
    for (int p = 0; p < PATHS; ++p)
    {
        auto path = std::make_unique<vctPath>(&map);
        path->SetName(wxString::Format("Path%d", p));
        for (int i = 0; i < POINTS; ++i)
        {
            auto point = std::make_unique<vctPoint>(path.get());
            point->SetName(wxString::Format("scene%d", i));
            point->SetSyncName(wxString::Format("scene%d.jpg", i), false);
            point->X = 10 + 7 * p;
            point->Y = 10 + 25 * i;
            point->IsAnchor = i == 0 || i == POINTS - 1;
            for (int h = 0; h < HOTSPOTS; ++h)
                point->AddHotspotAt(100 * h, 50);
            path->AddPoint(std::move(point));
        }
        map.AddPath(std::move(path));
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main()
{
    BenchToolkit toolkit;
    vctMap map(wxString(), "/nonexistent/vistacraft-bench/Tour.vct");
    vctSkin skin("/nonexistent/vistacraft-bench/Skin");
    FillProject(map);
    const wxString folder = "/nonexistent/vistacraft-bench";
    vctUndoHistory history;
    history.Start(ProjectFileText(skin, map, folder), true);

    std::vector<double> recordMs, undoMs;
    for (int run = 0; run < RUNS; ++run)
    {
        // The edit: one point of a path in the middle moves.
        map.GetPaths()[PATHS / 2]->GetPoint(POINTS / 2)->X += 1;
        auto start = std::chrono::steady_clock::now();
        history.Record("Move Points", ProjectFileText(skin, map, folder));
        recordMs.push_back(SecondsSince(start) * 1000);

        start = std::chrono::steady_clock::now();
        wxString problem;
        const std::string* state = history.Undo(&problem);
        const bool restored = state && RestoreProjectText(*state, skin, map);
        undoMs.push_back(SecondsSince(start) * 1000);
        if (!restored)
        {
            std::printf("undo failed: %s\n", problem.utf8_str().data());
            return 1;
        }
    }
    const double record = Median(recordMs);
    const double undo = Median(undoMs);
    const size_t stepBytes = ProjectFileText(skin, map, folder).size();
    std::printf("project: %d paths x %d points, %d hotspots each\n", PATHS, POINTS, HOTSPOTS);
    std::printf("record one step: %.2f ms (median of %d)\n", record, RUNS);
    std::printf("undo one step:   %.2f ms (median of %d)\n", undo, RUNS);
    std::printf("bytes one step keeps: %zu; steps within the %zu MB budget: %zu\n", stepBytes,
                vctUndoHistory::DEFAULT_BYTE_BUDGET >> 20, vctUndoHistory::DEFAULT_BYTE_BUDGET / stepBytes);
    const bool met = record <= GOAL_MS && undo <= GOAL_MS;
    std::printf("goal: record and undo <= %.0f ms each: %s\n", GOAL_MS, met ? "met" : "NOT met");
    return 0;
}
