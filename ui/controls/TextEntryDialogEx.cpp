#include "ui/controls/TextEntryDialogEx.h"

#include <wx/textctrl.h>
#include <wx/valtext.h>

wxTextEntryDialogEx::wxTextEntryDialogEx(wxWindow* parent, const wxString& message, const wxString& caption,
                                         const wxString& value, long style, const wxPoint& pos)
    : wxTextEntryDialog(parent, message, caption, value, style, pos)
{
    SetTextValidator(wxFILTER_NONE);
    Bind(wxEVT_UPDATE_UI, &wxTextEntryDialogEx::OnUpdateOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &wxTextEntryDialogEx::OnOk, this, wxID_OK);
}

bool wxTextEntryDialogEx::HasText() const
{
    return m_textctrl && !m_textctrl->GetValue().empty();
}

void wxTextEntryDialogEx::OnUpdateOk(wxUpdateUIEvent& event)
{
    event.Enable(HasText());
}

void wxTextEntryDialogEx::OnOk(wxCommandEvent& event)
{
    // Enter in the field can reach OK before the next interface update disables it.
    if (HasText())
        event.Skip(); // the base validates, transfers and ends the dialog
}
