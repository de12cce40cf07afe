// Shared pieces of the publishing tests: a generated project, and readers for what a
// publishing run writes (walk videos, config.bin, images.bin, the folder tree).
#pragma once

#include "base/Xml.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VideoDecoding.h"

#include <wx/image.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class vctMap;
class vctPath;

namespace pubtest
{
constexpr int SCENE_WIDTH = 256;
constexpr int SCENE_HEIGHT = 128;

// A project on disk: "<root>/Tour.vct" (not written until asked) beside its folder, a
// floor plan in Map/ and one path per entry of the scene counts, made from panoramas of
// variants 1, 2, 3 ... 12, 1, 2 ... in walking order, so that a frame tells its scene.
class SampleProject
{
public:
    explicit SampleProject(const std::vector<int>& sceneCounts, int width = SCENE_WIDTH, int height = SCENE_HEIGHT);

    const wxString& Root() const { return m_root.Path(); }
    wxString ProjectFile() const;
    wxString ProjectFolder() const;
    vctMap& Map() { return *m_map; }
    vctPath& PathAt(int position);
    // A file of `bytes` inside the project folder (folders made), its full path.
    wxString AddProjectFile(const wxString& relative, const std::string& bytes);
    // A picture saved inside the project folder (JPEG or PNG by extension), its full path.
    wxString AddProjectImage(const wxString& relative, const wxImage& image);

private:
    vcttest::TempDir m_root;
    std::unique_ptr<vctMap> m_map;
};

// Variant (1..12) of the panorama at walking position `position`.
int VariantOfPosition(int position);

// Variant (1..12) whose panorama the picture shows (checked at one known pan), or -1.
int VariantShown(const wxImage& picture);

using vcttest::ReadBytes;
// config.bin unscrambled.
std::string UnscrambleConfig(const wxString& path);

struct ArchiveEntry
{
    wxString name;
    int method = -1; // wxZipMethod
    std::string data;
};
// Entries of a ZIP archive; empty when it does not open.
std::vector<ArchiveEntry> ReadArchive(const wxString& path);

// Every file and folder under `folder`, relative, "/" between levels, folders ending in "/".
std::set<wxString> ListTree(const wxString& folder);
// Every file under `folder` with its bytes.
std::map<wxString, std::string> Snapshot(const wxString& folder);

// What differs between two published tours, one line per difference; empty when they are
// the same. The archive's entries are compared without the time they were packed, and the
// configuration without the output folder it names.
wxString TourDifferences(const wxString& first, const wxString& second);

// What the scenes of `path` (web: scenes first..first+count-1) put under "<name>/tiles/":
// each scene's set of one tile and a preview (the scenes are smaller than a tile), with
// script copies of its files for a tour opened from disk.
std::set<wxString> TileItems(const vctPath& path, int first, int count, bool scriptCopies);

// Text of the first element on the "/"-separated path below `from`.
wxString TextAt(const XmlElement& from, const char* path);

using vcttest::CapturedMessages;
using vcttest::RecordingSink;
}
