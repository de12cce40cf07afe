/*
 * Validator for a text control that holds a number between a minimum and a maximum. OnChar filters
 * each key by checking the text it would produce with PartialCheck. Validate applies FullCheck and
 * tells the user why a value is refused. The transfer methods copy between the control and the
 * bound string. Each of these first asks IsUsable, so nothing is read or written without a bound
 * string, an ordered range and a wxTextCtrl window.
 */
#include "ui/dialogs/RangeValidator.h"

#include "base/UserMessage.h"

#include <wx/textctrl.h>

namespace
{
bool ReadNumber(const wxString& text, double& value)
{
    // Parses in the C locale, so a dot is the decimal separator whatever the user's locale; empty
    // text counts as no number.
    return !text.empty() && text.ToCDouble(&value);
}
}

RangeValidator::RangeValidator(double minimum, double maximum, wxString* value)
    : m_minimum(minimum), m_maximum(maximum), m_value(value)
{
    Bind(wxEVT_CHAR, &RangeValidator::OnChar, this);
}

RangeValidator::RangeValidator(const RangeValidator& other)
    : wxValidator(), m_minimum(other.m_minimum), m_maximum(other.m_maximum), m_value(other.m_value)
{
    // wxWindow::SetValidator keeps a clone, so the copy needs its own char binding; Copy takes
    // over the base class state, such as the window.
    Copy(other);
    Bind(wxEVT_CHAR, &RangeValidator::OnChar, this);
}

void RangeValidator::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool RangeValidator::IsUsable() const
{
    return m_value && m_minimum <= m_maximum && wxDynamicCast(GetWindow(), wxTextCtrl);
}

RangeValidator::Check RangeValidator::FullCheck(const wxString& text) const
{
    double value;
    // Text that is not a number is reported as too small, as is a value below the minimum; with
    // range 10 to 100, "150" is too big and "5" too small.
    if (!ReadNumber(text, value))
        return Check::TooSmall;
    if (value > m_maximum)
        return Check::TooBig;
    return value >= m_minimum ? Check::Valid : Check::TooSmall;
}

bool RangeValidator::PartialCheck(const wxString& text) const
{
    if (text == "-")
        return m_minimum < 0;
    double value;
    if (!ReadNumber(text, value) || value > m_maximum)
        return false;
    if (value >= m_minimum)
        return true;
    // A smaller number is a beginning when the minimum starts the same way.
    const wxString minimum = wxString::FromCDouble(m_minimum).Left(text.length());
    // With minimum 250, a typed "3" is compared with the prefix "2" and kept, while "1" is
    // compared with 2 and refused.
    double start;
    return ReadNumber(minimum, start) && start <= value;
}

bool RangeValidator::Validate(wxWindow*)
{
    if (!IsUsable())
        return false;
    const wxString text = static_cast<wxTextCtrl*>(GetWindow())->GetValue();
    const Check check = FullCheck(text);
    if (check == Check::Valid)
        return true;
    const wxString message = check == Check::TooSmall ? _("value ") + text + _(" is too small")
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
    // Control keys below 32, special key codes from 300 up and Delete are passed on untouched.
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
    // Builds the text as it would be once the key replaced the selection, or was inserted at the
    // caret when nothing is selected; the key reaches the control only when that text is accepted.
    text.replace(from, to - from, wxString(static_cast<wxChar>(key)));
    if (PartialCheck(text))
        event.Skip();
}
