/*
 * The frame's reactions. It fills the side fold bar with the skin, map and path panels and keeps
 * one property panel bound to what is selected. It also turns the stage canvas's point-edit events
 * and the subject's messages into model changes, undo steps and further messages. Canvas events
 * arrive at OnPointEdit, which keeps only the points still alive, changes the map, records a step
 * through MarkModified and notifies the other observers. Messages from the panels come back
 * through the Update overloads. Each panel swap runs under a window update lock, so the frame
 * repaints once when the lock ends.
 */
#include "ui/frame/FrameReactions.h"

#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/PathEditRules.h"
#include "model/Point.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/frame/FrameUndo.h"
#include "ui/frame/VistacraftFrm.h"
#include "ui/panels/MapPanel.h"
#include "ui/panels/MapPropertyPnl.h"
#include "ui/panels/PathListPanel.h"
#include "ui/panels/PathPropertyPnl.h"
#include "ui/panels/PointPropertyPnl.h"
#include "ui/panels/SkinPanel.h"
#include "ui/panels/SkinPropertyPnl.h"

#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace
{
// Wraps points grouped by path index in an edit message of the given kind and broadcasts it on the
// shared subject. The set is moved into the message.
void SendPointSet(std::int32_t sender, std::int32_t kind, PointSet points)
{
    vctMsgEditPath message(sender, kind);
    message.Points = std::move(points);
    GetSubject().Notify(message);
}

constexpr int SIDE_PANEL_SPACING = 5;
}

void VistacraftFrm::CreatePanels()
{
    // Gives the panel its fixed height, leaves the width to the fold bar, and adds it under the
    // fold panel in `slot` with the same spacing on each side.
    const auto place = [this](int slot, wxWindow* panel, int height) {
        panel->SetSize(wxSize(-1, height));
        m_sideFoldBar->AddFoldPanelWindow(m_sideFoldBar->GetFoldPanel(slot), panel, vctFPB_ALIGN_WIDTH,
                                          SIDE_PANEL_SPACING, SIDE_PANEL_SPACING, SIDE_PANEL_SPACING);
    };
    m_skinPanel = new vctSkinPanel(m_sideFoldBar->GetFoldPanel(SIDE_PANEL_SKIN), ProjectContext());
    place(SIDE_PANEL_SKIN, m_skinPanel, SKIN_PANEL_HEIGHT);
    m_mapPanel = new vctMapPanel(m_sideFoldBar->GetFoldPanel(SIDE_PANEL_MAP), ProjectContext());
    place(SIDE_PANEL_MAP, m_mapPanel, MAP_PANEL_HEIGHT);
    m_pathListPanel = new vctPathListPanel(m_sideFoldBar->GetFoldPanel(SIDE_PANEL_PATH), ProjectContext());
    place(SIDE_PANEL_PATH, m_pathListPanel, PATH_LIST_PANEL_HEIGHT);
}

// Reuses the current property panel when it already shows this kind, and re-enables it because
// multi-selection disables it. Otherwise ShowPropertyPanel retires the old panel and builds a new
// one. Callers cast the result to the panel class of `kind`.
vctPropertyPnlBase* VistacraftFrm::ShowPropertyPanelOnce(vctPropertyKind kind)
{
    if (m_propertyPanel && m_propertyKind == kind)
    {
        m_propertyPanel->Enable();
        return m_propertyPanel;
    }
    return ShowPropertyPanel(kind);
}

void VistacraftFrm::BindMapPropertyPanel()
{
    const vctMap* map = GetProjectMap();
    // With no project open there is no map, and the property pane is left as it is.
    if (!map)
        return;
    auto* panel = static_cast<vctMapPropertyPnl*>(ShowPropertyPanelOnce(PROPERTY_KIND_MAP));
    panel->SetDataObject(map->GetName(), map->GetSize(), map->IsHasMap);
}

void VistacraftFrm::BindPointPropertyPanel(vctPoint* point, bool isEndPoint, bool pathLocked)
{
    auto* panel = static_cast<vctPointPropertyPnl*>(ShowPropertyPanelOnce(PROPERTY_KIND_POINT));
    panel->SetDataObject(point, isEndPoint, pathLocked);
}

