// The panorama view the dialogs use: a panoCanvas that turns mouse, wheel, keys and the
// navigation strip into motion (PanoMotion) and tells its dialog the view after each move.
#pragma once

#include "view/PanoCanvas.h"
#include "view/PanoMotion.h"

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <array>

namespace PanoGLView
{
// The view after a move: pan -180..180, tilt positive up, fov; degrees.
class vctUpdataTextEvent : public wxCommandEvent
{
public:
    vctUpdataTextEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new vctUpdataTextEvent(*this); }

    double pan = 0;
    double tilt = 0;
    double fov = 0;
};

wxDECLARE_EVENT(vctEVT_UPDATA_TEXT, vctUpdataTextEvent);

// The six motions a navigation strip button drives.
enum class StripMotion
{
    PanLeft,
    PanRight,
    TiltUp,
    TiltDown,
    ZoomIn,
    ZoomOut
};

class panoInteractiveCanvas : public panoCanvas
{
public:
    static constexpr int MOTION_TIMER_ID = 1;
    static constexpr int TIMER_INTERVAL = 10;
    static constexpr int STRIP_TIMER_INTERVAL = 20;

    panoInteractiveCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize);
    ~panoInteractiveCanvas() override;

    // Sets the extent and the limits from the image's proportions (not enforced) and
    // builds the textures. False for an invalid image.
    bool LoadPanorama(const wxImage& image);
    // The same for a band of rows of the image (shared, not copied); false when the band
    // is empty or leaves the image.
    bool LoadPanorama(const wxImage& image, int firstRow, int rowCount);
    // The same for the panorama in a file, or a band of its rows, shown as
    // panoCanvas::ShowPanoramaFile shows it. False, with `problem` set, when it cannot be read.
    bool LoadPanoramaFile(const wxString& path, PictureProblem* problem = nullptr, int firstRow = 0,
                          int rowCount = 0, std::shared_ptr<ReducedPictureRead> firstFrame = nullptr);
    // Positions the view (tilt positive down) and tells the dialog.
    void ShowView(double pan, double tilt, double fov);
    void EnforceLimits(bool on);
    void RotateLimited(double dPan, double dTilt, double dFov);
    // Queues a vctUpdataTextEvent with the view at the window centre; as a command event
    // it travels up to the dialog.
    void PostViewChanged();
    void ClearMotion() { m_motion.ClearMotion(); }

    // False makes a display-only preview: mouse and keys are ignored.
    void SetInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    bool IsInputEnabled() const { return m_inputEnabled; }

    // The navigation strip: while a motion button is held the view keeps moving; the
    // reset button shows (0, 0, 90).
    void StripMotionPressed(StripMotion motion);
    void StripMotionReleased();
    void StripResetPressed();
    void StripResetReleased();

    const PanoMotion& Motion() const { return m_motion; }
    AngleRange& Limits() { return m_motion.limits; }
    bool IsMotionTimerRunning() const { return m_motionTimer.IsRunning(); }
    // One tick of the motion timer, as the timer runs it.
    void MotionTick();

protected:
    void Resized(int width, int height) override;

private:
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    bool* KeyFlag(int keyCode);
    bool* StripFlag(StripMotion motion);
    // Extent and limits for a picture of width x height (limits not enforced).
    void SetExtentOf(int width, int height);
    void UpdateDragCursor();

    PanoMotion m_motion;
    wxTimer m_motionTimer;
    bool m_inputEnabled = true;
    int m_pressX = 0;
    int m_pressY = 0;
    // Neutral, then the eight directions: down, left, down-left, up-left, right,
    // down-right, up-right, up.
    std::array<wxCursor, 9> m_cursors;
};
}
