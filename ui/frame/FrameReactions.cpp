#include "ui/frame/FrameReactions.h"

#include "app/UserMessage.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectGlobals.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/frame/VistacraftFrm.h"

#include <wx/intl.h>
#include <wx/wupdlock.h>

#include <algorithm>

PointSet GroupByPath(const std::vector<vctPoint*>& points)
{
    PointSet groups;
    for (const vctPoint* point : points)
        groups[point->GetPath()->GetIndex()].push_back(point->GetIndex());
    return groups;
}

bool IsEndPoint(const vctPath& path, int pointIndex)
{
    return pointIndex == 0 || pointIndex == path.GetPointCount() - 1;
}

namespace
{
void SendEditMessage(vctMsgEditPath& message, std::int32_t sender, std::int32_t kind)
{
    message.SetSender(sender);
    message.SetKind(kind);
    GetSubject().Notify(message);
}

void SendPointSet(std::int32_t sender, std::int32_t kind, PointSet points)
{
    vctMsgEditPath message;
    message.Points = std::move(points);
    SendEditMessage(message, sender, kind);
}
}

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
    // The map property panel takes the map's name and size here (SetDataObject).
    ShowPropertyPanelOnce(PROPERTY_KIND_MAP);
}

void VistacraftFrm::BindPointPropertyPanel(vctPoint* /*point*/, bool /*isEndPoint*/, bool pathLocked)
{
    // The point property panel takes the point here (SetDataObject).
    ShowPropertyPanelOnce(PROPERTY_KIND_POINT)->Enable(!pathLocked);
}

void VistacraftFrm::ShowPointPosition(double /*x*/, double /*y*/)
{
    // The point property panel's position fields follow here (ShowPosition).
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
    {
        if (selection.empty())
            break;
        vctPoint* point = selection.front();
        const vctPath& path = *point->GetPath();
        {
            wxWindowUpdateLocker frozen(this);
            BindPointPropertyPanel(point, IsEndPoint(path, point->GetIndex()), false);
        }
        MarkModified();
        vctMsgEditPath picked;
        picked.PathId = path.GetIndex();
        picked.PointIndex = point->GetIndex();
        picked.Flag = point->IsAnchor;
        picked.Name = point->GetName();
        SendEditMessage(picked, GetId(), MsgKind::CanvasPointSelected);
        SendPointSet(GetId(), MsgKind::CanvasSelection, GroupByPath(selection));
        break;
    }
    case PE_SELECT_MANY:
    {
        {
            wxWindowUpdateLocker frozen(this);
            ShowPropertyPanelOnce(PROPERTY_KIND_POINT)->Disable();
        }
        SendPointSet(GetId(), MsgKind::CanvasPointsSelected, GroupByPath(selection));
        break;
    }
    case PE_MOVING:
        if (m_propertyKind == PROPERTY_KIND_POINT)
            ShowPointPosition(event.GetX(), event.GetY());
        MarkModified();
        break;
    case PE_MOVE_DONE:
        MarkModified();
        SendPointSet(GetId(), MsgKind::CanvasSelection, GroupByPath(selection));
        break;
    case PE_DELETE:
        MarkModified();
        for (const auto& [pathIndex, pointIndexes] : event.GetDeletions())
        {
            vctPath* path = map->FindPathByIndex(pathIndex);
            // A locked path keeps its points: nothing is asked and nothing announced.
            if (!path || path->IsLocked)
                continue;
            const int deleted = static_cast<int>(std::count_if(
                pointIndexes.begin(), pointIndexes.end(), [path](int index) {
                    return std::any_of(path->GetPoints().begin(), path->GetPoints().end(),
                                       [index](const auto& point) { return point->GetIndex() == index; });
                }));
            if (path->GetPointCount() - deleted >= 2)
            {
                if (path->DeletePoints(pointIndexes))
                    SendPointSet(GetId(), MsgKind::PointsDeleted, PointSet{{pathIndex, pointIndexes}});
            }
            else if (ShowUserMessage(_("The path will be deleted, Continue or not?"), wxYES_NO | wxICON_QUESTION,
                                     UserMessageTitle(), this) == wxYES &&
                     map->DeletePath(pathIndex) == 0)
            {
                vctMsgEditPath deletedPath;
                deletedPath.PathId = pathIndex;
                SendEditMessage(deletedPath, GetId(), MsgKind::PathDeleted);
            }
        }
        break;
    case PE_SELECT_NONE:
    {
        {
            wxWindowUpdateLocker frozen(this);
            BindMapPropertyPanel();
        }
        map->SetAllSelection(0, true);
        vctMsgEditPath cleared;
        SendEditMessage(cleared, GetId(), MsgKind::CanvasSelectionCleared);
        break;
    }
    default:
        break;
    }
}
