#include "ui/dialogs/RangeValidator.h"

#include "base/UserMessage.h"

#include <wx/textctrl.h>

RangeValidator::RangeValidator(double minimum, double maximum, wxString* value)
    : m_range(minimum, maximum), m_value(value)
{
    Bind(wxEVT_CHAR, &RangeValidator::OnChar, this);
}

RangeValidator::RangeValidator(const RangeValidator& other)
    : wxValidator(), m_range(other.m_range), m_value(other.m_value)
{
    Copy(other);
    Bind(wxEVT_CHAR, &RangeValidator::OnChar, this);
}

bool RangeValidator::IsUsable() const
{
    return m_value && !m_range.IsEmpty() && wxDynamicCast(GetWindow(), wxTextCtrl);
}

bool RangeValidator::Validate(wxWindow*)
{
    if (!IsUsable())
        return false;
    const wxString text = static_cast<wxTextCtrl*>(GetWindow())->GetValue();
    const vctValueRange::Check check = m_range.FullCheck(text);
    if (check == vctValueRange::Check::Valid)
        return true;
    const wxString message = check == vctValueRange::Check::TooSmall ? _("value ") + text + _(" is too small")
                                                                     : _("value ") + text + _(" is too big");
    ShowUserMessage(message, wxOK | wxCENTRE, _("Message"));
    return false;
}

bool RangeValidator::TransferToWindow()
{
    if (!IsUsable())
        return false;
    static_cast<wxTextCtrl*>(GetWindow())->ChangeValue(*m_value);
    return true;
}

bool RangeValidator::TransferFromWindow()
{
    if (!IsUsable())
        return false;
    *m_value = static_cast<wxTextCtrl*>(GetWindow())->GetValue();
    return true;
}

void RangeValidator::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    auto* field = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (!field || key < 32 || key >= 300 || key == WXK_DELETE)
    {
        event.Skip();
        return;
    }
    const bool numeric = (key >= '0' && key <= '9') || key == ',' || key == '-' || key == '.';
    if (!numeric)
        return; // swallowed
    long from, to;
    field->GetSelection(&from, &to);
    wxString text = field->GetValue();
    text.replace(from, to - from, wxString(static_cast<wxChar>(key)));
    if (m_range.PartialCheck(text))
        event.Skip();
}
