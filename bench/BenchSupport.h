// What every benchmark program needs: the toolkit without a display, and a clock.
#pragma once

#include <wx/init.h>

#include <chrono>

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
