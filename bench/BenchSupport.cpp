/*
 * Gives benchmark programs a console toolkit whose messages go to stderr, and timers. Runs are
 * made in child processes measured by wait4, so each run's CPU time and peak memory are its own,
 * and a pipe carries one double back. A tally of goals met and missed is kept by PrintGoal and
 * printed by PrintGoalSummary. It relies on fork and on Linux's /proc files.
 */
#include "bench/BenchSupport.h"

#include "base/UserMessage.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
int goalsMet = 0;
int goalsMissed = 0;

double CpuSeconds(const rusage& usage)
{
    // Seconds and microseconds are summed separately: 1 s 600000 µs user plus 0 s 700000 µs system
    // gives 1 + 1.3 = 2.3 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}

BenchToolkit::BenchToolkit()
{
    wxInitAllImageHandlers();
    // Colour names are looked up in the toolkit's colour database, which a program without
    // a display has to make itself.
    wxInitializeStockLists();
    SetUserMessageHandler([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return wxOK;
    });
}

BenchToolkit::~BenchToolkit()
{
    // Empties the handler rather than restoring an earlier one, so later messages go to stderr and
    // the log.
    SetUserMessageHandler(UserMessageHandler());
    wxDeleteStockLists();
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double TimedSeconds(const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return SecondsSince(start);
}

ChildRun RunInChild(const std::function<int()>& work)
{
    // Flushing first keeps buffered output from being copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // _exit skips static destructors and atexit handlers in the child; work's result becomes the
    // exit status, of which only the low 8 bits reach the parent.
    if (child == 0)
        _exit(work());
    int status = 0;
    rusage usage{};
    const bool waited = child > 0 && wait4(child, &status, 0, &usage) == child;
    return ChildRun{waited && WIFEXITED(status) && WEXITSTATUS(status) == 0, SecondsSince(start),
                    CpuSeconds(usage), usage.ru_maxrss};
}

double ValueFromChild(const std::function<double()>& measure)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1.0;
    const ChildRun run = RunInChild([&measure, &channel] {
        close(channel[0]);
        const double value = measure();
        return write(channel[1], &value, sizeof value) == sizeof value ? 0 : 1;
    });
    // The parent's write end must be closed, or a child that wrote nothing would leave the read
    // below blocked instead of seeing end-of-file.
    close(channel[1]);
    double value = -1.0;
    if (!run.ok || read(channel[0], &value, sizeof value) != sizeof value)
        value = -1.0;
    close(channel[0]);
    return value;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: {1, 4, 2, 8} sorts to 1 2 4 8 and gives 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

long StatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool PrintGoal(const std::string& what, double figure, Better better, double goal)
{
    const bool met = std::isfinite(figure) && (better == Better::Lower ? figure <= goal : figure >= goal);
    (met ? goalsMet : goalsMissed) += 1;
    // The miss as a percentage of the goal: 1.8 against a goal of 1.5 is 20 % over; a zero goal
    // reports 0.
    const double off = goal != 0 ? std::fabs(figure - goal) / std::fabs(goal) * 100 : 0;
    std::printf("%-58s %9.3f   goal %s %-8.3g %s", what.c_str(), figure, better == Better::Lower ? "<=" : ">=", goal,
                met ? "met" : "NOT MET");
    if (!met)
        std::printf(" (%.0f %% %s)", off, better == Better::Lower ? "over" : "short");
    std::printf("\n");
    return met;
}

void PrintGoalSummary()
{
    if (goalsMissed == 0)
        std::printf("every goal met (%d)\n", goalsMet);
    else
        std::printf("GOALS NOT MET: %d of %d\n", goalsMissed, goalsMet + goalsMissed);
}
