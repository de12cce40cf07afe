// What every benchmark program needs: the toolkit without a display, a clock, runs in
// child processes (so that each one's peak memory is its own), medians, memory figures and
// the one way a figure is printed beside its goal.
#pragma once

#include <wx/init.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Starts the toolkit as a console program with the image handlers and the colour
// database; messages meant for the user go to stderr.
class BenchToolkit
{
public:
    BenchToolkit();
    ~BenchToolkit();

    BenchToolkit(const BenchToolkit&) = delete;
    BenchToolkit& operator=(const BenchToolkit&) = delete;

private:
    wxInitializer m_toolkit;
};

// Wall-clock seconds since `start`.
double SecondsSince(std::chrono::steady_clock::time_point start);

// Seconds of one call of `action`.
double TimedSeconds(const std::function<void()>& action);

struct ChildRun
{
    bool ok;           // exited with status 0
    double seconds;    // wall clock
    double cpuSeconds; // user and system, all threads: steadier than wall time on a busy machine
    long peakKb;       // the child's peak resident memory
};

// Runs `work` in a child process; its result is the child's exit status.
ChildRun RunInChild(const std::function<int()>& work);
// The value `measure` gives in a child process; negative when the child failed.
double ValueFromChild(const std::function<double()>& measure);

double Median(std::vector<double> values);

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it is not there.
long StatusKb(const std::string& field);
// Starts a new peak of the resident memory (VmHWM) from the current size.
void ResetPeakMemory();

enum class Better
{
    Lower,
    Higher
};

// One line: what was measured, the figure, its goal and plainly whether the goal is met.
// Gives whether it is.
bool PrintGoal(const std::string& what, double figure, Better better, double goal);
// The last line of a benchmark: whether every goal printed by PrintGoal was met.
void PrintGoalSummary();