void VistacraftFrm::ShowPointPosition(double x, double y)
{
    // Assumes the current panel is a point panel; the PE_MOVING case checks m_propertyKind before
    // calling.
    static_cast<vctPointPropertyPnl*>(m_propertyPanel)->ShowPosition(x, y);
}

void VistacraftFrm::OnPointEdit(vctPointEditEvent& event)
{
    vctMap* map = GetProjectMap();
    if (!map)
        return;
    // The event was queued: points it names may have gone meanwhile.
    const std::vector<vctPoint*> selection = LivePoints(map, event.GetSelection());
    switch (event.GetKind())
    {
    case PE_SELECT_ONE:
        // A single pick whose point is gone does nothing.
        if (!selection.empty())
            OnPointSelected(selection);
        break;
    case PE_SELECT_MANY:
    {
        {
            // The inner block ends the lock before the message goes out, so the disabled panel is
            // painted before the observers react.
            wxWindowUpdateLocker frozen(this);
            ShowPropertyPanelOnce(PROPERTY_KIND_POINT)->Disable();
        }
        SendPointSet(GetId(), MsgKind::CanvasPointsSelected, GroupByPath(selection));
        break;
    }
    case PE_MOVING:
        // The whole move is one step, recorded when it ends.
        if (m_propertyKind == PROPERTY_KIND_POINT)
            ShowPointPosition(event.GetX(), event.GetY());
        break;
    case PE_MOVE_DONE:
    {
        // Each moved point adds its path's index, so the step names only those paths; two points
        // of one path count once.
        std::set<int> moved;
        for (const vctPoint* point : selection)
            moved.insert(point->GetPath()->GetIndex());
        // The step is recorded before the selection is announced.
        MarkModified(_("Move Points"), &moved);
        SendPointSet(GetId(), MsgKind::CanvasSelection, GroupByPath(selection));
        break;
    }
    case PE_DELETE:
        OnPointsDeleted(*map, event);
        break;
    case PE_SELECT_NONE:
    {
        {
            wxWindowUpdateLocker frozen(this);
            BindMapPropertyPanel();
        }
        map->SetAllSelection(0, true);
        GetSubject().Notify(vctMsgEditPath(GetId(), MsgKind::CanvasSelectionCleared));
        break;
    }
    default:
        break;
    }
}

void VistacraftFrm::OnPointSelected(const std::vector<vctPoint*>& selection)
{
    // Callers pass a non-empty selection. Its first point is bound to the panel and announced
    // alone, while the whole selection goes out grouped by path.
    vctPoint* point = selection.front();
    const vctPath& path = *point->GetPath();
    {
        wxWindowUpdateLocker frozen(this);
        BindPointPropertyPanel(point, IsEndPoint(path, point->GetIndex()), path.IsLocked);
    }
    // A click on an intermediate point makes it an anchor; one on an anchor changes nothing.
    const std::set<int> changed{path.GetIndex()};
    MarkModified(_("Make Anchor"), &changed);
    vctMsgEditPath picked(GetId(), MsgKind::CanvasPointSelected);
    picked.PathId = path.GetIndex();
    picked.PointIndex = point->GetIndex();
    // Flag carries whether the point is an anchor after the click.
    picked.Flag = point->IsAnchor;
    picked.Name = point->GetName();
    GetSubject().Notify(picked);
    SendPointSet(GetId(), MsgKind::CanvasSelection, GroupByPath(selection));
}

