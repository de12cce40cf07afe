#include "view/PanoCanvas.h"

#include "base/RuntimeLog.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/log.h>


namespace PanoGLView
{
namespace
{
const int GL_ATTRIBUTES[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, 0};
}

panoCanvas::panoCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGLCanvas(parent, id, GL_ATTRIBUTES, pos, size, wxFULL_REPAINT_ON_RESIZE, "panocanvas")
{
    if (size.GetWidth() > 0 && size.GetHeight() > 0)
        m_camera.SetClientSize(size.GetWidth(), size.GetHeight());
    if (!wxGLCanvas::IsDisplaySupported(GL_ATTRIBUTES))
        wxLogMessage("Panorama view: the display offers no double-buffered RGBA OpenGL visual");
    else
    {
        m_context = std::make_unique<wxGLContext>(this);
        if (m_context->IsOK())
            m_glReady = true;
        else
            wxLogMessage("Panorama view: no OpenGL context could be made for the panorama window");
    }
    Bind(wxEVT_PAINT, &panoCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &panoCanvas::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &panoCanvas::OnEraseBackground, this);
    Bind(wxEVT_IDLE, &panoCanvas::OnIdle, this);
}

panoCanvas::~panoCanvas()
{
    if (m_renderer.IsLoaded() && MakeCurrent())
        m_renderer.Clear();
}

bool panoCanvas::MakeCurrent()
{
    return m_glReady && m_exposed && IsShownOnScreen() && SetCurrent(*m_context);
}

void panoCanvas::BuildTextures(const wxImage& image, const wxRect& area)
{
    m_pending = image;
    m_pendingArea = area;
    if (MakeCurrent())
        UploadPending();
    Refresh(false);
}

void panoCanvas::UploadPending()
{
    if (!m_pending.IsOk())
        return;
    m_renderer.BuildTextures(m_pending, m_pendingArea, m_extent);
    m_pending = wxImage();
}

void panoCanvas::OnIdle(wxIdleEvent& event)
{
    // Tiles not seen yet are filled while nothing else happens.
    if (m_renderer.PendingTiles() > 0 && MakeCurrent() && m_renderer.UploadNextTile())
        event.RequestMore();
    event.Skip();
}

void panoCanvas::ClearPanorama()
{
    m_pending = wxImage();
    if (MakeCurrent())
        m_renderer.Clear();
    Refresh(false);
}

void panoCanvas::SetView(double pan, double tilt, double fov)
{
    m_camera.pan = pan;
    m_camera.tilt = tilt;
    m_camera.fov = fov;
}

Direction panoCanvas::ScreenToSphere(int x, int y, double dPan, double dTilt, double dFov) const
{
    return m_camera.ScreenToSphere(x, y, dPan, dTilt, dFov);
}

bool panoCanvas::DrawFrame()
{
    if (!MakeCurrent())
        return false;
    UploadPending();
    m_renderer.Draw(m_camera);
    return true;
}

void panoCanvas::Render()
{
    if (DrawFrame())
    {
        glFlush();
        SwapBuffers();
    }
}

void panoCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_glReady)
    {
        PaintUnavailable(dc);
        return;
    }
    m_exposed = true;
    Render();
}

void panoCanvas::PaintUnavailable(wxDC& dc)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    dc.DrawLabel(_("The panorama cannot be shown: OpenGL is not available on this display."),
                 wxRect(GetClientSize()), wxALIGN_CENTRE);
}

void panoCanvas::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    Resized(size.GetWidth(), size.GetHeight());
    event.Skip();
}

void panoCanvas::Resized(int width, int height)
{
    m_camera.SetClientSize(width, height);
}

void panoCanvas::OnEraseBackground(wxEraseEvent&)
{
    // The frame covers the whole window; erasing first would flicker.
}
}
