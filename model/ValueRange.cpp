/*
 * Checks typed number text against a closed range, reading it with the C locale's decimal point.
 */
#include "model/ValueRange.h"

namespace
{
bool ReadNumber(const wxString& text, double& value)
{
    return !text.empty() && text.ToCDouble(&value);
}
}

vctValueRange::Check vctValueRange::FullCheck(const wxString& text) const
{
    double value;
    if (!ReadNumber(text, value))
        return Check::TooSmall;
    if (value > m_maximum)
        return Check::TooBig;
    return value >= m_minimum ? Check::Valid : Check::TooSmall;
}

bool vctValueRange::PartialCheck(const wxString& text) const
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
    // Example with the range 100 to 500: "2" reads as 2, the minimum's first character "1" reads
    // as 1, and 1 <= 2 keeps it, since "2" can still become 200.
    double start;
    return ReadNumber(minimum, start) && start <= value;
}
