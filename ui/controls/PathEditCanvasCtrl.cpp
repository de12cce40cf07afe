/*
 * The map editing stage: it draws each path's line through its anchor points, with a disc per
 * anchor, over the map picture and turns mouse and keys into point edits. A press on a point of an
 * unlocked path selects that point, or keeps the existing selection it belongs to, and starts a
 * drag. A press elsewhere clears the selection and starts a rubber-band box that selects the
 * points inside it on release. Drags and arrow keys move all selected points together, clamped to
 * the map, and every result is queued as a vctPointEditEvent. The canvas follows project, map and
 * path messages through the subject it attaches to, and PruneSelection rechecks its list of point
 * pointers against the map before each gesture.
 */
#include "ui/controls/PathEditCanvasCtrl.h"

#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"

#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <limits>

wxDEFINE_EVENT(vctEVT_POINT_EDIT, vctPointEditEvent);

// Returns the pointers of `points` that are still held by a path of `map`, in their given order;
// the result is empty when `map` is null. Candidates are compared by address and never
// dereferenced, so pointers to deleted points are dropped without being read.
std::vector<vctPoint*> LivePoints(const vctMap* map, const std::vector<vctPoint*>& points)
{
    std::vector<vctPoint*> live;
    if (!map)
        return live;
    for (vctPoint* candidate : points)
        for (const auto& path : map->GetPaths())
            if (std::any_of(path->GetPoints().begin(), path->GetPoints().end(),
                            [candidate](const auto& point) { return point.get() == candidate; }))
            {
                live.push_back(candidate);
                break;
            }
    return live;
}

