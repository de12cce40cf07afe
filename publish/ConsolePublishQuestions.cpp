/*
 * Answers every publishing question without asking anyone: links are left out, an existing folder
 * is written into, a missing folder is created, and refusals go to stderr. RunJob attaches a
 * console progress sink for the run's length.
 */
#include "publish/ConsolePublishQuestions.h"

#include "publish/ConsoleOutput.h"
#include "publish/ConsoleProgressSink.h"
#include "publish/PublishJob.h"

bool vctConsolePublishQuestions::PublishWithLinksLeftOut(const wxString&)
{
    return true;
}

vctExistingFolderAnswer vctConsolePublishQuestions::ExistingOutputFolder(const wxString&)
{
    return vctExistingFolderAnswer::PublishInto;
}

bool vctConsolePublishQuestions::CreateOutputFolder(const wxString&)
{
    return true;
}

void vctConsolePublishQuestions::Refuse(const wxString& reason, long)
{
    PrintConsoleError(reason);
}

bool vctConsolePublishQuestions::RunJob(vctPublishJob& job, bool web, const vctPublishOptions& options)
{
    vctConsoleProgressSink progress(stdout);
    job.SetProgressSink(&progress);
    PrintConsoleLine(stdout, "Publishing " + m_project + " into " + job.GetOutputFolder() +
                                 (web ? " (web)" : " (local)"));
    const bool published = web ? job.PublishWeb(options) : job.PublishLocal(options);
    // Detached before the local sink goes out of scope, so the job keeps no pointer to it.
    job.SetProgressSink(nullptr);
    return published;
}