void VistacraftFrm::OnPointsDeleted(vctMap& map, const vctPointEditEvent& event)
{
    // The step stays "Delete Points" unless a whole path is deleted. Once any path in the event
    // goes, the step is named "Delete Path" for the whole event.
    wxString step = _("Delete Points");
    std::set<int> changed;
    {
        // A point panel must not stay bound to a point about to go.
        wxWindowUpdateLocker frozen(this);
        BindMapPropertyPanel();
    }
    for (const auto& [pathIndex, pointIndexes] : event.GetDeletions())
    {
        // Every path named by the event counts as changed, even one whose deletion is refused or
        // fails.
        changed.insert(pathIndex);
        switch (PlanPointDeletion(map, pathIndex, pointIndexes))
        {
        case vctPointDeletion::Points:
            // Only a deletion that DeletePoints reports as done is announced.
            if (map.FindPathByIndex(pathIndex)->DeletePoints(pointIndexes))
                SendPointSet(GetId(), MsgKind::PointsDeleted, PointSet{{pathIndex, pointIndexes}});
            break;
        case vctPointDeletion::WholePath:
            // This plan removes the whole path, so the author is asked first. A No, or a nonzero
            // result from DeletePath, keeps the path and sends nothing.
            if (ShowUserMessage(_("The path will be deleted, Continue or not?"), wxYES_NO | wxICON_QUESTION) == wxYES &&
                map.DeletePath(pathIndex) == 0)
            {
                vctMsgEditPath deletedPath(GetId(), MsgKind::PathDeleted);
                deletedPath.PathId = pathIndex;
                GetSubject().Notify(deletedPath);
                step = _("Delete Path");
            }
            break;
        case vctPointDeletion::Nothing:
            // A locked path keeps its points: nothing is asked and nothing announced.
            break;
        }
    }
    // One undo step covers the whole event, however many paths it touched.
    MarkModified(step, &changed);
}

void VistacraftFrm::Update(vctMsgProject message)
{
    switch (message.GetKind())
    {
    case MsgKind::NewProject:
    case MsgKind::ProjectOpened:
        // A new or opened project enables its commands, opens the map and path folds and binds the
        // map panel.
        EnableProjectCommands(true);
        ShowProjectFoldPanels();
        BindMapPropertyPanel();
        break;
    case MsgKind::ProjectClosing:
    {
        EnableProjectCommands(false);
        // ShowPropertyPanel, not ShowPropertyPanelOnce, so a fresh empty skin panel replaces
        // whatever panel was bound to the closing project.
        auto* panel = static_cast<vctSkinPropertyPnl*>(ShowPropertyPanel(PROPERTY_KIND_SKIN));
        panel->SetDataObject(wxString(), wxSize(0, 0), wxSize(0, 0), wxString());
        CollapseSideFoldPanels();
        SetProjectTitle(wxString());
        break;
    }
    case MsgKind::ProjectTitleChanged:
        SetProjectTitle(message.Title);
        break;
    default:
        break;
    }
}

void VistacraftFrm::Update(vctMsgSkinChange message)
{
    // Other skin messages are ignored.
    if (message.GetKind() != MsgKind::SkinChanged)
        return;
    wxWindowUpdateLocker frozen(this);
    auto* panel = static_cast<vctSkinPropertyPnl*>(ShowPropertyPanelOnce(PROPERTY_KIND_SKIN));
    panel->SetDataObject(message.SkinName, wxSize(message.MainWidth, message.MainHeight),
                         wxSize(message.ViewerWidth, message.ViewerHeight), message.Description);
    // An empty set is passed rather than null; MarkEdited passes null when a message names no
    // paths.
    const std::set<int> noPath;
    MarkModified(_("Choose Skin"), &noPath);
}

void VistacraftFrm::Update(vctMsgPathNameChange message)
{
    const vctMap* map = GetProjectMap();
    vctPath* path = map ? map->FindPathByIndex(message.PathIndex) : nullptr;
    // Acts only while the path still has the old name, so a message whose old name no longer
    // matches, or a repeat of it, renames nothing.
    if (!path || path->GetName() != message.OldName)
        return;
    bool renamed = false;
    {
        // Rename moves the path's scene folder as well, which can take a while.
        wxBusyCursor busy;
        renamed = path->Rename(message.NewName);
    }
    if (!renamed)
    {
        // The name and the scene folder stay as they were: a name that points at a
        // missing folder would lose the path's panoramas.
        ShowUserMessage(wxString::Format(_("The scene folder of %s could not be renamed to %s. The path keeps its "
                                           "name."),
                                         message.OldName, message.NewName),
                        wxOK | wxICON_INFORMATION);
        return;
    }
    const std::set<int> changed{message.PathIndex};
    MarkModified(_("Rename Path"), &changed);
}

