// The viewing machinery shared by the editing canvases: one large raster image, scaled by
// a zoom between 3 % and 800 %, panned with the scrollbars, with exact transforms between
// image pixels and window pixels so that subclasses draw and hit-test in image pixels.
#pragma once

#include "ui/controls/ImagePyramid.h"

#include <wx/event.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

#include <utility>
#include <vector>

// Tells the parents the canvas's zoom: −1 in fit mode ("Best Fit"), else zoom × 100.
class vctZoomEvent : public wxCommandEvent
{
public:
    vctZoomEvent(wxEventType type = wxEVT_NULL, int id = 0, double percent = -1)
        : wxCommandEvent(type, id), m_percent(percent)
    {
    }
    wxEvent* Clone() const override { return new vctZoomEvent(*this); }

    double GetPercent() const { return m_percent; }
    void SetPercent(double percent) { m_percent = percent; }

private:
    double m_percent;
};

wxDECLARE_EVENT(vctEVT_ZOOM, vctZoomEvent);

namespace Component
{
class ImageCanvasCtrl : public wxScrolledWindow
{
public:
    static const wxColour& BackgroundColour(); // RGB 218, 218, 218
    static constexpr int DEFAULT_BLOCK_SIDE = 1024;
    // Window pixels around the visible part whose full-size blocks are read with it, so
    // that a small scroll needs no new reading.
    static constexpr int READ_MARGIN = 256;

    // blockMode cuts the image into blocks of blockWidth x blockHeight image pixels; without
    // it into blocks of DEFAULT_BLOCK_SIDE.
    ImageCanvasCtrl(wxWindow* parent, wxWindowID id, bool blockMode, int blockWidth, int blockHeight,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxVSCROLL | wxHSCROLL);

    // False, changing nothing, for a null or invalid image. Otherwise the image is shown
    // (or, when it cannot be cut into blocks, the canvas stays empty with the log line
    // "Create Block Bitmap fail"), fitted in fit mode, and true. Its pixels are shared, not copied.
    virtual bool SetImage(const wxImage* image);
    // Drops the image: the canvas shows its background and window overlay only.
    void ClearImage();

    // Zoom commands; the first three return zoom × 100. Subclasses add the posting of
    // zoom events and refreshing that suits them.
    virtual double ZoomIn();
    virtual double ZoomOut();
    // Any value (the caller limits it); only while loaded; leaves fit mode; no event.
    double SetZoomPercent(double percent);
    // Fits the image into the window, enters fit mode and posts a zoom event (−1).
    virtual void FitToWindow();
    bool CanZoomIn() const;
    bool CanZoomOut() const;

    // Exact transforms between image pixels and window (client) pixels.
    wxPoint2DDouble ImageToWindow(double x, double y) const;
    wxPoint2DDouble WindowToImage(double wx, double wy) const;

    // Brings image point (x, y) to the window centre (as far as the edges allow) unless it
    // is visible already. The caller refreshes.
    void CenterOn(double x, double y);
    // Recomputes the origin and the scrollbars from zoom, pan and client size.
    void UpdateView();

    // Paints the canvas into `dc` (the paint handler uses it; tests and benchmarks render
    // into bitmaps with it).
    void Render(wxDC& dc);

    bool IsLoaded() const { return m_loaded; }
    bool IsFitMode() const { return m_fitMode; }
    double GetZoom() const { return m_zoom; }
    double GetPreviousZoom() const { return m_previousZoom; }
    wxPoint2DDouble GetOrigin() const { return m_origin; }
    wxPoint2DDouble GetPan() const { return m_pan; }
    // The client size as of the last size event.
    wxSize GetCanvasClientSize() const { return wxSize(m_clientWidth, m_clientHeight); }
    wxSize GetImageSize() const { return wxSize(m_imageWidth, m_imageHeight); }
    // The full-size blocks and the reduced copies of the image.
    const ImagePyramid& GetPyramid() const { return m_pyramid; }

protected:
    // Hooks for the canvases built on this one.
    //
    // Drawn after the image, in image pixels: `gc` maps image pixels to the window, so
    // sizes grow and shrink with the zoom. Called only while loaded.
    virtual void DrawImageOverlay(wxGraphicsContext& gc);
    // Drawn last, in window pixels.
    virtual void DrawWindowOverlay(wxDC& dc);
    // Input; every default lets the event go on. Positions are window pixels: turn them
    // into image pixels with WindowToImage.
    virtual void OnLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnLeftUp(wxMouseEvent& event) { event.Skip(); }
    virtual void OnLeftDClick(wxMouseEvent& event) { event.Skip(); }
    virtual void OnRightDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnRightUp(wxMouseEvent& event) { event.Skip(); }
    virtual void OnMotion(wxMouseEvent& event) { event.Skip(); }
    virtual void OnMouseWheel(wxMouseEvent& event) { event.Skip(); }
    virtual void OnMouseEnter(wxMouseEvent& event) { event.Skip(); }
    virtual void OnMouseLeave(wxMouseEvent& event) { event.Skip(); }
    virtual void OnKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnKeyUp(wxKeyEvent& event) { event.Skip(); }
    // The mouse capture was taken away (another window, a dialog); ends a drag.
    virtual void OnCaptureLost() {}

    // Validates `image`, shares its pixels and prepares the blocks (logging a failure);
    // false for a null or invalid image. For SetImage variants of the subclasses.
    bool AcceptImage(const wxImage* image);
    // A picture too big to hold: its size, a copy reduced by 2^shift, and its full-size
    // parts read from `source` once a zoom needs them (after the paint that shows the
    // reduced copy in their place). False for an invalid reduced copy.
    bool AcceptPicture(const wxSize& size, const wxImage& reduced, int shift, ImageRegionSource source);
    // Queues a vctZoomEvent for the current zoom to this window's own handler.
    void PostZoomEvent();
    // Sets the zoom, rescaling pan so that the image point at the window centre stays put,
    // and updates the view. Returns the zoom it replaced.
    double SetScale(double zoom);
    void SetFitMode(bool fit) { m_fitMode = fit; }

private:
    double FitScale() const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    wxSize BlockSize() const;
    bool TakePyramid(bool built);
    // Reads the full-size blocks the view needs, when it needs some; a view whose reading
    // failed or was cancelled is not read again until the zoom or the position changes.
    void ReadViewBlocks();
    wxRect ReadArea() const;

    ImagePyramid m_pyramid;
    ZoomedTiles m_tiles;
    bool m_loaded = false;
    bool m_fitMode = true;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    double m_zoom = 1.0;
    double m_previousZoom = 0.0;
    wxPoint2DDouble m_origin{0, 0};
    wxPoint2DDouble m_pan{0, 0};
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_readPending = false;
    // Zoom and origin of the last view whose blocks were read, and of one not to read.
    std::pair<double, wxPoint2DDouble> m_readView{0, wxPoint2DDouble(0, 0)};
    std::pair<double, wxPoint2DDouble> m_refusedView{0, wxPoint2DDouble(0, 0)};
    bool m_blockMode;
    int m_blockWidth;
    int m_blockHeight;
};
}
