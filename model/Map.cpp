/*
 * vctMap holds a tour's map picture, its list of paths and its publish settings, and reads and
 * writes all three in the project's XML. Paths come from loading, from restoring saved text, or
 * from CreatePathFromImages, which takes scenes read on worker threads by vctScenePreparer, makes
 * points in order through ImportScene, and undoes its file and size changes if the path cannot be
 * made. m_pathCounter only grows, so new paths get fresh indices, and every path added through
 * AppendPath joins the publish order. File removals and additions go through the journal when one
 * is set, else straight to the disk.
 */
#include "model/Map.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/FolderUtils.h"
#include "base/PictureReader.h"
#include "base/Progress.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "model/FileJournal.h"
#include "model/ProjectFile.h"
#include "model/ProjectValues.h"
#include "model/ScenePreparer.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <map>
#include <cmath>
#include <sys/stat.h>

namespace
{
// lstat does not follow a symbolic link, so a link to a folder does not count as a folder here;
// DeletePath and TakeOutFile therefore never remove through a link as if it were a folder.
bool IsRealFolder(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file as far as its pictures go: the same stamp, the same picture decoded from it.
wxString FileStamp(const wxString& path)
{
    // The stamp joins path, size and modification time to the nanosecond; equal stamps mean the
    // same path with the same size and time. A file that cannot be examined gives an empty stamp.
    struct stat info;
    if (path.empty() || stat(path.fn_str(), &info) != 0)
        return wxString();
    return wxString::Format("%s|%lld|%lld.%09ld", path, static_cast<long long>(info.st_size),
                            static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
}

// Gives the scenes of `to` the thumbnails `from` made of the very same files.
void KeepThumbnails(const vctPath& from, vctPath& to)
{
    // Thumbnails are keyed by stamp; emplace keeps the first when two points share one, and a
    // point of `to` whose stamp is not found keeps its own thumbnail.
    std::map<wxString, wxImage> thumbnails;
    for (const auto& point : from.GetPoints())
        if (point->GetMadeThumbnail().IsOk())
            thumbnails.emplace(FileStamp(point->GetFilePath()), point->GetMadeThumbnail());
    if (thumbnails.empty())
        return;
    for (const auto& point : to.GetPoints())
        if (const auto kept = thumbnails.find(FileStamp(point->GetFilePath())); kept != thumbnails.end())
            point->SetThumbnail(kept->second);
}
}

vctMap::vctMap(const wxString& imagePath, const wxString& projectFile) : m_projectFile(projectFile)
{
    // Passing true lets the picture's file name also become the map's name.
    SetMapImage(imagePath, true);
}

vctMap::vctMap()
{
    ProjectSceneWidth = 0;
    ProjectSceneHeight = 0;
    VctLogMessage("Init map over");
}

vctMap::~vctMap() = default;

const vctConfig& vctMap::GetHotspotDefaults() const
{
    // Without a provider the hotspot defaults are those of a default-built vctConfig, made once.
    static const vctConfig builtIn;
    return m_hotspotDefaults ? m_hotspotDefaults() : builtIn;
}

int vctMap::NextChildId()
{
    // Each call gives 0.
    return 0;
}

wxString vctMap::MakeChildName() const
{
    // While paths are being read or restored no name is proposed, so loaded paths keep the names
    // they were saved with.
    if (m_readingPaths)
        return wxString();
    // Names are compared without regard to case, so "path1" blocks "Path1" too.
    return FirstFreeName("Path", [this](const wxString& name) { return FindPathByName(name, false) != nullptr; });
}

int vctMap::NextChildIndex()
{
    // Returns the current counter and then advances it.
    return m_pathCounter++;
}

wxString vctMap::GetProjectDir() const
{
    return m_projectFile.empty() ? wxString() : ProjectFolderOf(m_projectFile);
}

int vctMap::GetWidth() const
{
    // The stored Width is used only while no picture is loaded.
    return m_image.IsOk() ? m_image.GetWidth() : Width;
}

int vctMap::GetHeight() const
{
    return m_image.IsOk() ? m_image.GetHeight() : Height;
}

wxSize vctMap::GetSize() const
{
    return wxSize(GetWidth(), GetHeight());
}

bool vctMap::SetMapImage(const wxString& path, bool alsoName)
{
    // An empty path gives a white blank sheet named "None" with IsHasMap false.
    m_image.Destroy();
    if (path.empty())
    {
        m_image.Create(BLANK_MAP_WIDTH, BLANK_MAP_HEIGHT, false);
        m_image.SetRGB(wxRect(0, 0, BLANK_MAP_WIDTH, BLANK_MAP_HEIGHT), 255, 255, 255);
        IsHasMap = false;
        SetSyncName("None", true);
        SetName("None");
    }
    else
    {
        PictureProblem problem;
        wxImage picture = ReadPicture(path, &problem);
        if (!picture.IsOk())
            VctLogMessage("map image refused: " + problem.text);
        // The path is recorded even when the picture did not decode; the returned value tells the
        // caller whether it did.
        SetDecodedMapImage(path, std::move(picture), alsoName);
        return m_image.IsOk();
    }
    FilePath = path;
    return true;
}

void vctMap::SetDecodedMapImage(const wxString& path, wxImage picture, bool alsoName)
{
    // The stamp lets LoadOwn decide later whether the same file needs decoding again.
    m_imageStamp = FileStamp(path);
    m_image = std::move(picture);
    IsHasMap = true;
    SetSyncName(wxFileName(path).GetFullName(), alsoName);
    FilePath = path;
}

const wxImage* vctMap::GetMapImage() const
{
    return m_image.IsOk() ? &m_image : nullptr;
}

vctPath* vctMap::FindPathByIndex(int index, bool reportMissing) const
{
    for (const auto& path : m_paths)
        if (path->GetIndex() == index)
            return path.get();
    // Only logs when asked to, for callers that treat a missing path as an error.
    if (reportMissing)
        VctLogMessage("Path is not founded");
    return nullptr;
}

vctPath* vctMap::FindPathByName(const wxString& name, bool caseSensitive) const
{
    for (const auto& path : m_paths)
        if (path->GetName().IsSameAs(name, caseSensitive))
            return path.get();
    return nullptr;
}

void vctMap::AddPath(std::unique_ptr<vctPath> path)
{
    // The counter always ends past both its old value and the new index: with counter 3, index 7
    // gives 8 and index 1 gives 4.
    m_pathCounter = std::max(m_pathCounter + 1, path->GetIndex() + 1);
    AppendPath(std::move(path));
}

void vctMap::AppendPath(std::unique_ptr<vctPath> path)
{
    // Every path appended this way goes to the end of the publish order.
    m_publish.PublishPathOrder.push_back(path->GetIndex());
    m_paths.push_back(std::move(path));
}

vctPath* vctMap::CreatePathFromImages(const wxArrayString& sources, const wxArrayString& sceneNames,
                                      ProgbarSetter* progress, bool resample)
{
    // A path needs at least two scenes and two names.
    if (sources.size() < 2 || sceneNames.size() < 2)
    {
        VctLogMessage("scene count is less than 2.");
        return nullptr;
    }
    // The values that ImportScene can change are saved here so that discard can put them back.
    const int sceneWidthBefore = ProjectSceneWidth;
    const int sceneHeightBefore = ProjectSceneHeight;
    const int pathCounterBefore = m_pathCounter;
    const int panoTypeBefore = PanoType;
    auto path = std::make_unique<vctPath>(this);
    const bool folderExisted = wxFileName::DirExists(path->GetSceneFolder());
    wxArrayString writtenFiles;
    // A path not made leaves the project as it was: no scene files, the old sizes.
    const auto discard = [&] {
        for (const wxString& file : writtenFiles)
            wxRemoveFile(file);
        // wxFileName::Rmdir without flags removes only an empty folder, and only a folder this
        // call created is attempted.
        if (!folderExisted)
            wxFileName::Rmdir(path->GetSceneFolder());
        ProjectSceneWidth = sceneWidthBefore;
        ProjectSceneHeight = sceneHeightBefore;
        PanoType = panoTypeBefore;
        m_pathCounter = pathCounterBefore;
    };
    const auto cancel = [&]() -> vctPath* {
        discard(); // the preparer, stopped first, removed what it staged
        VctLogMessage("creating the path was cancelled.");
        return nullptr;
    };
    path->PathColor = PathColor;
    path->PointColor = PointColor;

    // Progress runs from 2 to 98 across the scenes, then 100.
    if (!ReportProgress(progress, 2))
        return cancel();
    const int count = static_cast<int>(std::min(sources.size(), sceneNames.size()));
    // Each new path starts further right: index 2 gives x = 60.
    const double x0 = (path->GetIndex() + 1) * 20;
    // A quarter of the map height in whole pixels: a map 600 high gives 150, and the last scene is
    // placed at 450.
    const double y0 = (m_image.IsOk() ? m_image.GetHeight() : 0) / 4;

    // The scenes are read and written on two threads, ahead of the points, which are made
    // here in order: messages, sizes and results are those of one scene after the other.
    wxSize expected(ProjectSceneWidth, ProjectSceneHeight);
    // A width of -1 means the project has no scene size yet.
    if (ProjectSceneWidth == -1)
    {
        expected = wxSize();
        ScenesOfOtherSize(sources, expected); // the first one's
    }
    vctScenePreparer preparer(*path, sources, sceneNames, expected, resample);
    PanoramaMetadata firstCamera;
    for (int i = 0; i < count; ++i)
    {
        bool cancelled = false;
        // The progress is polled while waiting, so a cancel is noticed even before scene `i` is
        // ready.
        while (!cancelled && !preparer.WaitFor(i))
            cancelled = !PollProgress(progress);
        if (!cancelled)
        {
            const double y = i == static_cast<int>(sources.size()) - 1 ? 3 * y0 : y0;
            // A scene that ImportScene refuses adds no point; the loop goes on and the point count
            // decides below.
            ImportScene(*path, preparer.Take(i), sceneNames[i], x0, y, writtenFiles, resample, firstCamera);
            // With 4 scenes, scene 0 reports 2 + 96 / 4 = 26 and the last reports 98.
            cancelled = !ReportProgress(progress, 2 + (96 * (i + 1)) / static_cast<int>(sources.size()));
        }
        if (cancelled)
        {
            // The preparer is stopped before cancel so that it has removed what it staged before
            // the scene folder is emptied.
            preparer.Stop();
            return cancel();
        }
    }
    ReportProgress(progress, 100);

    if (path->GetPointCount() >= 2)
    {
        // The camera view is applied after all scenes, so it overrides the pan, tilt and field of
        // view that ImportScene set for each scene.
        TakeCameraView(*path, firstCamera);
        path->UpdateAnchors();
        path->RespacePoints();
        vctPath* made = path.get();
        // A new folder is noted as one item; in a folder that existed, each written file is noted.
        if (!folderExisted)
            NoteBroughtIn(made->GetSceneFolder());
        else
            for (const wxString& file : writtenFiles)
                NoteBroughtIn(file);
        AppendPath(std::move(path));
        return made;
    }
    // Fewer than two scenes were imported, so the project is put back as it was.
    discard();
    ShowUserMessage(_("At least two panoramic images are required for one path."));
    VctLogMessage("the path is less than 2 points.may be the size is different.");
    return nullptr;
}

void vctMap::TakeCameraView(vctPath& path, const PanoramaMetadata& camera)
{
    // Without sphere metadata the defaults from ImportScene stay.
    if (!camera.hasSphere)
        return;
    // Headings are the compass's; the scene's pan is 0 at the picture's centre column,
    // which looks at the pose heading.
    if (camera.initialHeading)
    {
        // The pan is the initial heading measured from the pose heading, wrapped into -180..180:
        // initial 350 with pose 10 gives 340, which std::remainder turns into -20.
        path.PanInit = std::remainder(*camera.initialHeading - camera.poseHeading.value_or(0.0), 360.0);
    }
    if (camera.initialPitch)
        path.TiltInit = std::clamp(*camera.initialPitch, -90.0, 90.0);
    if (camera.initialFov)
        path.FovInit = std::clamp(*camera.initialFov, path.FovMin, path.FovMax);
}

bool vctMap::ImportScene(vctPath& path, vctPreparedScene prepared, const wxString& name, double x, double y,
                         wxArrayString& writtenFiles, bool resample, PanoramaMetadata& firstCamera)
{
    const wxString& source = prepared.source;
    // Whatever happens, nothing staged for this scene is left behind.
    const vctStagedFile staged(prepared.staged);
    // The name becomes a file in the scene folder, so a name that is not a plain file name is
    // refused before anything is written.
    if (!IsSafeFileName(name))
    {
        ShowUserMessage(name + _(" is not a valid scene name."));
        return false;
    }
    vctSceneSource& scene = prepared.scene;
    if (!prepared.read)
    {
        ShowUserMessage(name + _(" loading failed. Please check the image."));
        return false;
    }
    wxSize original = scene.size;
    // The first scene of a project sets the project size; later scenes must match it or, with
    // `resample`, are read again and resampled to it.
    wxSize size = EvenSceneSize(original);
    const wxSize projectSize(ProjectSceneWidth, ProjectSceneHeight);
    if (ProjectSceneWidth == -1)
    {
        ProjectSceneWidth = size.x;
        ProjectSceneHeight = size.y;
    }
    else if (size != projectSize && resample && ReadSceneSource(source, scene) && ResampleSceneSource(scene, projectSize))
    {
        original = scene.size;
        size = scene.size;
    }
    else if (size != projectSize)
    {
        ShowUserMessage(source + _(" size differs from the size of other files in the project."));
        return false;
    }
    // The kind follows the file as it is: 4001 x 2000 is stored as 4000 x 2000 but is
    // not spherical.
    if (original.x == 2 * original.y)
    {
        path.FovInit = 90.0;
        PanoType = PANO_TYPE_SPHERICAL;
    }
    else
    {
        // A cylindrical scene's view spans its height: 4000 x 1000 gives atan(pi * 1000 / 4000) =
        // atan(0.785), about 38 degrees.
        path.FovInit = std::atan(M_PI * size.y / size.x) * 180.0 / M_PI;
        PanoType = PANO_TYPE_CYLINDRICAL;
    }
    path.PanInit = 0.0;
    path.TiltInit = 0.0;
    const bool first = path.GetPointCount() == 0;
    if (first)
        firstCamera = scene.camera;

    const wxString target = AppPaths::Join(path.GetSceneFolder(), name);
    const bool fileExisted = wxFileName::FileExists(target);
    // Staged when its size was the one expected; else (the first scene that could be read
    // set another) written now.
    if (prepared.staged.empty() && !scene.picture.IsOk() && !ReadSceneSource(source, scene))
    {
        ShowUserMessage(name + _(" loading failed. Please check the image."));
        return false;
    }
    // A staged file is renamed into place, replacing a file of that name; otherwise the picture is
    // written now.
    const wxString written = !prepared.staged.empty() ? (wxRenameFile(prepared.staged, target, true) ? target : wxString())
                                                      : path.WriteScene(scene, size, name, SCENE_QUALITY);
    if (written.empty())
    {
        ShowUserMessage(name + _(" can not be written into the project folder."));
        return false;
    }
    // Only files that did not exist before are listed, so discard never deletes a scene file that
    // was already there.
    if (!fileExisted)
        writtenFiles.Add(written);

    auto point = std::make_unique<vctPoint>(&path);
    point->SetThumbnail(prepared.thumbnail.IsOk() ? prepared.thumbnail : vctPoint::MakeThumbnail(scene.picture));
    point->X = x;
    point->Y = y;
    point->SetFilePath(written);
    // The point's name drops the extension; its sync name keeps the full file name.
    point->SetName(wxFileName(name).GetName());
    point->SetSyncName(name, false);
    point->SetSize(size);
    path.AddPoint(std::move(point));
    // Rows every scene covers: a partial panorama is filled above and below.
    const int top = std::clamp(scene.contentTop, 0, size.y);
    const int bottom = std::clamp(scene.contentBottom, top, size.y);
    path.TiltMin = first ? bottom : std::min<double>(path.TiltMin, bottom);
    path.TiltMax = first ? top : std::max<double>(path.TiltMax, top);
    path.PathPicWidth = size.x;
    path.PathPicHeight = size.y;
    return true;
}

// Returns -2 when no path has `index`, -1 when it is locked, 0 when removed.
int vctMap::DeletePath(int index)
{
    const auto found = std::find_if(m_paths.begin(), m_paths.end(),
                                    [index](const auto& path) { return path->GetIndex() == index; });
    if (found == m_paths.end())
    {
        VctLogMessage("delete path not founded!");
        return -2;
    }
    if ((*found)->IsLocked)
    {
        VctLogMessage("path is locked!");
        return -1;
    }
    auto& order = m_publish.PublishPathOrder;
    order.erase(std::remove(order.begin(), order.end(), index), order.end());

    const wxString projectDir = GetProjectDir();
    const wxString sceneFolder = (*found)->GetSceneFolder();
    // The scene folder is removed only when it is a real folder, the project folder is known, the
    // path's name is a plain file name and the folder lies inside the project; otherwise it stays
    // on disk, the refusal is logged, and the path is still removed from the list.
    if (IsRealFolder(sceneFolder))
    {
        if (!projectDir.empty() && IsSafeFileName((*found)->GetName()) && IsPathInsideFolder(sceneFolder, projectDir))
            TakeOutFile(sceneFolder);
        else
            VctLogMessage("scene folder is not inside the project folder: " + sceneFolder);
    }
    m_paths.erase(found);
    return 0;
}

bool vctMap::DeletePathPoints(int pathIndex, const std::vector<int>& pointIndices)
{
    vctPath* path = FindPathByIndex(pathIndex, true);
    // False both when no path has `pathIndex` and when its points could not be deleted.
    return path && path->DeletePoints(pointIndices);
}

void vctMap::SetAllSelection(int state, bool replace)
{
    for (const auto& path : m_paths)
        path->SetAllSelection(state, replace);
}

void vctMap::SetPathSelection(int index, int state, bool replace)
{
    if (vctPath* path = FindPathByIndex(index))
        path->SetAllSelection(state, replace);
}

bool vctMap::Load(const XmlElement& root, const wxString& projectFolder)
{
    const XmlElement element = root.Child("Map");
    // The map comes first so that its picture and sizes are set before the paths are read.
    const wxString mapLeftOut = LoadOwn(element, projectFolder);
    LoadPaths(element, projectFolder);
    // LoadPaths clears the left-out list, so the map's entry is added only after it.
    if (!mapLeftOut.empty())
        m_leftOutAtLoad.Add(mapLeftOut);
    // The stored publish order replaces the one AddPath built, but only when the settings are
    // present; without them the load order stays.
    LoadPublishSettings(root, projectFolder);
    return true;
}

wxString vctMap::LoadOwn(const XmlElement& element, const wxString& projectFolder)
{
    Name = element.Attribute("Name");
    SyncName = element.Attribute("SyncName");
    Width = WholeNumberAttribute(element, "Width");
    Height = WholeNumberAttribute(element, "Height");
    PanoType = element.HasAttribute("PanoType") && WholeNumberAttribute(element, "PanoType") == PANO_TYPE_SPHERICAL
                   ? PANO_TYPE_SPHERICAL
                   : PANO_TYPE_CYLINDRICAL;
    // A size no scene can have is kept from reaching the video encoder's arithmetic.
    const auto sceneSide = [&element](const char* name) {
        const int side = WholeNumberAttribute(element, name);
        // The range -1..MAX_PANORAMA_SIDE is accepted; anything else becomes -1, which lets the
        // next imported scene set the size. A missing attribute keeps the current value.
        if (side >= -1 && side <= MAX_PANORAMA_SIDE)
            return side;
        VctLogMessage(wxString::Format("%s %d read as -1", name, side));
        return -1;
    };
    if (element.HasAttribute("ProjectSceneWidth"))
        ProjectSceneWidth = sceneSide("ProjectSceneWidth");
    if (element.HasAttribute("ProjectSceneHeight"))
        ProjectSceneHeight = sceneSide("ProjectSceneHeight");
    IsHasMap = WholeNumberAttribute(element, "IsHasMap") != 0;

    const wxString stored = element.Attribute("FilePath");
    // ResolveStoredPath gives an empty path for a picture outside the project folder, which is
    // reported and left out.
    wxString imagePath = ResolveStoredPath(projectFolder, stored);
    wxString mapLeftOut;
    if (imagePath.empty() && !stored.empty())
    {
        VctLogMessage("refused map image outside the project folder: " + stored);
        mapLeftOut = wxString::Format(_("the map picture \"%s\" was left out: it is outside the project folder"),
                                      QuoteForMessage(stored));
    }
    if (!imagePath.empty() && !wxFileName::FileExists(imagePath))
    {
        // The blank sheet stores the name of a picture it never had.
        if (IsHasMap)
            mapLeftOut = wxString::Format(_("the map picture \"%s\" was left out: it does not exist"),
                                          QuoteForMessage(imagePath));
        imagePath.clear();
    }
    // A restore keeps the picture it decoded from the very same file.
    if (imagePath.empty() || imagePath != FilePath || !m_image.IsOk() || FileStamp(imagePath) != m_imageStamp)
        SetMapImage(imagePath, false);
    return mapLeftOut;
}

void vctMap::RestoreSettings(const XmlElement& root, const wxString& projectFolder)
{
    // Only the map's own values and publish settings are restored here; the paths are left as they
    // are.
    LoadOwn(root.Child("Map"), projectFolder);
    // The settings are reset first because LoadPublishSettings returns early, keeping old values,
    // when the document has none.
    m_publish = PublishSettings();
    LoadPublishSettings(root, projectFolder);
}

// Each pair gives an index and either the saved text of its path or null, which keeps the current
// path of that index untouched. Current paths not named are dropped.
bool vctMap::RestorePaths(const std::vector<std::pair<int, const std::string*>>& paths,
                          const wxString& projectFolder)
{
    std::map<int, std::unique_ptr<vctPath>> old;
    for (auto& path : m_paths)
        old.emplace(path->GetIndex(), std::move(path));
    std::vector<std::unique_ptr<vctPath>> restored;
    bool complete = true;
    {
        // Both flags are set for the whole loop, so restoring paths proposes no new names.
        const ScopedFlag reading(m_readingPaths);
        const ScopedFlag restoring(m_restoring);
        for (const auto& [index, text] : paths)
        {
            const auto kept = old.find(index);
            if (!text && kept != old.end() && kept->second)
            {
                restored.push_back(std::move(kept->second));
                continue;
            }
            auto path = std::make_unique<vctPath>(this);
            try
            {
                XmlDocument document;
                document.Parse(text ? *text : std::string());
                if (!path->Load(document.Root("Map").Child("Path"), projectFolder))
                    throw XmlError("the path's name cannot name a folder");
            }
            catch (const XmlError& failure)
            {
                // A path that cannot be parsed or loaded is logged and left out, and the result
                // becomes false.
                VctLogMessage("restoring a path failed: " + FromUTF8Lossy(failure.what()));
                complete = false;
                continue;
            }
            // Thumbnails of scene files that did not change are not made again.
            if (kept != old.end() && kept->second)
                KeepThumbnails(*kept->second, *path);
            restored.push_back(std::move(path));
        }
    }
    m_paths = std::move(restored);
    // The counter only grows, so indices of dropped paths are not given out again.
    for (const auto& path : m_paths)
        m_pathCounter = std::max(m_pathCounter, path->GetIndex() + 1);
    return complete;
}

void vctMap::SaveSettings(XmlElement& root, const wxString& folder) const
{
    // The same as Save without the paths.
    SaveOwn(root);
    SavePublishSettings(root, folder);
}

bool vctMap::TakeOutFile(const wxString& path)
{
    if (m_journal)
        return m_journal->TakeOut(path);
    // Without a journal the file or folder is deleted at once.
    return IsRealFolder(path) ? FolderRemove(path) : wxRemoveFile(path);
}

void vctMap::NoteBroughtIn(const wxString& path)
{
    if (m_journal)
        m_journal->BroughtIn(path);
}

void vctMap::NoteMoved(const wxString& from, const wxString& to)
{
    if (m_journal)
        m_journal->Moved(from, to);
}

bool vctMap::CopyFileIn(const wxString& source, const wxString& destination)
{
    // The copy is made beside its place first, so a failed copy leaves the old file alone.
    const wxString copy = destination + ".new";
    // The copy goes to the destination name plus ".new": for "scene.jpg" it is "scene.jpg.new". On
    // any failure that copy is removed and the old file, if it was not yet taken out, stays.
    if (!CopyToNewFile(source, copy, true))
        return false;
    if (wxFileName::Exists(destination) && !TakeOutFile(destination))
    {
        wxRemoveFile(copy);
        return false;
    }
    if (!wxRenameFile(copy, destination, false))
    {
        wxRemoveFile(copy);
        return false;
    }
    // Only a copy that reached its place is noted.
    NoteBroughtIn(destination);
    return true;
}

void vctMap::LoadPaths(const XmlElement& element, const wxString& projectFolder)
{
    // The list collects every path refused during this load, one message each.
    m_leftOutAtLoad.Clear();
    const ScopedFlag reading(m_readingPaths);
    for (const XmlElement& pathElement : element.Children("Path"))
    {
        auto path = std::make_unique<vctPath>(this);
        // A path whose name cannot name a folder is not added; it is listed as left out.
        if (path->Load(pathElement, projectFolder))
            AddPath(std::move(path));
        else
            m_leftOutAtLoad.Add(wxString::Format(_("the path \"%s\" was left out: its name cannot name a folder"),
                                                 QuoteForMessage(pathElement.AttributeOr("Name", wxString()))));
    }
}

void vctMap::MoveToProjectFile(const wxString& projectFile)
{
    const wxString from = GetProjectDir();
    m_projectFile = projectFile;
    const wxString to = GetProjectDir();
    // Nothing is rebased for a project that had no folder yet or stays in the same one.
    if (from.empty() || from == to)
        return;
    FilePath = RebasedPath(FilePath, from, to);
    m_publish.LwFile = RebasedPath(m_publish.LwFile, from, to);
    for (const auto& path : m_paths)
        path->RebaseFiles(from, to);
}

bool vctMap::Save(XmlElement& root, const wxString& folder) const
{
    // The paths are written inside the Map element.
    XmlElement element = SaveOwn(root);
    for (const auto& path : m_paths)
        path->Save(element, folder);
    return SavePublishSettings(root, folder);
}

XmlElement vctMap::SaveOwn(XmlElement& root) const
{
    XmlElement element = root.AddChild("Map");
    element.SetAttribute("Index", Index);
    element.SetAttribute("ParentIndex", 0);
    element.SetAttribute("Name", Name);
    element.SetAttribute("SyncName", SyncName);
    element.SetAttribute("Width", GetWidth());
    // Width and Height come from the loaded picture when there is one.
    element.SetAttribute("Height", GetHeight());
    element.SetAttribute("PanoType", PanoType);
    element.SetAttribute("ProjectSceneWidth", ProjectSceneWidth);
    element.SetAttribute("ProjectSceneHeight", ProjectSceneHeight);
    element.SetAttribute("IsHasMap", FlagText(IsHasMap));
    // The stored path is built from the sync name, not from FilePath.
    element.SetAttribute("FilePath", StoredPath({"Map", SyncName}));
    return element;
}

bool vctMap::LoadPublishSettings(const XmlElement& root, const wxString& folder)
{
    // Projects saved before the page size setting keep the page they published.
    m_publish.PlayerSize = PLAYER_SIZE_SKIN;
    m_publish.EmbedSnippet = false;
    m_publish.WalkVideoWidth = WALK_VIDEO_WIDTH_DEFAULT;
    if (!root.HasChild("PublishSettings"))
        return true;
    const XmlElement element = root.Child("PublishSettings");
    // Only the value 1 counts as true.
    const auto flag = [&element](const char* name) { return WholeNumberChild(element, name) == 1; };
    m_publish.CreateAutoRunInf = flag("CreateAutoRunInf");
    m_publish.OpenAfterPublish = flag("OpenAfterPublish");
    m_publish.InitAutoPlay = flag("InitAutoPlay");
    m_publish.InitShowMap = flag("InitShowMap");
    m_publish.PublishToWeb = flag("PublishToWeb");
    m_publish.EnableFullScreen = flag("EnableFullScreen");
    // Speed 3 unless the document gives a readable value.
    m_publish.PlaySpeed = 3;
    if (element.HasChild("PlaySpeed"))
        WholeNumberChildOrKeep(element, "PlaySpeed", m_publish.PlaySpeed);
    m_publish.LwFile = ReadFileReference(TextChild(element, "LwFile"), folder);
    m_publish.PublishName = TextChild(element, "PublishName");
    m_publish.PublishDir = TextChild(element, "PublishDir");

    std::vector<int> order;
    if (element.HasChild("PublishPathOrder"))
    {
        const wxString text = element.Child("PublishPathOrder").Text();
        for (const wxString& piece : wxSplit(text, '|', '\0'))
        {
            long value = 0;
            // Reading stops at the first piece that is not a whole number in int range; the saved
            // form "1|2|" reads as 1 and 2.
            if (!piece.ToLong(&value) || value < INT_MIN || value > INT_MAX)
                break;
            order.push_back(static_cast<int>(value));
        }
    }
    m_publish.PublishPathOrder = order;
    if (element.HasChild("PlayerSize"))
        m_publish.PlayerSize = WholeNumberChild(element, "PlayerSize") == PLAYER_SIZE_FILL ? PLAYER_SIZE_FILL : PLAYER_SIZE_SKIN;
    if (element.HasChild("EmbedSnippet"))
        m_publish.EmbedSnippet = flag("EmbedSnippet");
    // A width out of range (a hand-edited file) keeps the default.
    int width = WALK_VIDEO_WIDTH_DEFAULT;
    if (element.HasChild("WalkVideoWidth"))
        WholeNumberChildOrKeep(element, "WalkVideoWidth", width);
    // A width outside WALK_VIDEO_WIDTH_MIN..WALK_VIDEO_WIDTH_MAX leaves the default.
    if (width >= WALK_VIDEO_WIDTH_MIN && width <= WALK_VIDEO_WIDTH_MAX)
        m_publish.WalkVideoWidth = width;
    return true;
}

bool vctMap::SavePublishSettings(XmlElement& root, const wxString& folder) const
{
    XmlElement element = root.AddChild("PublishSettings");
    element.AddTextChild("CreateAutoRunInf", FlagText(m_publish.CreateAutoRunInf));
    element.AddTextChild("OpenAfterPublish", FlagText(m_publish.OpenAfterPublish));
    element.AddTextChild("InitAutoPlay", FlagText(m_publish.InitAutoPlay));
    element.AddTextChild("InitShowMap", FlagText(m_publish.InitShowMap));
    element.AddTextChild("PublishToWeb", FlagText(m_publish.PublishToWeb));
    element.AddTextChild("EnableFullScreen", FlagText(m_publish.EnableFullScreen));
    element.AddTextChild("PlaySpeed", WholeNumberText(m_publish.PlaySpeed));
    element.AddTextChild("LwFile", StoredFileReference(m_publish.LwFile, folder));
    element.AddTextChild("PublishName", m_publish.PublishName);
    element.AddTextChild("PublishDir", m_publish.PublishDir);
    wxString order;
    for (int index : m_publish.PublishPathOrder)
        order += WholeNumberText(index) + "|";
    element.AddTextChild("PublishPathOrder", order);
    element.AddTextChild("PlayerSize", WholeNumberText(m_publish.PlayerSize));
    element.AddTextChild("EmbedSnippet", FlagText(m_publish.EmbedSnippet));
    element.AddTextChild("WalkVideoWidth", WholeNumberText(m_publish.WalkVideoWidth));
    return true;
}
