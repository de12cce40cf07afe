// The panorama of one scene shown flat, with its hotspots drawn over it: the author places,
// selects, moves, resizes, nudges and deletes hotspots here. Geometry and selection change
// in the model directly; everything else is reported to the owner as vctHotspotEvent.
#pragma once

#include "ui/controls/HotspotHandles.h"
#include "ui/controls/ImageCanvasCtrl.h"

#include <wx/cursor.h>
#include <wx/geometry.h>

#include <vector>

class vctHotspot;
class vctPoint;

// What a hotspot event reports.
enum vctHotspotEventKind : int
{
    HOTSPOT_NONE_SELECTED = 0,
    HOTSPOT_SELECTED = 1,
    HOTSPOT_ADD = 2,     // position and the rectangle drawn or clicked
    HOTSPOT_CHANGED = 3, // rectangle
    HOTSPOT_DELETE = 4,  // hotspots
    HOTSPOT_REDRAW = 5,
};

class vctHotspotEvent : public wxCommandEvent
{
public:
    vctHotspotEvent(wxEventType type = wxEVT_NULL, int id = 0, int kind = HOTSPOT_NONE_SELECTED)
        : wxCommandEvent(type, id), m_kind(kind)
    {
    }
    wxEvent* Clone() const override { return new vctHotspotEvent(*this); }

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    wxPoint2DDouble GetPosition() const { return m_position; }
    void SetPosition(const wxPoint2DDouble& position) { m_position = position; }
    wxRect2DDouble GetRect() const { return m_rect; }
    void SetRect(const wxRect2DDouble& rect) { m_rect = rect; }
    // Not owned.
    const std::vector<vctHotspot*>& GetHotspots() const { return m_hotspots; }
    void SetHotspots(const std::vector<vctHotspot*>& hotspots) { m_hotspots = hotspots; }

private:
    int m_kind;
    wxPoint2DDouble m_position{0, 0};
    wxRect2DDouble m_rect{0, 0, 0, 0};
    std::vector<vctHotspot*> m_hotspots;
};

wxDECLARE_EVENT(vctEVT_HOTSPOT, vctHotspotEvent);

namespace Component
{
class HotspotCanvasCtrl : public ImageCanvasCtrl
{
public:
    static constexpr int CANVAS_ID = 6076;
    // Below this width or height (scene pixels) a resize step is dropped and a drawn
    // hotspot is not made.
    static constexpr double MIN_EXTENT = 2;

    // Values of GetMode.
    enum : int
    {
        MODE_IDLE = 0,
        MODE_DRAG = 2,
        MODE_ADD = 16,
    };

    HotspotCanvasCtrl(wxWindow* parent, wxWindowID id = CANVAS_ID, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize,
                      long style = wxVSCROLL | wxHSCROLL | wxBORDER_STATIC);

    // Pictures with a side above this many pixels are not decoded whole: the canvas shows
    // them from a reduced copy and reads the full-size parts in view when zoomed in.
    static constexpr int WHOLE_PICTURE_SIDE = 8192;

    // Shows a copy of `image`; fits it into the window only when `fit`.
    bool SetImage(const wxImage& image, bool fit);
    // Shows the picture of the file `path`; fits it into the window only when `fit`. Work
    // that takes more than a second shows a progress window with Cancel. False, with the
    // canvas empty, when the file cannot be read or the reading was cancelled.
    bool LoadPicture(const wxString& path, bool fit);
    bool SetPoint(vctPoint* point);
    vctPoint* GetPoint() const { return m_point; }

    // In add mode the next press adds a hotspot: a click one of a fixed size on screen, a
    // drag one of the drawn size.
    void SetAddMode(bool on);
    bool IsAddMode() const { return m_addMode; }
    int GetMode() const { return m_mode; }
    // Asks the owner to delete the selection (kind 4) and empties it.
    void DeleteSelected();

    // Selected hotspots in the order they were selected; the owner may replace them.
    std::vector<vctHotspot*>& Selection() { return m_selection; }

    // Handle (HotspotHandles.h) under a window point of the single selected hotspot (0 when none).
    int HitTestHandle(const wxPoint& windowPoint) const;
    // A hotspot's rectangle in window pixels.
    wxRect WindowRect(const vctHotspot& hotspot) const;
    wxSize GetSceneSize() const { return IsLoaded() ? GetImageSize() : wxSize(); }
    wxRect GetSelectionBox() const { return m_selectionBox; }
    const wxCursor& GetAddCursor() const { return m_addCursor; }

    // The caption lines of a hotspot as drawn, for `availableWidth` window pixels.
    static std::vector<wxString> LayoutCaption(wxDC& dc, const wxString& text, bool wrap, int availableWidth);

protected:
    void DrawWindowOverlay(wxDC& dc) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void OnLeftDClick(wxMouseEvent&) override {}
    void OnMotion(wxMouseEvent& event) override;
    void OnMouseWheel(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnKeyUp(wxKeyEvent&) override {}
    void OnCaptureLost() override;

private:
    void DrawHotspot(wxDC& dc, const vctHotspot& hotspot);
    void Post(int kind, const std::vector<vctHotspot*>& hotspots = {});
    void PostRect(int kind, const wxRect2DDouble& rect, const wxPoint2DDouble& position);
    void ShowHandleCursor(int flags);
    void DragSelection(double dx, double dy);
    void EndAdd(const wxPoint& releasePoint);
    bool IsSelected(const vctHotspot& hotspot) const;
    void ShowLoaded(bool fit);

    wxImage m_image; // owned copy of a panorama small enough to hold whole
    vctPoint* m_point = nullptr;
    std::vector<vctHotspot*> m_selection;
    int m_mode = MODE_IDLE;
    bool m_addMode = false;
    bool m_adding = false; // an add press is held
    int m_handleFlags = 0;
    wxPoint m_pressPoint;
    wxPoint m_currentPoint;
    bool m_mouseDown = false;
    wxRect m_selectionBox;
    wxCursor m_addCursor;
};
}
