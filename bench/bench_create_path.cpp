// Times the making of a path from ten 8000 x 4000 spherical panoramas and compares it with
// the least any such operation must do per image: decode the JPEG once and encode it once
// at quality 90. Prints seconds per image and the peak resident memory.
//
// The panoramas are generated once into a cache folder of the build tree and reused.

#include "base/FolderUtils.h"
#include "base/UserMessage.h"
#include "bench/BenchSupport.h"
#include "model/Map.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int IMAGE_COUNT = 10;
constexpr int WIDTH = 8000;
constexpr int HEIGHT = 4000;

wxString CacheFolder()
{
    return wxString::FromUTF8(VCT_BENCH_CACHE_DIR);
}

wxString SourcePath(int i)
{
    return CacheFolder() + wxString::Format("/sources/pano%02d.jpg", i);
}

long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Writes the missing panoramas; run in a child process so that its memory does not count.
int GenerateSources()
{
    const BenchToolkit toolkit;
    wxFileName::Mkdir(CacheFolder() + "/sources", 0777, wxPATH_MKDIR_FULL);
    for (int i = 0; i < IMAGE_COUNT; ++i)
    {
        if (wxFileName::FileExists(SourcePath(i)))
            continue;
        std::printf("generating %s\n", static_cast<const char*>(SourcePath(i).utf8_str()));
        std::fflush(stdout);
        wxString error;
        if (!vctsample::SaveSampleImage(vctsample::MakePanorama(WIDTH, HEIGHT, i), SourcePath(i), &error))
        {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
            return 1;
        }
    }
    return 0;
}

bool EnsureSources()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(GenerateSources());
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Decode every panorama and encode it once at quality 90 into a fresh file, the floor of
// any copy-in: the same reading and writing as the operation under test, nothing else.
double FloorSecondsPerImage()
{
    const wxString folder = CacheFolder() + "/Floor";
    if (wxFileName::DirExists(folder))
        FolderRemove(folder);
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < IMAGE_COUNT; ++i)
    {
        wxImage image(SourcePath(i), wxBITMAP_TYPE_JPEG);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        image.SaveFile(folder + wxString::Format("/scene%02d.jpg", i), wxBITMAP_TYPE_JPEG);
    }
    const double seconds = SecondsSince(start) / IMAGE_COUNT;
    FolderRemove(folder);
    return seconds;
}

// Runs `measure` in a child process, so that its memory does not count in ours.
template <class Measure>
double InChild(Measure measure)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1.0;
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const double value = measure();
        const bool written = write(channel[1], &value, sizeof value) == sizeof value;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    double value = -1.0;
    if (child < 0 || read(channel[0], &value, sizeof value) != sizeof value)
        value = -1.0;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return value;
}
}

int main()
{
    if (!EnsureSources())
    {
        std::fprintf(stderr, "could not make the panoramas in %s\n", VCT_BENCH_CACHE_DIR);
        return 1;
    }
    const BenchToolkit toolkit;

    const wxString projectFolder = CacheFolder() + "/Bench";
    if (wxFileName::DirExists(projectFolder))
        FolderRemove(projectFolder);
    wxFileName::Mkdir(projectFolder, 0777, wxPATH_MKDIR_FULL);

    wxArrayString sources;
    wxArrayString names;
    for (int i = 0; i < IMAGE_COUNT; ++i)
    {
        sources.Add(SourcePath(i));
        names.Add(wxString::Format("scene%02d.jpg", i));
    }

    // Measured on both sides of the operation, so that a drifting machine shows.
    const double floorBefore = InChild(FloorSecondsPerImage);

    vctMap map(wxString(), CacheFolder() + "/Bench.vct");
    const long peakBefore = PeakMegabytes();
    const auto start = std::chrono::steady_clock::now();
    const vctPath* path = map.CreatePathFromImages(sources, names, nullptr);
    const double createSeconds = SecondsSince(start) / IMAGE_COUNT;
    const long peakAfterCreate = PeakMegabytes();
    if (!path || path->GetPointCount() != IMAGE_COUNT)
    {
        std::fprintf(stderr, "the path was not made from all %d images\n", IMAGE_COUNT);
        return 1;
    }

    const double floorSeconds = (floorBefore + InChild(FloorSecondsPerImage)) / 2;
    std::printf("images: %d of %d x %d (JPEG)\n", IMAGE_COUNT, WIDTH, HEIGHT);
    std::printf("CreatePathFromImages: %.3f s per image\n", createSeconds);
    std::printf("floor (decode + encode at quality 90): %.3f s per image\n", floorSeconds);
    std::printf("ratio: %.2f\n", createSeconds / floorSeconds);
    std::printf("peak resident memory: %ld MB before, %ld MB after CreatePathFromImages "
                "(one decoded image is %d MB)\n",
                peakBefore, peakAfterCreate, WIDTH * HEIGHT * 3 / (1024 * 1024));
    return 0;
}
