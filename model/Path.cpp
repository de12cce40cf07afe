/*
 * Turns panorama files into a path's scenes and keeps the path's points on the map.
 * ReadSceneSource picks one of three routes for a file: an upright JPEG of even size is copied as
 * it is, a picture too big to decode is streamed in rows when written, and any other is decoded,
 * turned upright and, when it covers only a band of latitudes, padded into a black sphere; the
 * first two hold only a thumbnail. EvenSceneSize, ResampleSceneSource and the size checks keep
 * every scene of a path at one size. vctPath writes scenes into its scene folder, and its point
 * edits end in RespacePoints, which renumbers points and spreads them between anchors.
 */
#include "model/Path.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/FolderUtils.h"
#include "base/JpegRowWriter.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "model/Map.h"
#include "model/ProjectValues.h"

#include <wx/filefn.h>

#include <cmath>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

namespace
{
// The picture as its camera meant it to be seen (EXIF orientations 2 to 8).
void TurnUpright(wxImage& picture, int orientation)
{
    // Orientations 5 to 8 include a quarter turn, so width and height swap; 1 and values outside
    // 2..8 leave the picture as it is.
    switch (orientation)
    {
    case 2:
        picture = picture.Mirror(true);
        break;
    case 3:
        picture = picture.Rotate180();
        break;
    case 4:
        picture = picture.Mirror(false);
        break;
    case 5:
        picture = picture.Rotate90(true).Mirror(true);
        break;
    case 6:
        picture = picture.Rotate90(true);
        break;
    case 7:
        picture = picture.Rotate90(false).Mirror(true);
        break;
    case 8:
        picture = picture.Rotate90(false);
        break;
    default:
        break;
    }
}

// The sphere's full height in the picture's pixels and the row where the picture starts in
// it, for a panorama that covers the whole circle but only a band of latitudes; false for
// any other.
bool PlaceInSphere(const PanoramaMetadata& camera, const wxSize& picture, int& fullHeight, int& top)
{
    // Only a picture covering the full circle but cut above or below, with no projection named or
    // an equirectangular one, is placed in a sphere.
    if (!camera.IsCroppedVertically() || camera.croppedWidth != camera.fullWidth
        || (!camera.projection.empty() && camera.projection != "equirectangular"))
        return false;
    // Scale is picture rows per camera row: camera full 4000 x 2000, cropped 4000 x 1000 from row
    // 500, picture 8000 x 2000 give scale 2, a matching width, fullHeight 4000 and top 1000.
    const double scale = static_cast<double>(picture.y) / camera.croppedHeight;
    if (std::abs(camera.fullWidth * scale - picture.x) > 1.0)
        return false;
    fullHeight = static_cast<int>(std::lround(camera.fullHeight * scale));
    top = std::clamp(static_cast<int>(std::lround(camera.croppedTop * scale)), 0, fullHeight - picture.y);
    // False when the sphere adds no rows or the padded picture would exceed MAX_PICTURE_PIXELS;
    // the picture then keeps its own size.
    return fullHeight > picture.y && static_cast<long long>(picture.x) * fullHeight <= MAX_PICTURE_PIXELS;
}

// The size `file` has as a scene (turned upright, placed in its sphere), before even sizes.
bool SceneSizeOf(const wxString& file, wxSize& size)
{
    // The size without decoding; only JPEGs carry camera data, so other formats keep the file's
    // size.
    PictureFacts facts;
    if (!ReadPictureFacts(file, facts))
        return false;
    size = facts.size;
    if (facts.format != PictureFormat::Jpeg)
        return true;
    const PanoramaMetadata camera = ReadPanoramaMetadata(file);
    if (camera.orientation >= 5)
        size = wxSize(size.y, size.x);
    int fullHeight = 0;
    int top = 0;
    if (PlaceInSphere(camera, size, fullHeight, top))
        size.y = fullHeight;
    return true;
}
}

