/*
 * Shows a scene's panorama and draws each hotspot of the current vctPoint over it with its
 * picture, caption and frame. A panorama is either decoded whole or shown from a reduced copy,
 * with full-size parts read as needed. The mouse handlers share press state: OnLeftDown picks
 * adding, dragging or box selection from m_addMode and a hit test, OnMotion stretches the box or
 * calls DragSelection, and OnLeftUp finishes through EndAdd or a box selection. Geometry and
 * selection flags are written into the hotspots directly, while additions, deletions, rectangle
 * changes and selections reach the owner as queued vctHotspotEvent. WindowRect and DrawHotspot
 * round zoom and origin the same way, so hit tests match what is drawn.
 */
#include "ui/controls/HotspotCanvasCtrl.h"

#include "model/Hotspot.h"
#include "model/Point.h"
#include "base/PictureReader.h"
#include "base/PictureRegion.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "ui/art/ControlArt.h"
#include "ui/controls/ProgressDialog.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Defines the event type declared in the header; every event the canvas posts uses it.
wxDEFINE_EVENT(vctEVT_HOTSPOT, vctHotspotEvent);

namespace Component
{
namespace
{
// A drag shorter than this (window pixels) in add mode is a click.
constexpr int CLICK_SLOP = 3;
// Side of a hotspot added by a click, window pixels: the same on screen at every zoom.
constexpr double CLICKED_SIDE = 40;

// Shows a progress window with Cancel once a reading has taken more than a second; false
// once Cancel was pressed. Copies share the window.
class SlowReadProgress
{
public:
    // The stopwatch starts when the State is made, so the one-second wait counts from
    // construction. The dialog is parented to the top-level window so that it can be
    // application-modal.
    explicit SlowReadProgress(wxWindow* owner) : m_state(std::make_shared<State>())
    {
        m_state->owner = wxGetTopLevelParent(owner);
    }

