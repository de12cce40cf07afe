/*
 * Turns mouse drags, the wheel, arrow and plus/minus keys and the navigation strip into state on
 * m_motion, a PanoMotion that moves m_camera. A press sets a key flag or a drag offset and starts
 * m_motionTimer. Each tick calls m_motion.Tick, queues a vctUpdataTextEvent with the view centre
 * and repaints, and the timer stops once Tick reports nothing left to do. Loading a panorama sets
 * the extent and unenforced limits from the picture's proportions before the textures are built or
 * shown. Nine cursors drawn at construction show the signs of the current drag offset.
 */
#include "view/PanoInteractiveCanvas.h"

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(PanoGLView::vctEVT_UPDATA_TEXT, PanoGLView::vctUpdataTextEvent);

namespace PanoGLView
{
namespace
{
// Cursor images are 32 pixels square; every shape is drawn around the centre, which is also the
// hot spot.
constexpr int CURSOR_SIZE = 32;
constexpr int CURSOR_CENTRE = 16;

// Distance from P to segment AB: t is P's projection onto the line AB, clamped to 0..1 so points
// beyond an end measure to that end. With A (0, 0), B (2, 0) and P (3, 1), t clamps to 1 and the
// result is the distance to B, about 1.41.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A dark brown ring with a black edge on a white halo and, for a direction (dx, dy) other
// than (0, 0), an arrow from the ring toward it. Hot spot in the middle.
wxCursor MakeDirectionCursor(int dx, int dy)
{
    wxImage image(CURSOR_SIZE, CURSOR_SIZE);
    // Magenta fills the image first and becomes the mask colour below, so every pixel that no band
    // reaches stays transparent.
    const unsigned char mask[3] = {255, 0, 255};
    image.SetRGB(wxRect(0, 0, CURSOR_SIZE, CURSOR_SIZE), mask[0], mask[1], mask[2]);
    const double length = std::hypot(dx, dy);
    // Unit direction of the arrow; for (0, 0) both components stay 0 and only the ring is drawn.
    const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
    const double tipX = CURSOR_CENTRE + 13 * ux, tipY = CURSOR_CENTRE + 13 * uy;
    for (int y = 0; y < CURSOR_SIZE; ++y)
        for (int x = 0; x < CURSOR_SIZE; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            // Distance from the circle of radius 4.5 around the centre.
            const double ring = std::abs(std::hypot(px - CURSOR_CENTRE, py - CURSOR_CENTRE) - 4.5);
            // Far beyond every band, so with no arrow the ring alone decides the pixel.
            double arrow = 99;
            if (length > 0)
            {
                // Shaft from radius 6, just outside the ring, to the tip 13 pixels out.
                arrow = SegmentDistance(px, py, CURSOR_CENTRE + 6 * ux, CURSOR_CENTRE + 6 * uy, tipX, tipY);
                // Two barbs of the arrow head.
                for (double side : {-1.0, 1.0})
                    arrow = std::min(arrow, SegmentDistance(px, py, tipX, tipY, tipX - 5 * ux - 4 * side * uy,
                                                            tipY - 5 * uy + 4 * side * ux));
            }
            // Taking the nearer shape gives ring and arrow one shared outline: within 1 pixel
            // brown, to 1.8 black, to 2.6 white, beyond that transparent.
            const double d = std::min(ring, arrow);
            if (d < 1.0)
                image.SetRGB(x, y, 0x47, 0x19, 0x00);
            else if (d < 1.8)
                image.SetRGB(x, y, 0, 0, 0);
            else if (d < 2.6)
                image.SetRGB(x, y, 255, 255, 255);
        }
    image.SetMaskColour(mask[0], mask[1], mask[2]);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, CURSOR_CENTRE);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, CURSOR_CENTRE);
    return wxCursor(image);
}

int Sign(int value)
{
    // Yields -1, 0 or 1 from two comparisons.
    return (value > 0) - (value < 0);
}