bool ReadSceneSource(const wxString& file, vctSceneSource& scene)
{
    scene = vctSceneSource();
    scene.file = file;
    PictureFacts facts;
    const bool known = ReadPictureFacts(file, facts);
    if (known && facts.format == PictureFormat::Jpeg)
        scene.camera = ReadPanoramaMetadata(file);
    int fullHeight = 0;
    int top = 0;
    const bool upright = scene.camera.orientation <= 1;
    // Route one: the file already is the scene (JPEG, upright, even, no sphere to add), so it is
    // copied byte for byte and only a thumbnail is decoded.
    if (known && facts.format == PictureFormat::Jpeg && upright && EvenSceneSize(facts.size) == facts.size
        && !PlaceInSphere(scene.camera, facts.size, fullHeight, top))
    {
        scene.copyAsIs = true;
        scene.size = facts.size;
        scene.picture = ReadPictureReduced(file, THUMBNAIL_HEIGHT);
    }
    else if (known && facts.pixels > MAX_PICTURE_PIXELS && upright
             && !PlaceInSphere(scene.camera, facts.size, fullHeight, top))
    {
        // Route two: too many pixels to decode whole, so WriteScene reads it in rows; a turned or
        // banded picture needs decoding and cannot take this route.
        scene.streamed = true;
        scene.size = facts.size;
        scene.picture = ReadPictureReduced(file, THUMBNAIL_HEIGHT);
    }
    else
    {
        // Route three: decoded whole, so it can be turned upright and padded into its sphere.
        scene.picture = ReadPicture(file);
        if (scene.picture.IsOk())
            TurnUpright(scene.picture, scene.camera.orientation);
        if (scene.picture.IsOk() && PlaceInSphere(scene.camera, scene.picture.GetSize(), fullHeight, top))
        {
            wxImage sphere(scene.picture.GetWidth(), fullHeight); // black above and below
            sphere.Paste(scene.picture, 0, top);
            // The rows holding the camera's picture; in the example above, rows 1000 to 3000 of
            // 4000.
            scene.contentTop = top;
            scene.contentBottom = top + scene.picture.GetHeight();
            scene.picture = sphere;
        }
    }
    // Routes one and two hold a thumbnail, so their size stays the file's.
    if (scene.picture.IsOk() && !scene.copyAsIs && !scene.streamed)
        scene.size = scene.picture.GetSize();
    // A contentBottom still 0 means no band was placed: the whole height is content.
    if (scene.contentBottom == 0)
        scene.contentBottom = scene.size.y;
    // A thumbnail that does not decode fails the read, even where the file would be copied.
    return scene.picture.IsOk();
}

bool ResampleSceneSource(vctSceneSource& scene, const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0 || size.x > MAX_PANORAMA_SIDE || size.y > MAX_PANORAMA_SIDE)
        return false;
    // Large when the target or the current size exceeds MAX_PICTURE_PIXELS; such a picture is
    // never rescaled in memory.
    const bool large = static_cast<long long>(size.x) * size.y > MAX_PICTURE_PIXELS
                       || static_cast<long long>(scene.size.x) * scene.size.y > MAX_PICTURE_PIXELS;
    if ((scene.copyAsIs || scene.streamed) && large)
    {
        // Scaled as it streams when written; the thumbnail takes the new proportions.
        scene.copyAsIs = false;
        scene.streamed = true;
        scene.resampled = true;
        scene.size = size;
        // The thumbnail keeps THUMBNAIL_HEIGHT rows at the target's proportions: a 2:1 target
        // gives one twice as wide as tall.
        if (scene.picture.IsOk())
            scene.picture.Rescale(std::max(1, size.x * THUMBNAIL_HEIGHT / size.y), THUMBNAIL_HEIGHT,
                                  wxIMAGE_QUALITY_HIGH);
        return scene.picture.IsOk();
    }
    // A decoded picture this large cannot be rescaled, so the scene is left as it was.
    if (large)
        return false;
    // A copied-as-is scene holds only a thumbnail, so the file is decoded again at the target
    // height.
    if (scene.copyAsIs)
        scene.picture = ReadPictureReduced(scene.file, size.y);
    if (!scene.picture.IsOk())
        return false;
    // rows scales the content band with the height: a 4000-row picture with content 1000 to 3000,
    // brought to 2000 rows, gets content 500 to 1500.
    const double rows = static_cast<double>(size.y) / scene.picture.GetHeight();
    scene.picture.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    // The picture no longer matches the file, so WriteScene saves it instead of copying.
    scene.copyAsIs = false;
    scene.contentTop = static_cast<int>(std::lround(scene.contentTop * rows));
    scene.contentBottom = static_cast<int>(std::lround(scene.contentBottom * rows));
    scene.size = size;
    return scene.picture.IsOk();
}