    // `done` is scaled to the dialog's range of 100, so 0.42 becomes Update(42). Before the first
    // second is up no window exists and the call returns true, so reading goes on.
    bool operator()(double done) const
    {
        State& state = *m_state;
        // The dialog is created at most once, on the first call after 1000 ms; later calls only
        // update it.
        if (!state.window && state.clock.Time() > 1000)
            state.window = std::make_unique<vctProgressDialog>(UserMessageTitle(), _("Reading the panorama..."), 100,
                                                               state.owner,
                                                               wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        return !state.window || state.window->Update(static_cast<int>(done * 100));
    }

private:
    struct State
    {
        wxWindow* owner = nullptr;
        wxStopWatch clock;
        std::unique_ptr<vctProgressDialog> window;
    };
    std::shared_ptr<State> m_state;
};

// Inclusive rectangle between two points in either order: a=(10,5) and b=(7,9) give x 7, y 5,
// width 4, height 5. Because of the +1, points that coincide still give a 1x1 rectangle, which is
// not empty.
wxRect Spanned(const wxPoint& a, const wxPoint& b)
{
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1);
}

// The normal picture at the canvas's zoom.
wxBitmap ScaledPicture(const wxImage& normal, double zoom)
{
    // A null bitmap tells DrawHotspot that there is no picture to draw.
    if (!normal.IsOk())
        return wxBitmap();
    const int bw = normal.GetWidth();
    const int bh = normal.GetHeight();
    wxImage scaled = normal;
    // No rescale at zoom 1, or when a side would fall to one pixel or less: a 40x20 picture at
    // zoom 0.05 gives 2x1 and is drawn unscaled.
    if (bw * zoom > 1 && bh * zoom > 1 && zoom != 1.0)
    {
        if (scaled.HasMask())
            scaled.InitAlpha(); // else the mask colour bleeds into the edges
        // Sizes are truncated: 45 pixels at zoom 1.5 give 67.
        scaled.Rescale(static_cast<int>(bw * zoom), static_cast<int>(bh * zoom));
    }
    return wxBitmap(scaled);
}

// Where a hotspot's caption and picture start (window pixels).
struct CaptionPlacement
{
    wxPoint text;
    wxPoint picture;
};

// The caption (`textSize`, drawn) beside the picture (`pictureSize`, unzoomed) as the
// alignment says, inside `box`.
CaptionPlacement PlaceCaption(int align, const wxRect& box, const wxSize& textSize, const wxSize& pictureSize,
                              double zoom)
{
    // `free` is the box width left beside the text. For left and right alignment the text and
    // picture pair is centred across the box but never starts left of it. Example: box x 100,
    // width 200, text 60, picture 40, zoom 1: free 140, so the pair starts at 150. Top and bottom
    // alignment stack the two and centre the stack vertically.
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    const int tw = textSize.x, th = textSize.y;
    const int bw = pictureSize.x, bh = pictureSize.y;
    const double bwz = bw * zoom;
    const double bhz = bh * zoom;
    const int free = w - tw;
    CaptionPlacement place;
    switch (align)
    {
    case ALIGN_LEFT:
        place.text = wxPoint(x + static_cast<int>(std::max(0.0, (free - bwz) / 2)), y + std::max(0, (h - th) / 2));
        place.picture = wxPoint(place.text.x + tw, y + static_cast<int>((h - bhz) / 2));
        break;
    case ALIGN_RIGHT:
        place.picture =
            wxPoint(x + static_cast<int>(std::max(0.0, (free - bwz) / 2)), y + static_cast<int>((h - bhz) / 2));
        place.text = wxPoint(place.picture.x + static_cast<int>((bw + 1) * zoom), y + (h - th) / 2);
        break;
    case ALIGN_TOP:
        place.text = wxPoint(x + free / 2, y + static_cast<int>((h - th - bhz) / 2));
        place.picture = wxPoint(x + static_cast<int>((w - bwz) / 2), place.text.y + th);
        break;
    case ALIGN_BOTTOM:
        place.picture =
            wxPoint(x + static_cast<int>((w - bwz) / 2), y + static_cast<int>(std::max(0.0, (h - bhz - th) / 2)));
        place.text = wxPoint(x + std::max(0, (w - tw) / 2), place.picture.y + static_cast<int>((bh + 1) * zoom));
        break;
    default:
        break;
    }
    return place;
}

// The hotspot's outline and, when it is selected, its eight handles.
void DrawHotspotFrame(wxDC& dc, const wxRect& box, bool selected)
{
    // The clip is 3 pixels wider on each side so that handles standing out of the box are drawn.
    // The solid black outline overdrawn with white dots stays visible on both light and dark
    // pictures.
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    dc.SetClippingRegion(x - 3, y - 3, w + 6, h + 6);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(x, y, w, h);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(x, y, w, h);
    if (selected)
    {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(wxPen(*wxBLUE, 1));
        for (const HotspotHandle& handle : HandlesOf(box))
            dc.DrawRectangle(handle.square);
    }
    dc.DestroyClippingRegion();
}
}

HotspotCanvasCtrl::HotspotCanvasCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : ImageCanvasCtrl(parent, id, false, 1000, 1000, pos, size, style), m_addCursor(ControlArt::HotspotAddCursor())
{
    SetName("panel");
}

// The hotspot canvas works on its own copy in m_image, and that copy is what AcceptImage is given.
bool HotspotCanvasCtrl::SetImage(const wxImage& image, bool fit)
{
    if (!image.IsOk())
        return false;
    m_image = image;
    if (!AcceptImage(&m_image))
        return false;
    ShowLoaded(fit);
    return true;
}

// The header facts are read first, so that the size decides between a whole decode and a reduced
// copy.
bool HotspotCanvasCtrl::LoadPicture(const wxString& path, bool fit)
{
    PictureFacts facts;
    PictureProblem problem;
    if (!ReadPictureFacts(path, facts, &problem))
    {
        VctLogMessage("panorama not read: " + problem.text);
        return false;
    }
    if (facts.size.x <= WHOLE_PICTURE_SIDE && facts.size.y <= WHOLE_PICTURE_SIDE)
    {
        const wxImage whole = ReadPicture(path, &problem);
        if (!whole.IsOk())
            VctLogMessage("panorama not read: " + problem.text);
        return whole.IsOk() && SetImage(whole, fit);
    }
    // The reduced copy is the largest reduction whose sides stay within the whole-picture
    // limit; zooms above it read the full-size parts in view.
    int shift = 1;
    // The shift starts at 1 because the picture is already over the limit. For 30000x12000:
    // 30000>>1 is 15000, still over 8192; 30000>>2 is 7500, so the shift is 2. MAX_REGION_SHIFT
    // caps it even if the sides are still too large.
    while (shift < MAX_REGION_SHIFT && std::max(facts.size.x, facts.size.y) >> shift > WHOLE_PICTURE_SIDE)
        ++shift;
    const wxImage reduced =
        ReadPictureRegion(path, wxRect(facts.size), shift, &problem, SlowReadProgress(this));
    if (!reduced.IsOk())
    {
        VctLogMessage("panorama not read: " + problem.text);
        return false;
    }
    // The whole-picture copy is dropped because this picture is shown through the reduced copy and
    // `source`. The lambda captures `path` by value and reads each requested area at shift 0, with
    // its own one-second progress timer per call.
    m_image.Destroy();
    auto source = [this, path](const wxRect& area) {
        PictureProblem partProblem;
        const wxImage part = ReadPictureRegion(path, area, 0, &partProblem, SlowReadProgress(this));
        if (!part.IsOk())
            VctLogMessage("panorama part not read: " + partProblem.text);
        return part;
    };
    if (!AcceptPicture(facts.size, reduced, shift, source))
        return false;
    ShowLoaded(fit);
    return true;
}

// A scroll rate of 1 makes scroll units equal to pixels. Fitting happens only when a picture is
// loaded and `fit` is set; otherwise the view is only updated.
void HotspotCanvasCtrl::ShowLoaded(bool fit)
{
    SetScrollRate(1, 1);
    SetFitMode(fit);
    if (IsLoaded() && fit)
        FitToWindow();
    else
        UpdateView();
    Refresh();
}

// The selection is emptied because its pointers belong to the previous point's hotspots; the
// hotspots' own selection flags are left as they are.
bool HotspotCanvasCtrl::SetPoint(vctPoint* point)
{
    m_point = point;
    m_selection.clear();
    return true;
}

// Leaving add mode resets m_mode to idle and restores the default cursor.
void HotspotCanvasCtrl::SetAddMode(bool on)
{
    m_addMode = on;
    m_mode = on ? MODE_ADD : MODE_IDLE;
    SetCursor(on ? m_addCursor : wxNullCursor);
}

// SetHotspots copies the vector, so clearing m_selection afterwards does not empty the event. The
// hotspots' selection flags are not reset here.
void HotspotCanvasCtrl::DeleteSelected()
{
    Post(HOTSPOT_DELETE, m_selection);
    m_selection.clear();
}

// AddPendingEvent queues the event, so the owner handles it after the current handler returns. For
// a selection, the position is the first selected hotspot's scene position.
void HotspotCanvasCtrl::Post(int kind, const std::vector<vctHotspot*>& hotspots)
{
    vctHotspotEvent event(vctEVT_HOTSPOT, GetId(), kind);
    event.SetEventObject(this);
    event.SetHotspots(hotspots);
    if (kind == HOTSPOT_SELECTED && !hotspots.empty())
        event.SetPosition(wxPoint2DDouble(hotspots.front()->GetX(), hotspots.front()->GetY()));
    GetEventHandler()->AddPendingEvent(event);
}

void HotspotCanvasCtrl::PostRect(int kind, const wxRect2DDouble& rect, const wxPoint2DDouble& position)
{
    vctHotspotEvent event(vctEVT_HOTSPOT, GetId(), kind);
    event.SetEventObject(this);
    event.SetRect(rect);
    event.SetPosition(position);
    GetEventHandler()->AddPendingEvent(event);
}

// Hotspots are matched by GetIndex, not by pointer.
bool HotspotCanvasCtrl::IsSelected(const vctHotspot& hotspot) const
{
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [&hotspot](const vctHotspot* selected) { return selected->GetIndex() == hotspot.GetIndex(); });
}

