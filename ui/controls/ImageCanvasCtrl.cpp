/*
 * Implements a zoomable, pannable canvas for one image, held as an ImagePyramid of full-size
 * blocks plus reduced copies, and drawn through ZoomedTiles on each paint before the subclass
 * overlays. Zoom and pan are the state that commands and events change; UpdateView derives from
 * them the origin (the scaled-image position of window pixel 0, 0) and the scrollbars, and zoom,
 * size and scroll changes all end in it. Full-size blocks are read lazily: a paint that finds them
 * missing schedules ReadViewBlocks, which reads at most once per view and remembers a view whose
 * reading failed. Mouse and keyboard events go to virtual hooks that subclasses override.
 */
#include "ui/controls/ImageCanvasCtrl.h"

#include "base/RuntimeLog.h"
#include "view/ZoomSteps.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(vctEVT_ZOOM, vctZoomEvent);

namespace Component
{
const wxColour& ImageCanvasCtrl::BackgroundColour()
{
    // The colour is built on the first call and shared afterwards.
    static const wxColour colour(218, 218, 218);
    return colour;
}

ImageCanvasCtrl::ImageCanvasCtrl(wxWindow* parent, wxWindowID id, bool blockMode, int blockWidth, int blockHeight,
                                 const wxPoint& pos, const wxSize& size, long style)
    : m_blockMode(blockMode), m_blockWidth(blockWidth), m_blockHeight(blockHeight)
{
    // The background is painted by the paint handler alone, so nothing flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The background style is set before Create because some toolkits accept wxBG_STYLE_PAINT only
    // before the window exists.
    Create(parent, id, pos, size, style, "panel");
    // The content is never moved by the scroll machinery: every scroll repaints it from
    // the canvas's own origin.
    EnableScrolling(false, false);
    // The client size is cached here and in OnSize; every layout computation reads the cache.
    m_clientWidth = GetClientSize().x;
    m_clientHeight = GetClientSize().y;

    Bind(wxEVT_PAINT, &ImageCanvasCtrl::OnPaint, this);
    // An empty erase handler keeps the default erase from painting under the buffered paint.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &ImageCanvasCtrl::OnSize, this);
    // Every scroll event type ends in OnScroll, which turns it into a change of pan.
    for (const wxEventTypeTag<wxScrollWinEvent>& type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                                   wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE,
                                   wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM})
        Bind(type, &ImageCanvasCtrl::OnScroll, this);

    // The lambdas call the virtual hooks, so a subclass's overrides receive the events.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnLeftDown(event); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnLeftUp(event); });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { OnLeftDClick(event); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { OnRightDown(event); });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) { OnRightUp(event); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { OnMotion(event); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { OnMouseWheel(event); });
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) { OnMouseEnter(event); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) { OnMouseLeave(event); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { OnKeyDown(event); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) { OnKeyUp(event); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { OnCaptureLost(); });
}

bool ImageCanvasCtrl::AcceptImage(const wxImage* image)
{
    if (!image || !image->IsOk())
        return false;
    m_imageWidth = image->GetWidth();
    m_imageHeight = image->GetHeight();
    // The size is recorded before the build, so it stays set even when the pyramid cannot be
    // built.
    return TakePyramid(m_pyramid.Build(*image, BlockSize()));
}

bool ImageCanvasCtrl::AcceptPicture(const wxSize& size, const wxImage& reduced, int shift, ImageRegionSource source)
{
    if (!reduced.IsOk())
        return false;
    m_imageWidth = size.x;
    m_imageHeight = size.y;
    return TakePyramid(m_pyramid.Build(size, reduced, shift, std::move(source), BlockSize()));
}

wxSize ImageCanvasCtrl::BlockSize() const
{
    return m_blockMode ? wxSize(m_blockWidth, m_blockHeight) : wxSize(DEFAULT_BLOCK_SIDE, DEFAULT_BLOCK_SIDE);
}

