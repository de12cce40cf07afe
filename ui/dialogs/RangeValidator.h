// Numeric range validator of the hotspot geometry fields: refuses keys that could not lead
// to a value inside the range, and values outside it on validation.
#pragma once

#include "model/ValueRange.h"

#include <wx/validate.h>

class RangeValidator : public wxValidator
{
public:
    // `value` is the bound string; it must outlive the validator.
    RangeValidator(double minimum, double maximum, wxString* value);
    RangeValidator(const RangeValidator& other);

    wxObject* Clone() const override { return new RangeValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    void SetRange(double minimum, double maximum) { m_range = vctValueRange(minimum, maximum); }
    const vctValueRange& GetRange() const { return m_range; }

private:
    bool IsUsable() const;
    void OnChar(wxKeyEvent& event);

    vctValueRange m_range;
    wxString* m_value;
};
