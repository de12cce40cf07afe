/*
 * Builds the panorama preview's navigation strip: seven picture buttons laid side by side on a
 * tiled background. Each vctCustomBitmapButton swaps its picture on hover and press, and raises
 * vctEVT_CUSTOM_BITMAP_BUTTON on each left press and release. As a command event this travels up
 * to the PlayCtrl. The PlayCtrl answers with vctEVT_PLAYCTRL_BUTTON under its own id, carrying the
 * button id and the state, for the strip's owner.
 */
#include "ui/controls/PlayCtrl.h"

#include "ui/art/ControlArt.h"

#include <wx/dcclient.h>
#include <wx/intl.h>

wxDEFINE_EVENT(vctEVT_CUSTOM_BITMAP_BUTTON, vctCustomBitmapButtonEvent);
wxDEFINE_EVENT(vctEVT_PLAYCTRL_BUTTON, vctPlayCtrlCustomButtonEvent);

using ControlArt::StripLook;

vctCustomBitmapButton::vctCustomBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                             const wxPoint& pos, const wxSize& size)
    : wxBitmapButton(parent, id, bitmap, pos, size, wxBU_AUTODRAW | wxBORDER_NONE, wxDefaultValidator, "button")
{
    // Ids known to the art get three looks; any other id shows the given bitmap in every state.
    if (ControlArt::HasStripButton(id))
    {
        m_normal = ControlArt::StripButton(id, StripLook::Normal);
        m_hover = ControlArt::StripButton(id, StripLook::Hover);
        m_pressed = ControlArt::StripButton(id, StripLook::Pressed);
    }
    else
    {
        m_normal = m_hover = m_pressed = bitmap;
    }
    Bind(wxEVT_ENTER_WINDOW, &vctCustomBitmapButton::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &vctCustomBitmapButton::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &vctCustomBitmapButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &vctCustomBitmapButton::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &vctCustomBitmapButton::OnDoubleClick, this);
}

void vctCustomBitmapButton::OnEnter(wxMouseEvent& event)
{
    SetBitmapLabel(m_hover);
    // Skipped so that the base button's own mouse handling still runs; the other handlers here
    // skip as well.
    event.Skip();
}

void vctCustomBitmapButton::OnLeave(wxMouseEvent& event)
{
    SetBitmapLabel(m_normal);
    event.Skip();
}

void vctCustomBitmapButton::OnLeftDown(wxMouseEvent& event)
{
    SetBitmapLabel(m_pressed);
    SendState(vctBUTTON_STATE_PRESSED);
    event.Skip();
}

void vctCustomBitmapButton::OnLeftUp(wxMouseEvent& event)
{
    SetBitmapLabel(m_hover);
    SendState(vctBUTTON_STATE_RELEASED);
    event.Skip();
}

void vctCustomBitmapButton::OnDoubleClick(wxMouseEvent& event)
{
    // A double click moves the focus to the parent rather than leaving it on the button.
    if (wxWindow* parent = GetParent())
        parent->SetFocus();
    event.Skip();
}

void vctCustomBitmapButton::SendState(int state)
{
    // Recorded before the event is processed, so handlers that read GetLastButtonId or
    // GetLastState already see this press or release.
    m_lastButtonId = GetId();
    m_lastState = state;
    vctCustomBitmapButtonEvent event(vctEVT_CUSTOM_BITMAP_BUTTON, GetId(), GetId(), state);
    event.SetEventObject(this);
    // Processed at once, not queued; as a command event it propagates from this button up to the
    // PlayCtrl.
    ProcessWindowEvent(event);
}

namespace
{
struct StripButtonInfo
{
    int id;
    const char* toolTip;
};

// The order sets the position on the strip: entry k starts at x = k * STRIP_BUTTON_SIZE, so Up
// (entry 2) starts two button widths in. wxTRANSLATE only marks the tooltips; they are translated
// when the buttons are built.
const StripButtonInfo STRIP_BUTTONS[PlayCtrl::BUTTON_COUNT] = {
    {vctID_PLAY_LEFT, wxTRANSLATE("Left")},       {vctID_PLAY_RIGHT, wxTRANSLATE("Right")},
    {vctID_PLAY_UP, wxTRANSLATE("Up")},           {vctID_PLAY_DOWN, wxTRANSLATE("Down")},
    {vctID_PLAY_ZOOMIN, wxTRANSLATE("Zoomin")},   {vctID_PLAY_ZOOMOUT, wxTRANSLATE("Zoomout")},
    {vctID_PLAY_RESET, wxTRANSLATE("Reset")},
};
}

PlayCtrl::PlayCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style, "panel"), m_background(ControlArt::StripBackground())
{
    constexpr int side = ControlArt::STRIP_BUTTON_SIZE;
    for (int k = 0; k < BUTTON_COUNT; ++k)
    {
        const StripButtonInfo& info = STRIP_BUTTONS[k];
        m_buttons[k] = new vctCustomBitmapButton(this, info.id, ControlArt::StripButton(info.id, StripLook::Normal),
                                                 wxPoint(side * k, 0), wxSize(side, side));
        m_buttons[k]->SetToolTip(wxGetTranslation(info.toolTip));
    }
    Bind(wxEVT_ERASE_BACKGROUND, &PlayCtrl::OnEraseBackground, this);
    Bind(vctEVT_CUSTOM_BITMAP_BUTTON, &PlayCtrl::OnButton, this);
}

vctCustomBitmapButton* PlayCtrl::GetButton(int buttonId) const
{
    for (vctCustomBitmapButton* button : m_buttons)
    {
        if (button->GetId() == buttonId)
            return button;
    }
    return nullptr;
}

void PlayCtrl::OnEraseBackground(wxEraseEvent& event)
{
    wxDC* dc = event.GetDC();
    // Without a DC nothing is painted and the event is not skipped.
    if (!dc)
        return;
    // A stipple brush tiles the picture from the top left corner.
    dc->SetBrush(wxBrush(m_background));
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->DrawRectangle(wxPoint(0, 0), GetClientSize());
}

void PlayCtrl::OnButton(vctCustomBitmapButtonEvent& event)
{
    // The handler does not skip, so the inner event stops here and only the strip's own event goes
    // further.
    vctPlayCtrlCustomButtonEvent answer(vctEVT_PLAYCTRL_BUTTON, GetId(), event.GetButtonId(), event.GetState());
    answer.SetEventObject(this);
    ProcessWindowEvent(answer);
}