bool ImageCanvasCtrl::TakePyramid(bool built)
{
    m_tiles.Clear();
    // Resetting both remembered views lets the new image's blocks be read from scratch.
    m_refusedView = m_readView = {0, wxPoint2DDouble(0, 0)};
    m_loaded = built;
    if (!m_loaded)
        VctLogMessage("Create Block Bitmap fail");
    // True even when the build failed: the image was accepted and the canvas stays empty with
    // m_loaded false.
    return true;
}

wxRect ImageCanvasCtrl::ReadArea() const
{
    // Example: an 800 × 600 client gives a read area from (−256, −256) of 1312 × 1112 window
    // pixels.
    return wxRect(0, 0, m_clientWidth, m_clientHeight).Inflate(READ_MARGIN);
}

void ImageCanvasCtrl::ReadViewBlocks()
{
    const std::pair<double, wxPoint2DDouble> view{m_zoom, m_origin};
    if (m_loaded && view != m_refusedView && m_pyramid.NeedsReading(m_zoom, m_origin, ReadArea()))
    {
        // A source that fails or is cancelled is not asked again for this view, nor one
        // that was read for it already: the reduced copy stays.
        if (view == m_readView || !m_pyramid.ReadBlocks(m_zoom, m_origin, ReadArea()))
            m_refusedView = view;
        m_readView = view;
        // The paint that follows may schedule this method again, but a refused view then ends here
        // without another refresh, so the cycle stops.
        Refresh();
    }
    // Cleared on every path so the next paint can schedule a read again.
    m_readPending = false;
}

bool ImageCanvasCtrl::SetImage(const wxImage* image)
{
    if (!AcceptImage(image))
        return false;
    // One scroll unit per pixel, matching UpdateView's scrollbars.
    SetScrollRate(1, 1);
    if (m_loaded && m_fitMode)
        FitToWindow();
    Refresh();
    return true;
}

void ImageCanvasCtrl::ClearImage()
{
    m_loaded = false;
    m_pyramid.Clear();
    m_tiles.Clear();
    Refresh();
}

double ImageCanvasCtrl::SetScale(double zoom)
{
    const double old = m_zoom;
    // A zoom that is not positive or is within ZOOM_EPSILON of the current one changes nothing,
    // yet the view is still updated; the pan scales with the zoom, so a pan of 100 at zoom 1
    // becomes 200 at zoom 2.
    if (std::fabs(m_zoom - zoom) > ZoomSteps::ZOOM_EPSILON && zoom > 0)
    {
        m_previousZoom = m_zoom;
        m_zoom = zoom;
        m_pan.m_x *= zoom / old;
        m_pan.m_y *= zoom / old;
    }
    UpdateView();
    return old;
}

double ImageCanvasCtrl::ZoomIn()
{
    m_fitMode = false;
    // At the maximum the zoom stays, but fit mode is still left.
    if (m_zoom < ZoomSteps::MAX_ZOOM)
        SetScale(ZoomSteps::Next(m_zoom));
    return m_zoom * 100;
}

double ImageCanvasCtrl::ZoomOut()
{
    m_fitMode = false;
    if (m_zoom > ZoomSteps::MIN_ZOOM)
        SetScale(ZoomSteps::Previous(m_zoom));
    return m_zoom * 100;
}

double ImageCanvasCtrl::SetZoomPercent(double percent)
{
    if (!m_loaded)
        return m_zoom * 100;
    m_fitMode = false;
    if (std::fabs(percent / 100 - m_zoom) > ZoomSteps::ZOOM_EPSILON)
    {
        SetScale(percent / 100);
        Refresh();
    }
    return m_zoom * 100;
}

double ImageCanvasCtrl::FitScale() const
{
    // An unsized window or no image has no fit; the zoom stays usable (never zero).
    if (m_clientWidth <= 0 || m_clientHeight <= 0 || m_imageWidth <= 0 || m_imageHeight <= 0)
        return m_zoom;
    // Example: an 800 × 600 client and a 1600 × 900 image give min(0.5, 0.667) = 0.5, so the width
    // decides.
    return std::min(static_cast<double>(m_clientWidth) / m_imageWidth,
                    static_cast<double>(m_clientHeight) / m_imageHeight);
}

