/*
 * A scene of a path together with the hotspots it owns. The point takes its PointID, Index and
 * ParentIndex from its path when made, and finds its scene file by its sync name inside the path's
 * scene folder. Its thumbnail is built from that file the first time it is asked for. Hotspot
 * indices come from a counter that never falls, even when the hotspots are read back from a file
 * or restored from a snapshot.
 */
#include "model/Point.h"

#include "base/AppPaths.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/Xml.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/ProjectValues.h"

#include <wx/gdicmn.h>

#include <algorithm>

vctPoint::vctPoint(vctPath* path) : m_path(path)
{
    // Index is the path's point count at this moment, so two points get different Indexes only if
    // each is appended to the path before the next one is made.
    PointID = path->NextChildId();
    Index = path->NextChildIndex();
    ParentIndex = path->GetIndex();
}

vctPoint::~vctPoint() = default;

int vctPoint::NextChildId()
{
    return 0;
}

wxString vctPoint::MakeChildName() const
{
    // While hotspots are read from a file they keep the names they carry, so no default name is
    // made for them.
    if (m_readingHotspots)
        return wxString();
    // The check ignores case, so a name already taken in any case counts as taken.
    return FirstFreeName("Hotspot", [this](const wxString& name) { return FindHotspotByName(name, false) != nullptr; });
}

int vctPoint::NextChildIndex()
{
    return m_hotspotCounter++;
}

wxString vctPoint::GetFilePath() const
{
    if (SyncName.empty())
        return wxString();
    return AppPaths::Join(m_path->GetSceneFolder(), SyncName);
}

void vctPoint::SetSyncName(const wxString& name, bool alsoName)
{
    // A name that is not a plain file name is dropped with a log line, and the old sync name
    // stays.
    if (!IsSafeFileName(name))
    {
        VctLogMessage("refused scene file name that is not a file name: " + name);
        return;
    }
    DataObjectBase::SetSyncName(name, alsoName);
}

bool vctPoint::IsSame(const vctPoint& other) const
{
    return ParentIndex == other.ParentIndex && Index == other.Index;
}

wxString vctPoint::GetPathName() const
{
    return m_path->GetName();
}

void vctPoint::SetSelection(int value, bool replace)
{
    // Without replace, the bits of value are added to those already set, so the selection only
    // grows: 1 and then 2 gives 3.
    m_selection = replace ? value : (m_selection | value);
}

bool vctPoint::HitTest(double x, double y) const
{
    // A 10 by 10 square around the point, with coordinates truncated first: a point at X 12.7
    // accepts x from 7 through 16.
    const wxRect square(static_cast<int>(X) - 5, static_cast<int>(Y) - 5, 10, 10);
    return square.Contains(static_cast<int>(x), static_cast<int>(y));
}

void vctPoint::SetThumbnail(const wxImage& image)
{
    if (!image.IsOk())
    {
        VctLogMessage("set thumbnail image fail.");
        return;
    }
    m_thumbnail = image;
}

const wxImage* vctPoint::GetThumbnail()
{
    // Built on first request from a reduced read of the scene file. When that file cannot be read,
    // null is returned and the read is tried again on the next call.
    if (!m_thumbnail.IsOk())
    {
        const wxImage scene = ReadPictureReduced(GetFilePath(), THUMBNAIL_HEIGHT);
        if (scene.IsOk())
            m_thumbnail = MakeThumbnail(scene);
    }
    return m_thumbnail.IsOk() ? &m_thumbnail : nullptr;
}

wxImage vctPoint::MakeThumbnail(const wxImage& image)
{
    if (!image.IsOk() || image.GetHeight() <= 0)
        return wxImage();
    // The width keeps the picture's aspect at THUMBNAIL_HEIGHT and is never less than 1. It is
    // computed in 64 bits so that very wide panoramas cannot overflow. A picture twice as wide as
    // high gives a thumbnail twice as wide as THUMBNAIL_HEIGHT.
    const int width = std::max(1, static_cast<int>(static_cast<long long>(image.GetWidth()) * THUMBNAIL_HEIGHT
                                                   / image.GetHeight()));
    return image.Scale(width, THUMBNAIL_HEIGHT, wxIMAGE_QUALITY_BOX_AVERAGE);
}

vctHotspot* vctPoint::AddHotspotAt(double x, double y)
{
    auto hotspot = std::make_unique<vctHotspot>(this, m_path->GetMap()->GetHotspotDefaults());
    hotspot->SetX(x);
    hotspot->SetY(y);
    LinkDetail& link = hotspot->GetLinkDetail();
    link.SrcPan2 = ANGLE_NOT_SET;
    link.SrcTilt2 = m_path->TiltInit;
    link.SrcFov2 = ANGLE_NOT_SET;
    link.DestPan = ANGLE_NOT_SET;
    m_hotspots.push_back(std::move(hotspot));
    return m_hotspots.back().get();
}

void vctPoint::AddHotspot(std::unique_ptr<vctHotspot> hotspot)
{
    // The counter ends past both its old value and the hotspot's Index. A counter of 3 and an
    // Index of 7 give 8; a counter of 9 and an Index of 2 give 10.
    m_hotspotCounter = std::max(m_hotspotCounter + 1, hotspot->GetIndex() + 1);
    m_hotspots.push_back(std::move(hotspot));
}

