/*
 * Publishes a project's tour into an output folder, either as a local tour opened from disk or as
 * a web tour. Run resets the job's per-run state, checks the name, the folders and the path order,
 * and then hands over to RunLocal or RunWeb. Both build the same player configuration, walk
 * videos, scene tiles, image archive and page, in a different order and with different progress
 * shares. Every file a step leaves is recorded through NoteWritten, and a missing extra is
 * recorded through GoWithout. A step that stops the run stores its reason through Fail. Run uses
 * these three records afterwards to clear stale output, warn, or report what was left behind.
 */
#include "publish/PublishJob.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/PictureReader.h"
#include "base/Progress.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/Skin.h"
#include "publish/OutputFolder.h"
#include "publish/ImageArchive.h"
#include "publish/PlayerConfig.h"
#include "publish/Scrambler.h"
#include "publish/SceneTileCache.h"
#include "publish/SceneTiles.h"
#include "publish/StaleOutput.h"
#include "publish/ScriptCopies.h"
#include "publish/TourNames.h"
#include "publish/TourPage.h"
#include "publish/WalkVideo.h"
#include "publish/WalkVideoCache.h"

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <vector>

const char* const RESOURCE_FOLDER_NAME = "Resource";
const char* const BOOT_SCRIPT_FILE = "swfObject.js";
// RunWeb copies WEB_PLAYER_FILE under this name, so the page and the script copies find the player
// by one name in both variants.
const char* const PLAYER_FILE = "vctPlayer.swf";
const char* const WEB_PLAYER_FILE = "vctWebPlayer.swf";
const char* const FULL_SCREEN_BAR_FILE = "fullscreenbar.swf";
const char* const WAITING_MOVIE_FILE = "vctWaitingSwf.swf";
const char* const IMAGE_ARCHIVE_FILE = "images.bin";
const char* const PLAYER_CONFIG_FILE = "config.bin";
const char* const AUTORUN_FILE = "autorun.inf";
const char* const SOUND_OUTPUT_FOLDER = "Sound";
const char* const PUBLISH_TEMP_FOLDER = "vctTempDir";
const char* const DEFAULT_PUBLISH_FOLDER_NAME = "Vistacraft Tours";

