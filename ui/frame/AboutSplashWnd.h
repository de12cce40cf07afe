// The splash window at start-up and the About box.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class AboutSplashWnd : public wxDialog
{
public:
    AboutSplashWnd(wxWindow* parent, bool splashMode, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(572, 330),
                   long style = wxBORDER_NONE | wxSTAY_ON_TOP, const wxString& name = wxDialogNameStr);

    // The picture is 570 x 327; "Version:2.00.111102" is drawn over it at (49, 105).
    static wxBitmap CreatePicture();

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void Finish();

    wxBitmap m_picture;
    wxTimer m_timer;
    int m_ticks = 0;
};