void ImageCanvasCtrl::FitToWindow()
{
    // A zero pan centres the image.
    m_pan = wxPoint2DDouble(0, 0);
    m_fitMode = true;
    SetScale(FitScale());
    PostZoomEvent();
}

bool ImageCanvasCtrl::CanZoomIn() const
{
    return m_zoom - ZoomSteps::MAX_ZOOM < ZoomSteps::ZOOM_EPSILON;
}

bool ImageCanvasCtrl::CanZoomOut() const
{
    return m_zoom - ZoomSteps::MIN_ZOOM > ZoomSteps::ZOOM_EPSILON;
}

wxPoint2DDouble ImageCanvasCtrl::ImageToWindow(double x, double y) const
{
    // Example: at zoom 2 with origin (100, 50), image point (60, 40) lands at window (20, 30);
    // WindowToImage is the exact inverse.
    return wxPoint2DDouble(x * m_zoom - m_origin.m_x, y * m_zoom - m_origin.m_y);
}

wxPoint2DDouble ImageCanvasCtrl::WindowToImage(double wx, double wy) const
{
    return wxPoint2DDouble((wx + m_origin.m_x) / m_zoom, (wy + m_origin.m_y) / m_zoom);
}

void ImageCanvasCtrl::CenterOn(double x, double y)
{
    const wxPoint2DDouble position = ImageToWindow(x, y);
    // A point counts as visible from 0 up to, but not including, the client width and height.
    if (position.m_x >= 0 && position.m_x < m_clientWidth && position.m_y >= 0 && position.m_y < m_clientHeight)
        return;
    // This pan puts the point at the window centre: the origin becomes x·zoom − client/2;
    // UpdateView then clamps the pan at the image edges.
    m_pan = wxPoint2DDouble((m_imageWidth / 2.0 - x) * m_zoom, (m_imageHeight / 2.0 - y) * m_zoom);
    UpdateView();
}

void ImageCanvasCtrl::UpdateView()
{
    const double scaledWidth = m_imageWidth * m_zoom;
    const double scaledHeight = m_imageHeight * m_zoom;
    // The virtual size truncates the scaled size to whole pixels.
    const int virtualWidth = static_cast<int>(scaledWidth);
    const int virtualHeight = static_cast<int>(scaledHeight);
    SetVirtualSize(virtualWidth, virtualHeight);

    // An image smaller than the window stays centred; a larger one never shows past its edges.
    const double limitX = std::max(0, (virtualWidth - m_clientWidth) / 2);
    const double limitY = std::max(0, (virtualHeight - m_clientHeight) / 2);
    m_pan.m_x = std::clamp(m_pan.m_x, -limitX, limitX);
    m_pan.m_y = std::clamp(m_pan.m_y, -limitY, limitY);

    m_origin.m_x = (scaledWidth - m_clientWidth) / 2 - m_pan.m_x;
    m_origin.m_y = (scaledHeight - m_clientHeight) / 2 - m_pan.m_y;

    // One scroll unit is one window pixel and the thumb stands at the origin.
    const wxSize virtualSize = GetVirtualSize();
    // The scrollbars are set only when the image overflows the client in some direction; a
    // negative origin puts the thumb at 0.
    if (virtualSize.x > m_clientWidth || virtualSize.y > m_clientHeight)
        SetScrollbars(1, 1, virtualWidth, virtualHeight, std::max(0, static_cast<int>(m_origin.m_x)),
                      std::max(0, static_cast<int>(m_origin.m_y)), false);
}

void ImageCanvasCtrl::PostZoomEvent()
{
    // −1 marks fit mode, as vctZoomEvent's readers expect.
    vctZoomEvent event(vctEVT_ZOOM, GetId(), m_fitMode ? -1 : m_zoom * 100);
    event.SetEventObject(this);
    // As a command event it is queued on this window's handler and can travel on to the parents.
    GetEventHandler()->AddPendingEvent(event);
}

