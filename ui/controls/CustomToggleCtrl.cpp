/*
 * Implements a two-state toggle that shows a picture, or its label in text mode, and marks the on
 * state with a sunken frame. OnLeftDown is the only place that flips the state and sends
 * vctEVT_CUS_TOGGLE. SetValue changes the state silently, so a state set from code is not reported
 * back as a user action. Text mode is fixed in the constructor by whether the first bitmap is
 * valid.
 */
#include "ui/controls/CustomToggleCtrl.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

wxDEFINE_EVENT(vctEVT_CUS_TOGGLE, vctCusToggleEvent);

wxCustomToggleCtrl::wxCustomToggleCtrl(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                       const wxBitmap& disabledBitmap, const wxPoint& pos, const wxSize& size,
                                       long style, const wxValidator& validator, const wxString& name)
    : m_bitmap(bitmap), m_disabledBitmap(disabledBitmap.IsOk() ? disabledBitmap : bitmap), m_textMode(!bitmap.IsOk())
{
    // Any border style is replaced by none, because the on-state frame is painted by hand.
    wxControl::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE, validator, name);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    SetFont(parent->GetFont());
    SetInitialSize(size);

    Bind(wxEVT_LEFT_DOWN, &wxCustomToggleCtrl::OnLeftDown, this);
    Bind(wxEVT_PAINT, &wxCustomToggleCtrl::OnPaint, this);
}

void wxCustomToggleCtrl::SetValue(bool value)
{
    m_value = value;
    Refresh();
}

void wxCustomToggleCtrl::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    InvalidateBestSize();
    Refresh();
}

bool wxCustomToggleCtrl::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

const wxBitmap& wxCustomToggleCtrl::GetShownBitmap() const
{
    return IsEnabled() ? m_bitmap : m_disabledBitmap;
}

wxSize wxCustomToggleCtrl::DoGetBestSize() const
{
    // Text mode pads the label by 8 each way and picture mode pads the bitmap by 5. The painting
    // offset of one pixel below uses part of that padding.
    if (m_textMode)
        return GetTextExtent(GetLabel()) + wxSize(8, 8);
    return m_bitmap.GetSize() + wxSize(5, 5);
}

void wxCustomToggleCtrl::OnLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    // The state is flipped before the repaint and the event, so the event's GetInt and GetValue
    // agree while handlers run.
    m_value = !m_value;
    Refresh();
    vctCusToggleEvent event(vctEVT_CUS_TOGGLE, GetId());
    event.SetEventObject(this);
    event.SetInt(m_value ? 1 : 0);
    ProcessWindowEvent(event);
}

void wxCustomToggleCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize client = GetClientSize();
    const int w = client.x;
    const int h = client.y;

    if (m_textMode)
    {
        const wxString label = GetLabel();
        dc.SetFont(GetFont());
        const wxSize extent = dc.GetTextExtent(label);
        dc.SetTextForeground(IsEnabled() ? GetForegroundColour()
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        // Centring is shifted one pixel right and down, the same as the bitmap branch, to leave
        // room for the frame's inner black lines.
        dc.DrawText(label, (w - extent.x) / 2 + 1, (h - extent.y) / 2 + 1);
    }
    else
    {
        const wxBitmap& bitmap = GetShownBitmap();
        dc.DrawBitmap(bitmap, (w - bitmap.GetWidth()) / 2 + 1, (h - bitmap.GetHeight()) / 2 + 1, true);
    }

    // The on state draws grey and black lines on the top and left with white on the right and
    // bottom, a sunken look; the off state has no frame at all.
    if (m_value)
    {
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.DrawLine(0, 0, w, 0);
        dc.DrawLine(0, 0, 0, h);
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLine(w - 1, 0, w - 1, h);
        dc.DrawLine(0, h - 1, w, h - 1);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(1, 1, w - 1, 1);
        dc.DrawLine(1, 1, 1, h - 1);
    }
}