namespace Component
{
namespace
{
// The most recently constructed canvas, returned by GetPathEditCanvas.
PathEditCanvasCtrl* g_stageCanvas = nullptr;

bool IsSelected(const vctPoint& point)
{
    // Only the value 1 counts as selected here, while DrawImageOverlay tests only bit 0.
    return point.GetSelection() == 1;
}
}

PathEditCanvasCtrl* GetPathEditCanvas()
{
    return g_stageCanvas;
}

PathEditCanvasCtrl::PathEditCanvasCtrl(wxWindow* parent, const vctProjectContext& context, wxWindowID id,
                                       const wxPoint& pos, const wxSize& size, long style)
    : ImageCanvasCtrl(parent, id, true, BLOCK_SIZE, BLOCK_SIZE, pos, size, style), m_context(context)
{
    m_context.subject.Attach(this);
    g_stageCanvas = this;
}

PathEditCanvasCtrl::~PathEditCanvasCtrl()
{
    // Cleared only while it still names this canvas, so a newer canvas stays registered.
    if (g_stageCanvas == this)
        g_stageCanvas = nullptr;
    ClearImage();
}

// Null leaves everything unchanged and returns false; otherwise the selection and mode are reset,
// and true is returned even when the picture could not be shown.
bool PathEditCanvasCtrl::SetMap(vctMap* map)
{
    if (!map)
        return false;
    m_map = map;
    m_selection.clear();
    m_mode = MODE_IDLE;
    SetScrollRate(1, 1);
    if (!SetImage(map->GetMapImage()))
    {
        // A plan that cannot be decoded: the stage stays empty, the program goes on.
        ClearImage();
        VctLogMessage("the map image can not be shown: " + map->GetFilePath());
    }
    Refresh();
    return true;
}

double PathEditCanvasCtrl::ZoomIn()
{
    const double before = GetZoom();
    const double percent = ImageCanvasCtrl::ZoomIn();
    // Nothing is posted or redrawn when the zoom did not change, for example at the largest zoom.
    if (GetZoom() != before)
    {
        PostZoomEvent();
        Refresh();
    }
    return percent;
}

double PathEditCanvasCtrl::ZoomOut()
{
    const double percent = ImageCanvasCtrl::ZoomOut();
    PostZoomEvent();
    Refresh();
    return percent;
}

void PathEditCanvasCtrl::Update(vctMsgMapChange message)
{
    // Only a new image changes what the stage shows; a new name does not.
    if (message.GetKind() != MsgKind::MapImageChanged)
        return;
    // Fit mode is set before the new picture is loaded, so that picture opens fitted to the
    // window.
    SetFitMode(true);
    SetMap(m_context.map());
}

void PathEditCanvasCtrl::Update(vctMsgProject message)
{
    switch (message.GetKind())
    {
    case MsgKind::NewProject:
    case MsgKind::ProjectOpened:
        SetMap(m_context.map());
        break;
    case MsgKind::ProjectRestored:
        // Same map and picture, new points: the view stays where it is.
        m_selection.clear();
        m_mode = MODE_IDLE;
        Refresh();
        break;
    case MsgKind::ProjectClosing:
        // The map is deleted right after this message: nothing of it may stay behind.
        ClearImage();
        m_map = nullptr;
        m_selection.clear();
        m_mode = MODE_IDLE;
        break;
    default:
        break;
    }
}

void PathEditCanvasCtrl::Update(vctMsgEditPath message)
{
    // Messages that name no sender are ignored.
    if (message.GetSender() == MSG_SENDER_UNSET)
        return;
    switch (message.GetKind())
    {
    case MsgKind::ListPointSelected:
        if (const vctPath* path = m_map ? m_map->FindPathByIndex(message.PathId) : nullptr)
            if (const vctPoint* point = path->GetPoint(message.PointIndex))
            {
                CenterOn(point->X, point->Y);
                Refresh();
            }
        break;
    case MsgKind::PathDeleted:
    case MsgKind::PointsDeleted:
    case MsgKind::PathPointsChanged:
    case MsgKind::PointAnchorChanged:
    case MsgKind::ListPointsSelected:
    case MsgKind::CanvasSelectionCleared:
        Refresh();
        break;
    default:
        break;
    }
}

void PathEditCanvasCtrl::DrawImageOverlay(wxGraphicsContext& gc)
{
    if (!m_map)
        return;
    // Lines and outlines never get thinner than one window pixel, however far out the zoom.
    const double hairline = 1.0 / GetZoom();
    const auto pen = [&](const wxColour& colour, double width) {
        return gc.CreatePen(wxGraphicsPenInfo(colour).Width(std::max(width, hairline)));
    };
    // Points outside the window are not drawn at all.
    const wxPoint2DDouble topLeft = WindowToImage(-POINT_DIAMETER * GetZoom(), -POINT_DIAMETER * GetZoom());
    const wxPoint2DDouble bottomRight = WindowToImage(GetCanvasClientSize().x + POINT_DIAMETER * GetZoom(),
                                                      GetCanvasClientSize().y + POINT_DIAMETER * GetZoom());
    const auto inView = [&](const vctPoint& point) {
        return point.X >= topLeft.m_x && point.X <= bottomRight.m_x && point.Y >= topLeft.m_y &&
               point.Y <= bottomRight.m_y;
    };
    for (const auto& path : m_map->GetPaths())
    {
        const auto& points = path->GetPoints();
        if (points.empty())
            continue;
        wxGraphicsPath line = gc.CreatePath();
        // The line starts at the first point and then joins only the anchors; points that are not
        // anchors are passed over.
        line.MoveToPoint(points.front()->X, points.front()->Y);
        for (const auto& point : points)
            if (point->IsAnchor)
                line.AddLineToPoint(point->X, point->Y);
        gc.SetPen(pen(path->PathColor, path->GetWidth()));
        gc.StrokePath(line);

        const wxGraphicsPen outline = pen(*wxBLACK, 1);
        const wxGraphicsPen discPen = pen(path->PointColor, 1);
        for (const auto& point : points)
        {
            if (!point->IsAnchor || !inView(*point))
                continue;
            gc.SetPen(outline);
            gc.SetBrush(*wxWHITE_BRUSH);
            // Each anchor gets a white disc with a black outline, centred on the point; a selected
            // anchor also gets a smaller filled disc in the path's point colour.
            gc.DrawEllipse(point->X - POINT_DIAMETER / 2, point->Y - POINT_DIAMETER / 2, POINT_DIAMETER,
                           POINT_DIAMETER);
            if (point->GetSelection() & 1)
            {
                gc.SetPen(discPen);
                gc.SetBrush(wxBrush(path->PointColor));
                gc.DrawEllipse(point->X - SELECTED_DIAMETER / 2, point->Y - SELECTED_DIAMETER / 2, SELECTED_DIAMETER,
                               SELECTED_DIAMETER);
            }
        }
    }
}

void PathEditCanvasCtrl::DrawWindowOverlay(wxDC& dc)
{
    if (m_selectionBox.IsEmpty())
        return;
    // Inverting makes the box visible on any background; the function is set back to wxCOPY so
    // later drawing on this DC is not inverted.
    dc.SetLogicalFunction(wxINVERT);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(m_selectionBox);
    dc.SetLogicalFunction(wxCOPY);
}

void PathEditCanvasCtrl::Post(vctPointEditEvent& event)
{
    event.SetEventObject(this);
    // Queued, so listeners run after the current mouse or key handler has finished.
    GetEventHandler()->AddPendingEvent(event);
}

void PathEditCanvasCtrl::PostSelection(int kind)
{
    vctPointEditEvent event(vctEVT_POINT_EDIT, GetId(), kind);
    event.SetSelection(m_selection);
    Post(event);
}

void PathEditCanvasCtrl::PostSelectionCount()
{
    // Exactly one point reports PE_SELECT_ONE; any other count, an empty selection included,
    // reports PE_SELECT_MANY.
    PostSelection(m_selection.size() == 1 ? PE_SELECT_ONE : PE_SELECT_MANY);
}

void PathEditCanvasCtrl::PostMoving(const vctPoint& point)
{
    vctPointEditEvent event(vctEVT_POINT_EDIT, GetId(), PE_MOVING);
    event.SetPosition(point.X, point.Y);
    Post(event);
}

void PathEditCanvasCtrl::PruneSelection()
{
    // Dead pointers must go first, because the selection test below dereferences each point.
    m_selection = LivePoints(m_map, m_selection);
    // The path list may have deselected points since.
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [](const vctPoint* point) { return !IsSelected(*point); }),
                      m_selection.end());
}

