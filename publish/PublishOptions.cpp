/*
 * Builds a run's options from the map's stored publish settings and the selected skin, and decides
 * which folder a tour is written into. MakePublishOptions is where the preview differs from a real
 * run: the preview gets no autorun file, no embed snippet and no waiting movie, and is always for
 * local viewing. Callers pass the folder chosen by ResolvePublishOutputFolder, together with the
 * tour name, to PublishOutputFolder.
 */
#include "publish/PublishOptions.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "model/Map.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

vctPublishOptions MakePublishOptions(const vctMap& map, const vctSkin& skin, bool preview)
{
    const PublishSettings& settings = map.GetPublishSettings();
    vctPublishOptions options;
    options.resourceFolder = AppPaths::Join(AppPaths::GetProgramFolder(), RESOURCE_FOLDER_NAME);
    options.archiveName = IMAGE_ARCHIVE_FILE;
    options.skinMovie = skin.GetSkinFile(SKIN_ENTRY_MOVIE);
    options.createAutoRun = !preview && settings.CreateAutoRunInf;
    options.initAutoPlay = settings.InitAutoPlay;
    options.initShowMap = settings.InitShowMap;
    options.waitingMovie = preview ? wxString() : AppPaths::Join(options.resourceFolder, WAITING_MOVIE_FILE);
    options.loadingWindowFile = settings.LwFile;
    options.hasMap = map.IsHasMap;
    options.fullScreen = settings.EnableFullScreen;
    // fps is fixed at 1 here, whatever the stored settings hold.
    options.fps = 1;
    options.playSpeed = settings.PlaySpeed;
    options.panoType = map.PanoType;
    // A stored web setting never applies to the preview, and vctPublishRun later overwrites this
    // flag from its own web argument.
    options.localView = preview || !settings.PublishToWeb;
    options.pathOrder = settings.PublishPathOrder;
    options.pageSize = skin.GetMainWindowSize();
    options.fillWindow = settings.PlayerSize == PLAYER_SIZE_FILL;
    options.embedSnippet = !preview && settings.EmbedSnippet;
    options.walkVideoMaxWidth = settings.WalkVideoWidth;
    return options;
}

wxString DefaultPublishFolder()
{
    return AppPaths::Join(wxStandardPaths::Get().GetDocumentsDir(), DEFAULT_PUBLISH_FOLDER_NAME);
}

wxString ResolvePublishOutputFolder(const wxString& storedFolder, const wxString& projectFolder,
                                    const wxString& defaultFolder, wxString* refusal)
{
    wxString reason;
    // The checks run in order and the first that applies gives the only reason. Both directions of
    // containment are tested: with project /p, a stored /p/out lies inside the project, and a
    // stored folder of / or /p's parent holds it.
    if (storedFolder.empty())
        reason = "no output folder is stored";
    else if (!wxIsAbsolutePath(storedFolder))
        reason = "the stored output folder " + storedFolder + " is not a full path";
    else if (IsSameOrInside(storedFolder, projectFolder))
        reason = "the stored output folder " + storedFolder + " lies in the project folder";
    else if (IsSameOrInside(projectFolder, storedFolder))
        reason = "the stored output folder " + storedFolder + " holds the project folder";
    if (refusal)
        *refusal = reason;
    // An empty reason means every check passed, so `refusal` ends up empty exactly when the stored
    // folder is returned.
    return reason.empty() ? storedFolder : defaultFolder;
}

wxString PublishOutputFolder(const wxString& folder, const wxString& name)
{
    // A trailing separator is not doubled: folder "/t" or "/t/" with name "x" both give "/t/x/".
    const bool endsWithSeparator = !folder.empty() && wxFileName::IsPathSeparator(folder.Last());
    return (endsWithSeparator ? folder : folder + wxFILE_SEP_PATH) + name + wxFILE_SEP_PATH;
}
