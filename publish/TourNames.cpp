/*
 * Lists the names a tour's output takes, from the fixed player files, the page name, the publish
 * options and the map's paths, so that project files keep out of them. It also lists the path
 * folders the stale-output cleanup may enter.
 */
#include "publish/TourNames.h"

#include "model/DataObject.h"
#include "model/Map.h"
#include "model/Path.h"
#include "publish/PublishJob.h"
#include "publish/TourPage.h"

#include <wx/filename.h>

wxArrayString ReservedOutputNames(const vctMap& map, const wxString& pageName, const vctPublishOptions& options)
{
    wxArrayString names;
    for (const char* fixed : {BOOT_SCRIPT_FILE, PLAYER_FILE, PLAYER_CONFIG_FILE, AUTORUN_FILE, SOUND_OUTPUT_FOLDER})
        names.Add(fixed);
    names.Add(pageName + ".html");
    names.Add(options.archiveName);
    // Only the name part of the loading window file is reserved.
    names.Add(wxFileName(options.loadingWindowFile).GetFullName());
    for (const auto& path : map.GetPaths())
        names.Add(path->GetName());
    return names;
}

wxArrayString PathFolders(const vctMap& map)
{
    wxArrayString folders;
    for (const auto& path : map.GetPaths())
        if (IsSafeFileName(path->GetName()))
            folders.Add(path->GetName());
    return folders;
}

bool IsNameOfTheTour(const vctMap& map, const wxString& fileName, const wxString& pageName)
{
    // Every script beside the page is the tour's: the player and the script copies of its data.
    if (fileName.Lower().EndsWith(".js"))
        return true;
    wxArrayString names;
    for (const char* fixed :
         {BOOT_SCRIPT_FILE, PLAYER_FILE, PLAYER_CONFIG_FILE, AUTORUN_FILE, IMAGE_ARCHIVE_FILE, SOUND_OUTPUT_FOLDER})
        names.Add(fixed);
    names.Add(pageName + ".html");
    names.Add(EmbedSnippetFileName(pageName));
    for (const auto& path : map.GetPaths())
    {
        names.Add(path->GetName());
        names.Add(path->GetName() + ".flv");
    }
    // Case is ignored, so with page "tour" a file "Tour.HTML" is taken, as is any "<path>.FLV".
    for (const wxString& taken : names)
        if (fileName.IsSameAs(taken, false))
            return true;
    return false;
}
