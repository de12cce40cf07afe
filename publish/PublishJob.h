// One publishing run: the open project turned into a self-contained folder for the tour
// player (page, player files, scrambled configuration, picture archive, walk videos,
// sounds). The run only reads the project; whatever it wrote before a failure or a
// Cancel stays in the output folder and is reported.
#pragma once

#include "publish/PublishOptions.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class vctMap;
class vctPath;
class vctPackList;
class vctPlayerConfig;
class vctProgressSink;
class vctSkin;
class vctWalkVideoCache;
class vctSceneTileCache;
struct vctSceneTileSet;
class ProgbarSetter;
enum class PlayerVariant;

// Files of the program's resource folder.
extern const char* const RESOURCE_FOLDER_NAME;   // "Resource"
extern const char* const BOOT_SCRIPT_FILE;       // "swfObject.js"
extern const char* const PLAYER_FILE;            // "vctPlayer.swf"
extern const char* const WEB_PLAYER_FILE;        // "vctWebPlayer.swf"
extern const char* const FULL_SCREEN_BAR_FILE;   // "fullscreenbar.swf"
extern const char* const WAITING_MOVIE_FILE;     // "vctWaitingSwf.swf"
// Items of the output folder.
extern const char* const IMAGE_ARCHIVE_FILE;     // "images.bin"
extern const char* const PLAYER_CONFIG_FILE;     // "config.bin"
extern const char* const AUTORUN_FILE;           // "autorun.inf"
extern const char* const SOUND_OUTPUT_FOLDER;    // "Sound"
// Name of the run's own folder (made new for each run inside the per-user temporary
// folder, removed at its end) that holds the run's own pictures.
extern const char* const PUBLISH_TEMP_FOLDER;    // "vctTempDir"
// Folder in the user's documents folder that receives tours by default.
extern const char* const DEFAULT_PUBLISH_FOLDER_NAME; // "Vistacraft Tours"

class vctPublishJob
{
public:
    // Creates the output folder (one level) when missing and a temporary folder of its own. `name`
    // names the output folder and the page; one that could leave `folder` is refused when
    // a run starts. isPublish: 1 publishing, 0 the preview.
    vctPublishJob(vctMap* map, const wxString& name, const wxString& folder, int isPublish);
    virtual ~vctPublishJob();

    vctPublishJob(const vctPublishJob&) = delete;
    vctPublishJob& operator=(const vctPublishJob&) = delete;

    // Walk videos come from and go to `cache`; by default the cache of the map's project
    // file, none for a project never saved. nullptr encodes every video.
    void SetVideoCache(std::unique_ptr<vctWalkVideoCache> cache);
    vctWalkVideoCache* GetVideoCache() const { return m_videoCache.get(); }
    // Scene tiles come from and go to `cache`; by default the user's tile cache. nullptr
    // cuts every set.
    void SetTileCache(std::unique_ptr<vctSceneTileCache> cache);
    vctSceneTileCache* GetTileCache() const { return m_tileCache.get(); }

    // Progress goes to `sink` (not owned): the window layer passes the progress dialog,
    // the command line its printed lines; without one nothing is reported.
    void SetProgressSink(vctProgressSink* sink) { m_sink = sink; }

    // A run for local viewing (and the preview) / for a web server. True when the whole
    // folder, page included, was written; false after a message, a failure or a Cancel.
    bool PublishLocal(const vctPublishOptions& options);
    bool PublishWeb(const vctPublishOptions& options);

    const wxString& GetOutputFolder() const { return m_outputFolder; }
    const wxString& GetTempFolder() const { return m_tempFolder; }
    wxString GetPagePath() const;
    // What the last run wrote into the output folder, relative to it ("/" between folder
    // and file), in the order written.
    const wxArrayString& GetWrittenItems() const { return m_written; }
    // One line naming the output folder and what the last run left in it.
    wxString DescribeWrittenItems() const;
    // What the project asks for and the last run's tour goes without, each a sentence the
    // author was told at the end of the run.
    const wxArrayString& GetShortfalls() const { return m_shortfalls; }

    // "autorun.inf" in `folder` (ending with a separator) starting the page `name`.html.
    bool WriteAutoRun(const wxString& folder, const wxString& name);
    // The page `name`.html in `folder` (ending with a separator) for a player of `size`, or
    // one that fills the window (`fill`: the size is written as "100%"); the loading-window
    // file is copied beside it when it may be published.
    bool WritePage(const wxString& folder, const wxString& name, const wxSize& size,
                   const wxString& loadingWindowFile, bool fill = false);
    // "`name`_embed.html" in `folder`: an iframe of the page, for pasting into other pages,
    // that allows full screen and the motion sensors and VR; `size` its largest size.
    bool WriteEmbedSnippet(const wxString& folder, const wxString& name, const wxSize& size);
    // Adds the map picture to the pack when it may be published, else notes why not.
    void PackMap(vctPackList& packList);

private:
    bool Run(bool web, const vctPublishOptions& options);
    bool RunLocal(const vctPublishOptions& options, vctProgressSink& sink);
    bool RunWeb(const vctPublishOptions& options, vctProgressSink& sink);
    // The name, the temporary folder and the output folder can be used; tells the user why not.
    bool CheckFolders();
    // The publishing order names at least one path with scenes; tells the user when it does
    // not, and notes each published path without scenes.
    bool CheckPathOrder(const vctPublishOptions& options);
    // Sets the overall progress; false (after Cancel) when the user cancelled.
    bool Progress(ProgbarSetter& setter, int percent);
    // Logs the Cancel with the progress reached.
    void Cancel(double progress);
    // Logs `logLine` and keeps `reason` for the author; returns false.
    bool Fail(const wxString& logLine, const wxString& reason);
    void GoWithout(const wxString& sentence);
    // Encodes one video and writes its walk line; false when it failed or was cancelled.
    bool WalkVideo(vctPlayerConfig& config, const vctPath& path, PlayerVariant variant, int chunk,
                   vctProgressSink& sink, int progressMin, int progressMax);
    // The tile sets of `sceneFiles` in the path's folder, with script copies of their
    // files for a tour opened from disk; false when one failed or was cancelled.
    bool TileScenes(const wxString& pathName, const wxArrayString& sceneFiles, PlayerVariant variant,
                    std::vector<vctSceneTileSet>& sets, vctProgressSink& sink, int progressMin, int progressMax);
    void CopySound(const vctPath& path);
    bool WriteConfig(vctPlayerConfig& config);
    bool ScrambleConfig();
    bool PackImages(const vctPackList& packList, const wxString& archiveName);
    // Script copies of the files the player reads, so the tour also plays opened from disk.
    bool WriteLocalScriptCopies(const vctPublishOptions& options);
    // Copies a resource file into the output folder; false (logged "<file> copy fail!").
    bool CopyResource(const wxString& resourceFolder, const wxString& file, const wxString& outputName);
    void NoteWritten(const wxString& item);

    vctMap* m_map; // not owned
    wxString m_name;
    wxString m_folder;
    int m_isPublish;
    wxString m_outputFolder;
    wxString m_tempFolder;
    wxString m_projectFolder;
    vctProgressSink* m_sink = nullptr; // not owned
    wxArrayString m_written;
    wxArrayString m_shortfalls;
    wxString m_failure; // why the last run stopped, when not by a Cancel or a message
    std::unique_ptr<vctWalkVideoCache> m_videoCache;
    std::unique_ptr<vctSceneTileCache> m_tileCache;
    bool m_sceneTiles = false; // the run's vctPublishOptions::sceneTiles
    int m_walkVideoMaxWidth = 0; // and its walkVideoMaxWidth
};
