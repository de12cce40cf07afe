// Two-state picture (or text) toggle: each left press flips it and reports the new state.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/event.h>

// GetInt() is the new state: 1 on, 0 off.
class vctCusToggleEvent : public wxCommandEvent
{
public:
    vctCusToggleEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new vctCusToggleEvent(*this); }
};

wxDECLARE_EVENT(vctEVT_CUS_TOGGLE, vctCusToggleEvent);

class wxCustomToggleCtrl : public wxControl
{
public:
    // Without a valid bitmap the control shows its label instead (text mode). An invalid
    // disabled bitmap means the first one is shown while disabled too.
    wxCustomToggleCtrl(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                       const wxBitmap& disabledBitmap = wxNullBitmap, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator,
                       const wxString& name = "customToggleCtrl");

    // Stores and repaints; sends no event.
    void SetValue(bool value);
    bool GetValue() const { return m_value; }
    bool IsTextMode() const { return m_textMode; }

    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;

    // What painting shows in the present state (text mode: invalid).
    const wxBitmap& GetShownBitmap() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    bool m_value = false;
    wxBitmap m_bitmap;
    wxBitmap m_disabledBitmap;
    bool m_textMode;
};