namespace
{
// Where progress goes when nobody watches.
class SilentProgress : public vctProgressSink
{
public:
    // Answering true keeps a run with no sink of its own from ever counting as cancelled.
    bool Update(int, const wxString&) override { return true; }
};

// Passes progress on and remembers a Cancel: a cancelled run needs no reason told.
class CancelWatch : public vctProgressSink
{
public:
    explicit CancelWatch(vctProgressSink& sink) : m_sink(sink) {}
    // Once one answer is false the flag stays set. For example, answers true, false, true still
    // leave Cancelled() true.
    bool Update(int value, const wxString& message) override
    {
        const bool going = m_sink.Update(value, message);
        m_cancelled = m_cancelled || !going;
        return going;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    vctProgressSink& m_sink;
    bool m_cancelled = false;
};

// A name that may become a file name and may stand in the page's script and in
// autorun.inf: no separators, no quotes, no line breaks.
bool IsPlainName(const wxString& name)
{
    // On top of IsSafeFileName, this refuses every control character below 0x20 (tab, CR and LF
    // among them) and 0x7f, so the name can go into a single line of autorun.inf.
    return IsSafeFileName(name)
           && std::none_of(name.begin(), name.end(), [](const wxUniChar c) { return c < 0x20 || c == 0x7f; });
}


bool WriteUtf8File(const wxString& path, const wxString& text)
{
    // The length is taken from the converted buffer, so exactly the UTF-8 bytes are handed to
    // WriteNewFile.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return WriteNewFile(path, std::string(utf8.data(), utf8.length()));
}

PlayerSystemValues SystemValues(const vctPublishOptions& options, int isPublish)
{
    // The field values are taken straight from the options. isPreview is true only when isPublish
    // is 0.
    PlayerSystemValues values;
    values.archiveName = options.archiveName;
    values.skinMovie = options.skinMovie;
    values.autoPlay = options.initAutoPlay;
    values.isPreview = isPublish == 0;
    values.showMap = options.initShowMap;
    values.waitingMovie = options.waitingMovie;
    values.hasMap = options.hasMap;
    values.fullScreen = options.fullScreen;
    values.fps = options.fps;
    values.playSpeed = options.playSpeed;
    values.panoType = options.panoType;
    values.localView = options.localView;
    return values;
}

// Part `number` of `count` equal parts of min..max (whole percent, truncated).
int PartStart(int min, int max, int number, int count)
{
    // Integer arithmetic truncates, and count must not be zero. For example, PartStart(2, 92, 1,
    // 3) = 2 + 90 * 1 / 3 = 32, and number == count gives exactly max.
    return min + (max - min) * number / count;
}
}

// The output folder is made here only for a plain name. The video cache exists only when the
// project has a file, while the tile cache is always made. Both can be replaced through the
// setters before a run.
vctPublishJob::vctPublishJob(vctMap* map, const wxString& name, const wxString& folder, int isPublish)
    : m_map(map),
      m_name(name),
      m_folder(folder),
      m_isPublish(isPublish),
      m_outputFolder(PublishOutputFolder(folder, name)),
      m_projectFolder(map->GetProjectDir())
{
    wxLogNull quiet; // a folder that cannot be made is reported when a run starts
    // A name that is not plain gets no folder here. CheckFolders refuses it when a run starts.
    if (IsPlainName(m_name) && !wxDirExists(m_outputFolder))
        wxMkdir(m_outputFolder, 0777);
    // A folder of this run only: a preview beside a publish never shares it.
    m_tempFolder = AppPaths::MakePrivateRunFolder(PUBLISH_TEMP_FOLDER);
    // Without a project file m_videoCache stays empty, and WalkVideo passes a null cache on.
    if (!map->GetProjectFile().empty())
        m_videoCache = std::make_unique<vctWalkVideoCache>(map->GetProjectFile());
    m_tileCache = std::make_unique<vctSceneTileCache>();
}

void vctPublishJob::SetVideoCache(std::unique_ptr<vctWalkVideoCache> cache)
{
    // The previous cache is destroyed here. Later runs hand the new one to EncodeWalkVideoCached.
    m_videoCache = std::move(cache);
}

void vctPublishJob::SetTileCache(std::unique_ptr<vctSceneTileCache> cache)
{
    // The previous cache is destroyed here. Later runs hand the new one to PublishSceneTiles.
    m_tileCache = std::move(cache);
}

vctPublishJob::~vctPublishJob()
{
    // RunLocal already removes the folder on success, so the check keeps this from removing it a
    // second time.
    if (!m_tempFolder.empty() && wxDirExists(m_tempFolder))
        FolderRemove(m_tempFolder);
}

wxString vctPublishJob::GetPagePath() const
{
    // This is the same name WritePage writes and WriteAutoRun points to.
    return m_outputFolder + m_name + ".html";
}

wxString vctPublishJob::DescribeWrittenItems() const
{
    if (m_written.empty())
        return wxString::Format(_("Nothing was written into %s."), m_outputFolder);
    // Items are joined in the order they were first noted. For example, {"config.bin",
    // "images.bin"} gives "Left in <folder>: config.bin, images.bin".
    wxString items;
    for (const wxString& item : m_written)
        items += (items.empty() ? "" : ", ") + item;
    return wxString::Format(_("Left in %s: %s"), m_outputFolder, items);
}

bool vctPublishJob::PublishLocal(const vctPublishOptions& options)
{
    return Run(false, options);
}

bool vctPublishJob::PublishWeb(const vctPublishOptions& options)
{
    return Run(true, options);
}

bool vctPublishJob::Run(bool web, const vctPublishOptions& options)
{
    // Clearing these lets one job run again. Each run's records then describe only that run.
    m_written.Clear();
    m_shortfalls.Clear();
    m_failure.clear();
    m_sceneTiles = options.sceneTiles;
    m_walkVideoMaxWidth = options.walkVideoMaxWidth;
    // No progress sink is used before these checks pass, so a refused run shows only its own
    // message.
    if (!CheckFolders() || !CheckPathOrder(options))
        return false;

    SilentProgress silent;
    // Every ProgbarSetter built on this sink reports through CancelWatch, so any cancel anywhere
    // in the run is seen here afterwards.
    CancelWatch sink(m_sink ? *m_sink : silent);
    const bool done = web ? RunWeb(options, sink) : RunLocal(options, sink);
    if (done)
    {
        // This runs only after a successful run and is given the list of what this run wrote. A
        // failed or cancelled run therefore leaves older output as it is.
        RemoveStaleOutput(m_outputFolder, m_written, m_name, PathFolders(*m_map));
        if (!m_shortfalls.empty())
            ShowUserMessage(_("The tour was published without what follows:") + "\n" + wxJoin(m_shortfalls, '\n', 0),
                            wxOK | wxICON_WARNING);
        return true;
    }
    if (sink.Cancelled())
        m_failure.clear(); // the author knows why
    VctLogMessage(DescribeWrittenItems());
    // A preview never shows a message here. A cancelled publish with nothing written shows none
    // either, because its reason was just cleared.
    if (m_isPublish && (!m_written.empty() || !m_failure.empty()))
        ShowUserMessage(_("Publishing did not finish.") + (m_failure.empty() ? "" : " " + m_failure) + " "
                            + DescribeWrittenItems(),
                        wxOK | wxICON_ERROR);
    return false;
}

bool vctPublishJob::CheckFolders()
{
    // The order is fixed: the name, then the temporary folder, then the output folder. The first
    // check that fails gives the only message.
    if (!IsPlainName(m_name))
    {
        VctLogMessage("publish name refused: " + m_name);
        ShowUserMessage(wxString::Format(_("\"%s\" cannot be used as the name of the published tour."), m_name));
        return false;
    }
    // A link or a folder of someone else in its place could send the run's files anywhere.
    if (m_tempFolder.empty() || !AppPaths::EnsurePrivateFolder(m_tempFolder))
    {
        VctLogMessage("temp folder is not usable: " + m_tempFolder);
        ShowUserMessage(_("The temporary folder cannot be used."));
        return false;
    }
    // The local run empties the temporary folder at its end: it must not be the output.
    if (!wxDirExists(m_outputFolder) || !wxFileName::IsDirWritable(m_outputFolder)
        || IsPathInsideFolder(m_outputFolder, m_tempFolder))
    {
        VctLogMessage("output folder is not writable: " + m_outputFolder);
        ShowUserMessage(wxString::Format(_("The output folder %s cannot be written."), m_outputFolder));
        return false;
    }
    return true;
}

bool vctPublishJob::CheckPathOrder(const vctPublishOptions& options)
{
    const std::vector<PublishedPath> paths = PublishedPaths(*m_map, options.pathOrder);
    // An order that names no existing path gives an empty list here.
    if (paths.empty())
    {
        VctLogMessage("the publishing order names no path of the project");
        ShowUserMessage(_("The publishing order names no path of the project: nothing to publish."));
        return false;
    }
    // The player cannot walk a path without scenes.
    if (std::all_of(paths.begin(), paths.end(),
                    [](const PublishedPath& published) { return published.path->GetPointCount() == 0; }))
    {
        VctLogMessage("the published paths hold no scenes");
        ShowUserMessage(_("The published paths hold no scenes: nothing to publish."));
        return false;
    }
    // This is reached only when at least one path has scenes. Each empty path becomes a shortfall,
    // and the run goes on with the others.
    for (const PublishedPath& published : paths)
        if (published.path->GetPointCount() == 0)
            GoWithout(wxString::Format(_("The path %s has no scenes: the tour cannot walk it."),
                                       QuoteForMessage(published.path->GetName())));
    return true;
}

bool vctPublishJob::RunLocal(const vctPublishOptions& options, vctProgressSink& sink)
{
    const wxString& resources = options.resourceFolder;
    // The run's own steps take whole percents of 0..100. The walk videos share 2..92 between them.
    ProgbarSetter overall(&sink, _("Publishing..."), 0, 100);
    // The autorun file is written before anything else, and its result does not stop the run.
    if (options.createAutoRun)
        WriteAutoRun(m_outputFolder, m_name);
    if (!Progress(overall, 1))
        return false;

    if (!wxDirExists(resources))
    {
        ShowUserMessage(_(" The system files are damaged, please repair program!"), wxOK | wxCENTRE);
        VctLogMessage("resource dir miss!");
        return false;
    }

    vctPackList packList;
    // The tour's own files first: they keep their names (the player asks for them by name).
    packList.Add(AppPaths::Join(resources, FULL_SCREEN_BAR_FILE));
    packList.Add(options.waitingMovie);
    packList.Add(options.skinMovie);
    PackMap(packList);
    vctPlayerConfig config(*m_map, PlayerVariant::Local, m_outputFolder, m_tempFolder, packList);
    config.ReserveOutputNames(ReservedOutputNames(*m_map, m_name, options));
    config.SetPathOrder(options.pathOrder);
    config.WriteSystem(SystemValues(options, m_isPublish));
    if (!Progress(overall, 2))
        return false;

    // This changes only the message shown. Its answer is checked like the others, so a cancel here
    // stops the run.
    if (!sink.Update(2, m_isPublish ? _("Publishing...") : _("Previewing...")))
    {
        Cancel(2);
        return false;
    }
    // Counting every entry of the order keeps the parts inside 2..92 even when it names
    // paths that are gone.
    const int parts = std::max<int>(m_map->GetPathCount(), options.pathOrder.size());
    for (const PublishedPath& published : PublishedPaths(*m_map, options.pathOrder))
    {
        if (!WalkVideo(config, *published.path, PlayerVariant::Local, 0, sink,
                       PartStart(2, 92, published.position, parts), PartStart(2, 92, published.position + 1, parts)))
            return false;
    }

    if (!Progress(overall, 93))
        return false;
    config.WriteMapSet(options.pathOrder);
    // The steps short-circuit. The config is saved before it is scrambled in place, and the
    // archive is packed last.
    if (!Progress(overall, 95) || !WriteConfig(config) || !Progress(overall, 96) || !ScrambleConfig()
        || !Progress(overall, 97) || !PackImages(packList, options.archiveName) || !Progress(overall, 99))
        return false;

    // CheckFolders made sure the output is not inside this folder, so removing it here cannot
    // touch the published files.
    if (wxDirExists(m_tempFolder))
        FolderRemove(m_tempFolder);
    // The local run goes on whatever these two copies return, while RunWeb stops on them.
    CopyResource(resources, BOOT_SCRIPT_FILE, BOOT_SCRIPT_FILE);
    CopyResource(resources, PLAYER_FILE, PLAYER_FILE);
    // This has to come after the config, the archive, the player and the videos are noted, because
    // the copies are chosen from m_written.
    if (m_isPublish && !WriteLocalScriptCopies(options))
        return false;
    if (!WritePage(m_outputFolder, m_name, options.pageSize, options.loadingWindowFile, options.fillWindow))
        return Fail("html create fail.",
                    wxString::Format(_("%s cannot be written."), QuoteForMessage(GetPagePath())));
    if (options.embedSnippet && !WriteEmbedSnippet(m_outputFolder, m_name, options.pageSize))
        return false;
    overall.SetPos(100);
    return true;
}

bool vctPublishJob::WriteLocalScriptCopies(const vctPublishOptions& options)
{
    // From everything noted so far, only the config, the archive, the player and the .flv walk
    // videos are picked.
    wxArrayString names;
    for (const wxString& item : m_written)
    {
        if (item == PLAYER_CONFIG_FILE || item == options.archiveName || item == PLAYER_FILE || item.EndsWith(".flv"))
            names.Add(item);
    }
    wxArrayString written;
    const bool done = WriteScriptCopies(m_outputFolder, names, written);
    // Whatever was written is noted even when WriteScriptCopies fails, so a failure report lists
    // those partial copies too.
    for (const wxString& item : written)
        NoteWritten(item);
    if (!done)
        return Fail(wxString(), wxString::Format(_("The script copies of the tour cannot be written into %s."),
                                                 QuoteForMessage(m_outputFolder)));
    return true;
}

bool vctPublishJob::RunWeb(const vctPublishOptions& options, vctProgressSink& sink)
{
    const wxString& resources = options.resourceFolder;
    // Unlike RunLocal, there is no check for the resource folder here. A missing file shows up as
    // a failed CopyResource instead.
    ProgbarSetter overall(&sink, _("Publishing..."), 0, 100);
    vctPackList packList;
    // The tour's own files first: they keep their names (the player asks for them by name).
    packList.Add(AppPaths::Join(resources, FULL_SCREEN_BAR_FILE));
    packList.Add(options.waitingMovie);
    packList.Add(options.skinMovie);
    PackMap(packList);
    vctPlayerConfig config(*m_map, PlayerVariant::Web, m_outputFolder, m_tempFolder, packList);
    config.ReserveOutputNames(ReservedOutputNames(*m_map, m_name, options));
    config.SetPathOrder(options.pathOrder);
    config.WriteSystem(SystemValues(options, m_isPublish));
    if (options.createAutoRun)
        WriteAutoRun(m_outputFolder, m_name);
    if (!Progress(overall, 2))
        return false;

    // The web run stops on a failed copy. The page is written before any video, so it exists even
    // when a later step fails.
    if (!CopyResource(resources, BOOT_SCRIPT_FILE, BOOT_SCRIPT_FILE)
        || !CopyResource(resources, WEB_PLAYER_FILE, PLAYER_FILE))
        return false;
    if (!WritePage(m_outputFolder, m_name, options.pageSize, options.loadingWindowFile, options.fillWindow))
        return Fail("html create fail.",
                    wxString::Format(_("%s cannot be written."), QuoteForMessage(GetPagePath())));
    if (options.embedSnippet && !WriteEmbedSnippet(m_outputFolder, m_name, options.pageSize))
        return false;
    if (!Progress(overall, 3))
        return false;

    // Each path gets its share of 0..100, each chunk gets a share of the path's share, and that
    // share is then mapped into 3..93. For example, with parts = 2, position 0 and 2 chunks, chunk
    // 1 is 25..50, which maps to 3 + 90 * 25 / 100 = 25 up to 3 + 90 * 50 / 100 = 48.
    const int parts = std::max<int>(m_map->GetPathCount(), options.pathOrder.size());
    for (const PublishedPath& published : PublishedPaths(*m_map, options.pathOrder))
    {
        const int pathStart = PartStart(0, 100, published.position, parts);
        const int pathEnd = PartStart(0, 100, published.position + 1, parts);
        // The chunks are counted the same way WalkVideo cuts them, so each index picks one
        // existing range.
        const int chunks = static_cast<int>(CutIntoChunks(published.path->GetPointCount()).size());
        for (int chunk = 0; chunk < chunks; ++chunk)
        {
            const int chunkStart = PartStart(pathStart, pathEnd, chunk, chunks);
            const int chunkEnd = PartStart(pathStart, pathEnd, chunk + 1, chunks);
            if (!WalkVideo(config, *published.path, PlayerVariant::Web, chunk, sink,
                           PartStart(3, 93, chunkStart, 100), PartStart(3, 93, chunkEnd, 100)))
                return false;
        }
    }

    if (!Progress(overall, 94))
        return false;
    config.WriteMapSet(options.pathOrder);
    if (!Progress(overall, 95) || !WriteConfig(config) || !Progress(overall, 96) || !ScrambleConfig()
        || !Progress(overall, 98))
        return false;
    // The temporary folder is not removed in the web run. The destructor removes it.
    if (!PackImages(packList, options.archiveName))
        return false;
    overall.SetPos(100);
    return true;
}

bool vctPublishJob::Progress(ProgbarSetter& setter, int percent)
{
    // A false answer from SetPos means the user cancelled. The percent reached is logged, and no
    // failure reason is stored.
    if (setter.SetPos(percent))
        return true;
    Cancel(percent);
    return false;
}

void vctPublishJob::Cancel(double progress)
{
    // This only logs the point reached. Run learns of the cancel through CancelWatch, not from
    // here.
    VctLogMessage(wxString::Format("the user canceled. the progress is:%f", progress));
}

bool vctPublishJob::WalkVideo(vctPlayerConfig& config, const vctPath& path, PlayerVariant variant, int chunk,
                              vctProgressSink& sink, int progressMin, int progressMax)
{
    const wxString& pathName = path.GetName();
    // The path name becomes the folder of its video and tiles inside the output folder.
    if (!IsSafeFileName(pathName))
        return Fail("path name cannot name a folder: " + pathName,
                    wxString::Format(_("The path name %s cannot name a folder."), QuoteForMessage(pathName)));
    SceneRange scenes{0, path.GetPointCount()};
    // A local run walks the whole path. A web run walks only the range of scenes for this chunk.
    if (variant == PlayerVariant::Web)
        scenes = CutIntoChunks(path.GetPointCount())[chunk];
    wxArrayString sceneFiles;
    for (int i = scenes.first; i < scenes.first + scenes.count; ++i)
    {
        // The file that will be opened, not the name the project stores.
        const wxString scene = path.GetPoint(i)->GetFilePath();
        // Only files that exist are checked. A missing scene still goes into the list, and the
        // encoder meets it.
        if (wxFileName::Exists(scene, wxFILE_EXISTS_ANY) && !IsPublishableFile(scene, m_projectFolder))
        {
            VctLogMessage("scene refused, not a file inside the project folder: " + scene);
            ShowUserMessage(wxString::Format(_("%s is not a file inside the project folder and is not published."),
                                             scene));
            return false;
        }
        sceneFiles.Add(scene);
    }

    const wxString videoName = WalkVideoFileName(variant, pathName, chunk);
    const wxString video = m_outputFolder + pathName + wxFILE_SEP_PATH + videoName;
    // The video takes about two thirds of the time, the tiles the rest.
    const int progressTiles = progressMin + (progressMax - progressMin) * 2 / 3;
    ProgbarSetter progress(&sink, _("Publishing..."), progressMin, progressTiles);
    wxString timeStamps;
    const bool encoded = EncodeWalkVideoCached(m_videoCache.get(), &progress, sceneFiles, video,
                                               m_map->ProjectSceneWidth, m_map->ProjectSceneHeight, m_walkVideoMaxWidth,
                                               timeStamps);
    // A partial video left by a failed encode is noted too, so the failure message names it.
    if (wxFileExists(video))
        NoteWritten(pathName + "/" + videoName);
    // A failed encode is logged as a cancel, and the failure is also stored with its reason.
    if (!encoded)
    {
        Cancel(progressMin);
        return Fail("walk video not made: " + video,
                    wxString::Format(_("The walk video %s was not made."), QuoteForMessage(video)));
    }
    std::vector<vctSceneTileSet> tileSets;
    if (m_sceneTiles && !TileScenes(pathName, sceneFiles, variant, tileSets, sink, progressTiles, progressMax))
        return false;
    // The sound is copied once per path: on chunk 0, which is the only chunk a local run uses.
    if (chunk == 0)
        CopySound(path);
    config.WriteWalkLine(path, chunk, timeStamps, tileSets);
    // Files the configuration copied while writing this line are noted as soon as the line is
    // written.
    for (const wxString& linked : config.CopiedFiles())
        NoteWritten(linked);
    return true;
}

bool vctPublishJob::TileScenes(const wxString& pathName, const wxArrayString& sceneFiles, PlayerVariant variant,
                              std::vector<vctSceneTileSet>& sets, vctProgressSink& sink, int progressMin,
                              int progressMax)
{
    // Tile sets live inside the path's own folder. They are named by the first 16 characters of
    // the scene's cache key.
    const wxString tilesFolder = pathName + "/" + SCENE_TILES_FOLDER;
    if (!EnsureRealFolder(m_outputFolder + tilesFolder))
        return Fail("tiles folder not made: " + m_outputFolder + tilesFolder,
                    wxString::Format(_("%s cannot be written."), QuoteForMessage(m_outputFolder + tilesFolder)));
    ProgbarSetter progress(&sink, _("Publishing..."), progressMin, progressMax);
    // Only a tour opened from disk needs script copies.
    const bool scriptCopies = m_isPublish && variant == PlayerVariant::Local;
    for (size_t i = 0; i < sceneFiles.size(); ++i)
    {
        const wxString& scene = sceneFiles[i];
        PictureFacts facts;
        const wxString key = vctSceneTileCache::Key(scene, SCENE_TILE_SIZE);
        // A scene without a key or without readable picture facts stops the run. Its size is
        // needed for the tile layout below.
        if (key.empty() || !ReadPictureFacts(scene, facts))
            return Fail("scene not tiled, cannot be read: " + scene,
                        wxString::Format(_("The scene %s cannot be read."), QuoteForMessage(scene)));
        const wxString set = tilesFolder + "/" + key.Left(16) + "/";
        // A set of the same name from an earlier run is made again whole: no file of a
        // run of the other variant stays.
        if (wxDirExists(m_outputFolder + set))
            FolderRemove(m_outputFolder + set);
        wxString failure;
        // This maps the progress within scene i onto this scene's part of the whole range. For
        // example, with 4 scenes, i = 1 and done = 0.5, it gives (1 + 0.5) * 100 / 4 = 37.5
        // percent.
        const auto share = [&](double done) { return progress.SetPos((i + done) * 100.0 / sceneFiles.size()); };
        const bool made = PublishSceneTiles(m_tileCache.get(), scene, key, SCENE_TILE_SIZE, m_outputFolder + set,
                                            share, failure);
        // A partly written set is noted as well, so a failure report lists it.
        if (wxDirExists(m_outputFolder + set))
            NoteWritten(set);
        if (!made)
        {
            // An empty failure text is taken as a cancel: only the cancel is logged, and no reason
            // is stored.
            if (failure.empty())
            {
                Cancel(progressMin);
                return false;
            }
            return Fail(failure, wxString::Format(_("The tiles of the scene %s cannot be written into %s."),
                                                  QuoteForMessage(scene), QuoteForMessage(m_outputFolder + set)));
        }
        const vctTileLayout layout{facts.size.x, facts.size.y, SCENE_TILE_SIZE};
        // One script copy is written for each tile file of the set.
        if (scriptCopies)
        {
            wxArrayString names;
            for (const wxString& file : SceneTileFiles(layout))
                names.Add(set + file);
            wxArrayString written;
            if (!WriteScriptCopies(m_outputFolder, names, written))
                return Fail(wxString(), wxString::Format(_("The script copies of the tour cannot be written into %s."),
                                                         QuoteForMessage(m_outputFolder)));
        }
        // The index i counts within sceneFiles, so in a web run it is the scene's place within its
        // chunk.
        sets.push_back({static_cast<int>(i), set, layout.width, layout.height, layout.tileSize});
    }
    return true;
}

void vctPublishJob::CopySound(const vctPath& path)
{
    const wxString soundFolder = m_outputFolder + SOUND_OUTPUT_FOLDER;
    // Copy failures of sounds are not reported; a link in the folder's place is refused.
    if (!EnsureRealFolder(soundFolder))
        return;
    if (!IsPublishableFile(path.SoundFile, m_projectFolder))
    {
        if (!path.SoundFile.empty())
            VctLogMessage("sound file is missing or outside the project folder: " + path.SoundFile);
        return;
    }
    const wxString name = wxFileName(path.SoundFile).GetFullName();
    const wxString target = AppPaths::Join(soundFolder, name);
    // A file already at the target is left as it is and is not noted by this run. Two paths with
    // the same sound name therefore share the first copy.
    if (!wxFileExists(target) && CopyPublishedFile(path.SoundFile, target, false))
        NoteWritten(wxString(SOUND_OUTPUT_FOLDER) + "/" + name);
}

bool vctPublishJob::WriteConfig(vctPlayerConfig& config)
{
    // Shortfalls from the configuration join the job's own without duplicates.
    for (const wxString& shortfall : config.Shortfalls()) // logged by the configuration
        if (m_shortfalls.Index(shortfall) == wxNOT_FOUND)
            m_shortfalls.Add(shortfall);
    // Only the first failure of the configuration becomes the reason, and it serves as both the
    // log line and the message.
    if (!config.Failures().empty())
        return Fail(config.Failures()[0], config.Failures()[0]);
    const wxString file = m_outputFolder + PLAYER_CONFIG_FILE;
    if (!config.Save(file))
        return Fail(wxString(), wxString::Format(_("%s cannot be written."), QuoteForMessage(file)));
    NoteWritten(PLAYER_CONFIG_FILE);
    return true;
}

bool vctPublishJob::ScrambleConfig()
{
    const wxString path = m_outputFolder + PLAYER_CONFIG_FILE;
    wxLogNull quiet; // logged below
    wxFile file(path, wxFile::read);
    // A file that cannot be opened gives length -1, an empty buffer and done = false. A file of
    // zero length is read and written back empty.
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    std::vector<unsigned char> plain(std::max<wxFileOffset>(length, 0));
    bool done = length >= 0 && file.Read(plain.data(), plain.size()) == static_cast<ssize_t>(plain.size());
    file.Close();
    if (done)
    {
        // The scrambled text has the same length as the plain one and replaces the file whole.
        std::string scrambled(plain.size(), '\0');
        vctMyCryptoop().Encrypt(plain.data(), reinterpret_cast<unsigned char*>(scrambled.data()),
                                static_cast<int>(plain.size()));
        done = WriteNewFile(path, scrambled);
    }
    if (!done)
        return Fail("config.bin not scrambled: " + path,
                    wxString::Format(_("%s cannot be written."), QuoteForMessage(path)));
    return true;
}

bool vctPublishJob::PackImages(const vctPackList& packList, const wxString& archiveName)
{
    const bool packed = WriteImageArchive(packList.Files(), packList.Entries(), m_outputFolder + archiveName);
    // An archive left by a failed write is noted too, so the failure message names it.
    if (wxFileExists(m_outputFolder + archiveName))
        NoteWritten(archiveName);
    if (!packed)
        return Fail("images pack fail: " + m_outputFolder + archiveName,
                    wxString::Format(_("%s cannot be written."), QuoteForMessage(m_outputFolder + archiveName)));
    return true;
}

bool vctPublishJob::CopyResource(const wxString& resourceFolder, const wxString& file, const wxString& outputName)
{
    // The source name and the output name can differ, as with the web player.
    if (!CopyPublishedFile(AppPaths::Join(resourceFolder, file), m_outputFolder + outputName, true))
        return Fail(file + " copy fail!", wxString::Format(_("%s cannot be written."),
                                                           QuoteForMessage(m_outputFolder + outputName)));
    NoteWritten(outputName);
    return true;
}

void vctPublishJob::PackMap(vctPackList& packList)
{
    const wxString map = m_map->GetFilePath();
    if (map.empty())
        return;
    // The browser would decode whatever is packed.
    const wxString refusal = PictureRefusal(map, m_projectFolder);
    // A refused map picture does not stop the run: the tour goes on without the map picture in the
    // archive.
    if (!refusal.empty())
    {
        GoWithout(refusal);
        return;
    }
    packList.Add(map);
}

bool vctPublishJob::Fail(const wxString& logLine, const wxString& reason)
{
    // The result is always false, so callers can end with return Fail(...). An empty log line is
    // simply not logged, and each call replaces the reason stored before.
    if (!logLine.empty())
        VctLogMessage(logLine);
    m_failure = reason;
    return false;
}

void vctPublishJob::GoWithout(const wxString& sentence)
{
    // Each call is logged, but a sentence given again is kept only once for the warning.
    VctLogMessage(sentence);
    if (m_shortfalls.Index(sentence) == wxNOT_FOUND)
        m_shortfalls.Add(sentence);
}



void vctPublishJob::NoteWritten(const wxString& item)
{
    // Items are relative to the output folder with "/" separators. Duplicates are dropped, and
    // first-noted order is kept.
    if (m_written.Index(item) == wxNOT_FOUND)
        m_written.Add(item);
}

bool vctPublishJob::WriteAutoRun(const wxString& folder, const wxString& name)
{
    // The name is plain, so it fits into this one line. Both callers ignore the result.
    const bool written = WriteUtf8File(folder + AUTORUN_FILE, "[autorun]\nshellexecute=" + name + ".html");
    if (written)
        NoteWritten(AUTORUN_FILE);
    else
        VctLogMessage("autorun.inf not written: " + folder);
    return written;
}

bool vctPublishJob::WritePage(const wxString& folder, const wxString& name, const wxSize& size,
                              const wxString& loadingWindowFile, bool fill)
{
    wxString loadingWindowName;
    // An empty setting, or one that resolves to no file, leaves loadingWindowName empty, and the
    // page is written without a loading window.
    const wxString source = ResolveProjectFile(loadingWindowFile, m_projectFolder);
    if (wxFileName::FileExists(source))
    {
        const wxString fileName = wxFileName(source).GetFullName();
        // It stands in the page's script and beside the tour's own files.
        if (!IsLoadingWindowPicture(source))
            GoWithout(wxString::Format(_("The loading window %s is no picture, and the player shows only pictures "
                                         "there: the tour shows its own loading picture instead."),
                                       QuoteForMessage(source)));
        else if (!IsPublishableFile(source, m_projectFolder))
            GoWithout(wxString::Format(_("The loading window %s is not a file inside the project folder and is not "
                                         "published."),
                                       QuoteForMessage(source)));
        else if (IsPlainName(fileName) && !IsNameOfTheTour(*m_map, fileName, name))
        {
            // The page names the picture even when the copy below fails. A failed copy is simply
            // not noted.
            loadingWindowName = fileName;
            if (CopyPublishedFile(source, folder + fileName, true))
                NoteWritten(fileName);
        }
        else
            VctLogMessage("loading window file is not published: " + source);
    }
    else if (!loadingWindowFile.empty())
    {
        VctLogMessage("loading window image is not exist.");
        GoWithout(wxString::Format(_("The loading window %s does not exist and is not published."),
                                   QuoteForMessage(source)));
    }
    // No reason is stored here: both callers give Fail their own message for a page that cannot be
    // written.
    if (!WriteUtf8File(folder + name + ".html", TourPage(size, fill, loadingWindowName)))
        return false;
    NoteWritten(name + ".html");
    return true;
}

bool vctPublishJob::WriteEmbedSnippet(const wxString& folder, const wxString& name, const wxSize& size)
{
    // The snippet file's name is derived from the tour name, and its contents use the same page
    // size as the page itself.
    const wxString snippet = EmbedSnippetFileName(name);
    const wxString text = EmbedSnippet(name, size);
    if (!WriteUtf8File(folder + snippet, text))
        return Fail("embed snippet not written: " + folder + snippet,
                    wxString::Format(_("%s cannot be written."), QuoteForMessage(folder + snippet)));
    NoteWritten(snippet);
    return true;
}

