#include "ui/frame/FrameCommands.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/ProjectGlobals.h"
#include "model/Skin.h"
#include "publish/OutputFolder.h"
#include "publish/PlayerConfig.h"
#include "publish/PublishJob.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/dialogs/IconLibraryDlg.h"
#include "ui/frame/VistacraftFrm.h"
#include "ui/publish/PreviewDlg.h"
#include "ui/publish/PublishProgress.h"
#include "ui/publish/PublishSettingDlg.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace
{
// True on Yes.
bool AskYes(const wxString& question)
{
    return ShowUserMessage(question, wxYES_NO | wxICON_QUESTION) == wxYES;
}

bool FolderHasFiles(const wxString& folder)
{
    wxDir dir(folder);
    wxString name;
    return dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
}

// Makes the output folder ready: replaced or created after asking. False (after a
// message, or a No) when nothing may be published.
PublishCommandResult PrepareOutputFolder(const wxString& output, const wxString& projectFolder)
{
    const wxString refusal = OutputFolderRefusal(output, projectFolder);
    if (!refusal.empty())
    {
        ShowUserMessage(refusal, wxOK | wxICON_INFORMATION);
        return PublishCommandResult::Refused;
    }
    if (wxDirExists(output))
    {
        if (!AskYes(output + _(" already exists, would you like to replace it? ")))
            return PublishCommandResult::Cancelled;
        if (!FolderHasFiles(output))
            return PublishCommandResult::Published;
        const wxString replaceRefusal = ReplaceRefusal(output, projectFolder);
        if (!replaceRefusal.empty())
        {
            ShowUserMessage(replaceRefusal, wxOK | wxICON_INFORMATION);
            return PublishCommandResult::Refused;
        }
        if (!FolderRemove(output))
        {
            VctLogMessage("IE is not cloesd.frame");
            ShowUserMessage(_("The files are used. Please close the browser before proceeding."),
                            wxOK | wxICON_ERROR);
            return PublishCommandResult::Refused;
        }
        return PublishCommandResult::Published;
    }
    if (!AskYes(output + _(" does not exist! Would you like to create it?")))
        return PublishCommandResult::Cancelled;
    wxLogNull quiet; // reported below
    if (!wxFileName::Mkdir(output, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        ShowUserMessage(wxString::Format(_("The output folder %s cannot be written."), output), wxOK | wxICON_ERROR);
        return PublishCommandResult::Refused;
    }
    return PublishCommandResult::Published;
}

// Scene links to paths the order leaves out are told before the run; true when the author
// publishes anyway, with those links disabled.
bool AcceptLinksLeftOut(const vctMap& map)
{
    const std::vector<const vctHotspot*> links = SceneLinksLeftOut(map, map.GetPublishSettings().PublishPathOrder);
    if (links.empty())
        return true;
    wxArrayString paths;
    for (const vctHotspot* hotspot : links)
    {
        const wxString name = map.FindPathByIndex(hotspot->GetLinkDetail().DestPathIndex)->GetName();
        if (paths.Index(name) == wxNOT_FOUND)
            paths.Add(name);
    }
    return AskYes(wxString::Format(_("Scene links lead to paths that are not published: %s. "
                                     "Publish anyway with these links disabled?"),
                                   wxJoin(paths, ',')));
}

// The desktop's file manager on the folder and the default browser on the page; no
// command line is built from either path.
void OpenPublishedTour(const wxString& folder, const wxString& page)
{
    wxLaunchDefaultApplication(folder);
    wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(page)));
}

