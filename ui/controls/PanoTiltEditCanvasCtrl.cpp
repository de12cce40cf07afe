/*
 * Draws a red line at the upper tilt row and a green line at the lower one over the fitted image,
 * and lets a press within GRAB_DISTANCE window pixels of a line drag it up or down. Rows are kept
 * in picture rows; the image shown may be a reduced copy, so a row is divided by m_rowScale before
 * drawing or hit testing (picture row 400 with scale 4 lies on image row 100). OnLeftDown picks
 * the line and captures the mouse, OnMotion moves it by the window distance since the last
 * accepted point and queues vctEVT_TILT_MINMAX_CHANGED with both rows, and OnLeftUp releases the
 * mouse.
 */
#include "ui/controls/PanoTiltEditCanvasCtrl.h"

#include <wx/pen.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(vctEVT_TILT_MINMAX_CHANGED, vctTiltMinMaxChangedEvent);

namespace Component
{
namespace
{
constexpr double EDGE_EPSILON = 1e-6;
constexpr int TICK_HALF_LENGTH = 5;
}

PanoTiltEditCanvasCtrl::PanoTiltEditCanvasCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : ImageCanvasCtrl(parent, id, true, 1000, 1000, pos, size, wxVSCROLL | wxHSCROLL)
{
}

void PanoTiltEditCanvasCtrl::SetRowScale(double sourceRowsPerImageRow)
{
    // A zero or negative scale becomes 1, so the divisions in LineAt and DrawImageOverlay never
    // divide by zero.
    m_rowScale = sourceRowsPerImageRow > 0 ? sourceRowsPerImageRow : 1;
    Refresh(false);
}

double PanoTiltEditCanvasCtrl::SourceHeight() const
{
    return GetImageSize().GetHeight() * m_rowScale;
}

void PanoTiltEditCanvasCtrl::SetTiltLines(double bottomRow, double topRow)
{
    m_bottomRow = bottomRow;
    m_topRow = topRow;
    Refresh(false);
}

void PanoTiltEditCanvasCtrl::GetTiltLines(double& bottomRow, double& topRow) const
{
    bottomRow = m_bottomRow;
    topRow = m_topRow;
}

PanoTiltEditCanvasCtrl::Line PanoTiltEditCanvasCtrl::LineAt(int windowY) const
{
    // The upper line is tested first, so it wins when both lines are within reach of the press.
    if (std::abs(ImageToWindow(0, m_topRow / m_rowScale).m_y - windowY) < GRAB_DISTANCE)
        return UPPER_LINE;
    if (std::abs(ImageToWindow(0, m_bottomRow / m_rowScale).m_y - windowY) < GRAB_DISTANCE)
        return LOWER_LINE;
    return NO_LINE;
}

bool PanoTiltEditCanvasCtrl::AcceptUpperRow(double candidate, double bottomRow)
{
    // The upper line must stay at least EDGE_EPSILON below row 0 and MIN_LINE_GAP above the lower
    // line; a candidate of exactly 0 is refused.
    return candidate >= EDGE_EPSILON && bottomRow - candidate >= MIN_LINE_GAP;
}

bool PanoTiltEditCanvasCtrl::AcceptLowerRow(double candidate, double topRow, double imageHeight)
{
    // The lower line must stay at least EDGE_EPSILON above the image's bottom edge and
    // MIN_LINE_GAP below the upper line.
    return imageHeight - candidate >= EDGE_EPSILON && candidate - topRow >= MIN_LINE_GAP;
}

void PanoTiltEditCanvasCtrl::DrawImageOverlay(wxGraphicsContext& gc)
{
    const double width = GetImageSize().GetWidth();
    // Two window pixels wide whatever the zoom.
    const double penWidth = 2.0 / std::max(GetZoom(), 1e-3);
    // Both lines are drawn by the same steps, the upper in red and the lower in green.
    for (const auto& [row, colour] : {std::make_pair(m_topRow, *wxRED), std::make_pair(m_bottomRow, *wxGREEN)})
    {
        const double y = std::trunc(row / m_rowScale);
        // At zoom 0.5 the width is 4 image pixels, which shows as 2 window pixels; at zoom 4 it
        // comes to 0.5, which rounds up to 1.
        gc.SetPen(wxPen(colour, std::max(1, static_cast<int>(std::lround(penWidth)))));
        gc.StrokeLine(0, y, width, y);
        // A short vertical tick at the middle column marks each line, TICK_HALF_LENGTH image rows
        // above and below it.
        gc.StrokeLine(std::trunc(width / 2), y - TICK_HALF_LENGTH, std::trunc(width / 2), y + TICK_HALF_LENGTH);
    }
    gc.SetPen(wxNullPen);
}

void PanoTiltEditCanvasCtrl::UpdateCursor(int windowY)
{
    SetCursor(LineAt(windowY) == NO_LINE ? wxCursor(wxCURSOR_ARROW) : wxCursor(wxCURSOR_SIZENS));
}

void PanoTiltEditCanvasCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_pressPoint = event.GetPosition();
    m_mouseDown = true;
    // Capturing keeps motion events coming while the drag leaves the window.
    if (!HasCapture())
        CaptureMouse();
    m_grabbedLine = LineAt(m_pressPoint.y);
    UpdateCursor(m_pressPoint.y);
    event.Skip();
}

void PanoTiltEditCanvasCtrl::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    m_mouseDown = false;
    event.Skip();
}

void PanoTiltEditCanvasCtrl::PostChanged()
{
    vctTiltMinMaxChangedEvent changed(vctEVT_TILT_MINMAX_CHANGED, GetId(), m_bottomRow, m_topRow);
    changed.SetEventObject(this);
    // Queued, so the parent receives the event only after the motion handler has returned.
    GetEventHandler()->AddPendingEvent(changed);
}

void PanoTiltEditCanvasCtrl::OnMotion(wxMouseEvent& event)
{
    const wxPoint current = event.GetPosition();
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY) && IsLoaded())
    {
        const double dy = current.y - m_pressPoint.y;
        if (m_grabbedLine != NO_LINE)
        {
            double& row = m_grabbedLine == UPPER_LINE ? m_topRow : m_bottomRow;
            // The row is mapped to its window y, moved by the mouse step, and mapped back to
            // picture rows.
            const double candidate = WindowToImage(0, ImageToWindow(0, row / m_rowScale).m_y + dy).m_y * m_rowScale;
            const bool accepted = m_grabbedLine == UPPER_LINE ? AcceptUpperRow(candidate, m_bottomRow)
                                                              : AcceptLowerRow(candidate, m_topRow, SourceHeight());
            // A refused step keeps the press point, so moving back resumes without a jump.
            if (!accepted)
            {
                event.Skip();
                return;
            }
            row = candidate;
            PostChanged();
        }
        // The press point also follows the mouse when no line is grabbed, so each step is measured
        // from the last motion.
        m_pressPoint = current;
    }
    else
        UpdateCursor(current.y);
    Refresh(false);
    event.Skip();
}
}
