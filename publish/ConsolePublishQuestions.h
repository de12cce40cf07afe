// The command line's answers to the publishing run: the options decided everything before
// the run, so nobody is asked.
#pragma once

#include "publish/PublishQuestions.h"

class vctConsolePublishQuestions : public vctPublishQuestions
{
public:
    // `project` is the project file named in the line that starts the job.
    explicit vctConsolePublishQuestions(const wxString& project) : m_project(project) {}

    // Yes: the links are disabled, as the player could not follow them.
    bool PublishWithLinksLeftOut(const wxString& question) override;
    // The tour is written over what the folder holds; nothing is removed unasked.
    vctExistingFolderAnswer ExistingOutputFolder(const wxString& question) override;
    // Yes.
    bool CreateOutputFolder(const wxString& question) override;
    // One line on stderr.
    void Refuse(const wxString& reason, long style) override;
    // Percent and steps on stdout.
    bool RunJob(vctPublishJob& job, bool web, const vctPublishOptions& options) override;

private:
    wxString m_project;
};
