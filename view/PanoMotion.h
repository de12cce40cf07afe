// How input moves the panorama view, free of any window: view limits, the drag and key
// motion model run by a timer, wheel zoom and the field of view on resizing. The
// interactive canvas forwards its events here and draws the camera that results.
#pragma once

#include "view/PanoMath.h"

namespace PanoGLView
{
// Strictly inside the pan limits (a range with minimum above maximum passes through
// +-180); a range of 360 degrees or more, or an unset bound, does not limit.
bool InsidePanLimits(double pan, const AngleRange& limits);
// Inside the tilt limits, bounds included; an unset bound does not limit.
bool InsideTiltLimits(double tilt, const AngleRange& limits);

struct MotionKeys
{
    bool zoomIn = false;
    bool zoomOut = false;
    bool panLeft = false;
    bool panRight = false;
    bool tiltUp = false;
    bool tiltDown = false;

    bool Any() const { return zoomIn || zoomOut || panLeft || panRight || tiltUp || tiltDown; }
};

class PanoMotion
{
public:
    // Seconds per tick of the motion model, whatever interval the timer runs at.
    static constexpr double TIME_STEP = 0.01;
    static constexpr int WHEEL_DELTA = 120;

    // Pan in the -180..180 convention, tilt compared with latitude - 90 (positive down).
    AngleRange limits;
    bool limitsEnforced = false;

    bool leftDrag = false;
    bool rightDrag = false;
    bool hold = false; // drag velocities are ignored (a navigation strip button is held)
    MotionKeys keys;
    int dragDX = 0;
    int dragDY = 0;

    // Moves the camera, dropping each delta that would break the limits (or, without
    // enforced limits, pass a pole or leave a field of view of 1..180).
    void RotateLimited(PanoCamera& camera, double dPan, double dTilt, double dFov);
    // Switches limit checking; switching on centres the camera in the limits.
    void EnforceLimits(PanoCamera& camera, bool on);
    // One tick of the motion model. False when no drag is left and the timer should stop.
    bool Tick(PanoCamera& camera);
    // Adds a wheel rotation; true when it took a zoom step (at most one per call).
    bool Wheel(PanoCamera& camera, int rotation, int delta);
    // The camera's new client size; the field of view never grows on resizing.
    void Resize(PanoCamera& camera, int width, int height) const;
    // Drags and keys released.
    void ClearMotion();
    // Some drag or key motion is active.
    bool AnyMotion() const { return leftDrag || rightDrag || keys.Any(); }

    double PanVelocity() const { return m_panVelocity; }
    double TiltVelocity() const { return m_tiltVelocity; }
    double FovVelocity() const { return m_fovVelocity; }

private:
    int m_blockedPan = 0;
    int m_blockedTilt = 0;
    int m_wheelAccumulator = 0;
    double m_panVelocity = 0;
    double m_tiltVelocity = 0;
    double m_fovVelocity = 0;
};
}
