// The document the tour player reads ("config.bin" before scrambling): global settings,
// one walk line per path (per chunk of six scenes for a web server) and the map with its
// lines. Every value is element text; project text is escaped by the XML library.
#pragma once

#include "publish/HintPicture.h"
#include "publish/PackList.h"

#include "base/Xml.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <optional>
#include <vector>

class vctHotspot;
class vctMap;
struct LinkDetail;
class vctPath;
class vctPoint;

// Scenes per walk-video chunk of the web variant.
constexpr int SCENES_PER_CHUNK = 6;

enum class PlayerVariant
{
    Local, // a folder viewed from disk, also the preview
    Web,   // a folder for a web server: videos cut into chunks
};

struct SceneRange
{
    int first = 0;
    int count = 0;
};

// Chunks of SCENES_PER_CHUNK consecutive scenes; the last one takes the rest.
std::vector<SceneRange> CutIntoChunks(int sceneCount);

// File name of a walk video inside its path's folder: "<path>.flv" locally, "<chunk>.flv"
// for a web server.
wxString WalkVideoFileName(PlayerVariant variant, const wxString& pathName, int chunk);

struct TiltLimits
{
    int minTilt = 0;
    int maxTilt = 0;
};

// The path's lowest and highest visible scene rows as tilt angles in whole degrees.
TiltLimits TiltLimitsInDegrees(const vctMap& map, const vctPath& path);

// The direction (whole degrees, map y growing downward) each point of the path walks in:
// the direction of the segment between anchors it lies on.
std::vector<int> KeyPointAngles(const vctPath& path);

// "r,g,b,255".
wxString PlayerColour(const wxColour& colour);
// Up to six significant digits, as a stream prints them, whatever the locale ("57.5184").
wxString PlayerNumber(double value);


// A file the publisher may copy or pack: a regular file (not a link) inside the project
// folder, its folders resolved.
bool IsPublishableFile(const wxString& path, const wxString& projectFolder);

// Why the picture `path` that the project names may not be packed into the tour (missing,
// outside the project folder, or refused by the picture reader), as a sentence naming the
// file; empty when it may. Nothing is decoded.
wxString PictureRefusal(const wxString& path, const wxString& projectFolder);

// True when the project folder itself is a link: nothing under it is published.
bool IsProjectFolderALink(const wxString& projectFolder);

// Copies `source` to `destination` as a new file (never through a link there) without a
// log line; false when the copy failed.
bool CopyPublishedFile(const wxString& source, const wxString& destination, bool overwrite);

// A file the project names: a full path as it is, any other inside the project folder.
wxString ResolveProjectFile(const wxString& path, const wxString& projectFolder);

struct PublishedPath
{
    int position = 0; // in the publishing order, counting every entry
    const vctPath* path = nullptr;
};

// The paths of `pathOrder` (Index values) that exist, in that order, each once.
std::vector<PublishedPath> PublishedPaths(const vctMap& map, const std::vector<int>& pathOrder);

// Hotspots of the published paths whose scene link leads to an existing path that
// `pathOrder` leaves out: the player would have no video for it. The run disables them.
std::vector<const vctHotspot*> SceneLinksLeftOut(const vctMap& map, const std::vector<int>& pathOrder);


// The values of the `System` element that come from the run rather than the map.
struct PlayerSystemValues
{
    wxString archiveName = "images.bin";
    wxString skinMovie;    // full path of the selected skin's movie
    bool autoPlay = false; // InitAutoPlay
    bool isPreview = false;
    bool showMap = false; // InitShowMap
    wxString waitingMovie; // full path; empty for the preview
    bool hasMap = false;
    bool fullScreen = false;
    int fps = 1;
    int playSpeed = 3;
    int panoType = 0;
    bool localView = true;
};

// A scene's tile set as the player finds it: the scene's place in its walk line (as a
// hotspot's time), the set's folder relative to the output folder ("/" between parts and
// at the end), the picture's size and the tile size.
struct vctSceneTileSet
{
    int time = 0;
    wxString folder;
    int width = 0;
    int height = 0;
    int tileSize = 0;
};

class vctPlayerConfig
{
public:
    // The document for `map`. Hint pictures and scaled pop-up images are written into
    // `tempFolder`, local targets of web links are copied into `outputFolder` (full path,
    // ending with a separator); every picture the player needs is added to `packList`.
    vctPlayerConfig(const vctMap& map, PlayerVariant variant, const wxString& outputFolder,
                    const wxString& tempFolder, vctPackList& packList);
    ~vctPlayerConfig();

    vctPlayerConfig(const vctPlayerConfig&) = delete;
    vctPlayerConfig& operator=(const vctPlayerConfig&) = delete;

    // Names in the output folder that belong to the tour itself (page, player files,
    // config.bin ...): a web link's file of such a name is published as an address.
    void ReserveOutputNames(const wxArrayString& names) { m_reservedNames = names; }
    // The paths published (Index values): a scene link to any other gets no command.
    void SetPathOrder(const std::vector<int>& pathOrder) { m_pathOrder = pathOrder; }

    void WriteSystem(const PlayerSystemValues& values);
    // The walk line of `path` (web: of its chunk `chunk`), with the time stamps its video
    // encoder produced and the tile sets of its scenes.
    void WriteWalkLine(const vctPath& path, int chunk, const wxString& timeStamps,
                       const std::vector<vctSceneTileSet>& tileSets = {});
    // The map image and one line per path of `pathOrder` that names a path.
    void WriteMapSet(const std::vector<int>& pathOrder);

    // The reference the player uses for the path's sound, empty when it has none that may
    // be published.
    wxString SoundReference(const vctPath& path) const;
    // The link command of a hotspot; may write, pack or copy the file it names.
    wxString LinkCommand(const vctHotspot& hotspot);

    // Saves the document; false (logged) when it cannot be written.
    bool Save(const wxString& path) const;
    std::string ToString() const;

    // Names of the files copied into the output folder (web link targets).
    const wxArrayString& CopiedFiles() const { return m_copiedFiles; }
    // What could not be written (a hint picture): each makes the run fail.
    const wxArrayString& Failures() const { return m_failures; }
    // What the project asks for and the tour goes without (a refused or missing picture),
    // each a sentence for the author.
    const wxArrayString& Shortfalls() const { return m_shortfalls; }

private:
    void WriteHotspot(XmlElement& parent, const vctPoint& scene, const vctHotspot& hotspot, int time);
    void WriteLine(XmlElement& parent, const vctPath& path);
    // "images/<name>" of a publishable picture, which is packed; empty otherwise.
    wxString PackedImage(const wxString& path);
    wxString HintReference(const vctPoint& scene, const vctHotspot& hotspot);
    wxString SceneLinkCommand(const LinkDetail& link) const;
    wxString PopupImageCommand(const LinkDetail& link);
    wxString WebLinkCommand(const LinkDetail& link);
    void Fail(const wxString& problem);
    void GoWithout(const wxString& sentence);

    const vctMap& m_map;
    PlayerVariant m_variant;
    wxString m_outputFolder;
    wxString m_tempFolder;
    wxString m_projectFolder;
    vctPackList& m_packList;
    wxArrayString m_copiedFiles;
    wxArrayString m_failures;
    wxArrayString m_shortfalls;
    wxArrayString m_reservedNames;
    std::optional<std::vector<int>> m_pathOrder; // every path while not set
    XmlDocument m_document;
    XmlElement m_root;
    XmlElement m_system;
    XmlElement m_walkLines;
    XmlElement m_mapSet;
};