void ImageCanvasCtrl::OnSize(wxSizeEvent& event)
{
    // The cache is refreshed first because FitScale and UpdateView both read it.
    m_clientWidth = GetClientSize().x;
    m_clientHeight = GetClientSize().y;
    if (m_loaded)
    {
        if (m_fitMode)
            SetScale(FitScale());
        else
            UpdateView();
    }
    // Skipping leaves the default size handling to run as well.
    event.Skip();
}

void ImageCanvasCtrl::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
    // A reference into m_pan, so every case below changes the pan directly.
    double& pan = horizontal ? m_pan.m_x : m_pan.m_y;

    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
    {
        // CalcScrollInc gives how far the thumb moved; the origin follows the thumb because it is
        // computed with the pan subtracted.
        pan -= CalcScrollInc(event);
    }
    else if (type == wxEVT_SCROLLWIN_TOP || type == wxEVT_SCROLLWIN_BOTTOM)
    {
        // Jumps to the top or bottom are ignored.
        return;
    }
    else
    {
        const bool line = type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_LINEDOWN;
        const bool up = type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_PAGEUP;
        // The step grows with the whole part of the zoom: zoom 0.5 gives 4 pixels per line and 50
        // per page, zoom 2.5 gives 12 and 150.
        const double step = (static_cast<int>(m_zoom) + 1) * (line ? 4 : 50);
        const double imageSize = horizontal ? m_imageWidth : m_imageHeight;
        const double clientSize = horizontal ? m_clientWidth : m_clientHeight;
        const double room = (imageSize - clientSize / m_zoom) / 2 + pan / m_zoom;
        const double sign = up ? 1 : -1;
        // A full step when room allows it, the remainder when more than one pixel is left, a full
        // step when the pan lies on the opposite side, and otherwise nothing; UpdateView clamps
        // whatever results.
        if (step <= room)
            pan += sign * step;
        else if (room > 1)
            pan += sign * room;
        else if (up ? pan < 0 : pan > 0)
            pan += sign * step;
        else
            return;
    }
    UpdateView();
    Refresh();
}

void ImageCanvasCtrl::OnPaint(wxPaintEvent&)
{
    // The toolkit buffers window painting natively here; elsewhere this is a bitmap buffer.
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void ImageCanvasCtrl::Render(wxDC& dc)
{
    const wxSize client(m_clientWidth, m_clientHeight);
    // The background shows only where the image does not cover the window.
    const wxRect imageArea(-static_cast<int>(std::lround(m_origin.m_x)), -static_cast<int>(std::lround(m_origin.m_y)),
                           static_cast<int>(m_imageWidth * m_zoom), static_cast<int>(m_imageHeight * m_zoom));
    // The background is cleared only where the image leaves some of the window uncovered, or when
    // there is no image.
    if (!m_loaded || !imageArea.Contains(wxRect(client)))
    {
        dc.SetBackground(wxBrush(BackgroundColour()));
        dc.Clear();
    }
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Without a graphics context, neither the tiles nor the image overlay are drawn.
    if (m_loaded && gc)
    {
        m_tiles.Draw(dc, m_pyramid, GetImageSize(), m_zoom, m_origin, client, BackgroundColour());
        // Full-size blocks still to be read are read after this paint has shown the
        // reduced copy in their place.
        if (!m_readPending && m_pyramid.NeedsReading(m_zoom, m_origin, ReadArea()))
        {
            m_readPending = true;
            CallAfter(&ImageCanvasCtrl::ReadViewBlocks);
        }
        gc->PushState();
        // Translating and then scaling maps an image point p to p·zoom − origin, the same as
        // ImageToWindow.
        gc->Translate(-m_origin.m_x, -m_origin.m_y);
        gc->Scale(m_zoom, m_zoom);
        DrawImageOverlay(*gc);
        gc->PopState();
    }
    // The window overlay is drawn even when no image is loaded.
    DrawWindowOverlay(dc);
}

// The default hooks draw nothing.
void ImageCanvasCtrl::DrawImageOverlay(wxGraphicsContext&) {}

void ImageCanvasCtrl::DrawWindowOverlay(wxDC&) {}
}