// Scaled position and origin are truncated separately, as in DrawHotspot: x 10.6 at zoom 2 with
// origin 5.7 gives 21 - 5 = 16.
wxRect HotspotCanvasCtrl::WindowRect(const vctHotspot& hotspot) const
{
    // Exactly where DrawWindowOverlay draws it, so that the handles are hit where they show.
    const double zoom = GetZoom();
    const wxPoint2DDouble origin = GetOrigin();
    return wxRect(static_cast<int>(hotspot.GetX() * zoom) - static_cast<int>(origin.m_x),
                  static_cast<int>(hotspot.GetY() * zoom) - static_cast<int>(origin.m_y),
                  static_cast<int>(hotspot.GetExtentWidth() * zoom), static_cast<int>(hotspot.GetExtentHeight() * zoom));
}

// Handles exist only while exactly one hotspot is selected.
int HotspotCanvasCtrl::HitTestHandle(const wxPoint& windowPoint) const
{
    if (m_selection.size() != 1)
        return 0;
    return HandleAt(WindowRect(*m_selection.front()), windowPoint);
}

// Opposite edges share a cursor, and so do opposite corners; 0 and any other value give the
// standard arrow.
void HotspotCanvasCtrl::ShowHandleCursor(int flags)
{
    switch (flags)
    {
    case HANDLE_TOP:
    case HANDLE_BOTTOM:
        SetCursor(wxCursor(wxCURSOR_SIZENS));
        break;
    case HANDLE_RIGHT:
    case HANDLE_LEFT:
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        break;
    case HANDLE_TOP | HANDLE_RIGHT:
    case HANDLE_BOTTOM | HANDLE_LEFT:
        SetCursor(wxCursor(wxCURSOR_SIZENESW));
        break;
    case HANDLE_BOTTOM | HANDLE_RIGHT:
    case HANDLE_TOP | HANDLE_LEFT:
        SetCursor(wxCursor(wxCURSOR_SIZENWSE));
        break;
    case HANDLE_MOVE:
        SetCursor(wxCursor(wxCURSOR_SIZING));
        break;
    default:
        SetCursor(*wxSTANDARD_CURSOR);
    }
}

