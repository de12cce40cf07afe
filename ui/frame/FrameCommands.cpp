/*
 * Implements the main frame's Preview, Publish, zoom and icon-library commands. Publish fills an
 * empty output folder with the project's folder and shows the settings dialog. Apply stores the
 * chosen settings and marks the project modified. OK stores them and runs a vctPublishRun whose
 * questions may also mark it modified. The outcome is then mapped to a PublishCommandResult, and a
 * published tour is either opened or offered to the author. Preview needs at least one path and
 * the author's acceptance of links left out. Zoom acts only on a stage canvas that is shown and
 * enabled. BindCommands wires all of these to their menu ids.
 */
#include "ui/frame/FrameCommands.h"

#include "base/Config.h"
#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "model/Map.h"
#include "model/Skin.h"
#include "publish/PublishRun.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/dialogs/ManageIconLibDlg.h"
#include "ui/frame/FramePublishQuestions.h"
#include "ui/frame/VistacraftFrm.h"
#include "ui/publish/PreviewDlg.h"
#include "ui/publish/PublishSettingDlg.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

// The page is turned into a file URL before it goes to the browser.
void OpenPublishedTour(const wxString& folder, const wxString& page)
{
    // No command line is built from either path.
    wxLaunchDefaultApplication(folder);
    if (!page.empty())
        wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(page)));
}

namespace
{
// The tour is opened when the author asked for that in the settings; otherwise a message
// says where it went and offers to open that folder.
void TellPublished(const wxString& folder, const wxString& page, bool openAfterPublish,
                   const vctOpenPublishedTour& open)
{
    // Opening straight away passes the page as well; the Yes answer below opens only the folder.
    if (openAfterPublish)
    {
        open(folder, page);
        return;
    }
    if (ShowUserMessage(wxString::Format(_("The tour was published to %s.\n\nOpen this folder?"), folder),
                        wxYES_NO | wxICON_INFORMATION)
        == wxYES)
        open(folder, wxString());
}

// Incomplete counts as published, so the author is still told where the tour went.
PublishCommandResult CommandResult(vctPublishOutcome outcome)
{
    switch (outcome)
    {
    case vctPublishOutcome::Cancelled:
        return PublishCommandResult::Cancelled;
    case vctPublishOutcome::Refused:
        return PublishCommandResult::Refused;
    case vctPublishOutcome::Failed:
        return PublishCommandResult::Failed;
    case vctPublishOutcome::Published:
    case vctPublishOutcome::Incomplete: // the author was told what the tour goes without
        break;
    }
    return PublishCommandResult::Published;
}
}

wxString DefaultPublishDir(const vctMap& map)
{
    // GetPath drops the file name: "tours/a.vct" gives "tours".
    return wxFileName(map.GetProjectFile()).GetPath();
}

void PreviewCommand(wxWindow* parent, vctMap& map, const vctSkin& skin)
{
    if (map.GetPathCount() == 0)
    {
        ShowUserMessage(_("Please add a path first!"), wxOK | wxICON_INFORMATION);
        return;
    }
    vctFramePublishQuestions questions;
    // The run is a temporary object used only to ask about links left out; the preview runs only
    // if the author accepts.
    if (vctPublishRun(map, skin, questions).AcceptLinksLeftOut())
        RunPreview(parent, map, skin);
}

PublishCommandResult PublishCommand(wxWindow* parent, vctMap& map, const vctSkin& skin,
                                    const std::function<void()>& markModified, const vctOpenPublishedTour& open)
{
    PublishSettings& settings = map.GetPublishSettings();
    // The default is written into the map's settings before the dialog opens, so the dialog starts
    // there; this alone does not mark the project modified.
    if (settings.PublishDir.empty())
        settings.PublishDir = DefaultPublishDir(map);

    int answer = wxID_CANCEL;
    PublishSettings chosen;
    {
        vctPublishSettingDlg dialog(parent, map, GetConfig());
        dialog.SetValues(settings);
        dialog.Centre();
        answer = dialog.ShowModal();
        // Values are read while the dialog still exists; any other answer leaves `chosen`
        // default-constructed and unused.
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
    // Passing markModified lets the answers to the run's questions mark the project modified.
    vctFramePublishQuestions questions(markModified);
    vctPublishRun run(map, skin, questions);
    // Without a path the chosen settings are dropped and the map keeps its old ones.
    if (!run.HasPaths())
        return PublishCommandResult::Refused;
    // The settings are stored before publishing, so they stay even when the run fails or is
    // cancelled.
    settings = chosen;
    const vctPublishOutcome outcome = run.Publish(settings.PublishDir, settings.PublishName, settings.PublishToWeb);
    const bool published = outcome == vctPublishOutcome::Published || outcome == vctPublishOutcome::Incomplete;
    if (published)
        TellPublished(run.GetOutputFolder(), run.GetPagePath(), settings.OpenAfterPublish, open);
    return CommandResult(outcome);
}

Component::PathEditCanvasCtrl* ShownStageCanvas()
{
    Component::PathEditCanvasCtrl* canvas = Component::GetPathEditCanvas();
    // Returns null when there is no canvas, or it is hidden or disabled.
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
            {
                // Records the edit under "Publish Settings" with an empty set of paths.
                const auto markModified = [this] {
                    const std::set<int> noPath;
                    MarkModified(_("Publish Settings"), &noPath);
                };
                // The result is ignored, and `open` defaults to OpenPublishedTour.
                PublishCommand(this, *map, *GetProjectSkin(), markModified);
                // Settings taken before a question was answered No are an edit as well.
                markModified();
            }
        },
        FrameId::Publish);
    // One handler serves all three ids and chooses the action from the event id.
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
        // Fitting is followed by an explicit Refresh so the new scale is repainted.
        canvas->FitToWindow();
        canvas->Refresh();
        break;
    default:
        break;
    }
}