// Index into the cursor table for a drag offset's signs.
int CursorIndex(int dx, int dy)
{
    // Rows follow the sign of dx and columns the sign of dy; entries index m_cursors in the order
    // of the constructor's directions table. A drag of (30, -10) picks row 2, column 0, entry 7:
    // the up-right arrow built from direction (1, -1).
    static const int TABLE[3][3] = {
        // dy < 0, dy = 0, dy > 0
        {4, 2, 3}, // dx < 0: up-left, left, down-left
        {8, 0, 1}, // dx = 0: up, neutral, down
        {7, 5, 6}, // dx > 0: up-right, right, down-right
    };
    return TABLE[Sign(dx) + 1][Sign(dy) + 1];
}
}

panoInteractiveCanvas::panoInteractiveCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : panoCanvas(parent, id, pos, size), m_motionTimer(this, MOTION_TIMER_ID)
{
    // Entry i is the arrow direction drawn into m_cursors[i], in the order CursorIndex's table
    // expects; entry 0 draws the plain ring.
    const int directions[9][2] = {{0, 0}, {0, 1}, {-1, 0}, {-1, 1}, {-1, -1}, {1, 0}, {1, 1}, {1, -1}, {0, -1}};
    for (size_t i = 0; i < m_cursors.size(); ++i)
        m_cursors[i] = MakeDirectionCursor(directions[i][0], directions[i][1]);
    SetCursor(m_cursors[0]);
    Bind(wxEVT_KEY_DOWN, &panoInteractiveCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &panoInteractiveCanvas::OnKeyUp, this);
    // Bound to the timer's id, so only m_motionTimer drives OnTimer.
    Bind(wxEVT_TIMER, &panoInteractiveCanvas::OnTimer, this, MOTION_TIMER_ID);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                             wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &panoInteractiveCanvas::OnMouse, this);
}

panoInteractiveCanvas::~panoInteractiveCanvas()
{
    // Stops the motion timer so no further tick runs while the canvas is destroyed.
    m_motionTimer.Stop();
}

bool panoInteractiveCanvas::LoadPanorama(const wxImage& image)
{
    // The whole image as one band; an invalid image fails before its height is read.
    return image.IsOk() && LoadPanorama(image, 0, image.GetHeight());
}

bool panoInteractiveCanvas::LoadPanorama(const wxImage& image, int firstRow, int rowCount)
{
    // An invalid image gets a zero-width band, which is empty. A 4000 x 2000 image with firstRow
    // 1500 and rowCount 1000 gives a band reaching row 2500, outside the image, so the load fails.
    const wxRect band(0, firstRow, image.IsOk() ? image.GetWidth() : 0, rowCount);
    if (!image.IsOk() || band.IsEmpty() || !wxRect(image.GetSize()).Contains(band))
        return false;
    // The extent comes from the band, not the whole image: a 4000 x 1000 band covers tilt -45..45.
    SetExtentOf(band.GetWidth(), band.GetHeight());
    BuildTextures(image, band);
    return true;
}

bool panoInteractiveCanvas::LoadPanoramaFile(const wxString& path, PictureProblem* problem, int firstRow, int rowCount,
                                             std::shared_ptr<ReducedPictureRead> firstFrame)
{
    PictureFacts facts;
    if (!ReadPictureFacts(path, facts, problem))
    {
        // On a read failure the canvas is cleared before false is returned.
        ClearPanorama();
        return false;
    }
    // rowCount 0 means every row from firstRow to the end: a 2000-row picture with firstRow 500
    // gets an extent for 1500 rows.
    SetExtentOf(facts.size.GetWidth(), rowCount > 0 ? rowCount : facts.size.GetHeight() - firstRow);
    return ShowPanoramaFile(path, problem, firstRow, rowCount, std::move(firstFrame));
}

void panoInteractiveCanvas::SetExtentOf(int width, int height)
{
    // The limits start as the picture's extent with the fov unbounded, and limitsEnforced stays
    // off until EnforceLimits turns it on.
    m_extent = ExtentOfImage(width, height);
    m_motion.limits = m_extent;
    m_motion.limits.fovMin = m_motion.limits.fovMax = ANGLE_UNSET;
    m_motion.limitsEnforced = false;
}

