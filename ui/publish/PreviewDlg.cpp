/*
 * Runs a preview. A new private run folder is made, the map is published into it with a progress
 * window, and the resulting page is shown in a modal dialog that hosts the embedded browser. Every
 * exit after the folder exists removes it and logs the result: a failed publish, a missing page,
 * or the dialog closing.
 */
#include "ui/publish/PreviewDlg.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "browser/BrowserHost.h"
#include "model/Map.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"
#include "ui/publish/PublishProgress.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace
{
// Names both the publish job and the private run folder.
const char* const PREVIEW_NAME = "Preview";
// Added to the player size: a player of 800x600 gives a dialog of 830x635.
const wxSize PREVIEW_FRAME_EXTRA(30, 35);
}

vctPreviewDlg::vctPreviewDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_browser = new vctBrowserHost(this);
    row->Add(m_browser, 1, wxEXPAND);
    outer->Add(row, 1, wxEXPAND);
    SetSizer(outer);
    // Scroll styles are stripped so that the dialog itself does not scroll around the browser.
    SetWindowStyle(GetWindowStyle() & ~(wxHSCROLL | wxVSCROLL));
    Layout();
}

bool vctPreviewDlg::SetPage(const wxString& path)
{
    return m_browser->LoadFile(path);
}

wxSize PreviewDialogSize(const wxSize& playerSize)
{
    return playerSize + PREVIEW_FRAME_EXTRA;
}

bool RunPreview(wxWindow* parent, vctMap& map, const vctSkin& skin)
{
    // Each preview publishes into a folder of its own, so that no other run shares it.
    const wxString runFolder = AppPaths::MakePrivateRunFolder(PREVIEW_NAME);
    // An empty path means no folder could be made, and nothing has to be removed.
    if (runFolder.empty())
    {
        ShowUserMessage(_("The temporary folder cannot be used."));
        return false;
    }
    const auto removeRunFolder = [&runFolder] {
        VctLogMessage(FolderRemove(runFolder) ? "remove dir success." : "remove dir fail. Preview.");
    };

    wxString page;
    {
        // The job lives only in this block; the page path is copied out before the job is
        // destroyed.
        vctPublishJob job(&map, PREVIEW_NAME, runFolder, 0);
        if (!RunWithProgressWindow(job, false, MakePublishOptions(map, skin, true)))
        {
            removeRunFolder();
            return false;
        }
        page = job.GetPagePath();
    }
    // A completed publish can still leave no page file, and that case also ends with the folder
    // removed.
    if (!wxFileName::FileExists(page))
    {
        ShowUserMessage(_("Resource files does not exist!"));
        removeRunFolder();
        return false;
    }

    {
        // The dialog is scoped so that it and its browser are destroyed before the folder is
        // removed.
        vctPreviewDlg dialog(parent, wxID_ANY, _("Preview"), wxDefaultPosition,
                             PreviewDialogSize(skin.GetMainWindowSize()));
        dialog.SetPage(page);
        dialog.ShowModal();
    }
    removeRunFolder();
    return true;
}
