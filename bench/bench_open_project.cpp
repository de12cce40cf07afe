// Times opening and saving a large project (50 paths x 20 scenes x 5 hotspots, scenes of
// 8000 x 4000 pixels) and compares opening with the least any open must do: read the
// project file and parse its XML once (goal: at most 1.2 x that). Checks that opening and
// saving leaves the file as it was.
//
// One textured panorama is generated into a cache folder of the build tree; every scene
// file is a hard link to it (a copy where links are not possible).

#include "base/FolderUtils.h"
#include "base/Xml.h"
#include "base/UserMessage.h"
#include "bench/BenchSupport.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr int PATH_COUNT = 50;
constexpr int POINTS_PER_PATH = 20;
constexpr int HOTSPOTS_PER_POINT = 5;
constexpr int WIDTH = 8000;
constexpr int HEIGHT = 4000;
constexpr int RUNS = 5;
// The goal is on the ratio of the open median to the parse median, lower being better: a parse of
// 0.10 s and an open of 0.11 s give 1.1, which meets it.
constexpr double GOAL = 1.2;

wxString CacheFolder()
{
    return wxString::FromUTF8(VCT_BENCH_CACHE_DIR) + "/open-project";
}

wxString SourcePanorama()
{
    return CacheFolder() + "/panorama.jpg";
}

wxString ProjectFile(const wxString& name)
{
    return CacheFolder() + "/" + name + ".vct";
}

// A hard link is tried first (link returns 0 on success); only when it fails is the panorama
// copied, overwriting any target, so false means both failed.
bool LinkOrCopy(const wxString& source, const wxString& target)
{
    return link(source.fn_str(), target.fn_str()) == 0 || wxCopyFile(source, target, true);
}

// The model of the project, with its files on disk under the project folder of `Bench`.
std::unique_ptr<vctMap> MakeProject()
{
    const wxString projectFolder = CacheFolder() + "/Bench";
    // The folder is removed first so that nothing from an earlier run stays among the scene files.
    if (wxFileName::DirExists(projectFolder))
        FolderRemove(projectFolder);
    wxFileName::Mkdir(projectFolder + "/Scene/Hotspot", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(projectFolder + "/Map", 0777, wxPATH_MKDIR_FULL);
    wxString error;
    // The plan and the icon are written before the model refers to them; the second save is
    // skipped when the first fails, and error holds the failing message.
    if (!vctsample::SaveSampleImage(vctsample::MakeFloorPlan(2400, 1600), projectFolder + "/Map/plan.png", &error)
        || !vctsample::SaveSampleImage(vctsample::MakeIcon(64), projectFolder + "/Scene/Hotspot/icon.png", &error))
    {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
        return nullptr;
    }

    auto map = std::make_unique<vctMap>(projectFolder + "/Map/plan.png", ProjectFile("Bench"));
    map->PanoType = PANO_TYPE_SPHERICAL;
    map->ProjectSceneWidth = WIDTH;
    map->ProjectSceneHeight = HEIGHT;
    for (int p = 0; p < PATH_COUNT; ++p)
    {
        auto path = std::make_unique<vctPath>(map.get());
        path->SetName(wxString::Format("Path%02d", p));
        path->PathPicWidth = WIDTH;
        path->PathPicHeight = HEIGHT;
        path->TiltMin = HEIGHT;
        // The scene folder must exist before the scene files are linked into it.
        wxFileName::Mkdir(path->GetSceneFolder(), 0777, wxPATH_MKDIR_FULL);
        for (int s = 0; s < POINTS_PER_PATH; ++s)
        {
            const wxString fileName = wxString::Format("scene%02d.jpg", s);
            // One failed link abandons the whole project; main then exits with 1.
            if (!LinkOrCopy(SourcePanorama(), path->GetSceneFolder() + "/" + fileName))
                return nullptr;
            auto point = std::make_unique<vctPoint>(path.get());
            point->SetSyncName(fileName, true);
            // Points spread over the 2400 x 1600 plan: path 49 gives X = 40 + 49 * 45 = 2245,
            // scene 19 gives Y = 100 + 19 * 70 = 1430, both inside it.
            point->X = 40 + p * 45;
            point->Y = 100 + s * 70;
            // Only the first and last scene of each path, 0 and 19, are anchors.
            point->IsAnchor = s == 0 || s == POINTS_PER_PATH - 1;
            point->SetSize(WIDTH, HEIGHT);
            for (int h = 0; h < HOTSPOTS_PER_POINT; ++h)
            {
                // Hotspots sit at x = 400, 1900, 3400, 4900 and 6400 on row 1800, all inside the
                // 8000 x 4000 scene.
                vctHotspot* hotspot = point->AddHotspotAt(400 + h * 1500, 1800);
                hotspot->SetTextValue(wxString::Format("Spot %d of scene %d", h, s));
                hotspot->SetHintValue("Walk on");
                // Only the first hotspot of each scene shows the icon, so the one icon file is
                // referred to by 1000 hotspots.
                if (h == 0)
                    hotspot->SetAppearanceImage(IMAGE_NORMAL, projectFolder + "/Scene/Hotspot/icon.png");
                else
                    hotspot->SetAppearanceStyle(APPEARANCE_NONE);
                LinkDetail link;
                // Hotspots 0 to 4 get link types 0, 1, 2, 3, 0.
                link.LinkToType = h % 4;
                // Each hotspot points at the same scene index in the next path, wrapping: path 49
                // links to path 0.
                link.DestPathIndex = (p + 1) % PATH_COUNT;
                link.DestSceneID = s;
                hotspot->SetLinkDetail(link);
            }
            path->AddPoint(std::move(point));
        }
        map->AddPath(std::move(path));
    }
    return map;
}

// The whole file as bytes, or an empty string when it cannot be opened or fully read.
std::string FileText(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string text;
    text.resize(file.IsOpened() ? file.Length() : 0);
    if (!text.empty() && file.Read(text.data(), text.size()) != text.size())
        text.clear();
    return text;
}

// Reading the project file and parsing it once, the floor of any open.
double ParseSeconds()
{
    // The timing includes reading the file from disk inside LoadFile; whether the load succeeds is
    // not checked.
    return TimedSeconds([] {
        XmlDocument document;
        document.LoadFile(ProjectFile("Bench"));
    });
}
}