wxString ScenesOfOtherSize(const wxArrayString& files, wxSize& required)
{
    wxString lines;
    for (const wxString& file : files)
    {
        wxSize own;
        if (!SceneSizeOf(file, own))
            continue;
        const wxSize size = EvenSceneSize(own);
        // With no size given, the first readable file sets it, and `required` comes back holding
        // it.
        if (required.x <= 0 || required.y <= 0)
            required = size;
        else if (size != required)
            lines += wxString::Format("\n%s: %d x %d", file, own.x, own.y);
    }
    return lines;
}

OtherSizeAnswer KeepScenesOfSize(wxArrayString& files, wxArrayString& names, wxSize required)
{
    // `required` is a copy: a size fixed here from the first file stays inside this call, where
    // the No branch compares against it.
    const wxString others = ScenesOfOtherSize(files, required);
    if (others.empty())
        return OtherSizeAnswer::AllFit;
    const int answer = ShowUserMessage(
        wxString::Format(_("Every panorama of a path must be %d x %d pixels, since its walk video has one size. "
                           "These are not:"),
                         required.x, required.y)
            + others + "\n\n"
            + wxString::Format(_("Yes: bring them to %d x %d and add them. No: add only those that fit. Cancel: add "
                                 "none."),
                               required.x, required.y),
        wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // Yes leaves both lists whole for resampling.
    if (answer == wxYES)
        return OtherSizeAnswer::Resample;
    // Cancel, or any answer but Yes and No, empties both lists.
    if (answer != wxNO)
    {
        files.clear();
        names.clear();
        return OtherSizeAnswer::AddNone;
    }
    wxArrayString keptFiles;
    wxArrayString keptNames;
    // No: files and names pair by position; a file whose size cannot be read is kept, and entries
    // past the shorter list drop.
    for (size_t i = 0; i < files.size() && i < names.size(); ++i)
    {
        wxSize own;
        if (SceneSizeOf(files[i], own) && EvenSceneSize(own) != required)
            continue;
        keptFiles.Add(files[i]);
        keptNames.Add(names[i]);
    }
    files = keptFiles;
    names = keptNames;
    return OtherSizeAnswer::LeaveOut;
}

wxSize EvenSceneSize(const wxSize& size)
{
    int width = size.x;
    int height = size.y;
    // A 2:1 size stays exactly 2:1 by evening the height and doubling it, so 4002 x 2001 becomes
    // 4000 x 2000; other sizes lose one from each odd side, so 4001 x 1999 becomes 4000 x 1998.
    if (width == 2 * height)
    {
        if (height % 2 != 0)
            --height;
        width = 2 * height;
    }
    else
    {
        if (width % 2 != 0)
            --width;
        if (height % 2 != 0)
            --height;
    }
    return wxSize(width, height);
}

// Each new path takes the map's next path Index, advancing its counter, a free default name and
// the map's current colours.
vctPath::vctPath(vctMap* map)
    : PathColor(map->PathColor), PointColor(map->PointColor), m_map(map)
{
    Index = map->NextChildIndex();
    ParentIndex = map->GetIndex();
    Name = map->MakeChildName();
    Width = 1;
    Height = 1;
}

vctPath::~vctPath() = default;

ViewAngles vctPath::GetInitView() const
{
    ViewAngles view;
    view.pan = PanInit;
    view.tilt = TiltInit;
    view.fov = FovInit;
    return view;
}

// AddPoint and AddScene raise this counter past every id they take, so a new id never repeats one
// on the path: ids 0 and 5 leave it at 6.
int vctPath::NextChildId()
{
    return m_pointCounter++;
}

int vctPath::NextChildIndex()
{
    return GetPointCount();
}

wxString vctPath::GetProjectDir() const
{
    return m_map->GetProjectDir();
}

void vctPath::SetName(const wxString& name)
{
    // Only Name changes; unlike Rename, no scene folder is moved.
    if (!IsSafeFileName(name))
    {
        VctLogMessage("refused path name that is not a folder name: " + name);
        return;
    }
    Name = name;
}

bool vctPath::Rename(const wxString& newName)
{
    if (!IsSafeFileName(newName))
    {
        VctLogMessage("refused path name that is not a folder name: " + newName);
        return false;
    }
    if (newName == Name)
        return true;
    // The old folder still comes from the old Name, which changes only after the move.
    const wxString oldFolder = GetSceneFolder();
    const wxString newFolder = AppPaths::Join(AppPaths::Join(GetProjectDir(), "Scene"), newName);
    if (wxFileName::DirExists(oldFolder))
    {
        if (wxFileName::Exists(newFolder) || !IsPathInsideFolder(newFolder, GetProjectDir()))
        {
            VctLogMessage("scene folder can not be moved to " + newFolder);
            return false;
        }
        // One rename inside the same folder: the move happens whole or not at all.
        if (!wxRenameFile(oldFolder, newFolder, false))
        {
            VctLogMessage("scene folder move failed: " + oldFolder);
            return false;
        }
        m_map->NoteMoved(oldFolder, newFolder);
    }
    Name = newName;
    return true;
}

bool vctPath::IsValidIndex(int position) const
{
    return position >= 0 && position < GetPointCount();
}

bool vctPath::IsSame(const vctPath& other) const
{
    return ParentIndex == other.ParentIndex && Index == other.Index;
}

wxString vctPath::GetSceneFolder() const
{
    return AppPaths::Join(AppPaths::Join(GetProjectDir(), "Scene"), Name);
}

vctPoint* vctPath::GetPoint(int position) const
{
    return IsValidIndex(position) ? m_points[position].get() : nullptr;
}

vctPoint* vctPath::FindPointById(int pointId) const
{
    for (const auto& point : m_points)
        if (point->PointID == pointId)
            return point.get();
    return nullptr;
}

void vctPath::AddPoint(std::unique_ptr<vctPoint> point)
{
    m_pointCounter = std::max(m_pointCounter, point->PointID + 1);
    m_points.push_back(std::move(point));
}

wxString vctPath::WriteScene(vctSceneSource& scene, const wxSize& size, const wxString& fileName, int quality) const
{
    const wxString projectDir = GetProjectDir();
    const wxString folder = GetSceneFolder();
    const wxString target = AppPaths::Join(folder, fileName);
    // Refused without a project folder, for a name that is not a plain file name, or for a target
    // outside the project.
    if (projectDir.empty() || !IsSafeFileName(fileName) || !IsPathInsideFolder(target, projectDir))
    {
        VctLogMessage("scene file is not inside the project folder: " + target);
        return wxString();
    }
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL))
    {
        VctLogMessage("can not create the scene folder " + folder);
        return wxString();
    }
    bool written = false;
    // The write follows the source's route; streamed writes use quality 75 when none is given,
    // decoded ones the JPEG handler's default.
    if (scene.copyAsIs)
        written = CopyToNewFile(scene.file, target, true);
    else if (scene.streamed)
        written = WriteJpegFromRows(scene.file, target, size, scene.resampled, quality > 0 ? quality : 75);
    else
    {
        wxImage& image = scene.picture;
        // Resize cuts or pads at the top-left without scaling, so a side trimmed by EvenSceneSize
        // loses its last column or row: 4001 x 1999 becomes 4000 x 1998.
        if (image.GetSize() != size)
            image.Resize(size, wxPoint(0, 0));
        if (quality > 0)
            image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
        written = image.SaveFile(target, wxBITMAP_TYPE_JPEG);
    }
    if (!written)
    {
        VctLogMessage("can not write the scene file " + target);
        return wxString();
    }
    return target;
}

