// The panorama view's window: a GL canvas with its own context that holds the camera,
// hands the drawing to PanoRenderer and converts window points to sphere directions.
#pragma once

#include "view/PanoMath.h"
#include "view/PanoRenderer.h"
#include "view/PanoramaStream.h"
#include "view/ReducedPictureRead.h"

#include <wx/glcanvas.h>
#include <wx/image.h>

#include <memory>

namespace PanoGLView
{
// Starts reading the reduced picture a view's first frame shows: a JPEG decoded at 1/8
// where it has 2048 rows or more (the cheapest the decoder offers; a 16384 x 8192 scene
// shows from 2048 x 1024 at once).
std::shared_ptr<ReducedPictureRead> StartFirstFrameRead(const wxString& path);

class panoCanvas : public wxGLCanvas
{
public:
    panoCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~panoCanvas() override;

    // False when no GL context could be made for the canvas (the reason is logged); the
    // canvas then shows a message instead of the panorama.
    bool IsGLReady() const { return m_glReady; }
    // The window has been painted once, so its GL drawable exists; before that no GL
    // call can reach it and texture uploads wait.
    bool HasDrawable() const { return m_exposed; }

    // Replaces the textures (and stops a file being streamed in). The image's pixels are shared, not copied, until the tiles
    // are filled: those a frame shows at once, the others when the program is idle.
    // While the canvas is not on screen yet everything waits for its first frame.
    void BuildTextures(const wxImage& image, const wxRect& area);
    // Shows the panorama in `path`, or its rows firstRow .. firstRow + rowCount - 1
    // (rowCount 0: to the bottom): a reduced picture first (a JPEG decoded at 1/2 to 1/8 by
    // its decoder, on a thread of its own), then the detail this view can use
    // (DetailReduction of its height) streamed in bands from the file while the program is
    // idle, so the window stays responsive and the decoded picture is never held whole.
    // False, with `problem` set, when the file is refused or its headers are damaged; the
    // canvas is then cleared. Damage found later is logged and ends the reading.
    // `firstFrame`, when given, is the read of StartFirstFrameRead for `path` (one read for
    // several views of one file).
    bool ShowPanoramaFile(const wxString& path, PictureProblem* problem = nullptr, int firstRow = 0,
                          int rowCount = 0, std::shared_ptr<ReducedPictureRead> firstFrame = nullptr);
    // The detail of the file shown is still being read.
    bool IsStreaming() const { return m_stream != nullptr; }
    // Reads and uploads detail rows for about `seconds`; false once nothing is left to read
    // (also when the canvas is not on screen yet: then nothing can be uploaded).
    bool StreamStep(double seconds);
    // Deletes the textures; frames are black.
    void ClearPanorama();
    bool IsLoaded() const { return m_renderer.IsLoaded() || m_pending.IsOk() || m_firstFrameRead; }
    // The reduced picture of the file shown is still being decoded, off the window's
    // thread: a scene of hundreds of megabytes takes seconds to go through, and the
    // window answers meanwhile (frames are black until it is in).
    bool IsReadingFirstFrame() const { return m_firstFrameRead != nullptr; }

    void SetView(double pan, double tilt, double fov);
    Direction ScreenToSphere(int x, int y, double dPan = 0, double dTilt = 0, double dFov = 0) const;

    // Draws one frame into the back buffer; false when the context cannot be made current.
    bool DrawFrame();
    // Draws one frame and shows it.
    void Render();

    const PanoCamera& Camera() const { return m_camera; }
    const PanoRenderer& Renderer() const { return m_renderer; }
    const AngleRange& Extent() const { return m_extent; }

protected:
    bool MakeCurrent();
    void UploadPending();
    // The client size changed.
    virtual void Resized(int width, int height);

    PanoCamera m_camera;
    AngleRange m_extent = AngleRange::Sphere();

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void PaintUnavailable(wxDC& dc);

    std::unique_ptr<wxGLContext> m_context;
    bool m_glReady = false;
    bool m_exposed = false;
    PanoRenderer m_renderer;
    wxImage m_pending; // shares the owner's pixels until the first frame uploads them
    wxRect m_pendingArea;
    // Shows `reduced`, rows `firstRow`, `rowCount` of a picture of `sourceSize`, and
    // keeps the stream going.
    void ShowFirstFrame(const wxImage& reduced, const wxSize& sourceSize, int firstRow, int rowCount);
    // Takes the reduced picture once its thread is done; false while it runs.
    bool TakeFirstFrame();

    std::shared_ptr<ReducedPictureRead> m_firstFrameRead;
    wxSize m_sourceSize;
    int m_bandFirstRow = 0;
    int m_bandRows = 0;
    std::unique_ptr<PanoramaStream> m_stream;
    std::vector<unsigned char> m_band;
};
}
