// The navigation strip of the panorama preview: seven small picture buttons that report
// each press and each release.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/event.h>
#include <wx/window.h>

#include <array>

// States carried by the strip's events.
constexpr int vctBUTTON_STATE_PRESSED = 1001;
constexpr int vctBUTTON_STATE_RELEASED = 1002;

// Ids of the strip's buttons (6025 has a picture but no button on the strip).
enum : int
{
    vctID_PLAY_LEFT = 6019,
    vctID_PLAY_RIGHT = 6020,
    vctID_PLAY_UP = 6021,
    vctID_PLAY_DOWN = 6022,
    vctID_PLAY_ZOOMIN = 6023,
    vctID_PLAY_ZOOMOUT = 6024,
    vctID_PLAY_PLAY = 6025,
    vctID_PLAY_RESET = 6026
};

// Press or release of one button: its id and vctBUTTON_STATE_PRESSED or _RELEASED.
class vctButtonStateEvent : public wxCommandEvent
{
public:
    vctButtonStateEvent(wxEventType type, int id, int buttonId, int state)
        : wxCommandEvent(type, id), m_buttonId(buttonId), m_state(state)
    {
    }
    int GetButtonId() const { return m_buttonId; }
    int GetState() const { return m_state; }

private:
    int m_buttonId;
    int m_state;
};

class vctCustomBitmapButtonEvent : public vctButtonStateEvent
{
public:
    vctCustomBitmapButtonEvent(wxEventType type = wxEVT_NULL, int id = 0, int buttonId = 0, int state = 0)
        : vctButtonStateEvent(type, id, buttonId, state)
    {
    }
    wxEvent* Clone() const override { return new vctCustomBitmapButtonEvent(*this); }
};

class vctPlayCtrlCustomButtonEvent : public vctButtonStateEvent
{
public:
    vctPlayCtrlCustomButtonEvent(wxEventType type = wxEVT_NULL, int id = 0, int buttonId = 0, int state = 0)
        : vctButtonStateEvent(type, id, buttonId, state)
    {
    }
    wxEvent* Clone() const override { return new vctPlayCtrlCustomButtonEvent(*this); }
};

wxDECLARE_EVENT(vctEVT_CUSTOM_BITMAP_BUTTON, vctCustomBitmapButtonEvent);
wxDECLARE_EVENT(vctEVT_PLAYCTRL_BUTTON, vctPlayCtrlCustomButtonEvent);

// A picture button whose normal, hover and pressed pictures come from its id; it reports
// the press and the release of the left button.
class vctCustomBitmapButton : public wxBitmapButton
{
public:
    vctCustomBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Id and state of the last press or release; state 0 before the first one.
    int GetLastButtonId() const { return m_lastButtonId; }
    int GetLastState() const { return m_lastState; }

private:
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void SendState(int state);

    wxBitmap m_normal;
    wxBitmap m_hover;
    wxBitmap m_pressed;
    int m_lastButtonId = 0;
    int m_lastState = 0;
};

class PlayCtrl : public wxWindow
{
public:
    PlayCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);

    static constexpr int BUTTON_COUNT = 7;
    // The button with `buttonId`, or nullptr.
    vctCustomBitmapButton* GetButton(int buttonId) const;

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnButton(vctCustomBitmapButtonEvent& event);

    wxBitmap m_background;
    std::array<vctCustomBitmapButton*, BUTTON_COUNT> m_buttons{};
};