// Capturing the mouse makes the release arrive even outside the window. Without a point or a
// loaded picture the press only records its position.
void HotspotCanvasCtrl::OnLeftDown(wxMouseEvent& event)
{
    if (!HasCapture())
        CaptureMouse();
    m_pressPoint = m_currentPoint = event.GetPosition();
    m_mouseDown = true;
    SetFocus();
    if (!m_point || !IsLoaded())
    {
        event.Skip();
        return;
    }
    if (m_addMode)
    {
        m_adding = true;
        m_selectionBox = wxRect();
    }
    else
    {
        // Handles are tested against the selection as it was before this press.
        m_handleFlags = HitTestHandle(m_pressPoint);
        ShowHandleCursor(m_handleFlags);
        vctHotspot* hit = nullptr;
        for (const auto& hotspot : m_point->GetHotspots())
        {
            // The handles stand out of the frame: a press on one hits its hotspot.
            if (WindowRect(*hotspot).Inflate(HANDLE_SIDE / 2 + HANDLE_GRAB).Contains(m_pressPoint))
            {
                hit = hotspot.get();
                break;
            }
        }
        // The first hotspot, in the model's order, whose rectangle grown by the handle size
        // contains the press wins.
        m_mode = hit ? MODE_DRAG : MODE_IDLE;
        // A press on a hotspot that is already flagged keeps the selection and adds every other
        // flagged hotspot, so that all of them move together.
        if (hit && hit->GetSelection() == 1)
        {
            for (const auto& hotspot : m_point->GetHotspots())
                if (hotspot->GetSelection() == 1 && !IsSelected(*hotspot))
                    m_selection.push_back(hotspot.get());
            Post(HOTSPOT_SELECTED, m_selection);
        }
        else if (hit)
        {
            m_point->SetAllHotspotSelection(0);
            m_selection.clear();
            m_selection.push_back(hit);
            hit->SetSelection(1);
            Post(HOTSPOT_SELECTED, m_selection);
        }
        else
        {
            m_selection.clear();
            m_point->SetAllHotspotSelection(0);
            Post(HOTSPOT_NONE_SELECTED);
        }
    }
    Refresh();
    event.Skip();
}