bool PathEditCanvasCtrl::IsInSelection(const vctPoint& point) const
{
    // Compared with IsSame rather than by address.
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [&point](const vctPoint* entry) { return entry->IsSame(point); });
}

void PathEditCanvasCtrl::OnLeftDown(wxMouseEvent& event)
{
    // m_busy stops a second press from being handled while this one is still running.
    if (!IsLoaded() || m_busy)
        return;
    m_busy = true;
    m_dragStart = m_dragCurrent = event.GetPosition();
    m_mouseDown = true;
    if (!HasCapture())
        CaptureMouse();
    PruneSelection();

    const wxPoint2DDouble at = WindowToImage(m_dragStart.x, m_dragStart.y);
    vctPoint* hit = nullptr;
    m_mode = MODE_BOX;
    // The first point hit, in map order, on an unlocked path is taken; points of locked paths
    // cannot be grabbed.
    if (m_map)
        for (const auto& path : m_map->GetPaths())
        {
            if (path->IsLocked)
                continue;
            for (const auto& point : path->GetPoints())
                if (point->HitTest(at.m_x, at.m_y))
                {
                    hit = point.get();
                    break;
                }
            if (hit)
                break;
        }

    if (hit)
    {
        m_mode = MODE_DRAG;
        if (IsSelected(*hit))
        {
            // Keeps a multiple selection together for dragging.
            for (const auto& path : m_map->GetPaths())
                for (const auto& point : path->GetPoints())
                    if (IsSelected(*point) && !IsInSelection(*point))
                        m_selection.push_back(point.get());
        }
        else
        {
            // Any other selection on the map is cleared, and the pressed point becomes the only
            // selected point and is made an anchor.
            m_map->SetAllSelection(0, true);
            m_selection.assign(1, hit);
            hit->SetSelection(1, true);
            hit->IsAnchor = true;
        }
        PostSelectionCount();
    }
    else
    {
        m_selection.clear();
        if (m_map)
            m_map->SetAllSelection(0, true);
        vctPointEditEvent cleared(vctEVT_POINT_EDIT, GetId(), PE_SELECT_NONE);
        Post(cleared);
    }
    m_busy = false;
    Refresh();
    event.Skip();
}

