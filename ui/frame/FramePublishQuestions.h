// The publishing run's questions asked in message boxes over the main frame, its progress
// in the progress window.
#pragma once

#include "publish/PublishQuestions.h"

#include <functional>

class vctFramePublishQuestions : public vctPublishQuestions
{
public:
    // `markModified` is called once the output folder is ready: the settings the run
    // publishes with were copied into the map.
    explicit vctFramePublishQuestions(std::function<void()> markModified = {});

    bool PublishWithLinksLeftOut(const wxString& question) override;
    // Yes replaces, No stops.
    vctExistingFolderAnswer ExistingOutputFolder(const wxString& question) override;
    bool CreateOutputFolder(const wxString& question) override;
    void Refuse(const wxString& reason, long style) override;
    void OutputFolderReady() override;
    bool RunJob(vctPublishJob& job, bool web, const vctPublishOptions& options) override;

private:
    std::function<void()> m_markModified;
};