wxString vctPath::AddScene(const wxString& source, const wxString& sceneName, bool resample)
{
    if (!IsSafeFileName(sceneName))
    {
        ShowUserMessage(sceneName + _(" is not a valid scene name."));
        return wxString();
    }
    vctSceneSource scene;
    if (!ReadSceneSource(source, scene))
    {
        ShowUserMessage(sceneName + _(" load fail.Please check the image."));
        return wxString();
    }
    wxSize size = EvenSceneSize(scene.size);
    // Resampling is tried only for another size and only when asked; when it works the scene's new
    // size is taken.
    if (size != wxSize(PathPicWidth, PathPicHeight) && resample
        && ResampleSceneSource(scene, wxSize(PathPicWidth, PathPicHeight)))
        size = scene.size;
    if (size != wxSize(PathPicWidth, PathPicHeight))
    {
        ShowUserMessage(sceneName + _(" is not the same size with the project."));
        return wxString();
    }
    // Written beside its place first, so a failed write leaves a scene of the same name
    // alone; one replaced is kept aside, so taking the edit back brings it back.
    const wxString fresh = WriteScene(scene, size, ".new-" + sceneName, 0);
    const wxString written = AppPaths::Join(GetSceneFolder(), sceneName);
    // Placed only when the temporary file was written, any old scene of that name was taken out
    // and the rename worked, each step after the one before.
    const bool placed = !fresh.empty() && (!wxFileName::FileExists(written) || m_map->TakeOutFile(written))
                        && wxRenameFile(fresh, written, false);
    if (!placed)
    {
        if (!fresh.empty())
            wxRemoveFile(fresh);
        ShowUserMessage(sceneName + _(" can not be written into the project folder."));
        return wxString();
    }
    m_map->NoteBroughtIn(written);

    auto point = std::make_unique<vctPoint>(this);
    point->SetSyncName(sceneName, false);
    point->SetName(wxFileName(sceneName).GetName());
    point->SetFilePath(written);
    point->SetSize(size);
    // From the decoded scene, or from the reduced picture that copied and streamed scenes hold.
    point->SetThumbnail(vctPoint::MakeThumbnail(scene.picture));

    m_pointCounter = std::max(m_pointCounter, point->PointID + 1);
    // Inserted before the last point, so the path keeps its end: A, B, C become A, B, new, C; an
    // empty path just gets it.
    const auto before = m_points.empty() ? m_points.end() : m_points.end() - 1;
    m_points.insert(before, std::move(point));
    RespacePoints();
    return written;
}

