// Times the making of a path from ten 8000 x 4000 spherical JPEG panoramas of the size the
// path takes (its scenes read and written on two threads), and compares it with the least
// such an operation must do per image, one image after the other: copy its bytes into the
// project and decode it at 1/8 scale for the thumbnail (goal: at most 1.5 x that). Also prints the old reference, one full decode and one encode at quality 90, and
// the peak resident memory.
//
// The panoramas are textured (noise, gradients, edges), so that they cost what photographs
// cost; they are generated once into a cache folder of the build tree and reused.

#include "base/FolderUtils.h"
#include "bench/BenchSupport.h"
#include "model/Map.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace
{
constexpr int IMAGE_COUNT = 10;
constexpr int WIDTH = 8000;
constexpr int HEIGHT = 4000;
constexpr double GOAL = 1.5;

wxString CacheFolder()
{
    return wxString::FromUTF8(VCT_BENCH_CACHE_DIR) + "/create-path";
}

wxString SourcePath(int i)
{
    return CacheFolder() + wxString::Format("/sources/pano%02d.jpg", i);
}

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
        if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(WIDTH, HEIGHT, i), SourcePath(i), &error))
        {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
            return 1;
        }
    }
    return 0;
}

// Decodes a JPEG at 1/8 of its size, as a thumbnail needs it; false when it cannot.
bool DecodeEighth(const wxString& file)
{
    FILE* stream = std::fopen(file.fn_str(), "rb");
    if (!stream)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, stream);
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(static_cast<size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(stream);
    return true;
}

// Seconds per image of `work` on a fresh folder, in a child process.
template <class Work>
double FloorSecondsPerImage(Work work)
{
    return ValueFromChild([work] {
        const wxString folder = CacheFolder() + "/Floor";
        if (wxFileName::DirExists(folder))
            FolderRemove(folder);
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        const double seconds = TimedSeconds([&] {
            for (int i = 0; i < IMAGE_COUNT; ++i)
                work(SourcePath(i), folder + wxString::Format("/scene%02d.jpg", i));
        });
        FolderRemove(folder);
        return seconds / IMAGE_COUNT;
    });
}

double CopyAndEighthDecode()
{
    return FloorSecondsPerImage([](const wxString& source, const wxString& target) {
        wxCopyFile(source, target, true);
        DecodeEighth(target);
    });
}

double DecodeAndEncode()
{
    return FloorSecondsPerImage([](const wxString& source, const wxString& target) {
        const BenchToolkit toolkit;
        wxImage image(source, wxBITMAP_TYPE_JPEG);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        image.SaveFile(target, wxBITMAP_TYPE_JPEG);
    });
}

struct Created
{
    double secondsPerImage;
    long peakKb;
};

// CreatePathFromImages in a child process, so that its peak memory is its own.
Created CreatePath()
{
    const wxString projectFolder = CacheFolder() + "/Bench";
    const ChildRun run = RunInChild([&] {
        const BenchToolkit toolkit;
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
        vctMap map(wxString(), CacheFolder() + "/Bench.vct");
        const vctPath* path = map.CreatePathFromImages(sources, names, nullptr);
        if (!path || path->GetPointCount() != IMAGE_COUNT)
        {
            std::fprintf(stderr, "the path was not made from all %d images\n", IMAGE_COUNT);
            return 1;
        }
        return 0;
    });
    return {run.ok ? run.seconds / IMAGE_COUNT : -1.0, run.peakKb};
}
}

int main()
{
    if (!RunInChild(GenerateSources).ok)
    {
        std::fprintf(stderr, "could not make the panoramas in %s\n", static_cast<const char*>(CacheFolder().utf8_str()));
        return 1;
    }
    // The floor is measured on both sides of the operation, so that a drifting machine shows.
    const double floorBefore = CopyAndEighthDecode();
    const Created created = CreatePath();
    const double floorAfter = CopyAndEighthDecode();
    if (created.secondsPerImage < 0 || floorBefore < 0 || floorAfter < 0)
    {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double floor = (floorBefore + floorAfter) / 2;
    const double decodeAndEncode = DecodeAndEncode();

    std::printf("images: %d textured JPEGs of %d x %d, already of the path's size\n", IMAGE_COUNT, WIDTH, HEIGHT);
    std::printf("CreatePathFromImages (process start included): %.3f s per image\n", created.secondsPerImage);
    std::printf("floor, copy + decode at 1/8 for the thumbnail: %.3f s per image (%.3f before, %.3f after)\n", floor,
                floorBefore, floorAfter);
    std::printf("old reference, full decode + encode at quality 90: %.3f s per image\n", decodeAndEncode);
    std::printf("peak resident memory of CreatePathFromImages: %ld MB (one decoded image is %d MB)\n",
                created.peakKb / 1024, WIDTH * HEIGHT * 3 / (1024 * 1024));
    PrintGoal("create path / (copy + 1/8 decode)", created.secondsPerImage / floor, Better::Lower, GOAL);
    PrintGoalSummary();
    return 0;
}
