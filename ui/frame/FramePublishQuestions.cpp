/*
 * Answers the publishing run's questions with Yes/No message boxes over the frame. Yes means go
 * on, create the folder, or replace an existing output folder, and No stops. Refusals are shown in
 * the style the caller gives, and the job itself runs under the progress window. The function
 * given at construction is called once the output folder is ready, and an empty function is
 * skipped.
 */
#include "ui/frame/FramePublishQuestions.h"

#include "base/UserMessage.h"
#include "ui/publish/PublishProgress.h"

namespace
{
// True on Yes.
bool AskYes(const wxString& question)
{
    return ShowUserMessage(question, wxYES_NO | wxICON_QUESTION) == wxYES;
}
}

vctFramePublishQuestions::vctFramePublishQuestions(std::function<void()> markModified)
    : m_markModified(std::move(markModified))
{
}

bool vctFramePublishQuestions::PublishWithLinksLeftOut(const wxString& question)
{
    return AskYes(question);
}

vctExistingFolderAnswer vctFramePublishQuestions::ExistingOutputFolder(const wxString& question)
{
    return AskYes(question) ? vctExistingFolderAnswer::Replace : vctExistingFolderAnswer::Stop;
}

bool vctFramePublishQuestions::CreateOutputFolder(const wxString& question)
{
    return AskYes(question);
}

void vctFramePublishQuestions::Refuse(const wxString& reason, long style)
{
    ShowUserMessage(reason, style);
}

void vctFramePublishQuestions::OutputFolderReady()
{
    if (m_markModified)
        m_markModified();
}

bool vctFramePublishQuestions::RunJob(vctPublishJob& job, bool web, const vctPublishOptions& options)
{
    return RunWithProgressWindow(job, web, options);
}
