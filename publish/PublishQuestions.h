// What a publishing run asks and tells whoever started it, and how its progress is shown:
// the window asks the author with message boxes, the command line answers by its options.
#pragma once

#include <wx/string.h>

class vctPublishJob;
struct vctPublishOptions;

// What becomes of an output folder that exists already.
enum class vctExistingFolderAnswer
{
    Stop,        // nothing is published
    Replace,     // the old tour is removed first (a folder that is no tour never is)
    PublishInto  // the tour is written over what the folder holds
};

class vctPublishQuestions
{
public:
    virtual ~vctPublishQuestions() = default;

    // Each question comes as the text the author reads.
    // Scene links lead to paths that are not published: true publishes anyway, with those
    // links disabled.
    virtual bool PublishWithLinksLeftOut(const wxString& question) = 0;
    virtual vctExistingFolderAnswer ExistingOutputFolder(const wxString& question) = 0;
    // True makes the missing output folder with its parents.
    virtual bool CreateOutputFolder(const wxString& question) = 0;
    // Why nothing (more) is published; `style` is the message box's buttons and icon.
    virtual void Refuse(const wxString& reason, long style) = 0;
    // The output folder is ready: the run writes from here on.
    virtual void OutputFolderReady() {}
    // Runs `job` (for a web server when `web`) while showing its progress; true when the
    // whole folder was written.
    virtual bool RunJob(vctPublishJob& job, bool web, const vctPublishOptions& options) = 0;
};
