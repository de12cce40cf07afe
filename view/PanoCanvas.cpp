/*
 * Shows a panorama on an OpenGL canvas in stages. ShowPanoramaFile opens a detail stream and
 * starts decoding a reduced picture on a thread. OnIdle polls for that read; TakeFirstFrame and
 * ShowFirstFrame then hand the picture to BuildTextures, after which remaining tiles are uploaded
 * and StreamStep adds detail rows in bands. Every GL call waits for MakeCurrent: a working
 * context, a first paint and a visible window. Until then the image is parked in m_pending.
 */
#include "view/PanoCanvas.h"

#include "base/PictureReader.h"
#include "base/RuntimeLog.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>


namespace PanoGLView
{
namespace
{
// The trailing 0 ends the attribute list.
const int GL_ATTRIBUTES[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, 0};
// The reduced picture of the first frame is at least this high.
constexpr int FIRST_FRAME_MIN_HEIGHT = 256;
// Detail rows read and uploaded in one go.
constexpr int BAND_ROWS = 16;
// Time one idle step may take, so input and paints keep flowing.
constexpr double STEP_SECONDS = 0.03;
}

panoCanvas::panoCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGLCanvas(parent, id, GL_ATTRIBUTES, pos, size, wxFULL_REPAINT_ON_RESIZE, "panocanvas")
{
    // A default size of -1 is skipped here; OnSize supplies the real client size later.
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
    // Textures are freed only when the context can be made current; otherwise no GL call is made.
    if (m_renderer.IsLoaded() && MakeCurrent())
        m_renderer.Clear();
}

bool panoCanvas::MakeCurrent()
{
    return m_glReady && m_exposed && IsShownOnScreen() && SetCurrent(*m_context);
}

void panoCanvas::BuildTextures(const wxImage& image, const wxRect& area)
{
    // New textures end any detail still being streamed for the previous picture.
    m_stream.reset();
    m_pending = image;
    m_pendingArea = area;
    // Without a current context the image waits for DrawFrame or StreamStep to upload it.
    if (MakeCurrent())
        UploadPending();
    Refresh(false);
}

void panoCanvas::UploadPending()
{
    if (!m_pending.IsOk())
        return;
    m_renderer.BuildTextures(m_pending, m_pendingArea, m_extent);
    // Dropping the image releases the shared pixels once they are in textures.
    m_pending = wxImage();
}

std::shared_ptr<ReducedPictureRead> StartFirstFrameRead(const wxString& path)
{
    return std::make_shared<ReducedPictureRead>(path, FIRST_FRAME_MIN_HEIGHT);
}

bool panoCanvas::ShowPanoramaFile(const wxString& path, PictureProblem* problem, int firstRow, int rowCount,
                                  std::shared_ptr<ReducedPictureRead> firstFrame)
{
    ClearPanorama();
    PictureFacts facts;
    if (!ReadPictureFacts(path, facts, problem))
        return false;
    // The height is kept at least 1, so a window that has not been sized yet still gives a usable
    // reduction.
    const int reduction = DetailReduction(facts.size.GetWidth(), std::max(GetClientSize().GetHeight(), 1));
    auto stream = std::make_unique<PanoramaStream>();
    // On failure the canvas is already empty, because ClearPanorama ran above.
    if (!stream->Open(path, reduction, problem, firstRow, rowCount))
        return false;
    m_stream = std::move(stream);
    m_sourceSize = facts.size;
    m_bandFirstRow = firstRow;
    m_bandRows = rowCount;
    m_firstFrameRead = firstFrame ? std::move(firstFrame) : StartFirstFrameRead(path);
    // The read may already be finished, for example when it was shared with another view;
    // otherwise OnIdle polls it.
    TakeFirstFrame();
    return true;
}

bool panoCanvas::TakeFirstFrame()
{
    if (!m_firstFrameRead || !m_firstFrameRead->IsDone())
        return false;
    PictureProblem problem;
    const wxImage reduced = m_firstFrameRead->Result(&problem);
    // Released before ShowFirstFrame, because StreamStep refuses to run while a read is held.
    m_firstFrameRead.reset();
    if (reduced.IsOk())
        ShowFirstFrame(reduced, m_sourceSize, m_bandFirstRow, m_bandRows);
    else
    {
        VctLogMessage("Panorama view: " + problem.text);
        // A failed first frame also drops the detail stream.
        ClearPanorama();
    }
    return true;
}

void panoCanvas::ShowFirstFrame(const wxImage& reduced, const wxSize& sourceSize, int firstRow, int rowCount)
{
    // The band's rows in the reduced picture, at least one.
    const double scale = static_cast<double>(reduced.GetHeight()) / sourceSize.GetHeight();
    // For a source 8192 rows high with a reduced height of 1024, the scale is 0.125. firstRow 4096
    // with rowCount 0 gives top 512, bandRows 4096 and rows 512; the clamp keeps it within 1 ..
    // 1024 - 512.
    const int top = std::min(static_cast<int>(firstRow * scale), reduced.GetHeight() - 1);
    const int bandRows = rowCount > 0 ? rowCount : sourceSize.GetHeight() - firstRow;
    const int rows = std::clamp(static_cast<int>(bandRows * scale + 0.5), 1, reduced.GetHeight() - top);
    // Moved out because BuildTextures resets m_stream, then put back if it is still worth reading.
    std::unique_ptr<PanoramaStream> stream = std::move(m_stream);
    BuildTextures(reduced, wxRect(0, top, reduced.GetWidth(), rows));
    // Nothing finer to stream when the reduced picture already holds the detail.
    if (stream && reduced.GetWidth() < stream->LevelSize().GetWidth())
        m_stream = std::move(stream);
}

bool panoCanvas::StreamStep(double seconds)
{
    if (!m_stream || m_firstFrameRead || !MakeCurrent())
        return false;
    // The first frame's textures go up before the detail begins.
    UploadPending();
    if (!m_renderer.HasDetail())
        m_renderer.BeginDetail(m_stream->LevelSize().GetWidth(), m_stream->LevelSize().GetHeight(), m_extent);
    const auto start = std::chrono::steady_clock::now();
    const int pendingBefore = m_renderer.PendingDetailTiles();
    PictureProblem problem;
    // A do-while, so at least one band is read per call even with a tiny time budget; a read of
    // zero rows from an open stream that is not done just tries again.
    do
    {
        const int first = m_stream->RowsRead();
        const int rows = m_stream->ReadRows(m_band, BAND_ROWS, &problem);
        if (rows > 0)
            m_renderer.AddDetailRows(m_band.data(), first, rows);
        else if (m_stream->Done() || !m_stream->IsOpen())
            break;
    } while (!m_stream->Done()
             && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
    // A stream that closes before it is done has hit damage; the log names the last row reached.
    if (!m_stream->IsOpen())
        VctLogMessage("Panorama view: the detail stops at row " + wxString::Format("%d: ", m_renderer.DetailRows())
                      + problem.text);
    // A frame is worth drawing when a row of tiles is complete, not for every band.
    if (m_renderer.PendingDetailTiles() != pendingBefore)
        Refresh(false);
    if (m_stream->Done() || !m_stream->IsOpen())
    {
        m_stream.reset();
        // Assigning an empty vector releases the band buffer's memory, not just its contents.
        m_band = std::vector<unsigned char>();
        // False stops OnIdle from requesting more idle events.
        return false;
    }
    return true;
}

void panoCanvas::OnIdle(wxIdleEvent& event)
{
    // Tiles not seen yet are filled, and the detail read, while nothing else happens.
    if (m_firstFrameRead)
    {
        // Polled: the thread cannot wake the window without touching it.
        if (!TakeFirstFrame())
            wxMilliSleep(5);
        event.RequestMore();
    }
    else if (m_renderer.PendingTiles() > 0 && MakeCurrent() && m_renderer.UploadNextTile())
        event.RequestMore();
    else if (m_stream && StreamStep(STEP_SECONDS))
        event.RequestMore();
    // Skipped so other idle handlers still run.
    event.Skip();
}

void panoCanvas::ClearPanorama()
{
    m_firstFrameRead.reset();
    m_stream.reset();
    m_pending = wxImage();
    // Renderer textures can be freed only with a current context.
    if (MakeCurrent())
        m_renderer.Clear();
    Refresh(false);
}

void panoCanvas::SetView(double pan, double tilt, double fov)
{
    m_camera.pan = pan;
    m_camera.tilt = tilt;
    // No refresh here; the caller renders when it is ready.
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
    // Pending textures are uploaded first, so the frame shows the newest image.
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
    // The paint DC is created even when GL draws the frame.
    wxPaintDC dc(this);
    if (!m_glReady)
    {
        PaintUnavailable(dc);
        return;
    }
    // The first paint marks the drawable as existing, which lets MakeCurrent succeed from now on.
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
    // Virtual, so derived views can react to the new size as well.
    m_camera.SetClientSize(width, height);
}

void panoCanvas::OnEraseBackground(wxEraseEvent&)
{
    // The frame covers the whole window; erasing first would flicker.
}
}
