// The project's map: the floor-plan image (or a blank sheet), the paths drawn on it, and
// the settings of publishing.
#pragma once

#include "model/DataObject.h"
#include "model/Path.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ProgbarSetter;
struct vctPreparedScene;
class vctConfig;
class vctFileJournal;

// Panorama kinds of a project.
constexpr int PANO_TYPE_SPHERICAL = 1;
constexpr int PANO_TYPE_CYLINDRICAL = 3;

// Size of the blank sheet that stands in for a missing map image.
constexpr int BLANK_MAP_WIDTH = 800;
constexpr int BLANK_MAP_HEIGHT = 600;

// How big the published player is: the skin's main window (centred in the browser window),
// or the whole browser window.
constexpr int PLAYER_SIZE_SKIN = 0;
constexpr int PLAYER_SIZE_FILL = 1;

// The widest walk video a publish writes (wider scenes are scaled down to it): 4096 plays
// in every browser, and the scene at rest comes from its tiles at full size anyway.
constexpr int WALK_VIDEO_WIDTH_DEFAULT = 4096;
constexpr int WALK_VIDEO_WIDTH_MIN = 1024;
constexpr int WALK_VIDEO_WIDTH_MAX = 8192;

struct PublishSettings
{
    bool CreateAutoRunInf = false;
    bool OpenAfterPublish = false;
    bool InitAutoPlay = false;
    bool InitShowMap = false;
    bool PublishToWeb = false;
    bool EnableFullScreen = false;
    int PlaySpeed = 3;
    wxString LwFile;
    wxString PublishName;
    wxString PublishDir;
    std::vector<int> PublishPathOrder; // path Index values in publishing order
    // New projects fill the window; a project file without the setting keeps the skin's size.
    int PlayerSize = PLAYER_SIZE_FILL;
    bool EmbedSnippet = false; // an iframe snippet for other pages beside the tour
    int WalkVideoWidth = WALK_VIDEO_WIDTH_DEFAULT; // WALK_VIDEO_WIDTH_MIN..WALK_VIDEO_WIDTH_MAX
};

class vctMap : public DataObjectBase
{
public:
    // A map for a new project: the image at `imagePath` (blank sheet when empty), named
    // after its file; no scene size fixed yet.
    vctMap(const wxString& imagePath, const wxString& projectFile);
    // A map to be filled by reading a project file.
    vctMap();
    ~vctMap() override;

    vctMap(const vctMap&) = delete;
    vctMap& operator=(const vctMap&) = delete;

    int NextChildId() override;
    // First free "Path%d" among the paths, compared without regard to case.
    wxString MakeChildName() const override;
    // The path counter; advances it.
    int NextChildIndex() override;
    // Folder of the project file / the project file's name without extension.
    wxString GetProjectDir() const override;
    // The map image's size (the base fields while there is no valid image).
    int GetWidth() const override;
    int GetHeight() const override;
    wxSize GetSize() const override;

    // Reads `Map` (required) and `PublishSettings` (optional) under the project file's root
    // element `root`; image, scene and sound paths are relative to `projectFolder`. A
    // missing map image gives the blank sheet. Throws XmlError on a fault no part of the
    // map contains (the project cannot be read).
    bool Load(const XmlElement& root, const wxString& projectFolder) override;
    // Appends `Map` with every path, then `PublishSettings`, to `root`; files the author
    // chose are named relative to `folder`, the project folder they lie in.
    bool Save(XmlElement& root, const wxString& folder) const override;
    // Appends `Map` without its paths, then `PublishSettings`, to `root`: the map's part
    // of the project beside its paths.
    void SaveSettings(XmlElement& root, const wxString& folder) const;
    // Reads back what SaveSettings wrote (an edit taken back); the map picture is decoded
    // again only when its file changed.
    void RestoreSettings(const XmlElement& root, const wxString& projectFolder);
    // Replaces the path list (an edit taken back) by `paths` in order: an entry without
    // text keeps this map's path of that Index as it is, one with text reads the path
    // from it (a `Path` element inside `Map`), keeping the scene thumbnails of unchanged
    // files. False when a text does not read (that path is left out, logged).
    bool RestorePaths(const std::vector<std::pair<int, const std::string*>>& paths, const wxString& projectFolder);
    // While paths are put back: reading them tells nothing that is news.
    bool IsRestoring() const { return m_restoring; }
    // Reads `PublishSettings` under `root` when present; its order of paths replaces the
    // one built while reading the paths.
    virtual bool LoadPublishSettings(const XmlElement& root, const wxString& folder);
    virtual bool SavePublishSettings(XmlElement& root, const wxString& folder) const;

    const wxString& GetProjectFile() const { return m_projectFile; }
    void SetProjectFile(const wxString& projectFile) { m_projectFile = projectFile; }
    // After the project folder was copied for `projectFile`: the project lives there, and
    // every file it names inside the old folder is named in the new one.
    void MoveToProjectFile(const wxString& projectFile);