// dx and dy are in scene pixels. With several hotspots selected each flagged one is moved and kept
// in the scene, but no HOTSPOT_CHANGED is posted.
void HotspotCanvasCtrl::DragSelection(double dx, double dy)
{
    const wxSize scene = GetSceneSize();
    if (m_selection.size() > 1)
    {
        for (vctHotspot* hotspot : m_selection)
            if (hotspot->GetSelection() == 1)
            {
                wxRect2DDouble r = hotspot->GetRect();
                r.m_x += dx;
                r.m_y += dy;
                hotspot->SetRect(KeepInScene(r, scene, true));
            }
        m_pressPoint = m_currentPoint;
        return;
    }
    // A press on a single hotspot away from its handles leaves m_handleFlags at 0, so nothing
    // moves.
    if (m_selection.empty() || m_handleFlags == 0)
    {
        m_pressPoint = m_currentPoint;
        return;
    }
    vctHotspot* hotspot = m_selection.front();
    wxRect2DDouble r = hotspot->GetRect();
    if (m_handleFlags == HANDLE_MOVE)
    {
        r.m_x += dx;
        r.m_y += dy;
        r = KeepInScene(r, scene, true);
    }
    else
    {
        // Right and bottom handles change the size; left and top handles move that edge while the
        // opposite edge stays: x 100, width 50, dx -10 gives x 90, width 60.
        if (m_handleFlags & HANDLE_RIGHT)
            r.m_width += dx;
        if (m_handleFlags & HANDLE_BOTTOM)
            r.m_height += dy;
        if (m_handleFlags & HANDLE_LEFT)
        {
            r.m_x += dx;
            r.m_width -= dx;
        }
        if (m_handleFlags & HANDLE_TOP)
        {
            r.m_y += dy;
            r.m_height -= dy;
        }
        // Because a dropped step leaves m_pressPoint unchanged, the next motion carries the whole
        // distance since the last applied step.
        if (r.m_width < MIN_EXTENT || r.m_height < MIN_EXTENT)
            return; // the step is dropped; the next one starts from the last applied
        r = KeepInScene(r, scene, false);
        if (r.m_width < MIN_EXTENT || r.m_height < MIN_EXTENT)
            return;
    }
    hotspot->SetRect(r);
    PostRect(HOTSPOT_CHANGED, r, wxPoint2DDouble(r.m_x, r.m_y));
    m_pressPoint = m_currentPoint;
}