void PathEditCanvasCtrl::MoveSelectedPoints(double dx, double dy, bool respace)
{
    if (!m_map)
        return;
    std::vector<vctPath*> paths;
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    // The box around all selected points of unlocked paths; when none is selected minX stays above
    // maxX and nothing moves.
    for (const auto& path : m_map->GetPaths())
    {
        if (path->IsLocked)
            continue;
        paths.push_back(path.get());
        for (const auto& point : path->GetPoints())
            if (IsSelected(*point))
            {
                minX = std::min(minX, point->X);
                maxX = std::max(maxX, point->X);
                minY = std::min(minY, point->Y);
                maxY = std::max(maxY, point->Y);
            }
    }
    if (minX > maxX)
        return;
    // The selection moves as one piece and stops at the edges of the map; a point that
    // already lies outside is never pushed further out.
    const double lastX = m_map->GetWidth() - 1;
    const double lastY = m_map->GetHeight() - 1;
    // With a map 100 wide (last column 99) and a selection spanning x 90 to 95, dx 10 becomes 4;
    // with minX at -3, dx -2 becomes 0.
    dx = std::clamp(dx, std::min(-minX, 0.0), std::max(lastX - maxX, 0.0));
    dy = std::clamp(dy, std::min(-minY, 0.0), std::max(lastY - maxY, 0.0));

    for (vctPath* path : paths)
    {
        for (const auto& point : path->GetPoints())
        {
            if (!IsSelected(*point))
                continue;
            point->X += dx;
            point->Y += dy;
            // Moving events are sent only while the selection holds a single point, with its new
            // position.
            if (m_selection.size() == 1)
                PostMoving(*point);
        }
        path->UpdateAnchors();
        // Arrow keys respace at once; a mouse drag respaces only in EndMouseDrag.
        if (respace)
            path->RespacePoints();
    }
}

void PathEditCanvasCtrl::OnMotion(wxMouseEvent& event)
{
    m_dragCurrent = event.GetPosition();
    if (m_mouseDown && event.Dragging() && event.LeftIsDown())
    {
        if (m_mode == MODE_BOX)
        {
            // The box is stored in window coordinates, normalised so either corner may lead.
            m_selectionBox = wxRect(wxPoint(std::min(m_dragStart.x, m_dragCurrent.x), std::min(m_dragStart.y, m_dragCurrent.y)),
                                    wxPoint(std::max(m_dragStart.x, m_dragCurrent.x), std::max(m_dragStart.y, m_dragCurrent.y)));
        }
        else if (m_mode == MODE_DRAG)
        {
            m_moved = true;
            PruneSelection();
            // A window-pixel step is step / zoom map pixels, whatever the scroll position.
            const wxPoint step = m_dragCurrent - m_dragStart;
            // At zoom 2, a 10-pixel mouse step moves the points by 5 map pixels.
            MoveSelectedPoints(step.x / GetZoom(), step.y / GetZoom(), false);
            // Each step is measured from the last motion, not from the press.
            m_dragStart = m_dragCurrent;
        }
        Refresh();
    }
    event.Skip();
}

void PathEditCanvasCtrl::OnLeftUp(wxMouseEvent& event)
{
    // The capture is released even when no gesture is under way.
    if (HasCapture())
        ReleaseMouse();
    if (!m_mouseDown)
    {
        event.Skip();
        return;
    }
    m_mouseDown = false;
    PruneSelection();
    if (m_mode == MODE_BOX)
    {
        if (m_map)
            for (const auto& path : m_map->GetPaths())
            {
                if (path->IsLocked)
                    continue;
                for (const auto& point : path->GetPoints())
                {
                    const wxPoint2DDouble at = ImageToWindow(point->X, point->Y);
                    // Each point's window position is tested against the box, with its right and
                    // bottom edges excluded.
                    if (at.m_x >= m_selectionBox.x && at.m_x < m_selectionBox.x + m_selectionBox.width &&
                        at.m_y >= m_selectionBox.y && at.m_y < m_selectionBox.y + m_selectionBox.height)
                    {
                        point->SetSelection(1, true);
                        m_selection.push_back(point.get());
                    }
                }
            }
        m_selectionBox = wxRect();
        m_mode = MODE_IDLE;
        // Nothing is posted when the box caught no point; the press has already reported
        // PE_SELECT_NONE.
        if (!m_selection.empty())
            PostSelectionCount();
    }
    else if (m_mode == MODE_DRAG)
    {
        EndMouseDrag();
    }
    m_moved = false;
    Refresh();
    event.Skip();
}

