/*
 * Builds the picture for the start-up splash and the About box once, in code, when the window is
 * constructed, and draws the version line over it on every paint. In splash mode a 100 ms timer
 * counts ticks and closes the window after enough of them. A left or right click closes it at any
 * time. Finish stops the timer and ends the modal loop, but only if the window was shown modally.
 */
#include "ui/frame/AboutSplashWnd.h"

#include "ui/art/Palette.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>
#include <memory>

namespace
{
const int TICK_MS = 100;
// With TICK_MS at 100, the 31st tick closes the window, about 3.1 s after the timer starts.
const int CLOSING_TICK = 31;
const char* const VERSION_TEXT = "Version:2.00.111102";

// Our own artwork: a dusk sky over a horizon with a ring of panorama frames.
void PaintArtwork(wxGraphicsContext& gc, int width, int height)
{
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, height, wxColour(16, 40, 82), wxColour(64, 132, 170)));
    gc.DrawRectangle(0, 0, width, height);

    // For the 327-pixel picture the horizon falls at about y 235.4, and the ring of frames is
    // centred on it.
    const double horizon = height * 0.72;
    gc.SetBrush(gc.CreateLinearGradientBrush(0, horizon, 0, height, wxColour(34, 84, 72), wxColour(14, 36, 30)));
    gc.DrawRectangle(0, horizon, width, height - horizon);

    gc.SetPen(wxPen(wxColour(255, 255, 255, 70), 1));
    const double cx = width * 0.74, cy = horizon, rx = width * 0.22, ry = height * 0.2;
    for (int i = 0; i < 12; ++i)
    {
        // Twelve frames are placed 30 degrees apart. The ring is flattened to 0.6 of ry and lifted
        // 20 px, and ChangeLightness goes from 70 (darker) up to 125 (lighter) around it.
        const double angle = i * M_PI / 6.0;
        const double x = cx + rx * std::cos(angle), y = cy - ry * std::sin(angle) * 0.6 - 20;
        gc.SetBrush(wxBrush(wxColour(90, 170, 220).ChangeLightness(70 + 5 * i)));
        gc.DrawRoundedRectangle(x - 18, y - 12, 36, 24, 4);
    }
    gc.SetPen(wxPen(Palette::SUN, 3));
    gc.StrokeLine(cx - rx - 30, cy, cx + rx + 30, cy);

    gc.SetFont(wxFontInfo(40).Family(wxFONTFAMILY_SWISS).Bold(), *wxWHITE);
    gc.DrawText("Vistacraft", 45, 40);
    gc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS), wxColour(220, 236, 255));
    gc.DrawText("Walkthrough virtual tours", 49, 125);
}
}

AboutSplashWnd::AboutSplashWnd(wxWindow* parent, bool splashMode, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name), m_picture(CreatePicture()), m_timer(this)
{
    // The paint handler clears and draws the whole window itself, which is what
    // wxAutoBufferedPaintDC expects, so wx does no separate erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &AboutSplashWnd::OnPaint, this);
    Bind(wxEVT_TIMER, &AboutSplashWnd::OnTimer, this);
    Bind(wxEVT_LEFT_DOWN, &AboutSplashWnd::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &AboutSplashWnd::OnMouseDown, this);
    // Without splash mode the timer never starts, so the window closes only on a click.
    if (splashMode)
        m_timer.Start(TICK_MS);
}

wxBitmap AboutSplashWnd::CreatePicture()
{
    const int width = 570, height = 327;
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    // Create may return null; the bitmap is then returned unpainted.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc)
        PaintArtwork(*gc, width, height);
    return bitmap;
}

void AboutSplashWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.DrawBitmap(m_picture, 0, 0);
    dc.SetFont(wxFontInfo(9).FaceName("Verdana"));
    dc.SetTextForeground(*wxWHITE);
    // The version line sits between the title (y 40) and the tagline (y 125), and is drawn here
    // rather than into the picture.
    dc.DrawText(VERSION_TEXT, 49, 105);
}

void AboutSplashWnd::OnTimer(wxTimerEvent&)
{
    // Because of the pre-increment, the first tick already counts as 1.
    if (++m_ticks >= CLOSING_TICK)
        Finish();
}

void AboutSplashWnd::OnMouseDown(wxMouseEvent&)
{
    Finish();
}

void AboutSplashWnd::Finish()
{
    m_timer.Stop();
    // A window shown modelessly only has its timer stopped and stays open.
    if (IsModal())
        EndModal(wxID_OK);
}