void HotspotCanvasCtrl::OnMotion(wxMouseEvent& event)
{
    m_currentPoint = event.GetPosition();
    // Both the button state and m_mouseDown are needed, so a drag that began outside the canvas
    // does nothing.
    const bool held = event.LeftIsDown() && m_mouseDown;
    if (m_adding)
    {
        if (held)
            m_selectionBox = Spanned(m_pressPoint, m_currentPoint);
    }
    else if (m_mode == MODE_ADD)
        SetCursor(m_addCursor);
    else
    {
        if (!held)
            ShowHandleCursor(HitTestHandle(m_currentPoint));
        if (m_mode == MODE_IDLE && held)
            m_selectionBox = Spanned(m_pressPoint, m_currentPoint);
        else if (m_mode == MODE_DRAG && held)
        {
            const double zoom = GetZoom();
            const wxPoint before = m_pressPoint;
            // Window pixels are turned into scene pixels: 6 pixels at zoom 2 move the hotspot by
            // 3.
            DragSelection((m_currentPoint.x - before.x) / zoom, (m_currentPoint.y - before.y) / zoom);
            if (m_pressPoint == before)
                return; // nothing applied
        }
    }
    Refresh();
    event.Skip();
}

// Add mode ends after each press, whether or not a hotspot is made. The model's selection flags
// are cleared before the add is posted.
void HotspotCanvasCtrl::EndAdd(const wxPoint& releasePoint)
{
    m_adding = false;
    m_selectionBox = wxRect();
    if (m_point)
        m_point->SetAllHotspotSelection(0);
    SetAddMode(false);
    const wxSize scene = GetSceneSize();
    const wxPoint2DDouble press = WindowToImage(m_pressPoint.x, m_pressPoint.y);
    // A movement under 3 pixels on both axes counts as a click.
    if (std::abs(releasePoint.x - m_pressPoint.x) < CLICK_SLOP && std::abs(releasePoint.y - m_pressPoint.y) < CLICK_SLOP)
    {
        if (press.m_x < 0 || press.m_y < 0 || press.m_x >= scene.x || press.m_y >= scene.y)
            return; // a click beside the panorama adds nothing
        // The side is 40 window pixels turned into scene pixels, at least MIN_EXTENT: zoom 0.25
        // gives 160, zoom 40 gives 1, raised to 2.
        const double side = std::max(MIN_EXTENT, std::round(CLICKED_SIDE / GetZoom()));
        const wxPoint2DDouble corner(std::floor(press.m_x), std::floor(press.m_y));
        PostRect(HOTSPOT_ADD, wxRect2DDouble(corner.m_x, corner.m_y, side, side), corner);
        return;
    }
    const wxPoint2DDouble release = WindowToImage(releasePoint.x, releasePoint.y);
    // Corners are rounded to whole scene pixels before the rectangle is kept within the scene.
    const double left = std::round(std::min(press.m_x, release.m_x));
    const double top = std::round(std::min(press.m_y, release.m_y));
    const double right = std::round(std::max(press.m_x, release.m_x));
    const double bottom = std::round(std::max(press.m_y, release.m_y));
    const wxRect2DDouble drawn = KeepInScene(wxRect2DDouble(left, top, right - left, bottom - top), scene, false);
    if (drawn.m_width < MIN_EXTENT || drawn.m_height < MIN_EXTENT)
        return; // too thin to be a hotspot
    PostRect(HOTSPOT_ADD, drawn, wxPoint2DDouble(drawn.m_x, drawn.m_y));
}

// A box selection adds the hotspots whose whole window rectangle lies inside the box to the
// selection. It posts HOTSPOT_SELECTED even when nothing was added.
void HotspotCanvasCtrl::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    m_mouseDown = false;
    if (m_adding)
        EndAdd(event.GetPosition());
    else if (m_mode == MODE_IDLE && !m_selectionBox.IsEmpty() && m_point)
    {
        for (const auto& hotspot : m_point->GetHotspots())
        {
            const wxRect r = WindowRect(*hotspot);
            if (m_selectionBox.Contains(r.GetTopLeft()) && m_selectionBox.Contains(r.GetBottomRight())
                && !IsSelected(*hotspot))
            {
                m_selection.push_back(hotspot.get());
                hotspot->SetSelection(1);
            }
        }
        Post(HOTSPOT_SELECTED, m_selection);
        m_selectionBox = wxRect();
    }
    else if (m_mode == MODE_DRAG)
        m_handleFlags = 0;
    Refresh();
    event.Skip();
}

