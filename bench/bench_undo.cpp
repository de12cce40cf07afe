// Times one step of the edit history on a project of 50 paths of 20 points (two hotspots
// each): recording the step after an edit of one path (the changed path's part of the
// content written as the project file would hold it, the others shared) and taking it back
// (the history's undo and the changed part restored into the open map). Prints the medians
// of 50 runs and the bytes a step keeps; goal: recording and undoing each take at most
// 8 ms, half of one repaint at 60 frames a second.

#include "bench/BenchSupport.h"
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
#include <set>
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
}

int main()
{
    BenchToolkit toolkit;
    vctMap map(wxString(), "/nonexistent/vistacraft-bench/Tour.vct");
    vctSkin skin("/nonexistent/vistacraft-bench/Skin");
    FillProject(map);
    const wxString folder = "/nonexistent/vistacraft-bench";
    vctUndoHistory history;
    history.Start(CaptureProjectState(skin, map, folder), true);
    const std::set<int> changed{map.GetPaths()[PATHS / 2]->GetIndex()};

    std::vector<double> recordMs, undoMs;
    for (int run = 0; run < RUNS; ++run)
    {
        // The edit: one point of a path in the middle moves.
        map.GetPaths()[PATHS / 2]->GetPoint(POINTS / 2)->X += 1;
        auto start = std::chrono::steady_clock::now();
        history.Record("Move Points", CaptureProjectState(skin, map, folder, &history.Current(), &changed));
        recordMs.push_back(SecondsSince(start) * 1000);

        start = std::chrono::steady_clock::now();
        wxString problem;
        const vctProjectState current = history.Current();
        const vctProjectState* state = history.Undo(&problem);
        const bool restored = state && RestoreProjectState(*state, current, skin, map);
        undoMs.push_back(SecondsSince(start) * 1000);
        if (!restored)
        {
            std::printf("undo failed: %s\n", problem.utf8_str().data());
            return 1;
        }
    }
    const double record = Median(recordMs);
    const double undo = Median(undoMs);
    // A step keeps the new text of the path it changed; the first also keeps the content.
    map.GetPaths()[PATHS / 2]->GetPoint(POINTS / 2)->X += 1;
    history.Record("Move Points", CaptureProjectState(skin, map, folder, &history.Current(), &changed));
    const size_t firstBytes = history.StoredBytes();
    map.GetPaths()[PATHS / 2]->GetPoint(POINTS / 2)->X += 1;
    history.Record("Move Points", CaptureProjectState(skin, map, folder, &history.Current(), &changed));
    const size_t stepBytes = history.StoredBytes() - firstBytes;
    const size_t budget = vctUndoHistory::DEFAULT_BYTE_BUDGET;
    std::printf("project: %d paths x %d points, %d hotspots each\n", PATHS, POINTS, HOTSPOTS);
    std::printf("record one step: %.2f ms (median of %d)\n", record, RUNS);
    std::printf("undo one step:   %.2f ms (median of %d)\n", undo, RUNS);
    std::printf("bytes of the whole content: %zu; of each further step of one path: %zu\n", firstBytes, stepBytes);
    std::printf("steps of one path within the %zu MB budget: about %zu\n", budget >> 20,
                (budget - firstBytes) / std::max<size_t>(stepBytes, 1));
    PrintGoal("record one step, ms", record, Better::Lower, GOAL_MS);
    PrintGoal("undo one step, ms", undo, Better::Lower, GOAL_MS);
    PrintGoalSummary();
    return 0;
}
