/*
 * Turns edits into undo steps and plays them back. Handlers call MarkModified, or MarkEdited for
 * an edit message, which names the step through EditStepName and takes the changed paths from the
 * message. The step records the project content in the document's history and sets the modified
 * flag from whether the history sits at the saved point. Undo and Redo read the step name and
 * current state before moving the history. RestoreProject then applies the target state to the
 * skin and map, rebinds the map panel, and announces the restore, plus a picture change when the
 * map's size or file differs. The Edit menu's entries take their text and enabled state from the
 * history's step names.
 */
#include "ui/frame/FrameUndo.h"

#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "document/VistacraftDoc.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "model/notify/Observer.h"
#include "ui/frame/VistacraftFrm.h"

#include <wx/accel.h>
#include <wx/intl.h>
#include <wx/wupdlock.h>

#include <optional>

namespace
{
// Gives the current document only when it is a VistacraftDoc and both a map and a skin are loaded.
// MarkModified, UndoStep, RedoStep and the menu update stop on null.
VistacraftDoc* OpenProject(wxDocManager* manager)
{
    auto* document = dynamic_cast<VistacraftDoc*>(manager->GetCurrentDocument());
    return document && GetProjectMap() && GetProjectSkin() ? document : nullptr;
}

// The paths (Index values) an edit message says the edit changed; none when it does not say.
std::optional<std::set<int>> ChangedPaths(const vctMsgEditPath& message)
{
    // A negative PathId and no points mean the message names no paths, so MarkEdited passes null.
    // For example, PathId 3 with points on paths 3 and 5 gives {3, 5}.
    if (message.PathId < 0 && message.Points.empty())
        return std::nullopt;
    std::set<int> paths;
    if (message.PathId >= 0)
        paths.insert(message.PathId);
    for (const auto& entry : message.Points)
        paths.insert(entry.first);
    return paths;
}
}

wxString EditStepName(const vctMsgEditPath& message)
{
    // A name the sender set wins over the one from the kind. Kinds without a case give an empty
    // name, which MarkModified turns into "Edit".
    if (!message.StepName.empty())
        return message.StepName;
    switch (message.GetKind())
    {
    case MsgKind::PathAdded:
        return _("Add Path");
    case MsgKind::PathDeleted:
        return _("Delete Path");
    case MsgKind::PathLocked:
        return _("Lock Path");
    case MsgKind::PathUnlocked:
        return _("Unlock Path");
    case MsgKind::PointsDeleted:
        return _("Delete Points");
    case MsgKind::PathPointsChanged:
        return _("Edit Points");
    case MsgKind::PointAnchorChanged:
        return _("Change Anchor");
    case MsgKind::PointRenamed:
        return _("Rename Point");
    case MsgKind::PointHotspotsEdited:
        return _("Edit Hotspots");
    default:
        return wxString();
    }
}

void VistacraftFrm::BindUndoCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { UndoStep(); }, FrameId::Undo);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { RedoStep(); }, FrameId::Redo);
    // One handler serves every id from Undo to Redo and tells the two apart by the event id.
    Bind(wxEVT_UPDATE_UI, &VistacraftFrm::OnUpdateUndoMenu, this, FrameId::Undo, FrameId::Redo);
    // The second shortcut of Redo, which a menu entry cannot carry.
    wxAcceleratorEntry redo(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', FrameId::Redo);
    SetAcceleratorTable(wxAcceleratorTable(1, &redo));
}

void VistacraftFrm::OnUpdateUndoMenu(wxUpdateUIEvent& event)
{
    VistacraftDoc* project = OpenProject(GetDocumentManager());
    const bool undo = event.GetId() == FrameId::Undo;
    // With no project, or no step in that direction, the entry is disabled and shows its plain
    // text.
    const wxString step = !project ? wxString()
                          : undo   ? project->History().UndoName()
                                   : project->History().RedoName();
    event.Enable(!step.empty());
    if (undo)
        event.SetText(step.empty() ? _("&Undo\tCtrl+Z") : wxString::Format(_("&Undo %s\tCtrl+Z"), step));
    else
        event.SetText(step.empty() ? _("&Redo\tCtrl+Y") : wxString::Format(_("&Redo %s\tCtrl+Y"), step));
}