// Press state is reset; m_mode stays, but without m_mouseDown OnMotion does not drag.
void HotspotCanvasCtrl::OnCaptureLost()
{
    m_mouseDown = false;
    m_adding = false;
    m_handleFlags = 0;
    m_selectionBox = wxRect();
    Refresh();
}

// A rotation of zero or less zooms out. The zoom event and the repaint happen only when the zoom
// really changed.
void HotspotCanvasCtrl::OnMouseWheel(wxMouseEvent& event)
{
    if (!IsLoaded())
        return;
    const double before = GetZoom();
    if (event.GetWheelRotation() <= 0)
    {
        if (CanZoomOut())
            ZoomOut();
    }
    else if (CanZoomIn())
        ZoomIn();
    // CanZoomIn still holds at the largest zoom: only a zoom that changed is a step.
    if (GetZoom() != before)
    {
        PostZoomEvent();
        Refresh();
    }
}

void HotspotCanvasCtrl::OnKeyDown(wxKeyEvent& event)
{
    // Control is read from both the key state and the event.
    const bool control = wxGetKeyState(WXK_CONTROL) || event.ControlDown();
    const int key = event.GetKeyCode();
    // The step is in scene pixels, so a nudge moves a hotspot by the same scene distance at every
    // zoom.
    const double step = control ? 5 : 1;
    double dx = 0, dy = 0;
    switch (key)
    {
    case '+':
    case '=':
    case WXK_NUMPAD_ADD:
        if (control)
        {
            ZoomIn();
            PostZoomEvent();
        }
        break;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
        if (control)
        {
            ZoomOut();
            PostZoomEvent();
        }
        break;
    case '0':
    case WXK_NUMPAD0:
        if (control)
        {
            FitToWindow();
            PostZoomEvent();
        }
        break;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        DeleteSelected();
        break;
    case WXK_LEFT:
        dx = -step;
        break;
    case WXK_RIGHT:
        dx = step;
        break;
    case WXK_UP:
        dy = -step;
        break;
    case WXK_DOWN:
        dy = step;
        break;
    default:
        break;
    }
    // Arrow keys move each flagged hotspot in the selection and keep it in the scene; no
    // HOTSPOT_CHANGED is posted.
    if (dx != 0 || dy != 0)
        for (vctHotspot* hotspot : m_selection)
            if (hotspot->GetSelection() == 1)
            {
                wxRect2DDouble r = hotspot->GetRect();
                r.m_x += dx;
                r.m_y += dy;
                hotspot->SetRect(KeepInScene(r, GetSceneSize(), true));
            }
    Refresh();
}

// Greedy wrapping by character: a line takes characters while its measured width fits, and every
// line gets at least one character even if that one is too wide. With 10-pixel characters and
// width 25, "abcde" gives "ab", "cd", "e". Empty text gives one empty line.
std::vector<wxString> HotspotCanvasCtrl::LayoutCaption(wxDC& dc, const wxString& text, bool wrap, int availableWidth)
{
    std::vector<wxString> lines;
    if (!wrap || availableWidth <= 2)
    {
        lines.push_back(text);
        return lines;
    }
    wxString line;
    for (const wxUniChar c : text)
    {
        const wxString longer = line + c;
        if (line.empty() || dc.GetTextExtent(longer).x <= availableWidth)
            line = longer;
        else
        {
            lines.push_back(line);
            line = wxString(c);
        }
    }
    lines.push_back(line);
    return lines;
}

