// A closed range of numbers and the checks of a number typed against it: the whole text
// when it is committed, and the text so far while it is typed.
#pragma once

#include <wx/string.h>

class vctValueRange
{
public:
    enum class Check
    {
        TooSmall,
        Valid,
        TooBig
    };

    vctValueRange(double minimum, double maximum) : m_minimum(minimum), m_maximum(maximum) {}

    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    bool IsEmpty() const { return m_minimum > m_maximum; }
    bool Contains(double value) const { return value >= m_minimum && value <= m_maximum; }

    // The whole text against the range; text that is no number is too small.
    Check FullCheck(const wxString& text) const;
    // Text while it is typed: can it still become a value in the range?
    bool PartialCheck(const wxString& text) const;

private:
    double m_minimum;
    double m_maximum;
};