bool vctPath::DeletePoints(const std::vector<int>& indices)
{
    if (IsLocked)
        return false;
    const wxString projectDir = GetProjectDir();
    // Entries are matched by Index as numbered before this call: renumbering waits until after the
    // loop, so each removal leaves the other Index values alone.
    for (int index : indices)
    {
        const auto found = std::find_if(m_points.begin(), m_points.end(),
                                        [index](const auto& point) { return point->GetIndex() == index; });
        if (found == m_points.end())
            continue;
        const wxString file = (*found)->GetFilePath();
        // Only an existing file inside the project folder is taken out; a file outside is logged
        // and stays, yet its point is removed.
        if (file.length() > 3 && wxFileName::FileExists(file))
        {
            if (IsPathInsideFolder(file, projectDir))
                m_map->TakeOutFile(file);
            else
                VctLogMessage("scene file is not inside the project folder: " + file);
        }
        m_points.erase(found);
    }
    // The new first and last points become anchors before respacing.
    MarkEnds();
    RespacePoints();
    return true;
}

void vctPath::SwapPoints(int a, int b)
{
    if (!IsValidIndex(a) || !IsValidIndex(b) || a == b)
        return;
    // Coordinates and selection stay with the positions while the point objects trade places, so
    // names and files swap along the drawn line; Index is not renumbered.
    vctPoint& first = *m_points[a];
    vctPoint& second = *m_points[b];
    std::swap(first.X, second.X);
    std::swap(first.Y, second.Y);
    const int firstSelection = first.GetSelection();
    first.SetSelection(second.GetSelection(), false);
    second.SetSelection(firstSelection, false);
    std::swap(m_points[a], m_points[b]);
}

void vctPath::SetAllSelection(int state, bool replace)
{
    if (IsLocked)
        return;
    for (const auto& point : m_points)
        point->SetSelection(state, replace);
}