void panoInteractiveCanvas::ShowView(double pan, double tilt, double fov)
{
    const wxSize size = GetClientSize();
    // An empty client area keeps the camera's previous size; PostViewChanged divides by the
    // camera's width and height through ScreenToSphere.
    if (size.GetWidth() > 0 && size.GetHeight() > 0)
        m_camera.SetClientSize(size.GetWidth(), size.GetHeight());
    SetView(pan, tilt, fov);
    PostViewChanged();
    Refresh(false);
}

void panoInteractiveCanvas::EnforceLimits(bool on)
{
    m_motion.EnforceLimits(m_camera, on);
    Refresh(false);
}

void panoInteractiveCanvas::RotateLimited(double dPan, double dTilt, double dFov)
{
    m_motion.RotateLimited(m_camera, dPan, dTilt, dFov);
}

void panoInteractiveCanvas::PostViewChanged()
{
    // The window centre's direction in the dialog's convention: at pan 0, tilt 0 the centre has
    // longitude 180 and latitude 90, reported as pan 0, tilt 0.
    const Direction centre = m_camera.ScreenToSphere(m_camera.width / 2, m_camera.height / 2);
    vctUpdataTextEvent event(vctEVT_UPDATA_TEXT, GetId());
    event.SetEventObject(this);
    event.pan = LongitudeToPan(centre.longitude);
    event.tilt = LatitudeToTilt(centre.latitude);
    event.fov = m_camera.fov;
    // Queued, not processed at once, so the handler runs later from the event loop.
    AddPendingEvent(event);
}

void panoInteractiveCanvas::Resized(int width, int height)
{
    m_motion.Resize(m_camera, width, height);
}

bool* panoInteractiveCanvas::StripFlag(StripMotion motion)
{
    // Strip buttons set the same flags as the keyboard, so strip and keys drive one set of
    // motions.
    MotionKeys& keys = m_motion.keys;
    switch (motion)
    {
    case StripMotion::PanLeft: return &keys.panLeft;
    case StripMotion::PanRight: return &keys.panRight;
    case StripMotion::TiltUp: return &keys.tiltUp;
    case StripMotion::TiltDown: return &keys.tiltDown;
    case StripMotion::ZoomIn: return &keys.zoomIn;
    case StripMotion::ZoomOut: return &keys.zoomOut;
    }
    return nullptr;
}

void panoInteractiveCanvas::StripMotionPressed(StripMotion motion)
{
    *StripFlag(motion) = true;
    // The held drag keeps the timer ticking; hold cancels the drag's own velocities.
    m_motion.leftDrag = true;
    m_motion.hold = true;
    m_motionTimer.Start(STRIP_TIMER_INTERVAL);
}

void panoInteractiveCanvas::StripMotionReleased()
{
    // Release drops the hold, clears the motion, stops the timer and reports where the view came
    // to rest.
    m_motion.hold = false;
    m_motion.ClearMotion();
    m_motionTimer.Stop();
    PostViewChanged();
}

void panoInteractiveCanvas::StripResetPressed()
{
    // Reset runs the timer at the shorter interval with the hold on and motion cleared, then jumps
    // to pan 0, tilt 0, fov 90.
    m_motionTimer.Start(TIMER_INTERVAL);
    m_motion.hold = true;
    m_motion.ClearMotion();
    ShowView(0, 0, 90);
}

void panoInteractiveCanvas::StripResetReleased()
{
    m_motionTimer.Stop();
    m_motion.hold = false;
}

void panoInteractiveCanvas::UpdateDragCursor()
{
    // A press without movement leaves the cursor as it is; the neutral one returns only on
    // left-button release.
    if (m_motion.dragDX != 0 || m_motion.dragDY != 0)
        SetCursor(m_cursors[static_cast<size_t>(CursorIndex(m_motion.dragDX, m_motion.dragDY))]);
}

