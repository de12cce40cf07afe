/*
 * The timer refreshes the current project's recovery copy in RecoveryFolder on each tick, and does
 * nothing when the current document is not a project. OfferRecovery runs at start. It first
 * reports every copy FindRecoveryCopy rejected, with its reason, then asks about the one copy
 * returned.
 */
#include "ui/frame/RecoveryTimer.h"

#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "document/RecoveryCopy.h"
#include "document/VistacraftDoc.h"
#include "document/VistacraftDocManager.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{
constexpr double MS_PER_MINUTE = 60000;
constexpr int SHORTEST_INTERVAL_MS = 1000;
}

vctRecoveryTimer::vctRecoveryTimer(wxDocManager& manager, double minutes) : m_manager(manager)
{
    // For example, 0.5 minutes gives 30000 ms, while 0.001 gives 60 ms, which is raised to 1000.
    // The 1e9 cap keeps the product inside int before the cast.
    if (minutes > 0)
        Start(std::max(SHORTEST_INTERVAL_MS, static_cast<int>(std::min(minutes * MS_PER_MINUTE, 1e9))));
}

void vctRecoveryTimer::Notify()
{
    if (auto* project = dynamic_cast<VistacraftDoc*>(m_manager.GetCurrentDocument()))
        project->UpdateRecoveryCopy(RecoveryFolder());
}

void OfferRecovery(VistacraftDocManager& manager, const wxString& folder)
{
    std::vector<vctRejectedRecoveryCopy> rejected;
    const std::optional<vctRecoveryCopy> copy = FindRecoveryCopy(folder, &rejected);
    for (const vctRejectedRecoveryCopy& unusable : rejected)
        ShowUserMessage(wxString::Format(_("The recovery copy %s cannot be restored: %s."), unusable.Path,
                                         unusable.Reason),
                        wxOK | wxICON_EXCLAMATION);
    if (!copy)
        return;
    const wxString question =
        wxString::Format(_("Vistacraft ended before %s was saved. A recovery copy of it was written on %s.\n\n"
                           "Restore the project from it? No discards the copy."),
                         copy->ProjectFile, copy->Written.Format("%c"));
    // No logs the copy and removes it; a restore that fails keeps it.
    if (ShowUserMessage(question, wxYES_NO | wxICON_QUESTION) != wxYES)
    {
        VctLogMessage("recovery copy discarded: " + copy->Path);
        RemoveRecoveryCopy(folder, copy->ProjectFile);
        return;
    }
    if (!manager.OpenRecovered(*copy))
        ShowUserMessage(wxString::Format(_("The project could not be restored from %s. The copy is kept."), copy->Path),
                        wxOK | wxICON_EXCLAMATION);
}
