/*
 * Turns each step's percentage into a value on the sink's 0..100 scale and forwards it. One
 * file-level value shared by all setters drops repeats. PollProgress sends that last value again,
 * so a cancel is still seen during a wait.
 */
#include "base/Progress.h"

#include <wx/debug.h>

#include <algorithm>

vctProgressSink::~vctProgressSink() = default;

namespace
{
// Shared by every setter of the process, so that nested setters do not repeat a value.
int lastSentValue = -1;
}

ProgbarSetter::ProgbarSetter(vctProgressSink* progBar, const wxString& /*message*/, int nMin, int nMax)
    : m_nMin(nMin), m_nMax(nMax), m_pProgBar(progBar)
{
    wxASSERT_MSG(nMin >= 0 && nMin <= 100, "nMin >= 0 && nMin <= 100");
    wxASSERT_MSG(nMax >= 0 && nMax <= 100, "nMax >= 0 && nMax <= 100");
    wxASSERT_MSG(nMax >= nMin, "nMax >= nMin");
}

bool ProgbarSetter::SetPos(double percent)
{
    wxASSERT_MSG(m_nMin <= m_nMax, "m_nMin <= m_nMax");
    wxCHECK_MSG(m_pProgBar != nullptr, true, "m_pProgBar != NULL");
    // Example: m_nMin 20, m_nMax 60 and percent 50 give 20 + 40 * 50 / 100 = 40; the cast
    // truncates toward zero.
    const int value = m_nMin + static_cast<int>((m_nMax - m_nMin) * percent / 100);
    if (value == lastSentValue)
        return true;
    lastSentValue = value;
    return m_pProgBar->Update(std::min(value, 100), wxEmptyString);
}

bool ReportProgress(ProgbarSetter* progress, double percent)
{
    return !progress || progress->SetPos(percent);
}

bool PollProgress(ProgbarSetter* progress)
{
    // The clamp matters because lastSentValue stays -1 until the first value is sent.
    return !progress || !progress->m_pProgBar || progress->m_pProgBar->Update(std::clamp(lastSentValue, 0, 100), wxEmptyString);
}