void panoInteractiveCanvas::OnMouse(wxMouseEvent& event)
{
    if (!m_inputEnabled)
    {
        // With input disabled the event is skipped so other handlers still see it.
        event.Skip();
        return;
    }
    const wxPoint position = event.GetPosition();
    if (event.Leaving())
        m_motion.ClearMotion();
    else if (event.LeftDown())
    {
        // Takes keyboard focus so key events reach OnKeyDown after a click.
        SetFocus();
        // Clearing the hold lets the drag's own velocities act again after the strip held them.
        m_motion.hold = false;
        m_motion.leftDrag = true;
        // Offsets are measured from this press point; the right button uses the same fields.
        m_pressX = position.x;
        m_pressY = position.y;
        m_motion.dragDX = m_motion.dragDY = 0;
        m_motionTimer.Start(TIMER_INTERVAL);
    }
    else if (event.LeftUp())
    {
        m_motion.leftDrag = false;
        SetCursor(m_cursors[0]);
    }
    else if (event.RightDown())
    {
        m_motion.rightDrag = true;
        m_pressX = position.x;
        m_pressY = position.y;
        m_motion.dragDX = m_motion.dragDY = 0;
        m_motionTimer.Start(TIMER_INTERVAL);
    }
    else if (event.RightUp())
        m_motion.rightDrag = false;

    // While either button is held, every event recomputes the offset from the press point, the
    // press itself giving (0, 0). A press at (100, 100) then motion to (130, 90) gives (30, -10)
    // and the up-right cursor.
    if (m_motion.leftDrag || m_motion.rightDrag)
    {
        m_motion.dragDX = position.x - m_pressX;
        m_motion.dragDY = position.y - m_pressY;
        UpdateDragCursor();
    }
    // Wheel returns true when it changed the view; only then is the view reported and repainted.
    if (event.GetEventType() == wxEVT_MOUSEWHEEL
        && m_motion.Wheel(m_camera, event.GetWheelRotation(), event.GetWheelDelta()))
    {
        PostViewChanged();
        Refresh(false);
    }
}

bool* panoInteractiveCanvas::KeyFlag(int keyCode)
{
    MotionKeys& keys = m_motion.keys;
    switch (keyCode)
    {
    // Main-row and numeric-keypad keys map to the same flags; any other key gives nullptr and is
    // ignored.
    case '+':
    case WXK_ADD:
    case WXK_NUMPAD_ADD: return &keys.zoomIn;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT: return &keys.zoomOut;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return &keys.panLeft;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return &keys.panRight;
    case WXK_UP:
    case WXK_NUMPAD_UP: return &keys.tiltUp;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return &keys.tiltDown;
    default: return nullptr;
    }
}

void panoInteractiveCanvas::OnKeyDown(wxKeyEvent& event)
{
    if (m_inputEnabled)
        if (bool* flag = KeyFlag(event.GetKeyCode()))
        {
            *flag = true;
            m_motionTimer.Start(TIMER_INTERVAL);
        }
    // Skipped in every case so the key also reaches other handlers.
    event.Skip();
}

void panoInteractiveCanvas::OnKeyUp(wxKeyEvent& event)
{
    if (m_inputEnabled)
        if (bool* flag = KeyFlag(event.GetKeyCode()))
        {
            *flag = false;
            // The timer keeps running until a tick finds no motion; the view is reported here once
            // the last key is up.
            if (!m_motion.AnyMotion())
                PostViewChanged();
        }
    event.Skip();
}

void panoInteractiveCanvas::MotionTick()
{
    // Tick moves the camera and says whether motion remains; the view is reported and repainted
    // even on the last tick before the timer stops.
    const bool keepRunning = m_motion.Tick(m_camera);
    PostViewChanged();
    Refresh(false);
    if (!keepRunning)
        m_motionTimer.Stop();
}

void panoInteractiveCanvas::OnTimer(wxTimerEvent&)
{
    MotionTick();
}
}