PublishCommandResult Publish(vctMap& map, const vctSkin& skin,
                             const std::function<void()>& markModified)
{
    const PublishSettings& settings = map.GetPublishSettings();
    if (!AcceptLinksLeftOut(map))
        return PublishCommandResult::Cancelled;
    const wxString output = PublishOutputFolder(settings.PublishDir, settings.PublishName);
    const PublishCommandResult prepared = PrepareOutputFolder(output, map.GetProjectDir());
    if (prepared != PublishCommandResult::Published)
        return prepared;
    markModified();

    vctPublishOptions options = MakePublishOptions(map, skin, false);
    if (!wxFileName::FileExists(options.waitingMovie))
    {
        ShowUserMessage(_(" The system files are damaged, please repair program!"), wxOK | wxCENTRE);
        VctLogMessage("vctWaitingSwf.swf miss!");
        return PublishCommandResult::Refused;
    }

    vctPublishJob job(&map, settings.PublishName, settings.PublishDir, 1);
    const bool published = RunWithProgressWindow(job, settings.PublishToWeb, options);
    if (!published)
        return PublishCommandResult::Failed;
    if (settings.OpenAfterPublish)
        OpenPublishedTour(job.GetOutputFolder(), job.GetPagePath());
    return PublishCommandResult::Published;
}
}

wxString DefaultPublishDir(const vctMap& map)
{
    return wxFileName(map.GetProjectFile()).GetPath();
}

void PreviewCommand(wxWindow* parent, vctMap& map, const vctSkin& skin)
{
    if (map.GetPathCount() == 0)
    {
        ShowUserMessage(_("Please add a path first!"), wxOK | wxICON_INFORMATION);
        return;
    }
    if (AcceptLinksLeftOut(map))
        RunPreview(parent, map, skin);
}

PublishCommandResult PublishCommand(wxWindow* parent, vctMap& map, const vctSkin& skin,
                                    const std::function<void()>& markModified)
{
    PublishSettings& settings = map.GetPublishSettings();
    if (settings.PublishDir.empty())
        settings.PublishDir = DefaultPublishDir(map);

    int answer = wxID_CANCEL;
    PublishSettings chosen;
    {
        vctPublishSettingDlg dialog(parent, map);
        dialog.SetValues(settings);
        dialog.Centre();
        answer = dialog.ShowModal();
        if (answer == wxID_OK || answer == wxID_APPLY)
            dialog.GetValues(chosen);
    }
    if (answer == wxID_APPLY)
    {
        settings = chosen;
        markModified();
        return PublishCommandResult::Applied;
    }
    if (answer != wxID_OK)
        return PublishCommandResult::Cancelled;
    if (map.GetPathCount() == 0)
    {
        ShowUserMessage(_("No paths,please add a path."), wxOK | wxICON_INFORMATION);
        return PublishCommandResult::Refused;
    }
    settings = chosen;
    return Publish(map, skin, markModified);
}

Component::PathEditCanvasCtrl* ShownStageCanvas()
{
    Component::PathEditCanvasCtrl* canvas = Component::GetPathEditCanvas();
    return canvas && canvas->IsShown() && canvas->IsEnabled() ? canvas : nullptr;
}

void VistacraftFrm::BindCommands()
{
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (vctMap* map = GetProjectMap(); map && GetProjectSkin())
                PreviewCommand(this, *map, *GetProjectSkin());
        },
        FrameId::Preview);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (vctMap* map = GetProjectMap(); map && GetProjectSkin())
                PublishCommand(this, *map, *GetProjectSkin(), [this] { MarkModified(); });
        },
        FrameId::Publish);
    for (int id : {FrameId::ZoomIn, FrameId::ZoomOut, FrameId::BestFit})
        Bind(wxEVT_MENU, &VistacraftFrm::OnZoomCommand, this, id);
    Bind(wxEVT_MENU, &VistacraftFrm::OnManageIconLibrary, this, FrameId::ManageIconLibrary);
}

void VistacraftFrm::OnManageIconLibrary(wxCommandEvent&)
{
    ShowIconLibraryManager(this);
}

void VistacraftFrm::OnZoomCommand(wxCommandEvent& event)
{
    Component::PathEditCanvasCtrl* canvas = ShownStageCanvas();
    if (!canvas)
        return;
    switch (event.GetId())
    {
    case FrameId::ZoomIn:
        canvas->ZoomIn();
        break;
    case FrameId::ZoomOut:
        canvas->ZoomOut();
        break;
    case FrameId::BestFit:
        canvas->FitToWindow();
        canvas->Refresh();
        break;
    default:
        break;
    }
}
