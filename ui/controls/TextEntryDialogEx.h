// Text entry dialog that cannot be confirmed while its field is empty.
#pragma once

#include <wx/textdlg.h>

class wxTextEntryDialogEx : public wxTextEntryDialog
{
public:
    wxTextEntryDialogEx(wxWindow* parent, const wxString& message,
                        const wxString& caption = wxGetTextFromUserPromptStr,
                        const wxString& value = wxEmptyString, long style = wxTextEntryDialogStyle,
                        const wxPoint& pos = wxDefaultPosition);

    // The text field (id 3000).
    wxTextCtrl* GetTextCtrl() const { return m_textctrl; }

private:
    void OnUpdateOk(wxUpdateUIEvent& event);
    void OnOk(wxCommandEvent& event);
    bool HasText() const;
};