void PathEditCanvasCtrl::EndMouseDrag()
{
    // Every path is respaced once the drag ends, locked paths included.
    if (m_map)
        for (const auto& path : m_map->GetPaths())
            path->RespacePoints();
    // The move first: it is the edit, the selection after it only a look.
    if (m_moved)
        PostSelection(PE_MOVE_DONE);
    PostSelectionCount();
}

void PathEditCanvasCtrl::OnCaptureLost()
{
    // Another window took the mouse in the middle of a gesture: finish it where it is.
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    // A drag is completed as if released; a box is thrown away without selecting anything.
    if (m_mode == MODE_DRAG)
        EndMouseDrag();
    m_selectionBox = wxRect();
    if (m_mode == MODE_BOX)
        m_mode = MODE_IDLE;
    m_moved = false;
    Refresh();
}

void PathEditCanvasCtrl::OnMouseWheel(wxMouseEvent& event)
{
    if (!IsLoaded())
        return;
    // A positive rotation zooms in, any other zooms out. The event is not skipped, so the wheel
    // never scrolls the stage.
    if (event.GetWheelRotation() > 0)
    {
        if (CanZoomIn())
            ZoomIn();
    }
    else if (CanZoomOut())
    {
        ZoomOut();
    }
}

void PathEditCanvasCtrl::OnMouseEnter(wxMouseEvent& event)
{
    // Taking the focus lets the keys act on the stage without a click first.
    SetFocus();
    event.Skip();
}

void PathEditCanvasCtrl::RequestDelete()
{
    if (!m_map)
        return;
    vctPointDeletions deletions;
    // Each path index maps to its selected points' indices, in path order.
    for (const auto& path : m_map->GetPaths())
        for (const auto& point : path->GetPoints())
            if (IsSelected(*point))
                deletions[path->GetIndex()].push_back(point->GetIndex());
    if (deletions.empty())
        return;
    // Deletion is posted only after a yes; nothing is changed here.
    if (ShowUserMessage(_("Are you sure to delete selected item?"), wxYES_NO | wxICON_INFORMATION) != wxYES)
        return;
    vctPointEditEvent event(vctEVT_POINT_EDIT, GetId(), PE_DELETE);
    event.SetDeletions(deletions);
    Post(event);
}

void PathEditCanvasCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The live key state also counts Control when the event itself does not carry it.
    const bool control = event.ControlDown() || wxGetKeyState(WXK_CONTROL);
    // Control makes an arrow key move 5 map pixels instead of 1.
    const int step = event.ControlDown() ? 5 : 1;
    PruneSelection();
    const bool zoomIn = key == '+' || key == '=' || key == WXK_NUMPAD_ADD; // '=' carries '+' on most keyboards
    const bool zoomOut = key == '-' || key == WXK_NUMPAD_SUBTRACT;
    const bool fit = key == '0' || key == WXK_NUMPAD0;
    if (control && (zoomIn || zoomOut || fit))
    {
        if (zoomIn)
            ZoomIn();
        else if (zoomOut)
            ZoomOut();
        else
            FitToWindow();
        PostZoomEvent();
        Refresh();
        return;
    }
    switch (key)
    {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        RequestDelete();
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        // m_moved makes the key release report PE_MOVE_DONE.
        m_moved = true;
        MoveSelectedPoints(-step, 0, true);
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        m_moved = true;
        MoveSelectedPoints(0, -step, true);
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        m_moved = true;
        MoveSelectedPoints(step, 0, true);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        m_moved = true;
        MoveSelectedPoints(0, step, true);
        break;
    default:
        // Every other key belongs to someone else: the menu shortcuts work over the stage.
        m_moved = false;
        event.Skip();
        return;
    }
    Refresh();
}

void PathEditCanvasCtrl::OnKeyUp(wxKeyEvent&)
{
    // Auto-repeated arrow presses end in one PE_MOVE_DONE, sent when the key is released.
    if (m_moved)
    {
        PruneSelection();
        PostSelection(PE_MOVE_DONE);
    }
    m_moved = false;
}
}
