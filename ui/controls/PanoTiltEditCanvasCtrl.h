// The tilt limit canvas: the flat panorama of a path's first scene, always fitted, with a
// red upper line (the TiltMax row) and a green lower line (the TiltMin row) that the
// author drags to limit how far up and down the viewer may look.
#pragma once

#include "model/DirectionRules.h"
#include "ui/controls/ImageCanvasCtrl.h"

// A line moved: both rows, in image rows.
class vctTiltMinMaxChangedEvent : public wxCommandEvent
{
public:
    vctTiltMinMaxChangedEvent(wxEventType type = wxEVT_NULL, int id = 0, double bottomRow = 0, double topRow = 0)
        : wxCommandEvent(type, id), bottomRow(bottomRow), topRow(topRow)
    {
    }
    wxEvent* Clone() const override { return new vctTiltMinMaxChangedEvent(*this); }

    double bottomRow;
    double topRow;
};

wxDECLARE_EVENT(vctEVT_TILT_MINMAX_CHANGED, vctTiltMinMaxChangedEvent);

namespace Component
{
class PanoTiltEditCanvasCtrl : public ImageCanvasCtrl
{
public:
    // Lines closer than this many rows are refused.
    static constexpr double MIN_LINE_GAP = TILT_LINE_MIN_GAP;
    // Window pixels within which a press grabs a line.
    static constexpr int GRAB_DISTANCE = 10;
    enum Line
    {
        UPPER_LINE = 0,
        LOWER_LINE = 1,
        NO_LINE = 2
    };

    PanoTiltEditCanvasCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);

    // Picture rows per row of the image shown (a reduced copy of a big picture shows its
    // lines in the picture's rows); 1 unless set.
    void SetRowScale(double sourceRowsPerImageRow);

    // Stores both rows as given and refreshes.
    void SetTiltLines(double bottomRow, double topRow);
    void GetTiltLines(double& bottomRow, double& topRow) const;

    // The line a window point grabs (the upper wins when both are in reach).
    Line LineAt(int windowY) const;
    // The drag rules, in picture rows: a line stays inside the image (never onto its edge) and at least
    // MIN_LINE_GAP rows from the other one.
    static bool AcceptUpperRow(double candidate, double bottomRow);
    static bool AcceptLowerRow(double candidate, double topRow, double imageHeight);

protected:
    void DrawImageOverlay(wxGraphicsContext& gc) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent& event) override;
    // No zoom by wheel or keys: the image always fits.
    void OnMouseWheel(wxMouseEvent&) override {}
    void OnKeyDown(wxKeyEvent&) override {}
    void OnCaptureLost() override { m_mouseDown = false; }

private:
    // Cursor for a window point over a line or not.
    void UpdateCursor(int windowY);
    void PostChanged();

    // The picture's height in its own rows.
    double SourceHeight() const;

    double m_rowScale = 1;
    double m_topRow = 0;
    double m_bottomRow = 0;
    Line m_grabbedLine = UPPER_LINE;
    wxPoint m_pressPoint;
    bool m_mouseDown = false;
};
}