void HotspotCanvasCtrl::DrawWindowOverlay(wxDC& dc)
{
    if (!m_selectionBox.IsEmpty())
    {
        // Inverting makes the box visible on any picture; it is dashed while a hotspot is being
        // added.
        dc.SetLogicalFunction(wxINVERT);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, m_adding ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
        dc.DrawRectangle(m_selectionBox);
        dc.SetLogicalFunction(wxCOPY);
    }
    if (!m_point || !IsLoaded())
        return;
    const wxPoint2DDouble origin = GetOrigin();
    // With the scroll origin as logical origin, hotspots can be drawn at zoomed scene coordinates;
    // resetting it afterwards keeps later drawing in window coordinates.
    dc.SetLogicalOrigin(static_cast<int>(origin.m_x), static_cast<int>(origin.m_y));
    for (const auto& hotspot : m_point->GetHotspots())
        DrawHotspot(dc, *hotspot);
    dc.SetLogicalOrigin(0, 0);
}

void HotspotCanvasCtrl::DrawHotspot(wxDC& dc, const vctHotspot& hotspot)
{
    const double zoom = GetZoom();
    const wxRect box(static_cast<int>(hotspot.GetX() * zoom), static_cast<int>(hotspot.GetY() * zoom),
                     static_cast<int>(hotspot.GetExtentWidth() * zoom),
                     static_cast<int>(hotspot.GetExtentHeight() * zoom));
    // The picture and caption are clipped to the box, at least 1x1.
    dc.SetClippingRegion(box.x, box.y, std::max(1, box.width), std::max(1, box.height));
    const wxImage& normal = hotspot.GetNormalPicture();
    const wxSize pictureSize = normal.IsOk() ? normal.GetSize() : wxSize();
    const wxBitmap picture = ScaledPicture(normal, zoom);
    // The caption gets the box width less the picture's unzoomed width.
    const int available = box.width - pictureSize.x;

    wxString text = hotspot.GetTextValue();
    text.Trim(true).Trim(false);
    // An "H" stands in when there is neither text nor picture, so that an empty hotspot still
    // shows.
    if (text.empty() && !picture.IsOk())
        text = "H";
    vctFontInfo fontInfo = hotspot.GetTextFont();
    // The point size follows the zoom but never falls below 1: 10pt at zoom 0.05 gives 0, raised
    // to 1.
    fontInfo.PointSize = std::max(1, static_cast<int>(fontInfo.PointSize * zoom));
    wxFont font = fontInfo.MakeFont();
    font.SetUnderlined(false);
    dc.SetFont(font);
    // The line height is measured on "H" when the text is empty.
    const wxSize extent = dc.GetTextExtent(text.empty() ? wxString("H") : text);
    const int measured = text.empty() ? 0 : extent.x;
    const int lineHeight = extent.y;
    const std::vector<wxString> lines = LayoutCaption(dc, text, hotspot.GetIsWrap(), available);
    // The text width is its one-line width capped at the available width; its height is the number
    // of lines times the line height.
    const wxSize textSize(std::min(available, measured),
                          text.empty() ? 0 : static_cast<int>(lines.size()) * lineHeight);

    const CaptionPlacement place = PlaceCaption(hotspot.GetAlign(), box, textSize, pictureSize, zoom);
    if (picture.IsOk())
        dc.DrawBitmap(picture, place.picture.x, place.picture.y, true);
    if (!text.empty())
    {
        dc.SetTextForeground(hotspot.GetTextColor());
        for (size_t i = 0; i < lines.size(); ++i)
            dc.DrawText(lines[i], place.text.x, place.text.y + static_cast<int>(i) * lineHeight);
    }
    dc.SetFont(wxNullFont);
    dc.DestroyClippingRegion();
    // The frame is drawn after this hotspot's clip is removed, so its handles can stand outside
    // the box.
    DrawHotspotFrame(dc, box, hotspot.GetSelection() == 1);
}
}
