// Flat picture button with hover, pressed and disabled looks; a normal button acts on the
// press, not on the release.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/event.h>

// Style bits of wxCustomBmpButton.
constexpr long vctBMPBUTTON_LABEL_LEFT = 0x1;  // label, then picture
constexpr long vctBMPBUTTON_BITMAP_LEFT = 0x2; // picture, then label
constexpr long vctBMPBUTTON_TOGGLE = 0x10000;  // each press flips the pressed state

// Click of a wxCustomBmpButton (a wxCommandEvent); GetInt() is the pressed state.
wxDECLARE_EVENT(vctEVT_BMPBUTTON_CLICKED, wxCommandEvent);

class wxCustomBmpButton : public wxControl
{
public:
    wxCustomBmpButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& toolTip = wxEmptyString,
                      const wxValidator& validator = wxDefaultValidator,
                      const wxString& name = "customBmpButton");
    ~wxCustomBmpButton() override;

    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;

    void SetPressed(bool pressed);
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hover; }

    void SetBitmapNormal(const wxBitmap& bitmap);
    void SetBitmapPressed(const wxBitmap& bitmap);
    void SetBitmapHover(const wxBitmap& bitmap);
    void SetBitmapDisabled(const wxBitmap& bitmap);

    // What painting shows in the present state.
    const wxBitmap& GetShownBitmap() const;
    wxColour GetShownLabelColour() const;
    wxPoint GetBitmapPosition() const { return m_bitmapPos; }
    wxPoint GetLabelPosition() const { return m_labelPos; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    void SendClick();
    void LayoutContent();
    wxSize LabelExtent() const;
    wxSize BitmapExtent() const;
    bool IsToggle() const { return HasFlag(vctBMPBUTTON_TOGGLE); }

    wxBitmap m_normalBitmap;
    wxBitmap m_pressedBitmap;
    wxBitmap m_hoverBitmap;
    wxBitmap m_disabledBitmap;
    wxPoint m_bitmapPos;
    wxPoint m_labelPos;
    wxSize m_labelMargin{4, 4};
    wxSize m_bitmapMargin{2, 2};
    bool m_hover = false;
    bool m_pressed = false;
};
