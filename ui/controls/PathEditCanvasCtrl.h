// The stage canvas: the current map with all its paths, where the author picks, box-selects,
// drags, nudges and deletes points. It edits positions, selection and anchors in the model
// directly and reports every selection, move and delete request with vctPointEditEvent.
#pragma once

#include "model/ProjectContext.h"
#include "model/notify/Observer.h"
#include "ui/controls/ImageCanvasCtrl.h"

#include <map>
#include <vector>

class vctMap;
class vctPoint;

// What a vctPointEditEvent reports.
enum vctPointEditKind : int
{
    PE_SELECT_ONE = 1,
    PE_SELECT_MANY = 2,
    PE_MOVING = 4,
    PE_MOVE_DONE = 8,
    PE_DELETE = 16,
    PE_SELECT_NONE = 32
};

// Point indexes grouped by the Index of their path.
using vctPointDeletions = std::map<int, std::vector<int>>;

class vctPointEditEvent : public wxCommandEvent
{
public:
    vctPointEditEvent(wxEventType type = wxEVT_NULL, int id = 0, int kind = 0)
        : wxCommandEvent(type, id), m_kind(kind)
    {
    }
    wxEvent* Clone() const override { return new vctPointEditEvent(*this); }

    int GetKind() const { return m_kind; }
    // PE_DELETE: the points to delete.
    const vctPointDeletions& GetDeletions() const { return m_deletions; }
    void SetDeletions(const vctPointDeletions& deletions) { m_deletions = deletions; }
    // PE_SELECT_ONE, PE_SELECT_MANY, PE_MOVE_DONE: the canvas's selection when posted.
    const std::vector<vctPoint*>& GetSelection() const { return m_selection; }
    void SetSelection(const std::vector<vctPoint*>& selection) { m_selection = selection; }
    // PE_MOVING: the new position of the one selected point, map image pixels.
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    void SetPosition(double x, double y)
    {
        m_x = x;
        m_y = y;
    }

private:
    vctPointDeletions m_deletions;
    std::vector<vctPoint*> m_selection;
    double m_x = 0;
    double m_y = 0;
    int m_kind;
};

wxDECLARE_EVENT(vctEVT_POINT_EDIT, vctPointEditEvent);

// The entries of `points` that are still points of `map`, in their order: edit events are
// queued, and the points they name may have been deleted meanwhile.
std::vector<vctPoint*> LivePoints(const vctMap* map, const std::vector<vctPoint*>& points);

namespace Component
{
class PathEditCanvasCtrl : public ImageCanvasCtrl, public Observer
{
public:
    static constexpr int WINDOW_ID = 6016;
    static constexpr int BLOCK_SIZE = 1000;
    // Side of a point's circle and of its selected disc, map image pixels.
    static constexpr double POINT_DIAMETER = 10;
    static constexpr double SELECTED_DIAMETER = 6;

    enum Mode : int
    {
        MODE_IDLE = 0,
        MODE_BOX = 1,  // the press hit no point of an unlocked path
        MODE_DRAG = 3  // the press hit a point
    };

    // Registers with the context's subject and becomes the application's stage canvas.
    PathEditCanvasCtrl(wxWindow* parent, const vctProjectContext& context, wxWindowID id = WINDOW_ID,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxWANTS_CHARS);
    ~PathEditCanvasCtrl() override;

    // False for a null map. Otherwise shows the map; a map image that cannot be shown
    // leaves the canvas empty with a line in the runtime log.
    bool SetMap(vctMap* map);
    vctMap* GetMap() const { return m_map; }

    // ZoomIn posts a zoom event and refreshes when the zoom changed; ZoomOut always does.
    double ZoomIn() override;
    double ZoomOut() override;

    void Update(vctMsgMapChange message) override;
    void Update(vctMsgProject message) override;
    void Update(vctMsgEditPath message) override;
    using Observer::Update;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

    const std::vector<vctPoint*>& GetSelection() const { return m_selection; }
    int GetMode() const { return m_mode; }
    // The rubber band of a box selection, window pixels; empty otherwise.
    const wxRect& GetSelectionBox() const { return m_selectionBox; }

protected:
    void DrawImageOverlay(wxGraphicsContext& gc) override;
    void DrawWindowOverlay(wxDC& dc) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent& event) override;
    void OnMouseWheel(wxMouseEvent& event) override;
    void OnMouseEnter(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnKeyUp(wxKeyEvent& event) override;
    void OnCaptureLost() override;

private:
    void Post(vctPointEditEvent& event);
    void PostSelection(int kind);
    void PostSelectionCount();
    void PostMoving(const vctPoint& point);
    // Forgets entries of the selection that are no longer points of the map (the frame
    // deletes points after the canvas reported them) or no longer selected.
    void PruneSelection();
    bool IsInSelection(const vctPoint& point) const;
    // Moves every selected point of every unlocked path by (dx, dy) map pixels, as far as
    // the whole selection stays on the map. Returns the point moved when it is the only one.
    void MoveSelectedPoints(double dx, double dy, bool respace);
    void RequestDelete();
    void EndMouseDrag();

    vctProjectContext m_context;
    vctMap* m_map = nullptr;
    std::vector<vctPoint*> m_selection;
    int m_mode = MODE_IDLE;
    wxPoint m_dragStart;
    wxPoint m_dragCurrent;
    bool m_mouseDown = false;
    bool m_moved = false;
    wxRect m_selectionBox;
    bool m_busy = false;
};

// The application's one stage canvas, or nullptr while there is none.
PathEditCanvasCtrl* GetPathEditCanvas();
}
