/*
 * Runs a publishing job, web or local, under a modal progress dialog with Cancel. The dialog is
 * the job's progress sink only while the run lasts.
 */
#include "ui/publish/PublishProgress.h"

#include "base/UserMessage.h"
#include "publish/PublishJob.h"
#include "ui/controls/ProgressDialog.h"

#include <wx/intl.h>

bool RunWithProgressWindow(vctPublishJob& job, bool web, const vctPublishOptions& options)
{
    Component::vctProgressDialog progress(UserMessageTitle(), _("Publishing..."), 100, nullptr,
                                          wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    job.SetProgressSink(&progress);
    const bool done = web ? job.PublishWeb(options) : job.PublishLocal(options);
    // Detached before the dialog goes out of scope, so the job keeps no pointer to a destroyed
    // window.
    job.SetProgressSink(nullptr);
    return done;
}