void vctPath::SetPointSelection(int position, int state, bool replace)
{
    if (!IsLocked && IsValidIndex(position))
        m_points[position]->SetSelection(state, replace);
}

void vctPath::SetPointAnchor(int position, bool anchor)
{
    if (!IsLocked && IsValidIndex(position))
        m_points[position]->IsAnchor = anchor;
}

void vctPath::SetPointName(int position, const wxString& name)
{
    if (!IsLocked && IsValidIndex(position))
        m_points[position]->SetName(name);
}

void vctPath::RenumberPoints()
{
    if (IsLocked)
        return;
    for (int position = 0; position < GetPointCount(); ++position)
        m_points[position]->SetIndex(position);
}

void vctPath::MarkEnds()
{
    if (m_points.empty())
        return;
    m_points.front()->IsAnchor = true;
    m_points.back()->IsAnchor = true;
}

void vctPath::UpdateAnchors()
{
    if (IsLocked)
        return;
    std::vector<vctPoint*> selected;
    for (const auto& point : m_points)
        if (point->GetSelection() == 1)
            selected.push_back(point.get());
    if (selected.empty())
    {
        // Without a selection the ends become anchors, when there are two points or more.
        if (GetPointCount() >= 2)
            MarkEnds();
        return;
    }
    // Selected points, in list order, form runs of consecutive Index values; each run's first and
    // last become anchors and none is cleared: selected 2, 3, 4 and 7 give anchors 2, 4 and 7.
    size_t runStart = 0;
    for (size_t i = 1; i <= selected.size(); ++i)
    {
        const bool runGoesOn = i < selected.size() && selected[i]->GetIndex() == selected[i - 1]->GetIndex() + 1;
        if (runGoesOn)
            continue;
        selected[runStart]->IsAnchor = true;
        selected[i - 1]->IsAnchor = true;
        runStart = i;
    }
}

void vctPath::RespacePoints()
{
    if (IsLocked)
        return;
    RenumberPoints();
    const int count = GetPointCount();
    int place = 0;
    while (place < count)
    {
        int start = place;
        // Segments run from one anchor to the next: anchors at 0 (X 0) and 4 (X 100) put points 1
        // to 3 at X 25, 50 and 75.
        while (start < count && !m_points[start]->IsAnchor)
            ++start;
        int end = start + 1;
        while (end < count && !m_points[end]->IsAnchor)
            ++end;
        // Points after the last anchor, or all of them with fewer than two anchors, keep their
        // places.
        if (end >= count)
            return;
        const int between = end - start;
        if (between >= 2)
        {
            const vctPoint& from = *m_points[start];
            const vctPoint& to = *m_points[end];
            const double stepX = (to.X - from.X) / between;
            const double stepY = (to.Y - from.Y) / between;
            for (int k = 1; k < between; ++k)
            {
                m_points[start + k]->X = from.X + k * stepX;
                m_points[start + k]->Y = from.Y + k * stepY;
            }
        }
        place = end;
    }
}

bool vctPath::Load(const XmlElement& element, const wxString& projectFolder)
{
    Index = IdentifierAttribute(element, "Index");
    ParentIndex = WholeNumberAttribute(element, "ParentIndex");
    const wxString name = element.Attribute("Name");
    Width = WholeNumberAttribute(element, "Width");
    // A refused name returns false after Index, ParentIndex and Width were already set.
    if (!IsSafeFileName(name))
    {
        VctLogMessage("refused path whose name is not a folder name: " + name);
        return false;
    }
    Name = name;

    int locked = IsLocked ? 1 : 0;
    WholeNumberChildOrKeep(element, "IsLocked", locked);
    IsLocked = locked != 0;
    WholeNumberChildOrKeep(element, "PathPicWidth", PathPicWidth);
    WholeNumberChildOrKeep(element, "PathPicHeight", PathPicHeight);
    ReadColourElement(element.Child("PathColor"), PathColor);
    ReadColourElement(element.Child("PointColor"), PointColor);
    LoadSound(element, projectFolder);
    IsLoop = WholeNumberChild(element, "IsLoop") != 0;
    // The first TiltMin and TiltMax are the pixel rows; the second pair, the view limits,
    // is not read back.
    // Written with their fractions, so read with them: a save and an undo keep them.
    const auto decimal = [&element](const char* name) {
        double value = 0;
        const wxString text = TextChild(element, name);
        // Parsed in the C locale; text that does not parse or is not finite falls back to the
        // whole-number reading.
        return text.ToCDouble(&value) && std::isfinite(value) ? value : double(WholeNumberChild(element, name));
    };
    TiltMin = decimal("TiltMin");
    TiltMax = decimal("TiltMax");
    PanInit = decimal("PanInit");
    TiltInit = decimal("TiltInit");
    FovInit = decimal("FovInit");

    for (const XmlElement& pointElement : element.Children("Point"))
    {
        auto point = std::make_unique<vctPoint>(this);
        point->Load(pointElement, projectFolder);
        AddPoint(std::move(point));
    }
    return true;
}