void VistacraftFrm::MarkModified(const wxString& step, const std::set<int>* changedPaths)
{
    VistacraftDoc* project = OpenProject(GetDocumentManager());
    if (!project)
        return;
    bool notUndoable = false;
    vctUndoHistory& history = project->History();
    const wxString name = step.empty() ? wxString(_("Edit")) : step;
    // Record returns false when it keeps no step, and then the modified flag is left alone. A step
    // whose files could not be kept is still recorded, but it is flagged through notUndoable and
    // reported in status field 0.
    if (!history.Record(name, project->ProjectContent(changedPaths), &notUndoable))
        return;
    if (notUndoable)
        SetStatusText(wxString::Format(_("%s cannot be undone: its files could not be kept."), name), 0);
    // The document counts as modified only while the history is away from the saved point, so
    // undoing back to it clears the flag.
    project->Modify(!history.IsAtSaved());
}

void VistacraftFrm::MarkEdited(const vctMsgEditPath& message)
{
    const std::optional<std::set<int>> changed = ChangedPaths(message);
    MarkModified(EditStepName(message), changed ? &*changed : nullptr);
}

bool VistacraftFrm::UndoStep()
{
    VistacraftDoc* project = OpenProject(GetDocumentManager());
    if (!project || !project->History().CanUndo())
        return false;
    // The name and a copy of the current state are taken before Undo moves the history; afterwards
    // both would describe another step.
    const wxString name = project->History().UndoName();
    wxString problem;
    const vctProjectState current = project->History().Current();
    const vctProjectState* state = project->History().Undo(&problem);
    // A null state means the history could not apply the step; `problem` names the file at fault.
    if (!state)
    {
        ShowUserMessage(wxString::Format(_("%s cannot be undone: %s is missing or in the way. The edits before it can "
                                           "no longer be undone."),
                                         name, problem),
                        wxOK | wxICON_INFORMATION);
        return false;
    }
    RestoreProject(*state, current);
    return true;
}

bool VistacraftFrm::RedoStep()
{
    VistacraftDoc* project = OpenProject(GetDocumentManager());
    if (!project || !project->History().CanRedo())
        return false;
    const wxString name = project->History().RedoName();
    wxString problem;
    const vctProjectState current = project->History().Current();
    const vctProjectState* state = project->History().Redo(&problem);
    if (!state)
    {
        ShowUserMessage(wxString::Format(_("%s cannot be redone: %s is missing or in the way."), name, problem),
                        wxOK | wxICON_INFORMATION);
        return false;
    }
    RestoreProject(*state, current);
    return true;
}

void VistacraftFrm::RestoreProject(const vctProjectState& target, const vctProjectState& current)
{
    VistacraftDoc* project = OpenProject(GetDocumentManager());
    // The map exists, since the callers returned early when OpenProject gave null.
    vctMap& map = *GetProjectMap();
    // Size and picture file are read before the restore, so a change of picture can be detected
    // afterwards.
    const wxSize sizeBefore = map.GetSize();
    const wxString pictureBefore = map.GetFilePath();
    {
        wxWindowUpdateLocker frozen(this);
        RestoreProjectState(target, current, *GetProjectSkin(), map);
        // No panel may keep a path or point of the content replaced.
        BindMapPropertyPanel();
        GetSubject().Notify(vctMsgProject(MsgKind::ProjectRestored));
        if (map.GetSize() != sizeBefore || map.GetFilePath() != pictureBefore)
        {
            // The points came back with the picture: nothing is scaled again.
            vctMsgMapChange picture(GetId(), MsgKind::MapImageChanged);
            // For example, going back from a 1024x768 picture to an 800x600 one sends Old 1024x768
            // and New 800x600.
            picture.OldWidth = sizeBefore.x;
            picture.OldHeight = sizeBefore.y;
            picture.NewWidth = map.GetWidth();
            picture.NewHeight = map.GetHeight();
            GetSubject().Notify(picture);
        }
    }
    // The flag follows the history as in MarkModified, so undoing to the saved point leaves the
    // project unmodified.
    project->Modify(!project->History().IsAtSaved());
}
