// Command-line writer of the synthetic test pictures; runs without a display.
#include "tools/sampledata/SampleImages.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <vector>

namespace
{
// Printed to standard output only for a lone --help or -h; every other argument error prints one
// short line pointing to --help instead.
const char* const USAGE =
    "usage: vct_sampledata OUTDIR\n"
    "       vct_sampledata --panorama WIDTH HEIGHT OUT.jpg|OUT.png [--variant N]\n"
    "       vct_sampledata --floorplan WIDTH HEIGHT OUT.png|OUT.jpg\n"
    "OUTDIR receives the standard set (floor plan, spherical and cylindrical panoramas,\n"
    "pop-up picture, icon). A panorama is spherical when WIDTH is twice HEIGHT.\n";

// Exit status 2 is for arguments that cannot be used and 1 for a toolkit start or write failure; 0
// means success.
constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr int EXIT_WRITE_FAILED = 1;

// Writes the message as UTF-8 on one stderr line after the program name and passes the code back,
// so callers can simply return Fail(...).
int Fail(const wxString& message, int code)
{
    std::fprintf(stderr, "vct_sampledata: %s\n", static_cast<const char*>(message.utf8_str()));
    return code;
}

// Succeeds only when ToLong reads the text as a number lying in minimum..maximum inclusive; on
// failure *value is left untouched. For example, "0" fails with minimum 1, and "20000" passes with
// maximum 20000.
bool ParseInt(const wxString& text, int minimum, int maximum, int* value)
{
    long parsed = 0;
    if (!text.ToLong(&parsed) || parsed < minimum || parsed > maximum)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// Expects args[0] to be the mode option, followed by WIDTH, HEIGHT and the output file; with fewer
// than four, the option's own name leads the message. Arguments after the fourth are checked by
// the caller.
bool ParseSize(const std::vector<wxString>& args, int* width, int* height, wxString* problem)
{
    if (args.size() < 4)
    {
        *problem = args[0] + " needs WIDTH HEIGHT OUTFILE";
        return false;
    }
    const int maxSide = vctsample::MAX_IMAGE_SIDE;
    if (!ParseInt(args[1], 1, maxSide, width) || !ParseInt(args[2], 1, maxSide, height))
    {
        *problem = wxString::Format("WIDTH and HEIGHT must be whole numbers from 1 to %d", maxSide);
        return false;
    }
    return true;
}

// Picks one of three forms from the argument count and the first argument: a lone --help or -h, a
// lone folder name, or --panorama or --floorplan with a size and a file.
int Run(const std::vector<wxString>& args)
{
    wxString error;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
    {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // Only a single argument not starting with '-' counts as a folder, so a lone unknown option
    // such as -x falls through to the bad-arguments error below.
    if (args.size() == 1 && !args[0].StartsWith("-"))
    {
        if (!vctsample::WriteSampleSet(args[0], &error))
            return Fail(error, EXIT_WRITE_FAILED);
        std::printf("wrote the sample set to %s\n", static_cast<const char*>(args[0].utf8_str()));
        return 0;
    }
    if (args.empty() || (args[0] != "--panorama" && args[0] != "--floorplan"))
        return Fail("bad arguments (try --help)", EXIT_BAD_ARGUMENTS);

    int width = 0;
    int height = 0;
    if (!ParseSize(args, &width, &height, &error))
        return Fail(error, EXIT_BAD_ARGUMENTS);
    const wxString& outFile = args[3];

    // --variant is accepted only after --panorama and only as the fifth and sixth arguments;
    // --floorplan with six arguments reaches the count error below.
    const bool panorama = args[0] == "--panorama";
    int variant = 0;
    if (panorama && args.size() == 6 && args[4] == "--variant")
    {
        if (!ParseInt(args[5], 0, 1000000, &variant))
            return Fail("--variant needs a whole number from 0 to 1000000", EXIT_BAD_ARGUMENTS);
    }
    else if (args.size() != 4)
    {
        return Fail(panorama ? "--panorama takes WIDTH HEIGHT OUTFILE [--variant N]"
                             : "--floorplan takes WIDTH HEIGHT OUTFILE",
                    EXIT_BAD_ARGUMENTS);
    }
    // Handed over as a temporary so that saving does not copy the pixels.
    if (!vctsample::SaveSampleImage(panorama ? vctsample::MakePanorama(width, height, variant)
                                             : vctsample::MakeFloorPlan(width, height),
                                    outFile, &error))
        return Fail(error, EXIT_WRITE_FAILED);
    return 0;
}
}

// Starts the toolkit without any window and registers the image handlers that the JPEG and PNG
// savers need. The arguments after the program name then go to Run as wxStrings.
int main(int argc, char** argv)
{
    // A console application object: the toolkit never opens a display here.
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return Fail("cannot start the toolkit", EXIT_WRITE_FAILED);
    wxInitAllImageHandlers();

    std::vector<wxString> args;
    // The arguments are read from the console application object set up by the initializer, so
    // they arrive already decoded as wxStrings.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    for (int i = 1; i < app->argc; ++i)
        args.push_back(app->argv[i]);
    return Run(args);
}