void vctPath::LoadSound(const XmlElement& element, const wxString& projectFolder)
{
    SoundFile.clear();
    const wxString stored = element.HasChild("SoundFile") ? element.Child("SoundFile").Text() : wxString();
    if (stored.empty())
    {
        // A path taken back by undo has nothing to tell that its first reading did not.
        if (!m_map->IsRestoring())
            VctLogMessage("no sound file for this path.");
        return;
    }
    // An empty result means the stored path leads outside the project folder: that is logged, and
    // brings the missing-file message too.
    const wxString sound = ResolveStoredPath(projectFolder, stored);
    if (sound.empty())
        VctLogMessage("refused sound file outside the project folder: " + stored);
    if (!sound.empty() && wxFileName::FileExists(sound))
        SoundFile = sound;
    else
        ShowUserMessage(stored + _(" does not exist! Please check!"), wxOK | wxCENTRE);
}

void vctPath::RebaseFiles(const wxString& from, const wxString& to)
{
    // Files named inside the old folder `from` are named in `to` instead, here and in every point.
    SoundFile = RebasedPath(SoundFile, from, to);
    for (const auto& point : m_points)
        point->RebaseFiles(from, to);
}

bool vctPath::Save(XmlElement& parent, const wxString& folder) const
{
    XmlElement element = parent.AddChild("Path");
    element.SetAttribute("Index", Index);
    element.SetAttribute("ParentIndex", ParentIndex);
    element.SetAttribute("Name", Name);
    element.SetAttribute("Width", Width);
    element.AddTextChild("IsLocked", FlagText(IsLocked));
    element.AddTextChild("PathPicWidth", WholeNumberText(PathPicWidth));
    element.AddTextChild("PathPicHeight", WholeNumberText(PathPicHeight));
    element.AddTextChild("PathColor", ColourToText(PathColor));
    element.AddTextChild("PointColor", ColourToText(PointColor));
    // The sound is stored under Sound with its file name only, whatever folder it lies in now.
    element.AddTextChild("SoundFile",
                         SoundFile.empty() ? wxString() : StoredPath({"Sound", wxFileName(SoundFile).GetFullName()}));
    element.AddTextChild("IsLoop", FlagText(IsLoop));
    element.AddTextChild("TiltMin", DecimalText(TiltMin));
    element.AddTextChild("TiltMax", DecimalText(TiltMax));
    element.AddTextChild("PanInit", DecimalText(PanInit));
    element.AddTextChild("PanMin", DecimalText(PanMin));
    element.AddTextChild("PanMax", DecimalText(PanMax));
    element.AddTextChild("TiltInit", DecimalText(TiltInit));
    // The view limits go out as a second TiltMin and TiltMax pair after the pixel rows.
    element.AddTextChild("TiltMin", DecimalText(ViewTiltMin));
    element.AddTextChild("TiltMax", DecimalText(ViewTiltMax));
    element.AddTextChild("FovInit", DecimalText(FovInit));
    element.AddTextChild("FovMin", DecimalText(FovMin));
    element.AddTextChild("FovMax", DecimalText(FovMax));
    for (const auto& point : m_points)
        point->Save(element, folder);
    return true;
}
