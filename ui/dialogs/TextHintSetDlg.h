// The text and hint settings of hotspots: the caption's font, colour, alignment and wrap,
// and the hint's font and colours.
#pragma once

#include "base/FontInfo.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxCustomToggleCtrl;

// The font row both dialogs share: face, size, colour, bold and italic.
class vctFontRow
{
public:
    static constexpr int MIN_SIZE = 8;
    static constexpr int MAX_SIZE = 95;

    // Creates the controls as children of `parent` and returns their sizer.
    wxSizer* Create(wxWindow* parent);
    void SetValues(const vctFontInfo& font, const wxColour& colour);
    // Face and size as chosen, bold and italic from the toggles.
    void GetValues(vctFontInfo& font, wxColour& colour) const;

    wxChoice* GetFaceList() const { return m_faces; }
    wxChoice* GetSizeList() const { return m_sizes; }
    wxColourPickerCtrl* GetColourPicker() const { return m_colour; }
    wxCustomToggleCtrl* GetBoldToggle() const { return m_bold; }
    wxCustomToggleCtrl* GetItalicToggle() const { return m_italic; }

private:
    wxChoice* m_faces = nullptr;
    wxChoice* m_sizes = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxCustomToggleCtrl* m_bold = nullptr;
    wxCustomToggleCtrl* m_italic = nullptr;
};

class vctTextSetDlg : public wxDialog
{
public:
    vctTextSetDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Text Settings"));

    void SetValues(const vctFontInfo& font, const wxColour& colour, int align, bool wrap);
    void GetValues(vctFontInfo& font, wxColour& colour, int& align, bool& wrap) const;

    const vctFontRow& GetFontRow() const { return m_fontRow; }
    wxChoice* GetAlignList() const { return m_align; }
    wxCheckBox* GetWrapBox() const { return m_wrap; }

private:
    vctFontRow m_fontRow;
    wxChoice* m_align = nullptr;
    wxCheckBox* m_wrap = nullptr;
};

class vctHintSetDlg : public wxDialog
{
public:
    vctHintSetDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Hint Settings"));

    void SetValues(const vctFontInfo& font, const wxColour& textColour, const wxColour& borderColour,
                   const wxColour& backgroundColour);
    void GetValues(vctFontInfo& font, wxColour& textColour, wxColour& borderColour, wxColour& backgroundColour) const;

    const vctFontRow& GetFontRow() const { return m_fontRow; }
    wxColourPickerCtrl* GetBorderPicker() const { return m_border; }
    wxColourPickerCtrl* GetBackgroundPicker() const { return m_background; }

private:
    vctFontRow m_fontRow;
    wxColourPickerCtrl* m_border = nullptr;
    wxColourPickerCtrl* m_background = nullptr;
};
