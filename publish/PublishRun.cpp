/*
 * Runs the steps that come before a publishing job, then hands the job to the caller's questions
 * object. Publish keeps a fixed order: a map without paths is refused, the author is asked about
 * scene links to paths the order leaves out, the output folder is checked and then made or
 * replaced, the waiting movie is checked, and only then is a job made and run through RunJob.
 * Every question and refusal goes through vctPublishQuestions, so the window and the command line
 * share this code. The returned outcome names the step that stopped the run.
 */
#include "publish/PublishRun.h"

#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "publish/OutputFolder.h"
#include "publish/PlayerConfig.h"
#include "publish/PublishJob.h"
#include "publish/PublishQuestions.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace
{
bool FolderHasFiles(const wxString& folder)
{
    // True only when the folder opens and holds at least one entry of any kind, hidden ones
    // included; a folder that cannot be opened counts as empty.
    wxDir dir(folder);
    wxString name;
    return dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
}
}

vctPublishRun::vctPublishRun(vctMap& map, const vctSkin& skin, vctPublishQuestions& questions)
    : m_map(map), m_skin(skin), m_questions(questions)
{
}

bool vctPublishRun::HasPaths() const
{
    if (m_map.GetPathCount() > 0)
        return true;
    m_questions.Refuse(_("No paths,please add a path."), wxOK | wxICON_INFORMATION);
    return false;
}

bool vctPublishRun::AcceptLinksLeftOut() const
{
    const std::vector<const vctHotspot*> links =
        SceneLinksLeftOut(m_map, m_map.GetPublishSettings().PublishPathOrder);
    if (links.empty())
        return true;
    // Each destination path is named once, in the order its first link was found, even when
    // several links lead to it.
    wxArrayString paths;
    for (const vctHotspot* hotspot : links)
    {
        const wxString name = m_map.FindPathByIndex(hotspot->GetLinkDetail().DestPathIndex)->GetName();
        if (paths.Index(name) == wxNOT_FOUND)
            paths.Add(name);
    }
    return m_questions.PublishWithLinksLeftOut(wxString::Format(
        _("Scene links lead to paths that are not published: %s. Publish anyway with these links disabled?"),
        wxJoin(paths, ',')));
}

vctPublishOutcome vctPublishRun::Publish(const wxString& folder, const wxString& name, bool web)
{
    if (!HasPaths())
        return vctPublishOutcome::Refused;
    if (!AcceptLinksLeftOut())
        return vctPublishOutcome::Cancelled;
    // PrepareOutputFolder returns Published to mean the folder is ready; any other outcome ends
    // the run before anything is written.
    const vctPublishOutcome prepared = PrepareOutputFolder(PublishOutputFolder(folder, name));
    if (prepared != vctPublishOutcome::Published)
        return prepared;
    m_questions.OutputFolderReady();

    vctPublishOptions options = MakePublishOptions(m_map, m_skin, false);
    // The web argument overrides the stored PublishToWeb setting that MakePublishOptions used.
    options.localView = !web;
    // Because this is not a preview, MakePublishOptions always gives the waiting movie a path in
    // the resource folder, so this only checks that the file is there.
    if (!wxFileName::FileExists(options.waitingMovie))
    {
        m_questions.Refuse(_(" The system files are damaged, please repair program!"), wxOK | wxCENTRE);
        VctLogMessage("vctWaitingSwf.swf miss!");
        return vctPublishOutcome::Refused;
    }

    // The job is made only once the output folder is ready, since its constructor creates the
    // output folder when it is missing.
    vctPublishJob job(&m_map, name, folder, 1);
    if (!m_questions.RunJob(job, web, options))
        return vctPublishOutcome::Failed;
    // These are kept only after a run that succeeded; after a failure they stay as an earlier run
    // left them.
    m_outputFolder = job.GetOutputFolder();
    m_pagePath = job.GetPagePath();
    // A run the job finished but with shortfalls reported ends as Incomplete rather than
    // Published.
    return job.GetShortfalls().empty() ? vctPublishOutcome::Published : vctPublishOutcome::Incomplete;
}

vctPublishOutcome vctPublishRun::PrepareOutputFolder(const wxString& output) const
{
    const wxString projectFolder = m_map.GetProjectDir();
    // The refusal check comes before any question, so a refused folder is never created or
    // removed.
    const wxString refusal = OutputFolderRefusal(output, projectFolder);
    if (!refusal.empty())
    {
        m_questions.Refuse(refusal, wxOK | wxICON_INFORMATION);
        return vctPublishOutcome::Refused;
    }
    if (!wxDirExists(output))
    {
        if (!m_questions.CreateOutputFolder(output + _(" does not exist! Would you like to create it?")))
            return vctPublishOutcome::Cancelled;
        const wxString unwritable = MakeOutputFolder(output);
        if (!unwritable.empty())
        {
            m_questions.Refuse(unwritable, wxOK | wxICON_ERROR);
            return vctPublishOutcome::Refused;
        }
        // A folder that was just made is empty, so no question about replacing it follows.
        return vctPublishOutcome::Published;
    }
    const vctExistingFolderAnswer answer =
        m_questions.ExistingOutputFolder(output + _(" already exists, would you like to replace it? "));
    if (answer == vctExistingFolderAnswer::Stop)
        return vctPublishOutcome::Cancelled;
    // PublishInto keeps the existing files, and Replace on an empty folder has nothing to remove.
    if (answer == vctExistingFolderAnswer::PublishInto || !FolderHasFiles(output))
        return vctPublishOutcome::Published;
    // This second check is made only right before a removal, and its reason is shown to the author
    // unchanged.
    const wxString replaceRefusal = ReplaceRefusal(output, projectFolder);
    if (!replaceRefusal.empty())
    {
        m_questions.Refuse(replaceRefusal, wxOK | wxICON_INFORMATION);
        return vctPublishOutcome::Refused;
    }
    // A removal that fails is reported to the author as files held open, for example by a browser.
    if (!FolderRemove(output))
    {
        VctLogMessage("IE is not cloesd.frame");
        m_questions.Refuse(_("The files are used. Please close the browser before proceeding."), wxOK | wxICON_ERROR);
        return vctPublishOutcome::Refused;
    }
    return vctPublishOutcome::Published;
}
