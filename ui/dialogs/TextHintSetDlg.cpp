/*
 * Two settings dialogs that share vctFontRow, a row made of a face list, a size list, a colour
 * picker and bold and italic toggles. Each dialog builds its font row first in its constructor,
 * because the row's control pointers stay null until Create has run. It then adds its own
 * controls: alignment and wrap for text, border and background colours for hints. SetValues loads
 * the controls from the caller's values and GetValues writes them back; neither dialog keeps the
 * values itself.
 */
#include "ui/dialogs/TextHintSetDlg.h"

#include "ui/art/DialogArt.h"
#include "ui/controls/CustomToggleCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
// Builds a label and a colour picker side by side and hands the picker back through `picker`, so
// the caller's member points to it.
wxSizer* LabelledPicker(wxWindow* parent, const wxString& label, wxColourPickerCtrl*& picker)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    picker = new wxColourPickerCtrl(parent, wxID_ANY);
    row->Add(picker, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}
}

wxSizer* vctFontRow::Create(wxWindow* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(parent, wxID_ANY, DialogArt::Make(DialogArt::Picture::Font)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // Face names come from the fonts installed on this system, sorted so the list reads
    // alphabetically.
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    m_faces = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxSize(180, -1), faces);
    row->Add(m_faces, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    wxArrayString sizes;
    // One entry per point size from MIN_SIZE to MAX_SIZE, so index i means size MIN_SIZE + i; with
    // 8 and 95 that is 88 entries.
    for (int size = MIN_SIZE; size <= MAX_SIZE; ++size)
        sizes.Add(wxString::Format("%d", size));
    m_sizes = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, sizes);
    row->Add(m_sizes, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_colour = new wxColourPickerCtrl(parent, wxID_ANY);
    row->Add(m_colour, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_bold = new wxCustomToggleCtrl(parent, wxID_ANY, DialogArt::Make(DialogArt::Picture::Bold));
    m_bold->SetToolTip(_("Bold"));
    row->Add(m_bold, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    m_italic = new wxCustomToggleCtrl(parent, wxID_ANY, DialogArt::Make(DialogArt::Picture::Italic));
    m_italic->SetToolTip(_("Italic"));
    row->Add(m_italic, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

void vctFontRow::SetValues(const vctFontInfo& font, const wxColour& colour)
{
    // A face this system lacks is kept as stored: the published tour may have it.
    int face = m_faces->FindString(font.FaceName, true);
    // The search is case-sensitive, so a name that differs only in case is inserted as a new first
    // entry. An empty face name leaves face at wxNOT_FOUND, so no face is selected and GetValues
    // keeps the caller's face.
    if (face == wxNOT_FOUND && !font.FaceName.empty())
        face = m_faces->Insert(font.FaceName, 0);
    m_faces->SetSelection(face);
    // Sizes outside the list are pulled to its ends: 120 selects 95 at index 87, and 6 selects 8
    // at index 0.
    const int size = std::clamp(font.PointSize, MIN_SIZE, MAX_SIZE);
    m_sizes->SetSelection(size - MIN_SIZE);
    m_colour->SetColour(colour);
    m_bold->SetValue(font.Bold);
    m_italic->SetValue(font.Italic);
}

void vctFontRow::GetValues(vctFontInfo& font, wxColour& colour) const
{
    // With nothing selected, the caller's face and size stay as passed in; only bold, italic and
    // colour are always written.
    if (m_faces->GetSelection() != wxNOT_FOUND)
        font.FaceName = m_faces->GetStringSelection();
    if (m_sizes->GetSelection() != wxNOT_FOUND)
        font.PointSize = m_sizes->GetSelection() + MIN_SIZE;
    font.Bold = m_bold->GetValue();
    font.Italic = m_italic->GetValue();
    colour = m_colour->GetColour();
}

vctTextSetDlg::vctTextSetDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_fontRow.Create(this), 0, wxALL, 8);
    auto* alignRow = new wxBoxSizer(wxHORIZONTAL);
    alignRow->Add(new wxStaticText(this, wxID_ANY, _("Text Align:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The align value is the index into this order: 0 Left, 1 Right, 2 Top, 3 Bottom.
    const wxString aligns[] = {_("Left"), _("Right"), _("Top"), _("Bottom")};
    m_align = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, aligns);
    alignRow->Add(m_align, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(alignRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_wrap = new wxCheckBox(this, wxID_ANY, _("Word Wrap"));
    top->Add(m_wrap, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

void vctTextSetDlg::SetValues(const vctFontInfo& font, const wxColour& colour, int align, bool wrap)
{
    m_fontRow.SetValues(font, colour);
    // Any value outside 0 to 3 shows Left.
    m_align->SetSelection(align >= 0 && align < 4 ? align : 0);
    m_wrap->SetValue(wrap);
}

void vctTextSetDlg::GetValues(vctFontInfo& font, wxColour& colour, int& align, bool& wrap) const
{
    m_fontRow.GetValues(font, colour);
    // Returned as the selected index, in the order the choices were built.
    align = m_align->GetSelection();
    wrap = m_wrap->GetValue();
}

vctHintSetDlg::vctHintSetDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_fontRow.Create(this), 0, wxALL, 8);
    // The border and background pickers are stored through LabelledPicker's reference parameter,
    // so they exist once the constructor returns.
    top->Add(LabelledPicker(this, _("Border Color:"), m_border), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    top->Add(LabelledPicker(this, _("Background Color:"), m_background), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

void vctHintSetDlg::SetValues(const vctFontInfo& font, const wxColour& textColour, const wxColour& borderColour,
                              const wxColour& backgroundColour)
{
    m_fontRow.SetValues(font, textColour);
    m_border->SetColour(borderColour);
    m_background->SetColour(backgroundColour);
}

void vctHintSetDlg::GetValues(vctFontInfo& font, wxColour& textColour, wxColour& borderColour,
                              wxColour& backgroundColour) const
{
    m_fontRow.GetValues(font, textColour);
    borderColour = m_border->GetColour();
    backgroundColour = m_background->GetColour();
}
