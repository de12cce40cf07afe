// The window side of the recovery copy: a timer that keeps the copy of the open project up
// to date, and the question at start whether to restore a copy left by a run that died.
#pragma once

#include <wx/timer.h>

class VistacraftDocManager;
class wxDocManager;

class vctRecoveryTimer : public wxTimer
{
public:
    // Ticks every `minutes` (at least once a second); with 0 or less it never starts.
    vctRecoveryTimer(wxDocManager& manager, double minutes);
    // Brings the current project's recovery copy up to date.
    void Notify() override;

private:
    wxDocManager& m_manager;
};

// Offers the newest recovery copy in `folder`: Yes opens its project with the copy's
// content, No discards it. Copies that cannot be used are named with the reason.
void OfferRecovery(VistacraftDocManager& manager, const wxString& folder);