    // Replaces the image. Empty path: an 800 x 600 white sheet named "None". Otherwise
    // the file, and with alsoName the map's Name becomes its name without extension.
    // True when the image in memory is valid.
    bool SetMapImage(const wxString& path, bool alsoName);
    // Replaces the image by `picture`, already read from the file `path`.
    void SetDecodedMapImage(const wxString& path, wxImage picture, bool alsoName);
    // nullptr when the image is not valid.
    const wxImage* GetMapImage() const;

    const std::vector<std::unique_ptr<vctPath>>& GetPaths() const { return m_paths; }
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }
    // What the last Load left out of the project (paths refused, a map picture missing or
    // outside the project folder), one line each.
    const wxArrayString& GetLeftOutAtLoad() const { return m_leftOutAtLoad; }
    // With reportMissing a miss writes "Path is not founded" to the runtime log.
    vctPath* FindPathByIndex(int index, bool reportMissing = false) const;
    // Without caseSensitive names are compared without regard to case.
    vctPath* FindPathByName(const wxString& name, bool caseSensitive = false) const;

    // Appends a path made for this map (reading a project) and its Index to the publishing
    // order. The path counter advances and is raised past the path's Index, so that paths
    // made later never reuse an index.
    void AddPath(std::unique_ptr<vctPath> path);
    // A new path of the panoramas `sources`, copied into the project as `sceneNames`;
    // nullptr when fewer than two of them could be taken. `progress` may be nullptr. With
    // `resample`, a panorama of another size is brought to the path's size instead of
    // being left out. What the first panorama's camera wrote gives the path its opening
    // view; the rows that all partial panoramas cover give its tilt limits.
    vctPath* CreatePathFromImages(const wxArrayString& sources, const wxArrayString& sceneNames,
                                  ProgbarSetter* progress, bool resample = false);
    // 0 done, -1 the path is locked, -2 there is no path with that Index.
    int DeletePath(int index);
    // The path's DeletePoints; false when the path is missing (logged) or locked.
    bool DeletePathPoints(int pathIndex, const std::vector<int>& pointIndices);

    void SetAllSelection(int state, bool replace);
    void SetPathSelection(int index, int state, bool replace);

    // Where the text and hint styles of the map's new hotspots come from: asked each time
    // a hotspot is made, so changed defaults reach the next one. Without a source, the
    // built-in defaults.
    void SetHotspotDefaults(std::function<const vctConfig&()> source) { m_hotspotDefaults = std::move(source); }
    const vctConfig& GetHotspotDefaults() const;

    // Where files taken out of the project go and new ones are noted; without a journal a
    // file taken out is deleted. Non-owning.
    void SetFileJournal(vctFileJournal* journal) { m_journal = journal; }
    // Removes the file or folder `path` (through the journal, which keeps it aside).
    bool TakeOutFile(const wxString& path);
    void NoteBroughtIn(const wxString& path);
    void NoteMoved(const wxString& from, const wxString& to);
    // Copies `source` into the project as `destination`, replacing a file there (which
    // the journal keeps aside). False, with the old file in place, when the copy fails.
    bool CopyFileIn(const wxString& source, const wxString& destination);

    PublishSettings& GetPublishSettings() { return m_publish; }
    const PublishSettings& GetPublishSettings() const { return m_publish; }

    // Colours given to every new path.
    wxColour PathColor{0, 81, 229};
    wxColour PointColor{255, 0, 0};
    bool IsHasMap = false;
    int PanoType = PANO_TYPE_CYLINDRICAL;
    // Size every scene of the project must have; -1 while not fixed.
    int ProjectSceneWidth = -1;
    int ProjectSceneHeight = -1;

private:
    // Adds a path made by this map to the list and the publishing order.
    void AppendPath(std::unique_ptr<vctPath> path);
    // The opening view the first panorama's camera wrote, where it wrote one.
    static void TakeCameraView(vctPath& path, const PanoramaMetadata& camera);
    // Takes the panorama `prepared` (read and perhaps staged), stores it as `name` in the
    // path's scene folder (added to `writtenFiles` when new) and adds its point at (x, y);
    // false, after a message, when the scene is left out. The first scene's camera goes to
    // `firstCamera`.
    bool ImportScene(vctPath& path, vctPreparedScene prepared, const wxString& name, double x, double y,
                     wxArrayString& writtenFiles, bool resample, PanoramaMetadata& firstCamera);
    void LoadPaths(const XmlElement& element, const wxString& projectFolder);
    // The `Map` element's own attributes and the map picture; what was left out, if anything.
    wxString LoadOwn(const XmlElement& element, const wxString& projectFolder);
    XmlElement SaveOwn(XmlElement& root) const;

    std::vector<std::unique_ptr<vctPath>> m_paths;
    PublishSettings m_publish;
    wxImage m_image;
    // The map picture's file as it was when decoded, so a restore can tell it unchanged.
    wxString m_imageStamp;
    wxString m_projectFile;
    vctFileJournal* m_journal = nullptr;
    int m_pathCounter = 0;
    // While paths are read their names come from the file: no default name is searched
    // for (that search over all paths made reading quadratic).
    bool m_readingPaths = false;
    bool m_restoring = false;
    wxArrayString m_leftOutAtLoad;
    std::function<const vctConfig&()> m_hotspotDefaults;
};