void VistacraftFrm::Update(vctMsgMapChange message)
{
    switch (message.GetKind())
    {
    case MsgKind::MapImageChanged:
        if (vctMap* map = GetProjectMap())
        {
            // Points are scaled from the old picture size to the new one before the map panel is
            // rebound, so the panel shows the new size. With no map, only the step is recorded.
            ScalePointsToMapSize(*map, wxSize(message.OldWidth, message.OldHeight),
                                 wxSize(message.NewWidth, message.NewHeight));
            wxWindowUpdateLocker frozen(this);
            BindMapPropertyPanel();
        }
        MarkModified(_("Change Map"));
        break;
    case MsgKind::MapNameChanged:
    {
        const std::set<int> noPath;
        MarkModified(_("Rename Map"), &noPath);
        break;
    }
    default:
        break;
    }
}

void VistacraftFrm::Update(vctMsgEditPath message)
{
    vctMap* map = GetProjectMap();
    if (!map)
        return;
    switch (message.GetKind())
    {
    case MsgKind::MapReplaced:
    {
        // The map panel is bound after the selection is reset, so no path or point of the replaced
        // map stays in the pane.
        map->SetAllSelection(0, true);
        wxWindowUpdateLocker frozen(this);
        BindMapPropertyPanel();
        break;
    }
    case MsgKind::PathDeleted:
    // A point panel must not stay bound to a point that is gone.
    case MsgKind::PointsDeleted:
    {
        wxWindowUpdateLocker frozen(this);
        BindMapPropertyPanel();
        MarkEdited(message);
        break;
    }
    case MsgKind::MapRowSelected:
    {
        wxWindowUpdateLocker frozen(this);
        BindMapPropertyPanel();
        break;
    }
    case MsgKind::ListPointSelected:
    {
        wxWindowUpdateLocker frozen(this);
        // The path or point may be gone by the time the message arrives; then the pane is left as
        // it was.
        const vctPath* path = map->FindPathByIndex(message.PathId);
        vctPoint* point = path ? path->GetPoint(message.PointIndex) : nullptr;
        if (!point)
            break;
        BindPointPropertyPanel(point, IsEndPoint(*path, message.PointIndex), path->IsLocked);
        break;
    }
    case MsgKind::ListPointsSelected:
    {
        wxWindowUpdateLocker frozen(this);
        ShowPropertyPanelOnce(PROPERTY_KIND_POINT)->Disable();
        break;
    }
    case MsgKind::PathEditChosen:
    case MsgKind::ListAllPointsSelected:
    {
        wxWindowUpdateLocker frozen(this);
        auto* panel = static_cast<vctPathPropertyPnl*>(ShowPropertyPanelOnce(PROPERTY_KIND_PATH));
        // The path panel is shown even when the path is not found, but it is then left unbound.
        if (vctPath* path = map->FindPathByIndex(message.PathId))
        {
            panel->SetDataObject(path);
            // Only choosing a path for editing selects it on the map; selecting all its points in
            // the list does not.
            if (message.GetKind() == MsgKind::PathEditChosen)
                map->SetPathSelection(message.PathId, 1, true);
        }
        break;
    }
    // Every edit of the project's content is a change to save, so closing asks first.
    case MsgKind::PathAdded:
    case MsgKind::PathLocked:
    case MsgKind::PathUnlocked:
    case MsgKind::PathPointsChanged:
    case MsgKind::PointAnchorChanged:
    case MsgKind::PointRenamed:
    case MsgKind::PointHotspotsEdited:
    case MsgKind::PathSettingChanged:
        // MarkEdited names the step from the message and takes the changed paths from its PathId
        // and Points.
        MarkEdited(message);
        break;
    default:
        break;
    }
}
