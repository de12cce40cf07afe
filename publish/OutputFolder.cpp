/*
 * Decides whether a publishing run may write into a folder and whether an existing folder may be
 * removed and replaced. ReplaceRefusal first applies OutputFolderRefusal, then refuses a
 * file-system root or the home folder, then any folder that IsPublishedTour does not recognise.
 * Each refusal is a sentence naming the folder, and an empty string means the run may go ahead.
 */
#include "publish/OutputFolder.h"

#include "base/FolderUtils.h"
#include "publish/PublishJob.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace
{
// Dots, a leading tilde and relative parts are resolved before comparing, and the path comes back
// without a trailing separator, so "/a/b/../c" and "/a/c/" give the same text.
wxString Normalised(const wxString& folder)
{
    wxFileName name = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetPath(wxPATH_GET_VOLUME);
}

bool SameFolder(const wxString& first, const wxString& second)
{
    return Normalised(first) == Normalised(second);
}
}

wxString OutputFolderRefusal(const wxString& outputFolder, const wxString& projectFolder)
{
    if (!wxFileName(outputFolder).IsAbsolute())
        return wxString::Format(_("The output folder %s is not a full path."), outputFolder);
    // Both directions are tested: the output folder may be neither the project folder, nor inside
    // it, nor a folder that holds it.
    if (IsSameOrInside(outputFolder, projectFolder) || IsSameOrInside(projectFolder, outputFolder))
        return wxString::Format(_("The output folder %s holds the project's own files or lies inside them; "
                                  "please choose another one."),
                                outputFolder);
    return wxString();
}

bool IsPublishedTour(const wxString& folder)
{
    // All four player files must exist in the folder, and at least one ".html" page must lie
    // directly in it.
    for (const char* item : {BOOT_SCRIPT_FILE, PLAYER_FILE, PLAYER_CONFIG_FILE, IMAGE_ARCHIVE_FILE})
    {
        if (!wxFileName::FileExists(wxFileName(folder, item).GetFullPath()))
            return false;
    }
    wxString page;
    return wxDir(folder).IsOpened() && wxDir(folder).GetFirst(&page, "*.html", wxDIR_FILES);
}

wxString ReplaceRefusal(const wxString& outputFolder, const wxString& projectFolder)
{
    const wxString refusal = OutputFolderRefusal(outputFolder, projectFolder);
    if (!refusal.empty())
        return refusal;
    const wxFileName output = wxFileName::DirName(Normalised(outputFolder));
    // A normalised path with no folder parts, such as "/", is a file-system root.
    if (output.GetDirCount() == 0 || SameFolder(outputFolder, wxGetHomeDir()))
        return wxString::Format(_("%s is not removed: it is the home folder or a file-system root."), outputFolder);
    if (!IsPublishedTour(outputFolder))
        return wxString::Format(_("%s is not removed: it does not hold a published tour."), outputFolder);
    return wxString();
}
