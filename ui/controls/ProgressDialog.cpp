/*
 * Shows a progress window while work runs on the user-interface thread. The constructor builds,
 * shows and paints the window and disables other windows. Each Update moves the gauge and may
 * replace the message. It then either finishes on reaching the maximum or yields to paint and
 * input, so that Cancel can be pressed. The state moves from Working to Cancelled or Finished and
 * never back. Other windows are enabled again on Finish or on destruction, whichever comes first.
 */
#include "ui/controls/ProgressDialog.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace Component
{
namespace
{
// The gauge's range has to stay below this.
constexpr int GAUGE_LIMIT = 65536;

long FrameStyle(int progressStyle)
{
    // Only a dialog that can be cancelled offers a close box; it works as Cancel.
    return wxCAPTION | ((progressStyle & wxPD_CAN_ABORT) ? wxCLOSE_BOX | wxSYSTEM_MENU : 0);
}
}

vctProgressDialog::vctProgressDialog(const wxString& title, const wxString& message, int maximum,
                                     wxWindow* parent, int style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, FrameStyle(style)),
      m_maximum(maximum),
      m_factor(maximum / GAUGE_LIMIT + 1),
      m_style(style)
{
    wxASSERT_MSG(maximum > 0, "the maximum of a progress dialog must be positive");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, wxID_ANY, wxString());
    m_message->SetLabelText(message);
    sizer->Add(m_message, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(10)));
    // m_factor scales values to the gauge: maximum 100 gives factor 1 and range 100; maximum
    // 200000 gives 200000 / 65536 + 1 = 4 and range 50000, and a value of 131072 then shows as
    // 32768.
    m_gauge = new wxGauge(this, wxID_ANY, maximum / m_factor, wxDefaultPosition, FromDIP(wxSize(300, -1)));
    sizer->Add(m_gauge, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    if (style & wxPD_CAN_ABORT)
    {
        m_cancel = new wxButton(this, wxID_CANCEL);
        sizer->Add(m_cancel, wxSizerFlags().CentreHorizontal().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
        Bind(wxEVT_BUTTON, &vctProgressDialog::OnCancel, this, wxID_CANCEL);
    }
    Bind(wxEVT_CLOSE_WINDOW, &vctProgressDialog::OnClose, this);
    SetSizerAndFit(sizer);
    Centre();

    if (style & wxPD_APP_MODAL)
    {
        // wxWindowDisabler(this) disables every top-level window except this dialog until the
        // disabler is destroyed.
        m_disabler = std::make_unique<wxWindowDisabler>(this);
    }
    else if (parent)
    {
        m_disabledParent = wxGetTopLevelParent(parent);
        m_disabledParent->Disable();
    }
    // The window is shown and given one yield before the caller starts working, so it is painted
    // from the start.
    Show();
    ProcessPendingInput();
}

vctProgressDialog::~vctProgressDialog()
{
    ReenableOtherWindows();
}

bool vctProgressDialog::Update(int value, const wxString& newmsg)
{
    wxASSERT_MSG(value >= 0 && value <= m_maximum, "invalid progress value");
    m_value = value;
    m_gauge->SetValue(value / m_factor);
    if (!newmsg.empty() && newmsg != m_message->GetLabelText())
    {
        m_message->SetLabelText(newmsg);
        // Grow for a longer message, never shrink: a jumping window is hard to read.
        const wxSize best = GetBestSize();
        const wxSize current = GetSize();
        if (best.x > current.x || best.y > current.y)
            SetSize(std::max(best.x, current.x), std::max(best.y, current.y));
        Layout();
    }

    // Reaching the maximum after a cancel does not finish the dialog, and the call still returns
    // false.
    if (value >= m_maximum && m_state == State::Working)
        Finish();
    else
        ProcessPendingInput();
    return m_state != State::Cancelled;
}

void vctProgressDialog::ProcessPendingInput()
{
    // Only paint and user input: the work in progress must not be re-entered by timers
    // or other deferred events.
    const long categories = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive())
    {
        active->YieldFor(categories);
        return;
    }
    // Work done before the main loop runs (or without one) still gets its Cancel.
    const std::unique_ptr<wxEventLoopBase> temporary(wxTheApp->GetTraits()->CreateEventLoop());
    temporary->YieldFor(categories);
}

void vctProgressDialog::Finish()
{
    m_state = State::Finished;
    // Without auto-hide the window stays up, with its button (if any) relabelled Close; OnCancel
    // and OnClose then only hide it.
    if (m_style & wxPD_AUTO_HIDE)
        Hide();
    else if (m_cancel)
        m_cancel->SetLabel(_("Close"));
    ReenableOtherWindows();
}

void vctProgressDialog::ReenableOtherWindows()
{
    // Runs from Finish and again from the destructor; the second run has nothing to undo because
    // the disabler is reset and the parent pointer is cleared.
    m_disabler.reset();
    if (m_disabledParent)
    {
        m_disabledParent->Enable();
        m_disabledParent = nullptr;
    }
}

void vctProgressDialog::Cancel()
{
    if (m_state != State::Working)
        return;
    m_state = State::Cancelled;
    // m_cancel is set here: both callers reach Cancel only when the button was created.
    m_cancel->Disable();
}

void vctProgressDialog::OnCancel(wxCommandEvent&)
{
    if (m_state == State::Finished)
        Hide();
    else
        Cancel();
}

void vctProgressDialog::OnClose(wxCloseEvent& event)
{
    if (m_state == State::Finished)
    {
        Hide();
        return;
    }
    // Without wxPD_CAN_ABORT there is no close box, and any close request during the work is
    // simply vetoed.
    if (m_cancel)
        Cancel();
    event.Veto(); // the work decides when the window goes
}
}
