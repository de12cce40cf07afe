// Numeric range validator of the hotspot geometry fields: refuses keys that could not lead
// to a value inside the range, and values outside it on validation.
#pragma once

#include <wx/validate.h>

class RangeValidator : public wxValidator
{
public:
    enum class Check
    {
        TooSmall,
        Valid,
        TooBig
    };

    // `value` is the bound string; it must outlive the validator.
    RangeValidator(double minimum, double maximum, wxString* value);
    RangeValidator(const RangeValidator& other);

    wxObject* Clone() const override { return new RangeValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    void SetRange(double minimum, double maximum);
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }

    // The whole text against the range; text that is no number is too small.
    Check FullCheck(const wxString& text) const;
    // Text while it is typed: can it still become a value in the range?
    bool PartialCheck(const wxString& text) const;

private:
    bool IsUsable() const;
    void OnChar(wxKeyEvent& event);

    double m_minimum;
    double m_maximum;
    wxString* m_value;
};
