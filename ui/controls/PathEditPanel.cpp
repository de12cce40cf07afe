/*
 * Builds the stage panel: a zoom combo box over the path edit canvas, with the box disabled until
 * a project is created or opened. Choosing an item or typing a percent sets the canvas's zoom. The
 * canvas's zoom events come back through OnZoomEvent to rewrite the box, so the two stay in step.
 */
#include "ui/controls/PathEditPanel.h"

#include "ui/controls/PathEditCanvasCtrl.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <algorithm>
#include <iterator>

namespace
{
// Must match the combo's items after Best Fit: the constructor adds them in this order and
// ChooseZoom reads ZOOM_PERCENTS[item - 1].
const int ZOOM_PERCENTS[] = {3, 6, 12, 25, 50, 75, 100, 150, 200, 300, 400, 800};
constexpr int CANVAS_BORDER = 5;

wxString PercentText(int percent)
{
    return wxString::Format("%d%%", percent);
}
}

vctPathEditPanel::vctPathEditPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id)
    : wxPanel(parent, id), m_context(context)
{
    wxArrayString items;
    items.Add(_("Best Fit"));
    for (int percent : ZOOM_PERCENTS)
        items.Add(PercentText(percent));
    // wxTE_PROCESS_ENTER is what makes typed text raise wxEVT_TEXT_ENTER.
    m_zoomBox = new wxComboBox(this, ZOOM_BOX_ID, items[0], wxDefaultPosition, wxDefaultSize, items,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    m_zoomBox->SetSelection(0);
    m_zoomBox->SetToolTip(_("The available range is 3%~800%."));
    m_zoomBox->Disable();
    m_canvas = new Component::PathEditCanvasCtrl(this, m_context);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->AddStretchSpacer();
    top->Add(m_zoomBox, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND);
    sizer->Add(m_canvas, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, CANVAS_BORDER);
    SetSizer(sizer);

    m_zoomBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { ChooseZoom(event.GetSelection()); });
    m_zoomBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyZoomText(m_zoomBox->GetValue()); });
    m_canvas->Bind(vctEVT_ZOOM, &vctPathEditPanel::OnZoomEvent, this);
    m_context.subject.Attach(this);
}

void vctPathEditPanel::ChooseZoom(int item)
{
    if (item == 0)
    {
        m_canvas->FitToWindow();
        m_canvas->Refresh();
    }
    else if (item >= 1 && item <= static_cast<int>(std::size(ZOOM_PERCENTS)))
    {
        // Only items 1 to 12 reach here, which keeps item - 1 inside the array; other values such
        // as -1 change nothing.
        m_canvas->SetZoomPercent(ZOOM_PERCENTS[item - 1]);
    }
}

std::optional<int> vctPathEditPanel::ParseZoomText(const wxString& text)
{
    wxString number = text;
    // Only the first "%" is removed: "50%" becomes "50", but "5%0%" becomes "50%" and then fails
    // ToLong.
    number.Replace("%", "", false);
    long value = 0;
    if (!number.ToLong(&value))
        return std::nullopt;
    // For example, "1000%" parses to 1000 and returns 800, while "12.5" is no whole number and
    // returns nothing.
    return static_cast<int>(std::clamp<long>(value, MIN_PERCENT, MAX_PERCENT));
}

bool vctPathEditPanel::ApplyZoomText(const wxString& text)
{
    const std::optional<int> percent = ParseZoomText(text);
    if (!percent)
        return false;
    m_canvas->SetZoomPercent(*percent);
    // The box is rewritten with the clamped value, so typing "2%" leaves "3%" in the box.
    m_zoomBox->SetValue(PercentText(*percent));
    return true;
}

void vctPathEditPanel::ShowZoom(double percent)
{
    // Truncates toward zero: 149.7 shows as "149%".
    const int whole = static_cast<int>(percent);
    if (whole < 0)
        m_zoomBox->SetSelection(0);
    else
        m_zoomBox->SetValue(PercentText(whole));
}

void vctPathEditPanel::OnZoomEvent(vctZoomEvent& event)
{
    ShowZoom(event.GetPercent());
    event.Skip();
}

void vctPathEditPanel::Update(vctMsgProject message)
{
    switch (message.GetKind())
    {
    case MsgKind::NewProject:
    case MsgKind::ProjectOpened:
        m_zoomBox->Enable();
        break;
    case MsgKind::ProjectClosing:
        m_zoomBox->Disable();
        break;
    default:
        break;
    }
}
