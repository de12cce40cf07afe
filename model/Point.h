// One scene of a path: a panorama image in the path's scene folder, its place on the map
// and its hotspots.
#pragma once

#include "model/DataObject.h"

#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class vctHotspot;
class vctPath;

// Height of every scene thumbnail.
constexpr int THUMBNAIL_HEIGHT = 100;

class vctPoint : public DataObjectBase
{
public:
    // Takes the path's next PointID and its current number of points as Index; the caller
    // appends or inserts the point into the path.
    explicit vctPoint(vctPath* path);
    ~vctPoint() override;

    vctPoint(const vctPoint&) = delete;
    vctPoint& operator=(const vctPoint&) = delete;

    int NextChildId() override;
    // First free "Hotspot%d" among the hotspots, compared without regard to case.
    wxString MakeChildName() const override;
    // The hotspot counter; advances it.
    int NextChildIndex() override;
    // Reads a `Point` element with its hotspots; paths are relative to `projectFolder`.
    // The scene image is not read (the thumbnail is made on first use). A fault in the
    // hotspots logs "error while reading hotspot data" and ends the point's hotspots;
    // any other missing or unconvertible value throws XmlError.
    bool Load(const XmlElement& element, const wxString& projectFolder) override;
    // Appends a `Point` element with its hotspots to `parent`.
    bool Save(XmlElement& parent, const wxString& folder) const override;
    // The project folder moved from `from` to `to`: the scene and its hotspots' files follow.
    void RebaseFiles(const wxString& from, const wxString& to);
    // Project folder / Scene / path name / SyncName; empty while there is no SyncName.
    wxString GetFilePath() const override;
    // A name that could leave the scene folder is refused (logged, nothing changes).
    void SetSyncName(const wxString& name, bool alsoName) override;
    // Same ParentIndex and Index.
    virtual bool IsSame(const vctPoint& other) const;

    vctPath* GetPath() const { return m_path; }
    // The scene folder's name: the owning path's current name.
    wxString GetPathName() const;

    int GetSelection() const { return m_selection; }
    // Replace stores `value`, otherwise it is or-ed in.
    void SetSelection(int value, bool replace);

    // True when (x, y) lies in the 10 x 10 square centred on the point (whole pixels).
    bool HitTest(double x, double y) const;

    // Keeps a copy; an invalid image is refused with a log line and the old one stays.
    void SetThumbnail(const wxImage& image);
    // The thumbnail, made from the scene file on first use; nullptr when there is none.
    const wxImage* GetThumbnail();
    // The thumbnail made so far, without making one.
    const wxImage& GetMadeThumbnail() const { return m_thumbnail; }
    // `image` scaled to THUMBNAIL_HEIGHT rows, width in proportion (truncated).
    static wxImage MakeThumbnail(const wxImage& image);

    // A new hotspot with its top-left corner at (x, y) of the scene image, appended.
    vctHotspot* AddHotspotAt(double x, double y);
    // Appends a hotspot made for this point (reading a project): the hotspot counter
    // advances and is raised past the hotspot's Index, so later hotspots never reuse it.
    void AddHotspot(std::unique_ptr<vctHotspot> hotspot);
    // Deletes the hotspots whose Index is in `indices`.
    void DeleteHotspots(const std::vector<int>& indices);
    vctHotspot* FindHotspotByIndex(int index) const;
    vctHotspot* FindHotspotByName(const wxString& name, bool caseSensitive) const;
    void SetAllHotspotSelection(int value);

    // Full copies of the hotspots with the hotspot counter, to put back after an edit
    // that was cancelled.
    struct HotspotSnapshot
    {
        std::vector<std::unique_ptr<vctHotspot>> hotspots;
        int counter = 0;
    };
    HotspotSnapshot SnapshotHotspots() const;
    // Replaces the hotspots by the snapshot's (which is emptied).
    void RestoreHotspots(HotspotSnapshot& snapshot);
    const std::vector<std::unique_ptr<vctHotspot>>& GetHotspots() const { return m_hotspots; }
    int GetHotspotCount() const { return static_cast<int>(m_hotspots.size()); }

    int PointID;
    double X = 0.0;
    double Y = 0.0;
    bool IsAnchor = false;

private:
    void LoadHotspots(const XmlElement& element, const wxString& projectFolder);

    vctPath* m_path; // owner
    int m_selection = 0;
    std::vector<std::unique_ptr<vctHotspot>> m_hotspots;
    int m_hotspotCounter = 0;
    wxImage m_thumbnail;
    // While hotspots are read their names come from the file: no default name is searched
    // for (that search over all hotspots made reading quadratic).
    bool m_readingHotspots = false;
};
