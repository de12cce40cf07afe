// Progress window for long operations on the user-interface thread: the window that
// shows what a vctProgressSink is told.
#pragma once

#include "base/Progress.h"

#include <wx/dialog.h>
#include <wx/progdlg.h> // wxPD_APP_MODAL, wxPD_AUTO_HIDE, wxPD_CAN_ABORT
#include <wx/string.h>

#include <memory>

class wxButton;
class wxGauge;
class wxStaticText;
class wxWindowDisabler;

namespace Component
{
// A message line, one gauge and, with wxPD_CAN_ABORT, a Cancel button (wxID_CANCEL).
// Shown from construction on. wxPD_APP_MODAL disables every other top-level window until
// the work is finished; wxPD_AUTO_HIDE hides the window once the maximum is reached.
class vctProgressDialog : public wxDialog, public vctProgressSink
{
public:
    vctProgressDialog(const wxString& title, const wxString& message, int maximum = 100,
                      wxWindow* parent = nullptr, int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    ~vctProgressDialog() override;

    // Moves the gauge to `value` (0..maximum) and replaces the message line when `newmsg`
    // is not empty; lets pending user input through so that Cancel can be pressed.
    // False once the user has cancelled, from then on.
    bool Update(int value, const wxString& newmsg = wxEmptyString) override;

    // The value last given to Update.
    int GetValue() const { return m_value; }

private:
    enum class State
    {
        Working,
        Cancelled,
        Finished
    };

    void ProcessPendingInput();
    void Finish();
    void ReenableOtherWindows();
    void Cancel();
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    int m_maximum;
    int m_factor; // keeps the gauge's range below 65536
    int m_style;
    int m_value = 0;
    State m_state = State::Working;
    wxStaticText* m_message = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancel = nullptr;       // only with wxPD_CAN_ABORT
    wxWindow* m_disabledParent = nullptr; // without wxPD_APP_MODAL only the parent is disabled
    std::unique_ptr<wxWindowDisabler> m_disabler;
};
}
