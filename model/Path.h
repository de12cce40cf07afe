// A path on the map: an ordered chain of scenes, walked in list order.
#pragma once

#include "base/PanoramaMetadata.h"
#include "model/DataObject.h"
#include "model/Point.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class vctMap;

// The size a panorama is stored at: a spherical image (width exactly twice the height)
// keeps that proportion with an even height, any other loses an odd last column and row.
wxSize EvenSceneSize(const wxSize& size);

// What the author chose for panoramas whose size is not the path's.
enum class OtherSizeAnswer
{
    AllFit,   // there were none
    Resample, // keep them, to be brought to the path's size
    LeaveOut, // keep only those of the path's size
    AddNone   // keep none
};

// The panoramas of `files` whose scene size is not `required` (when it has no area, the
// size of the first panorama whose size can be read), as lines "file: width x height",
// and that size. A file whose size cannot be read is not among them: importing it says why.
wxString ScenesOfOtherSize(const wxArrayString& files, wxSize& required);

// Asks the author in one question what to do with the panoramas in `files` (and the
// matching `names`) of another size, naming them and their sizes: Yes keeps them to be
// resampled, No leaves them out, Cancel empties both lists. The walk video needs one size.
OtherSizeAnswer KeepScenesOfSize(wxArrayString& files, wxArrayString& names, wxSize required);

// A picture about to become a scene. A JPEG whose size needs no change is copied byte for
// byte, so no quality is lost and only a reduced copy is decoded (for the thumbnail): a
// panorama as large as stitchers make is never decoded whole. Any other larger than a whole
// decode may be is streamed (read and encoded a row at a time). The rest is decoded whole,
// turned upright as its camera wrote, and, when it covers only a band of its sphere, placed
// at its latitudes within the sphere's full height, so that the player does not stretch it.
struct vctSceneSource
{
    wxString file;
    wxSize size;     // the scene's size before even sizes
    wxImage picture; // whole, or reduced for the thumbnail when copyAsIs or streamed
    bool copyAsIs = false;
    bool streamed = false;
    bool resampled = false; // a streamed scene is scaled to its size, not cut
    PanoramaMetadata camera;
    // The rows of the scene that hold the picture (the rest fills a partial panorama).
    int contentTop = 0;
    int contentBottom = 0;
};

// Reads `file` as a scene source; false when it cannot be read (or is too large).
bool ReadSceneSource(const wxString& file, vctSceneSource& scene);

// Brings `scene` to `size`, resampled once with a good filter (a JPEG is decoded reduced
// first where it is larger; a scene larger than a whole decode, before or after, is
// resampled as it streams when written); false when it cannot be read.
bool ResampleSceneSource(vctSceneSource& scene, const wxSize& size);

class vctPath : public DataObjectBase
{
public:
    // Takes the map's next path index and first free "Path%d"; the caller adds the path
    // to the map.
    explicit vctPath(vctMap* map);
    ~vctPath() override;

    vctPath(const vctPath&) = delete;
    vctPath& operator=(const vctPath&) = delete;

    ViewAngles GetInitView() const override;
    // The point counter (PointID source); advances it.
    int NextChildId() override;
    // The number of points.
    int NextChildIndex() override;
    wxString GetProjectDir() const override;
    // The name is the scene folder's name: one that could leave the Scene folder is
    // refused (logged, nothing changes).
    void SetName(const wxString& name) override;
    // Renames the path together with its scene folder. False, with nothing changed (name
    // and folder as they were; logged), when the name could not be a folder name, or a
    // file or folder of that name is in the way, or the file system refuses the move.
    bool Rename(const wxString& newName);
    // Reads a `Path` element with its points; sound and scene paths are relative to
    // `projectFolder`. A sound that is missing or outside the folder is told to the user
    // and dropped. False (logged) when the name could not be a folder name: the path
    // cannot be taken. Throws XmlError on a missing or unconvertible value.
    bool Load(const XmlElement& element, const wxString& projectFolder) override;
    // Appends a `Path` element with its points to `parent`.
    bool Save(XmlElement& parent, const wxString& folder) const override;
    // The project folder moved from `from` to `to`: the sound and the scenes follow.
    void RebaseFiles(const wxString& from, const wxString& to);
    // A position of the point list.
    virtual bool IsValidIndex(int position) const;
    // Same ParentIndex and Index.
    virtual bool IsSame(const vctPath& other) const;

    vctMap* GetMap() const { return m_map; }
    // Project folder / Scene / path name.
    wxString GetSceneFolder() const;

    const std::vector<std::unique_ptr<vctPoint>>& GetPoints() const { return m_points; }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    vctPoint* GetPoint(int position) const;
    vctPoint* FindPointById(int pointId) const;

    // Appends a point made for this path; the point counter is raised past its PointID,
    // so points made later never reuse it (reading a project).
    void AddPoint(std::unique_ptr<vctPoint> point);
    // Copies source file `source` into the scene folder as `sceneName` and inserts its
    // scene before the last point. The full path of the copy, or empty (with a message
    // to the user) when the file cannot be read, has the wrong size or cannot be written.
    // With `resample`, a scene of another size is brought to the path's size instead.
    wxString AddScene(const wxString& source, const wxString& sceneName, bool resample = false);
    // Writes the scene read from `source` as `fileName` into the scene folder (made when
    // missing): its bytes copied when it needs no change, streamed row by row when it is
    // streamed, else its picture cut to `size` and encoded (quality 0 leaves the toolkit's default; the picture stays cut, for the
    // thumbnail). The full path written, or empty
    // (logged) when the name or folder is not safe or writing fails.
    wxString WriteScene(vctSceneSource& scene, const wxSize& size, const wxString& fileName, int quality) const;

    // Deletes the points whose Index is in `indices` and their scene files; false when
    // the path is locked.
    bool DeletePoints(const std::vector<int>& indices);
    // Exchanges two points; positions on the map and selections stay with the places.
    void SwapPoints(int a, int b);

    // These do nothing on a locked path.
    void SetAllSelection(int state, bool replace);
    void SetPointSelection(int position, int state, bool replace);
    void SetPointAnchor(int position, bool anchor);
    void SetPointName(int position, const wxString& name);
    void RenumberPoints();
    // Anchors on the first and last point of every run of consecutive selected points
    // (state exactly 1), or on both ends when nothing is selected.
    void UpdateAnchors();
    // Spaces the points between two anchors evenly on the line between them.
    void RespacePoints();

    // The first and last point become anchors.
    void MarkEnds();

    double PanInit = 0.0;
    double TiltInit = 0.0;
    double FovInit = 90.0;
    double PanMin = -180.0;
    double ViewTiltMin = -90.0;
    double FovMin = 30.0;
    double PanMax = 180.0;
    double ViewTiltMax = 90.0;
    double FovMax = 120.0;
    wxColour PathColor;
    wxColour PointColor;
    bool IsLoop = false;
    bool IsLocked = false;
    wxString SoundFile; // full path, empty for none
    double TiltMin = 0.0; // scene-image rows
    double TiltMax = 0.0;
    int PathPicWidth = 0;
    int PathPicHeight = 0;

private:
    void LoadSound(const XmlElement& element, const wxString& projectFolder);

    vctMap* m_map; // owner
    std::vector<std::unique_ptr<vctPoint>> m_points;
    int m_pointCounter = 0;
};
