/*
 * Finds and deletes what the publisher can write in an output folder but the finished run did not
 * list. RemoveStaleOutput judges the top folder's files with IsTourFile, each real path folder's
 * files with IsPathFolderFile, and each path folder's tile sets with StaleTileSets, then logs what
 * went. Entries are checked with lstat, so a link is judged and removed as an entry, never
 * followed.
 */
#include "publish/StaleOutput.h"

#include "base/RuntimeLog.h"
#include "base/FolderUtils.h"
#include "publish/PublishJob.h"
#include "publish/SceneTiles.h"
#include "publish/TourPage.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <sys/stat.h>

namespace
{
bool IsRealFolder(const wxString& folder)
{
    // lstat does not follow links, so a link to a folder counts as no folder here.
    struct stat info;
    return lstat(folder.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Files and links directly inside `folder`, hidden ones included; no folders.
wxArrayString FilesIn(const wxString& folder)
{
    wxArrayString names;
    wxLogNull quiet; // a folder that cannot be read holds nothing to remove
    wxDir dir(folder);
    wxString name;
    // Folders are asked for too and only real ones are dropped, so links to folders are listed and
    // can be removed like files.
    for (bool found = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         found; found = dir.GetNext(&name))
    {
        if (!IsRealFolder(folder + name))
            names.Add(name);
    }
    return names;
}

bool IsTourFile(const wxString& name, const wxString& pageName)
{
    // ".js" is matched in any case; the fixed names and the embed snippet of `pageName` match only
    // exactly.
    if (IsNewFileTemporaryName(name) || name.Lower().EndsWith(".js"))
        return true;
    for (const wxString& fixed : {wxString(PLAYER_FILE), wxString(PLAYER_CONFIG_FILE), wxString(IMAGE_ARCHIVE_FILE),
                                  wxString(AUTORUN_FILE), EmbedSnippetFileName(pageName)})
        if (name == fixed)
            return true;
    return false;
}

// The tile sets in `tiles` (relative to `outputFolder`) that the run did not write.
wxArrayString StaleTileSets(const wxString& outputFolder, const wxString& tiles, const wxArrayString& written)
{
    // Only names of exactly 16 lower-case hex digits count as sets; each stale one is returned as
    // "<path folder>/tiles/<name>/", the form `written` holds.
    static const wxRegEx setName("^[0-9a-f]{16}$", wxRE_ADVANCED);
    wxArrayString stale;
    wxLogNull quiet; // a folder that cannot be read holds nothing to remove
    wxDir dir(outputFolder + tiles);
    wxString name;
    for (bool found = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); found;
         found = dir.GetNext(&name))
    {
        const wxString set = tiles + name + "/";
        if (setName.Matches(name) && IsRealFolder(outputFolder + tiles + name) && written.Index(set) == wxNOT_FOUND)
            stale.Add(set);
    }
    return stale;
}

bool IsPathFolderFile(const wxString& name)
{
    return IsNewFileTemporaryName(name) || name.Lower().EndsWith(".js") || name.Lower().EndsWith(".flv");
}
}

bool IsNewFileTemporaryName(const wxString& fileName)
{
    // mkstemps fills the six places with letters and digits.
    static const wxRegEx pattern("^\\..+\\.[A-Za-z0-9]{6}(\\.[^.]+)?$", wxRE_ADVANCED);
    // A leading dot, any name, a dot, six letters or digits, then at most one extension:
    // ".page.html.a1B2c3" and ".tour.a1B2c3.js" both match.
    return pattern.Matches(fileName);
}

wxArrayString RemoveStaleOutput(const wxString& outputFolder, const wxArrayString& written,
                                const wxString& pageName, const wxArrayString& pathFolders)
{
    wxArrayString removed;
    // The test gets the bare name and `pageName`. An entry listed in `written` as prefix plus name
    // is kept, and one that cannot be removed is logged and skipped.
    const auto removeStale = [&](const wxString& prefix, bool (*isStale)(const wxString&, const wxString&)) {
        for (const wxString& name : FilesIn(outputFolder + prefix))
        {
            const wxString item = prefix + name;
            if (written.Index(item) != wxNOT_FOUND || !isStale(name, pageName))
                continue;
            wxLogNull quiet; // logged below
            if (wxRemoveFile(outputFolder + item))
                removed.Add(item);
            else
                VctLogMessage("stale file not removed: " + outputFolder + item);
        }
    };
    removeStale(wxString(), IsTourFile);
    for (const wxString& folder : pathFolders)
    {
        if (!IsRealFolder(outputFolder + folder))
            continue;
        // The lambda captures nothing, so it converts to the function pointer removeStale takes;
        // it ignores the page name.
        removeStale(folder + "/", [](const wxString& name, const wxString&) { return IsPathFolderFile(name); });
        const wxString tiles = folder + "/" + SCENE_TILES_FOLDER + "/";
        if (IsRealFolder(outputFolder + tiles))
            for (const wxString& set : StaleTileSets(outputFolder, tiles, written))
                if (FolderRemove(outputFolder + set))
                    removed.Add(set);
    }
    // Removals are logged only after the whole pass, failures at once.
    for (const wxString& item : removed)
        VctLogMessage("stale file removed: " + outputFolder + item);
    return removed;
}
