/*
 * Turns drag, key and wheel input into camera steps and keeps them inside the view limits. Tick
 * derives pan, tilt and zoom velocities from the drag offsets and held keys. It scales them by
 * TIME_STEP and passes the deltas to RotateLimited, which Wheel also uses. RotateLimited stores
 * the sense of a blocked step in m_blockedPan and m_blockedTilt, so a later step in that same
 * sense is refused. EnforceLimits clears those senses and recentres the camera, and Resize shrinks
 * the field of view when the client changes shape.
 */
#include "view/PanoMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PanoGLView
{
namespace
{
int Sign(double value)
{
    // Each comparison gives 0 or 1, so the result is -1, 0 or +1, and 0 for zero or NaN.
    return (value > 0) - (value < 0);
}

// Velocity of a drag along one axis: faster the farther the pointer is from the press
// point, doubled on the axis the drag mostly follows.
double DragSpeed(int along, int across, int extent, double fov)
{
    // k is 2 when the drag moves less along this axis than across it. Example: along 100, extent
    // 400, fov 60, k 1 gives log(1.125)*60*0.25/0.01, about 177 degrees a second.
    const double k = std::abs(along) < std::abs(across) ? 2.0 : 1.0;
    // max(extent, 1) keeps a zero-sized client from dividing by zero.
    return std::log(1.0 + 0.5 * std::abs(along) / std::max(extent, 1)) * fov * 0.25 * k / PanoMotion::TIME_STEP;
}
}

bool InsidePanLimits(double pan, const AngleRange& limits)
{
    // An unset bound or a span of a full turn accepts every pan.
    if (!IsSet(limits.panMin) || !IsSet(limits.panMax) || limits.panMax - limits.panMin >= 360.0)
        return true;
    if (limits.panMax > limits.panMin)
        return limits.panMin < pan && pan < limits.panMax;
    // Wrapped range example: panMin 170, panMax -170 accepts 170..180 and -180..-170, both ends
    // excluded.
    return (-180.0 < pan && pan < limits.panMax) || (limits.panMin < pan && pan < 180.0);
}

bool InsideTiltLimits(double tilt, const AngleRange& limits)
{
    return (!IsSet(limits.tiltMin) || tilt >= limits.tiltMin) && (!IsSet(limits.tiltMax) || tilt <= limits.tiltMax);
}

void PanoMotion::RotateLimited(PanoCamera& camera, double dPan, double dTilt, double dFov)
{
    if (!limitsEnforced)
    {
        // Without limits, a tilt step that would reach either pole is dropped whole rather than
        // clamped.
        const double tilt = camera.tilt + dTilt;
        const double fov = camera.fov + dFov;
        if (tilt <= -90.0 || tilt >= 90.0)
            dTilt = 0;
        // The field of view spans fov on one axis and aspect*fov on the other. Example: fov 100,
        // aspect 2 gives wide 200, so the zoom step is refused.
        const double narrow = std::min(fov, camera.aspect * fov);
        const double wide = std::max(fov, camera.aspect * fov);
        if (narrow <= 1.0 || wide >= 180.0)
            dFov = 0;
        camera.Rotate(dPan, dTilt, dFov);
        return;
    }

    // Sample the top and bottom edges at the left, the middle and the right; a client too
    // small for that is sampled at its corners.
    const int step = std::max(1, (camera.width - 1) / 2);
    const int bottom = std::max(0, camera.height - 1);
    for (int x = 0; x < std::max(camera.width, 1); x += step)
        for (int y : {0, bottom})
        {
            // The sample is projected with the pan and tilt deltas but no zoom, and its longitude
            // is tested against the pan limits.
            Direction d = camera.ScreenToSphere(x, y, dPan, dTilt, 0);
            double p = LongitudeToPan(d.longitude);
            const int panSense = Sign(dPan);
            if (InsidePanLimits(p, limits) && panSense != m_blockedPan)
                m_blockedPan = 0;
            else
            {
                m_blockedPan = panSense;
                dPan = 0;
            }

            // The sample is projected again so the tilt test sees the pan delta that was actually
            // kept.
            d = camera.ScreenToSphere(x, y, dPan, dTilt, 0);
            p = LongitudeToPan(d.longitude);
            double q = d.latitude - 90.0;
            if (InsideTiltLimits(q, limits) && InsidePanLimits(p, limits))
            {
                if (Sign(dTilt) == m_blockedTilt)
                    dTilt = 0;
                else
                    m_blockedTilt = 0;
            }
            else
            {
                m_blockedTilt = Sign(dTilt);
                dTilt = 0;
            }

            // Zoom is tested last, with every kept delta, and is dropped if any sample leaves the
            // limits.
            d = camera.ScreenToSphere(x, y, dPan, dTilt, dFov);
            p = LongitudeToPan(d.longitude);
            q = d.latitude - 90.0;
            if (!InsidePanLimits(p, limits) || !InsideTiltLimits(q, limits))
                dFov = 0;
        }
    // A delta zeroed at any sample stays zero for the later samples and for this one rotation.
    camera.Rotate(dPan, dTilt, dFov);
}

void PanoMotion::EnforceLimits(PanoCamera& camera, bool on)
{
    limitsEnforced = on;
    if (!on)
        return;
    // Blocks recorded before limits were switched on would otherwise refuse the first steps.
    m_blockedPan = 0;
    m_blockedTilt = 0;
    double pan = 0, tilt = 0, fov = camera.fov;
    if (IsSet(limits.panMin) && IsSet(limits.panMax))
    {
        double span;
        if (limits.panMin > limits.panMax)
        {
            // Wrapped example: panMin 170, panMax -170 gives pan -180 and span 20.
            pan = (limits.panMin + limits.panMax - 360.0) / 2.0;
            span = limits.panMax + 360.0 - limits.panMin;
        }
        else
        {
            pan = (limits.panMin + limits.panMax) / 2.0;
            span = limits.panMax - limits.panMin;
        }
        // The horizontal view is aspect*fov wide, so fov is capped at span/aspect. Example: span
        // 20, aspect 2 gives fov 10.
        fov = std::min(fov, span / camera.aspect);
    }
    if (IsSet(limits.tiltMin) && IsSet(limits.tiltMax))
    {
        tilt = (limits.tiltMin + limits.tiltMax) / 2.0;
        fov = std::min(fov, limits.tiltMax - limits.tiltMin);
    }
    // An axis without both bounds is centred at 0.
    camera.pan = pan;
    camera.tilt = tilt;
    camera.fov = fov;
}

bool PanoMotion::Tick(PanoCamera& camera)
{
    const double fov = camera.fov;
    if (leftDrag && dragDY != 0)
    {
        const double d = DragSpeed(dragDY, dragDX, camera.width, fov);
        // The velocity moves by d toward the drag's sense but is clamped to ±d. From rest it
        // reaches full speed in one tick, and a reversal takes two ticks (50, 0, -50).
        m_tiltVelocity = std::clamp(m_tiltVelocity + Sign(dragDY) * d, -d, d);
    }
    if (rightDrag && dragDY != 0)
        m_fovVelocity = -0.01 * dragDY * fov;
    if ((leftDrag || rightDrag) && dragDX != 0)
    {
        const double d = DragSpeed(dragDX, dragDY, camera.height, fov);
        m_panVelocity = std::clamp(m_panVelocity + Sign(dragDX) * d, -d, d);
    }
    // Hold clears drag velocities before the keys are read, so keys still move the camera.
    if (hold)
        m_panVelocity = m_tiltVelocity = m_fovVelocity = 0;
    // Later keys override earlier ones, so zoomOut wins over zoomIn and panRight over panLeft. Key
    // zoom is not divided by TIME_STEP, so its step is 0.0008*fov a tick.
    if (keys.zoomIn)
        m_fovVelocity = -0.08 * fov;
    if (keys.zoomOut)
        m_fovVelocity = 0.08 * fov;
    if (keys.panLeft)
        m_panVelocity = -0.02 * fov * camera.aspect / TIME_STEP;
    if (keys.panRight)
        m_panVelocity = 0.02 * fov * camera.aspect / TIME_STEP;
    if (keys.tiltUp)
        m_tiltVelocity = -0.02 * fov / TIME_STEP;
    if (keys.tiltDown)
        m_tiltVelocity = 0.02 * fov / TIME_STEP;

    RotateLimited(camera, TIME_STEP * m_panVelocity, TIME_STEP * m_tiltVelocity, TIME_STEP * m_fovVelocity);
    if (leftDrag || rightDrag)
        return true;
    // Without a drag the velocities are reset after this step, so the next tick starts from rest.
    m_panVelocity = m_tiltVelocity = m_fovVelocity = 0;
    return false;
}

bool PanoMotion::Wheel(PanoCamera& camera, int rotation, int delta)
{
    m_wheelAccumulator += rotation;
    // A delta of 0 counts as one standard notch of 120.
    if (delta == 0)
        delta = WHEEL_DELTA;
    // Rotation below one notch is kept in the accumulator for later calls.
    if (std::abs(m_wheelAccumulator) < delta)
        return false;
    // Negative rotation widens the fov by 5%. A surplus beyond one notch stays for the next call,
    // so 240 gives one step now and leaves 120.
    if (m_wheelAccumulator < 0)
    {
        RotateLimited(camera, 0, 0, 0.05 * camera.fov);
        m_wheelAccumulator += delta;
    }
    else
    {
        RotateLimited(camera, 0, 0, -0.05 * camera.fov);
        m_wheelAccumulator -= delta;
    }
    return true;
}

void PanoMotion::Resize(PanoCamera& camera, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return;
    const double ratio = static_cast<double>(width) / height;
    // camera.aspect is still the old one here. Example: 1.5 to 2 multiplies fov by 0.75, and 1.5
    // to 1 multiplies it by 2/3.
    if (ratio > camera.aspect)
        camera.fov = camera.fov * camera.aspect / ratio;
    else
        camera.fov = camera.fov * ratio / camera.aspect;
    // The fovMin floor, or else 1 degree, is the only way resizing can raise fov.
    if (IsSet(limits.fovMin) && limits.fovMin > camera.fov)
        camera.fov = limits.fovMin;
    else if (camera.fov < 1.0)
        camera.fov = 1.0;
    // The size is set last because the scaling above needs the old aspect.
    camera.SetClientSize(width, height);
}

void PanoMotion::ClearMotion()
{
    // Velocities are kept, so the next Tick applies them once before it resets them.
    leftDrag = rightDrag = false;
    keys = MotionKeys();
}
}