int main()
{
    const BenchToolkit toolkit;
    // Logging is silenced for as long as this object lives, that is, all of main.
    const wxLogNull quiet; // the runtime log is not under test

    wxFileName::Mkdir(CacheFolder(), 0777, wxPATH_MKDIR_FULL);
    // The panorama is generated only when the cache lacks it; later runs reuse the file.
    if (!wxFileName::FileExists(SourcePanorama()))
    {
        std::printf("generating %s\n", static_cast<const char*>(SourcePanorama().utf8_str()));
        std::fflush(stdout);
        wxString error;
        if (!vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(WIDTH, HEIGHT), SourcePanorama(), &error))
        {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(error.utf8_str()));
            return 1;
        }
    }
    // The project model is rebuilt and written on every run, so each run starts from the same
    // file.
    const std::unique_ptr<vctMap> written = MakeProject();
    if (!written)
        return 1;
    const wxString skinFolder = wxString::FromUTF8(VCT_PROGRAM_DIR) + "/Skin";
    const vctSkin skin(skinFolder);
    if (!WriteProjectFile(ProjectFile("Bench"), skin, *written))
        return 1;

    // These bytes are the reference every later save is compared against.
    const std::string original = FileText(ProjectFile("Bench"));

    // Open and save over the same file, again and again: the file must not change.
    std::vector<double> openSeconds;
    std::vector<double> saveSeconds;
    std::vector<double> parseSeconds;
    bool identical = true;
    for (int run = 0; run < RUNS; ++run)
    {
        parseSeconds.push_back(ParseSeconds());
        // A fresh map and skin each run, so nothing read in one run carries into the next.
        vctMap map;
        vctSkin readSkin(skinFolder);
        bool done = false;
        openSeconds.push_back(TimedSeconds([&] { done = ReadProjectFile(ProjectFile("Bench"), readSkin, map, nullptr); }));
        // Besides the reported failure, the path count must be the 50 written, or the open is
        // treated as failed.
        if (!done || map.GetPathCount() != PATH_COUNT)
        {
            std::fprintf(stderr, "the project did not open\n");
            return 1;
        }
        saveSeconds.push_back(TimedSeconds([&] { done = WriteProjectFile(ProjectFile("Bench"), readSkin, map); }));
        if (!done)
        {
            std::fprintf(stderr, "the project was not saved\n");
            return 1;
        }
        // Once a save differs, identical stays false, and the short-circuit skips reading the file
        // again.
        identical = identical && FileText(ProjectFile("Bench")) == original;
    }
    // Medians over the five runs damp single slow runs.
    const double openMedian = Median(openSeconds);
    const double parseMedian = Median(parseSeconds);
    std::printf("project: %d paths x %d scenes x %d hotspots, scenes %d x %d JPEG, file %zu bytes\n", PATH_COUNT,
                POINTS_PER_PATH, HOTSPOTS_PER_POINT, WIDTH, HEIGHT, original.length());
    std::printf("open (ReadProjectFile): %.3f s median of %d\n", openMedian, RUNS);
    std::printf("save (WriteProjectFile): %.3f s median of %d\n", Median(saveSeconds), RUNS);
    std::printf("floor, read the file and parse its XML once: %.3f s median of %d\n", parseMedian, RUNS);
    PrintGoal("open / one parse of the XML", openMedian / parseMedian, Better::Lower, GOAL);
    std::printf("open and save %d times gives the same file: %s\n", RUNS, identical ? "yes" : "NO");
    PrintGoalSummary();
    wxDeleteStockLists();
    // The exit status is nonzero when any save changed the file, even if the goal was met.
    return identical ? 0 : 1;
}
