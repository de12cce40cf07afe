/*
 * Builds the XML document that the tour player reads and gathers the files it refers to. The
 * constructor creates Root with its System, WalkLineSet and MapSet elements. WriteSystem,
 * WriteWalkLine (once per path, or once per chunk on the web) and WriteMapSet then fill them, and
 * Save or ToString gives the text. While hotspots are written, pictures go into the shared
 * vctPackList, hint pictures and scaled pop-ups are written into the temporary folder, and local
 * link targets are copied into the output folder. Refused pictures are kept as shortfalls and
 * unwritten hint pictures as failures, for the caller to report.
 */
#include "publish/PlayerConfig.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/LinkRules.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>

#include <sys/stat.h>

namespace
{
// Every packed picture is referred to as this prefix followed by its pack-list entry name.
const char* const IMAGES_PREFIX = "images/";
const char* const SOUND_FOLDER = "Sound";

wxString BoolText(bool value)
{
    return value ? "true" : "false";
}

// `text` with every character a file name cannot hold replaced; never empty.
wxString SafeFileNamePart(const wxString& text)
{
    wxString safe;
    for (const wxUniChar c : text)
        safe += (c < 0x20 || wxString("*?\\/:\"<>|").Find(c) != wxNOT_FOUND) ? wxUniChar('_') : c;
    return safe.empty() ? wxString("_") : safe;
}

// A file `stem`.`ext` in `folder` that does not exist yet (numbered when it does).
wxString UnusedFile(const wxString& folder, const wxString& stem, const wxString& ext)
{
    wxString file = AppPaths::Join(folder, stem + "." + ext);
    // When "a.png" exists, the file becomes "a-2.png", then "a-3.png", and so on until a free name
    // is found.
    for (int number = 2; wxFileName::Exists(file); ++number)
        file = AppPaths::Join(folder, wxString::Format("%s-%d.%s", stem, number, ext));
    return file;
}

wxString FileNameOf(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

wxString WebTarget(const LinkDetail& link)
{
    static const char* const targets[] = {"_blank", "_parent", "_self", "_top"};
    // Codes 0 to 3 index the table, code 4 takes the link's frame name, and any other code falls
    // back to "_blank".
    if (link.Target >= 0 && link.Target < 4)
        return targets[link.Target];
    if (link.Target == 4)
        return link.FrameName;
    return targets[0]; // an unknown code opens a new window, as the default does
}

// The player's reference to a walk video: "<path>/<video file>".
wxString VideoReference(PlayerVariant variant, const wxString& pathName, int chunk)
{
    // For path "Hall", this gives "Hall/Hall.flv" locally and "Hall/2.flv" on the web for chunk 2.
    return pathName + "/" + WalkVideoFileName(variant, pathName, chunk);
}

// Saves through memory, so that every byte that reaches the disk is checked.
// The format follows the file name's extension, PNG when it names none known.
bool SavePicture(const wxImage& picture, const wxString& path)
{
    wxLogNull quiet; // the callers log
    // The handler is looked up by the extension only, so "x.jpg" is saved as JPEG and "x.dat" as
    // PNG.
    const wxImageHandler* handler = wxImage::FindHandler(wxFileName(path).GetExt(), wxBITMAP_TYPE_ANY);
    wxMemoryOutputStream bytes;
    if (!picture.SaveFile(bytes, handler ? handler->GetType() : wxBITMAP_TYPE_PNG))
        return false;
    // The encoded bytes are copied out of the memory stream so that WriteNewFile can report a
    // failed or short write.
    std::string data(bytes.GetLength(), '\0');
    bytes.CopyTo(data.data(), data.size());
    return WriteNewFile(path, data);
}

}

std::vector<SceneRange> CutIntoChunks(int sceneCount)
{
    std::vector<SceneRange> chunks;
    // 14 scenes give {0,6}, {6,6} and {12,2}; a count of zero or less gives no chunk.
    for (int first = 0; first < sceneCount; first += SCENES_PER_CHUNK)
        chunks.push_back({first, std::min(SCENES_PER_CHUNK, sceneCount - first)});
    return chunks;
}

wxString WalkVideoFileName(PlayerVariant variant, const wxString& pathName, int chunk)
{
    return variant == PlayerVariant::Local ? pathName + ".flv" : wxString::Format("%d.flv", chunk);
}

TiltLimits TiltLimitsInDegrees(const vctMap& map, const vctPath& path)
{
    int field = 180;
    // A spherical pano, or one with no known scene size, sees 180 degrees vertically. Otherwise
    // the field is 2·atan(π·H/W): for W=3600 and H=1200, atan(1.047) is 0.808 rad, so the field is
    // 1.616 rad, or 92 degrees.
    if (map.PanoType != PANO_TYPE_SPHERICAL && map.ProjectSceneWidth > 0 && map.ProjectSceneHeight > 0)
        field = static_cast<int>(2 * std::atan(M_PI * map.ProjectSceneHeight / map.ProjectSceneWidth) * 180 / M_PI);
    // A row maps linearly to an angle: the middle row d is 0 and rows d away from it are ±half.
    // With half=46, PathPicHeight=1000 (d=500) and TiltMin=100, minTilt is 46·400/500 = 36. With
    // TiltMax=900, maxTilt is -36.
    const long long half = field / 2;
    const long long d = path.PathPicHeight / 2;
    if (d <= 0)
        return {static_cast<int>(-half), static_cast<int>(half)}; // no scene height known: the whole field
    // Wide arithmetic: rows and sizes come from the file and may be anything.
    const auto degrees = [half, d](double rows) {
        // The clamp to ±1e15 keeps the double-to-integer conversion in range, and the product with
        // half cannot overflow. The result is then clamped to ±90.
        const long long wide = static_cast<long long>(std::clamp(rows, -1e15, 1e15));
        return static_cast<int>(std::clamp(half * wide / d, -90LL, 90LL));
    };
    TiltLimits limits;
    limits.minTilt = degrees(-(path.TiltMin - d));
    limits.maxTilt = degrees(d - path.TiltMax);
    return limits;
}

std::vector<int> KeyPointAngles(const vctPath& path)
{
    const auto& points = path.GetPoints();
    std::vector<int> result;
    if (points.empty())
        return result;

    std::vector<int> segments;
    // The first point is the start of the first segment, so an anchor there gives no segment.
    double px = points.front()->X;
    double py = points.front()->Y;
    for (const auto& point : points)
    {
        // Only anchors end a segment, and an anchor at the previous anchor's position is skipped.
        if (!point->IsAnchor || (point->X == px && point->Y == py))
            continue;
        segments.push_back(static_cast<int>(std::atan2(point->Y - py, point->X - px) * 180 / M_PI));
        px = point->X;
        py = point->Y;
    }

    // Two anchors at one place give no segment; the points after it keep the last angle.
    size_t segment = 0;
    // For points A0, p1, A2, p3, A4, where A marks an anchor, the segments are A0→A2 and A2→A4.
    // A0, p1 and A2 get the first angle, and p3 and A4 get the second, so an anchor takes the
    // segment that ends at it.
    for (size_t i = 0; i < points.size(); ++i)
    {
        result.push_back(segments.empty() ? 0 : segments[std::min(segment, segments.size() - 1)]);
        // Point 0 never advances the segment, so a first point that is an anchor does not use up
        // the first angle.
        if (i > 0 && points[i]->IsAnchor)
            ++segment;
    }
    return result;
}

wxString PlayerColour(const wxColour& colour)
{
    return wxString::Format("%d,%d,%d,255", colour.Red(), colour.Green(), colour.Blue());
}

wxString PlayerNumber(double value)
{
    std::ostringstream stream;
    // The classic locale keeps '.' as the decimal separator and adds no digit grouping, whatever
    // the user's locale.
    stream.imbue(std::locale::classic());
    stream << value;
    return wxString::FromUTF8(stream.str());
}


bool IsProjectFolderALink(const wxString& projectFolder)
{
    wxString folder = projectFolder;
    // Trailing slashes are removed, except for a lone "/", because lstat on "link/" would follow
    // the link and report the folder it points to.
    while (folder.length() > 1 && folder.EndsWith("/"))
        folder.RemoveLast();
    struct stat info;
    return lstat(folder.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsPublishableFile(const wxString& path, const wxString& projectFolder)
{
    // The entry itself, not what a link there points at; its folders resolved. A project
    // folder that is a link (a tarball can carry one) would make its target count as inside.
    struct stat info;
    // lstat does not follow a link at `path`, so a link there is not a regular file and is refused
    // even when it points inside the project.
    return !path.empty() && !projectFolder.empty() && lstat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode)
           && !IsProjectFolderALink(projectFolder) && IsPathInsideFolder(path, projectFolder);
}

wxString PictureRefusal(const wxString& path, const wxString& projectFolder)
{
    // With NO_FOLLOW, a dangling link counts as existing and is then refused by the second test
    // rather than reported as missing.
    if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        return wxString::Format(_("%s does not exist and is not published."), QuoteForMessage(path));
    if (!IsPublishableFile(path, projectFolder))
        return wxString::Format(_("%s is not a file inside the project folder and is not published."),
                                QuoteForMessage(path));
    PictureProblem problem;
    if (!IsPictureAcceptable(path, &problem))
        return problem.text + _(": it is not published.");
    return wxString();
}

bool CopyPublishedFile(const wxString& source, const wxString& destination, bool overwrite)
{
    return CopyToNewFile(source, destination, overwrite);
}

wxString ResolveProjectFile(const wxString& path, const wxString& projectFolder)
{
    wxString native = path;
    // Backslashes are turned into '/' first, so a relative name written as "img\a.png" resolves to
    // "<project>/img/a.png".
    native.Replace("\\", "/");
    if (native.empty() || wxFileName(native).IsAbsolute())
        return native;
    return AppPaths::Join(projectFolder, native);
}

std::vector<const vctHotspot*> SceneLinksLeftOut(const vctMap& map, const std::vector<int>& pathOrder)
{
    std::vector<const vctHotspot*> links;
    for (const PublishedPath& published : PublishedPaths(map, pathOrder))
        for (const auto& scene : published.path->GetPoints())
            for (const auto& hotspot : scene->GetHotspots())
            {
                const LinkDetail& link = hotspot->GetLinkDetail();
                // Only links to a path that exists are listed; a link to a missing path is left to
                // SceneLinkCommand, which gives it no command.
                if (link.LinkToType == LINK_TO_SCENE && map.FindPathByIndex(link.DestPathIndex)
                    && std::find(pathOrder.begin(), pathOrder.end(), link.DestPathIndex) == pathOrder.end())
                    links.push_back(hotspot.get());
            }
    return links;
}

std::vector<PublishedPath> PublishedPaths(const vctMap& map, const std::vector<int>& pathOrder)
{
    std::vector<PublishedPath> paths;
    // The position counts every entry. For the order {3, 9, 3, 5}, where 9 names no path, the
    // result is {0, path 3} and {3, path 5}; the second 3 is dropped as a repeat.
    for (size_t position = 0; position < pathOrder.size(); ++position)
    {
        const vctPath* path = map.FindPathByIndex(pathOrder[position]);
        const bool repeated = std::any_of(paths.begin(), paths.end(),
                                          [path](const PublishedPath& earlier) { return earlier.path == path; });
        if (path && !repeated)
            paths.push_back({static_cast<int>(position), path});
    }
    return paths;
}

// The members are initialised in declaration order: m_document comes before m_root and the three
// sections, so the root exists when they are added. The sections always appear in this order,
// whatever order the Write calls come in.
vctPlayerConfig::vctPlayerConfig(const vctMap& map, PlayerVariant variant, const wxString& outputFolder,
                                 const wxString& tempFolder, vctPackList& packList)
    : m_map(map),
      m_variant(variant),
      m_outputFolder(outputFolder),
      m_tempFolder(tempFolder),
      m_projectFolder(map.GetProjectDir()),
      m_packList(packList),
      m_root(m_document.CreateRoot("Root")),
      m_system(m_root.AddChild("System")),
      m_walkLines(m_root.AddChild("WalkLineSet")),
      m_mapSet(m_root.AddChild("MapSet"))
{
}

vctPlayerConfig::~vctPlayerConfig() = default;

void vctPlayerConfig::WriteSystem(const PlayerSystemValues& values)
{
    // A map without paths writes a width and height of 0 rather than the project's scene size.
    const bool hasPath = m_map.GetPathCount() > 0;
    m_system.AddTextChild("resFilePath", values.archiveName);
    m_system.AddTextChild("skinFilePath", IMAGES_PREFIX + m_packList.EntryOf(values.skinMovie));
    m_system.AddTextChild("isAutoRunWalkLine", BoolText(values.autoPlay));
    m_system.AddTextChild("releasePath", m_outputFolder);
    m_system.AddTextChild("isPreview", BoolText(values.isPreview));
    m_system.AddTextChild("isShowMap", BoolText(values.showMap));
    m_system.AddTextChild("waitSwf", IMAGES_PREFIX + m_packList.EntryOf(values.waitingMovie));
    m_system.AddTextChild("hotTipSwf", wxString());
    m_system.AddTextChild("isHaveMap", BoolText(values.hasMap));
    m_system.AddTextChild("isFullScreenEnable", BoolText(values.fullScreen));
    m_system.AddTextChild("width", wxString::Format("%d", hasPath ? m_map.ProjectSceneWidth : 0));
    m_system.AddTextChild("height", wxString::Format("%d", hasPath ? m_map.ProjectSceneHeight : 0));
    m_system.AddTextChild("fps", wxString::Format("%d", values.fps));
    m_system.AddTextChild("panoFps", wxString::Format("%d", values.playSpeed));
    m_system.AddTextChild("flvSplitTime", wxString::Format("%d", SCENES_PER_CHUNK));
    m_system.AddTextChild("panoKind", values.panoType == PANO_TYPE_SPHERICAL ? "Sphere" : "Cylinder");
    m_system.AddTextChild("isLocalView", BoolText(values.localView));
}

void vctPlayerConfig::WriteWalkLine(const vctPath& path, int chunk, const wxString& timeStamps,
                                    const std::vector<vctSceneTileSet>& tileSets)
{
    // Locally, one walk line covers every scene of the path and `chunk` only picks the video name.
    SceneRange scenes{0, path.GetPointCount()};
    if (m_variant == PlayerVariant::Web)
    {
        const std::vector<SceneRange> chunks = CutIntoChunks(path.GetPointCount());
        // An out-of-range chunk writes nothing and asserts in debug builds.
        wxCHECK_RET(chunk >= 0 && chunk < static_cast<int>(chunks.size()), "no such chunk");
        scenes = chunks[chunk];
    }

    XmlElement line = m_walkLines.AddChild("WalkLine");
    // On the web, only the first chunk's line carries the path name; later chunks write an empty
    // name.
    const bool named = m_variant == PlayerVariant::Local || chunk == 0;
    line.AddTextChild("name", named ? path.GetName() : wxString());
    line.AddChild("Flv").AddTextChild("file", VideoReference(m_variant, path.GetName(), chunk));
    line.AddTextChild("initPan", PlayerNumber(path.PanInit));
    line.AddTextChild("initTilt", PlayerNumber(path.TiltInit));
    line.AddTextChild("initFov", PlayerNumber(path.FovInit));
    // The last frame's time is count-1: for a final chunk of 2 scenes this is 1.
    line.AddTextChild("lastTime", PlayerNumber(scenes.count - 1));
    line.AddTextChild("bgSound", SoundReference(path));
    line.AddTextChild("loop", BoolText(path.IsLoop));
    line.AddTextChild("timeStamp", timeStamps);
    const TiltLimits tilt = TiltLimitsInDegrees(m_map, path);
    line.AddTextChild("minTilt", wxString::Format("%d", tilt.minTilt));
    line.AddTextChild("maxTilt", wxString::Format("%d", tilt.maxTilt));

    XmlElement hotspots = line.AddChild("HotspotSet");
    // A hotspot's time is its scene's place within this line, not within the whole path: scene 13
    // in chunk 2 gets time 1.
    for (int t = 0; t < scenes.count; ++t)
    {
        const vctPoint* scene = path.GetPoint(scenes.first + t);
        for (const auto& hotspot : scene->GetHotspots())
            WriteHotspot(hotspots, *scene, *hotspot, t);
    }
    // The TileSet element is written only when at least one scene has tiles.
    if (tileSets.empty())
        return;
    XmlElement sets = line.AddChild("TileSet");
    for (const vctSceneTileSet& set : tileSets)
    {
        XmlElement tiles = sets.AddChild("Tiles");
        tiles.AddTextChild("time", wxString::Format("%d", set.time));
        tiles.AddTextChild("folder", set.folder);
        tiles.AddTextChild("width", wxString::Format("%d", set.width));
        tiles.AddTextChild("height", wxString::Format("%d", set.height));
        tiles.AddTextChild("tileSize", wxString::Format("%d", set.tileSize));
    }
}

void vctPlayerConfig::WriteHotspot(XmlElement& parent, const vctPoint& scene, const vctHotspot& hotspot, int time)
{
    XmlElement element = parent.AddChild("Hotspot");
    // The position and size are truncated to whole numbers.
    element.AddTextChild("bounds", wxString::Format("%d,%d,%d,%d", static_cast<int>(hotspot.GetX()),
                                                    static_cast<int>(hotspot.GetY()),
                                                    static_cast<int>(hotspot.GetExtentWidth()),
                                                    static_cast<int>(hotspot.GetExtentHeight())));
    element.AddTextChild("normalImg", PackedImage(hotspot.GetAppearanceImage(IMAGE_NORMAL)));
    element.AddTextChild("overImg", PackedImage(hotspot.GetAppearanceImage(IMAGE_MOUSE_OVER)));
    element.AddTextChild("pressImg", PackedImage(hotspot.GetAppearanceImage(IMAGE_MOUSE_DOWN)));
    element.AddTextChild("hint", HintReference(scene, hotspot));
    element.AddTextChild("action", LinkCommand(hotspot));
    element.AddTextChild("textImg", wxString());
    element.AddTextChild("textColor", PlayerColour(hotspot.GetTextColor()));
    // An image-style hotspot with neither a normal image nor text gets the text "H".
    const bool markOnly = hotspot.GetAppearanceStyle() == APPEARANCE_IMAGES
                          && hotspot.GetAppearanceImage(IMAGE_NORMAL).empty() && hotspot.GetTextValue().empty();
    element.AddTextChild("textString", markOnly ? wxString("H") : hotspot.GetTextValue());
    const vctFontInfo& font = hotspot.GetTextFont();
    element.AddTextChild("isTextBold", BoolText(font.Bold));
    element.AddTextChild("isTextItalic", BoolText(font.Italic));
    element.AddTextChild("textFontName", font.FaceName);
    element.AddTextChild("textFontSize", wxString::Format("%d", font.PointSize));
    element.AddTextChild("textAlign", wxString::Format("%d", hotspot.GetAlign()));
    element.AddTextChild("time", wxString::Format("%d", time));
}

wxString vctPlayerConfig::PackedImage(const wxString& path)
{
    if (path.empty())
        return wxString();
    // The browser would decode whatever is packed.
    const wxString refusal = PictureRefusal(path, m_projectFolder);
    // A refused picture is recorded once as a shortfall, and the hotspot gets no image reference.
    if (!refusal.empty())
    {
        GoWithout(refusal);
        return wxString();
    }
    return IMAGES_PREFIX + m_packList.Add(path);
}

wxString vctPlayerConfig::HintReference(const vctPoint& scene, const vctHotspot& hotspot)
{
    if (hotspot.GetHintValue().empty())
        return wxString();
    // An empty picture means the hint text made nothing to draw.
    const wxImage picture = MakeHintPicture(hotspot);
    if (!picture.IsOk())
        return wxString(); // nothing but spaces
    // Names may hold what a file name cannot, and two hotspots may give the same name.
    const wxString file = UnusedFile(
        m_tempFolder, SafeFileNamePart(scene.GetPathName() + "_" + scene.GetName() + "_" + hotspot.GetName()), "png");
    // An unwritten hint picture counts as a failure of the run, not a shortfall.
    if (!SavePicture(picture, file))
    {
        Fail("hint picture not written: " + file);
        return wxString();
    }
    return IMAGES_PREFIX + m_packList.Add(file);
}

wxString vctPlayerConfig::LinkCommand(const vctHotspot& hotspot)
{
    // Any link type other than scene, pop-up image and web address gets an empty command.
    switch (hotspot.GetLinkDetail().LinkToType)
    {
    case LINK_TO_SCENE:
        return SceneLinkCommand(hotspot.GetLinkDetail());
    case LINK_TO_POPUP_IMAGE:
        return PopupImageCommand(hotspot.GetLinkDetail());
    case LINK_TO_URL:
        return WebLinkCommand(hotspot.GetLinkDetail());
    default:
        return wxString();
    }
}

wxString vctPlayerConfig::SceneLinkCommand(const LinkDetail& link) const
{
    const vctPath* path = m_map.FindPathByIndex(link.DestPathIndex);
    if (!path)
    {
        VctLogMessage(wxString::Format("path not founded. The Index is: %d", link.DestPathIndex));
        return wxString();
    }
    // While SetPathOrder has not been called, every existing path is a valid target.
    if (m_pathOrder && std::find(m_pathOrder->begin(), m_pathOrder->end(), path->GetIndex()) == m_pathOrder->end())
    {
        VctLogMessage("scene link to a path that is not published is disabled: " + path->GetName());
        return wxString();
    }
    const vctPoint* point = path->FindPointById(link.DestSceneID);
    if (!point)
    {
        VctLogMessage(wxString::Format("point not founded.The ID is: %d", link.DestSceneID));
        return wxString();
    }
    // For scene index 14, the web variant refers to "<path>/2.flv" at frame 2, while the local
    // variant refers to "<path>/<path>.flv" at frame 14.
    const int i = point->GetIndex();
    const bool local = m_variant == PlayerVariant::Local;
    const wxString video = VideoReference(m_variant, path->GetName(), i / SCENES_PER_CHUNK);
    const int frame = local ? i : i % SCENES_PER_CHUNK;
    // The command is loadRoad(video, frame, 1, transition time, source pan, tilt, fov, destination
    // pan, tilt, fov).
    wxString command = "loadRoad(" + video + "," + PlayerNumber(frame) + ",1,"
                       + wxString::Format("%d", link.DestTransitionTime);
    for (const double angle : {link.SrcPan2, link.SrcTilt2, link.SrcFov2, link.DestPan, link.DestTilt, link.DestFov})
        command += "," + PlayerNumber(angle);
    return command + ")";
}

wxString vctPlayerConfig::PopupImageCommand(const LinkDetail& link)
{
    // A relative image name is looked up inside the project folder; an empty name gives no
    // command.
    const wxString image = ResolveProjectFile(link.ImageName, m_projectFolder);
    if (image.empty())
        return wxString();
    const wxString refusal = PictureRefusal(image, m_projectFolder);
    if (!refusal.empty())
    {
        GoWithout(refusal);
        return wxString();
    }
    wxString packed = image;
    // SizeType 0 packs the picture at its own size.
    if (link.SizeType != 0)
    {
        // One scaled copy per picture and size, made for the first hotspot that needs it.
        const wxFileName original(image);
        // The scaled copy is named "<name>_<width>x<height>.<ext>", for example "a_640x480.jpg".
        const wxString scaled = AppPaths::Join(
            m_tempFolder, wxString::Format("%s_%dx%d.%s", original.GetName(), link.WindowWidth, link.WindowHeight,
                                           original.GetExt()));
        // A scaled copy that an earlier hotspot already packed is reused without reading the
        // picture again.
        if (m_packList.Contains(scaled))
            packed = scaled;
        else if (link.WindowWidth > 0 && link.WindowHeight > 0 && link.WindowWidth <= MAX_PICTURE_SIDE
                 && link.WindowHeight <= MAX_PICTURE_SIDE)
        {
            wxImage picture = ReadPicture(image);
            if (picture.IsOk()
                && picture.Rescale(link.WindowWidth, link.WindowHeight, wxIMAGE_QUALITY_HIGH).IsOk()
                && SavePicture(picture, scaled))
                packed = scaled;
            else
                GoWithout(wxString::Format(_("%s could not be scaled and is shown at its own size."),
                                           QuoteForMessage(image)));
        }
        else
            GoWithout(wxString::Format(_("The pop-up window size %d x %d of %s is refused: the picture is shown "
                                         "at its own size."),
                                       link.WindowWidth, link.WindowHeight, QuoteForMessage(image)));
    }
    // Add returns the earlier entry when the same file is packed again, so repeated pop-ups share
    // one entry.
    return "popupImage(" + wxString(IMAGES_PREFIX) + m_packList.Add(packed) + ")";
}

wxString vctPlayerConfig::WebLinkCommand(const LinkDetail& link)
{
    wxString address = link.URL;
    address.Trim(true).Trim(false);
    const wxString target = WebTarget(link);

    // A full path to an existing file may be copied beside the tour and linked by its bare name.
    if (wxFileName(address).IsAbsolute() && wxFileName::FileExists(address))
    {
        const wxString name = FileNameOf(address);
        // A name the tour uses for its own files, matched without regard to case, stops the copy,
        // so a linked file cannot overwrite them.
        const bool reserved = std::any_of(m_reservedNames.begin(), m_reservedNames.end(),
                                          [&name](const wxString& taken) { return taken.IsSameAs(name, false); });
        if (IsPublishableFile(address, m_projectFolder) && !reserved)
        {
            // Copy failures are not reported: the link still names the file.
            CopyPublishedFile(address, m_outputFolder + name, true);
            // Each copied name is recorded once, however many links name it.
            if (m_copiedFiles.Index(name) == wxNOT_FOUND)
                m_copiedFiles.Add(name);
            return "linkURL(" + name + "," + target + ")";
        }
        VctLogMessage("linked file is published as an address, not copied: " + address);
    }
    // A page beside the published one stays relative: a scheme in front would name a server.
    if (IsTourPageAddress(address))
        return "linkURL(" + address + "," + target + ")";
    // The hotspot editor accepts https and mailto addresses: they keep their scheme, written
    // in lower case as the player compares it.
    bool hasScheme = false;
    for (const char* scheme : {"http://", "https://", "mailto:"})
    {
        if (address.Lower().StartsWith(scheme))
        {
            address = scheme + address.Mid(std::strlen(scheme));
            hasScheme = true;
        }
    }
    if (!hasScheme)
        address = "http://" + address;
    return "linkURL(" + address + "," + target + ")";
}

wxString vctPlayerConfig::SoundReference(const vctPath& path) const
{
    // The sound is referred to by its bare file name inside the Sound folder; a missing or
    // unpublishable sound gives an empty reference.
    if (!IsPublishableFile(path.SoundFile, m_projectFolder))
        return wxString();
    return wxString(SOUND_FOLDER) + "/" + FileNameOf(path.SoundFile);
}

void vctPlayerConfig::WriteMapSet(const std::vector<int>& pathOrder)
{
    // If the map image was never added to the pack list, EntryOf falls back to its bare file name.
    m_mapSet.AddTextChild("imgPath", IMAGES_PREFIX + m_packList.EntryOf(m_map.GetFilePath()));
    XmlElement lines = m_mapSet.AddChild("LineSet");
    for (const PublishedPath& published : PublishedPaths(m_map, pathOrder))
        WriteLine(lines, *published.path);
}

void vctPlayerConfig::WriteLine(XmlElement& parent, const vctPath& path)
{
    XmlElement line = parent.AddChild("Line");
    wxString videos;
    // Locally, the line names one video. On the web, it lists every chunk, each followed by a
    // comma: 14 scenes give "P/0.flv,P/1.flv,P/2.flv,".
    if (m_variant == PlayerVariant::Local)
        videos = VideoReference(m_variant, path.GetName(), 0);
    else
    {
        const int chunks = static_cast<int>(CutIntoChunks(path.GetPointCount()).size());
        for (int chunk = 0; chunk < chunks; ++chunk)
            videos += VideoReference(m_variant, path.GetName(), chunk) + ",";
    }
    line.AddTextChild("flv", videos);
    line.AddTextChild("lineColor", PlayerColour(path.PathColor));
    line.AddTextChild("lineWidth", wxString::Format("%d", path.GetWidth()));

    XmlElement keyPoints = line.AddChild("KeyPointSet");
    // KeyPointAngles gives one angle per point, in the same order, so index i matches point i.
    const std::vector<int> angles = KeyPointAngles(path);
    for (size_t i = 0; i < path.GetPoints().size(); ++i)
    {
        const vctPoint& point = *path.GetPoints()[i];
        XmlElement keyPoint = keyPoints.AddChild("KeyPoint");
        keyPoint.AddTextChild("x", wxString::Format("%d", static_cast<int>(point.X)));
        keyPoint.AddTextChild("y", wxString::Format("%d", static_cast<int>(point.Y)));
        keyPoint.AddTextChild("angle", wxString::Format("%d", angles[i]));
        // A key point's time is its scene index within the whole path, not within a chunk.
        keyPoint.AddTextChild("time", PlayerNumber(point.GetIndex()));
    }
}

bool vctPlayerConfig::Save(const wxString& path) const
{
    // The document is written as a new file, and a write failure is logged here, so callers only
    // test the result.
    if (!WriteNewFile(path, m_document.ToString()))
    {
        VctLogMessage("player configuration not written: " + path);
        return false;
    }
    return true;
}

void vctPlayerConfig::GoWithout(const wxString& sentence)
{
    VctLogMessage(sentence);
    // The same sentence is logged each time but kept once, so the author sees a picture that many
    // hotspots use only once.
    if (m_shortfalls.Index(sentence) == wxNOT_FOUND)
        m_shortfalls.Add(sentence);
}

void vctPlayerConfig::Fail(const wxString& problem)
{
    VctLogMessage(problem);
    // Failures are all kept, repeats included.
    m_failures.Add(problem);
}

std::string vctPlayerConfig::ToString() const
{
    return m_document.ToString();
}