void vctPoint::DeleteHotspots(const std::vector<int>& indices)
{
    for (int index : indices)
    {
        const auto found = std::find_if(m_hotspots.begin(), m_hotspots.end(),
                                        [index](const auto& hotspot) { return hotspot->GetIndex() == index; });
        if (found != m_hotspots.end())
            m_hotspots.erase(found);
    }
}

vctHotspot* vctPoint::FindHotspotByIndex(int index) const
{
    for (const auto& hotspot : m_hotspots)
        if (hotspot->GetIndex() == index)
            return hotspot.get();
    return nullptr;
}

vctHotspot* vctPoint::FindHotspotByName(const wxString& name, bool caseSensitive) const
{
    for (const auto& hotspot : m_hotspots)
        if (hotspot->GetName().IsSameAs(name, caseSensitive))
            return hotspot.get();
    return nullptr;
}

void vctPoint::SetAllHotspotSelection(int value)
{
    for (const auto& hotspot : m_hotspots)
        hotspot->SetSelection(value);
}

vctPoint::HotspotSnapshot vctPoint::SnapshotHotspots() const
{
    HotspotSnapshot snapshot;
    // The hotspots are cloned, so later edits to the live hotspots leave the snapshot unchanged.
    for (const auto& hotspot : m_hotspots)
        snapshot.hotspots.push_back(hotspot->Clone());
    snapshot.counter = m_hotspotCounter;
    return snapshot;
}

void vctPoint::RestoreHotspots(HotspotSnapshot& snapshot)
{
    // The snapshot's hotspots are taken over and the snapshot is left empty, so restoring it a
    // second time would leave the point with no hotspots.
    m_hotspots = std::move(snapshot.hotspots);
    snapshot.hotspots.clear();
    // Indices handed out meanwhile are never given again.
    m_hotspotCounter = std::max(m_hotspotCounter, snapshot.counter);
}

bool vctPoint::Load(const XmlElement& element, const wxString& projectFolder)
{
    Index = WholeNumberAttribute(element, "Index");
    ParentIndex = WholeNumberAttribute(element, "ParentIndex");
    PointID = IdentifierAttribute(element, "PointID");
    Name = element.Attribute("Name");
    // A name that could leave the scene folder is refused (logged): the scene is missing.
    SetSyncName(element.Attribute("SyncName"), false);
    X = WholeNumberAttribute(element, "X");
    Y = WholeNumberAttribute(element, "Y");
    Width = WholeNumberAttribute(element, "Width");
    Height = WholeNumberAttribute(element, "Height");
    // This attribute is optional: without it, IsAnchor keeps the value it had.
    if (element.HasAttribute("IsAnchor"))
        IsAnchor = WholeNumberAttribute(element, "IsAnchor") != 0;
    if (element.HasAttribute("FilePath"))
    {
        const wxString stored = element.Attribute("FilePath");
        // An empty result from a non-empty stored value is a path outside the project folder, and
        // only that case is logged.
        FilePath = ResolveStoredPath(projectFolder, stored);
        if (FilePath.empty() && !stored.empty())
            VctLogMessage("refused scene file outside the project folder: " + stored);
    }
    LoadHotspots(element, projectFolder);
    return true;
}

void vctPoint::LoadHotspots(const XmlElement& element, const wxString& projectFolder)
{
    // The flag stays set for the whole read, so the hotspots made here keep the names they load.
    const ScopedFlag reading(m_readingHotspots);
    // A hotspot that fails to read ends the loop. The hotspots read before it are kept, it and any
    // later ones are dropped, and the point still loads.
    try
    {
        for (const XmlElement& hotspotElement : element.Children("Hotspot"))
        {
            // An index out of range would overflow the counter raised past it.
            IdentifierAttribute(hotspotElement, "Index");
            auto hotspot = std::make_unique<vctHotspot>(this, m_path->GetMap()->GetHotspotDefaults());
            hotspot->Load(hotspotElement, projectFolder);
            AddHotspot(std::move(hotspot));
        }
    }
    catch (const XmlError&)
    {
        VctLogMessage("error while reading hotspot data");
    }
}

void vctPoint::RebaseFiles(const wxString& from, const wxString& to)
{
    FilePath = RebasedPath(FilePath, from, to);
    for (const auto& hotspot : m_hotspots)
        hotspot->RebaseFiles(from, to);
}

bool vctPoint::Save(XmlElement& parent, const wxString& folder) const
{
    XmlElement element = parent.AddChild("Point");
    element.SetAttribute("Index", Index);
    element.SetAttribute("ParentIndex", ParentIndex);
    element.SetAttribute("PointID", PointID);
    element.SetAttribute("Name", Name);
    element.SetAttribute("SyncName", SyncName);
    element.SetAttribute("X", WholeNumberText(X));
    element.SetAttribute("Y", WholeNumberText(Y));
    element.SetAttribute("Width", Width);
    element.SetAttribute("Height", Height);
    element.SetAttribute("IsAnchor", FlagText(IsAnchor));
    // FilePath is written from Scene, the path name and the sync name rather than from the
    // FilePath member, so it always follows the path's current name.
    element.SetAttribute("FilePath", StoredPath({"Scene", GetPathName(), SyncName}));
    for (const auto& hotspot : m_hotspots)
        hotspot->Save(element, folder);
    return true;
}
