#include "document/VistacraftDoc.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "document/LeftOutReport.h"
#include "document/ProjectGlobals.h"
#include "document/RecoveryCopy.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "model/notify/Observer.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(VistacraftDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(VistacraftView, wxView);

namespace
{
// Shorter paths could be a file-system root or a top folder; never removed.
constexpr size_t MIN_REMOVABLE_FOLDER_LENGTH = 7;
}

VistacraftDoc::~VistacraftDoc()
{
    VctLogMessage("decon fun");
    if (m_isOpen && GetProjectMap())
        RemoveRecoveryCopy(RecoveryFolder(), GetProjectMap()->GetProjectFile());
    RemoveNeverSavedProjectFolder();
    // At shut-down the subject may be gone already; then nobody is left to tell.
    // Also after a failed open: the modified flag put the file's name up meanwhile.
    if (vctSubject* subject = FindSubject())
        subject->Notify(vctMsgProject(MsgKind::ProjectClosing));
    DeleteProjectMap();
    DeleteProjectSkin();
}

vctProjectState VistacraftDoc::ProjectContent(const std::set<int>* changedPaths) const
{
    const vctMap* map = GetProjectMap();
    const vctSkin* skin = GetProjectSkin();
    if (!map || !skin)
        return vctProjectState();
    return CaptureProjectState(*skin, *map, map->GetProjectDir(), &m_history.Current(),
                               changedPaths);
}

void VistacraftDoc::StartHistory(bool saved)
{
    if (vctMap* map = GetProjectMap())
        map->SetFileJournal(&m_history);
    m_history.Start(ProjectContent(), saved);
}

void VistacraftDoc::RemoveNeverSavedProjectFolder() const
{
    const vctMap* map = GetProjectMap();
    if (!map || m_madeProjectFolder.empty() || wxFileName::FileExists(map->GetProjectFile()))
        return;
    const wxString folder = ProjectFolderOf(map->GetProjectFile());
    if (folder == m_madeProjectFolder && folder.length() >= MIN_REMOVABLE_FOLDER_LENGTH &&
        wxFileName::DirExists(folder))
        FolderRemove(folder);
}

bool VistacraftDoc::OnOpenDocument(const wxString& path)
{
    if (!DoOpenDocument(path))
        return false;
    SetFilename(path, true);
    SetDocumentSaved(true);
    UpdateAllViews();
    m_isOpen = true;
    return true;
}

bool VistacraftDoc::OpenRecovered(const vctRecoveryCopy& copy)
{
    // Marked only once it has opened: a failed restore closes without a question.
    Modify(false);
    if (!wxFileName::DirExists(ProjectFolderOf(copy.ProjectFile)) || !ReadProject(copy.Path, copy.ProjectFile))
        return false;
    SetFilename(copy.ProjectFile, true);
    SetDocumentSaved(true);
    Modify(true);
    UpdateAllViews();
    m_isOpen = true;
    return true;
}

bool VistacraftDoc::UpdateRecoveryCopy(const wxString& folder)
{
    const vctMap* map = GetProjectMap();
    const vctSkin* skin = GetProjectSkin();
    if (!m_isOpen || !map || !skin)
        return true;
    if (!IsModified())
    {
        RemoveRecoveryCopy(folder, map->GetProjectFile());
        return true;
    }
    return WriteRecoveryCopy(folder, map->GetProjectFile(), *skin, *map, wxDateTime::Now());
}

bool VistacraftDoc::OnNewDocument()
{
    // A later Save writes to the file chosen in the wizard without asking for a name.
    SetDocumentSaved(true);
    if (!GetFilename().empty())
    {
        SetTitle(wxFileNameFromPath(GetFilename()));
        SetFilename(GetFilename(), true);
    }
    StartHistory(false);
    GetSubject().Notify(vctMsgProject(MsgKind::NewProject));
    VctLogMessage(" Create new project msg sended.");
    m_isOpen = true;
    return true;
}

bool VistacraftDoc::OnSaveModified()
{
    m_changesDeclined = false;
    if (!IsModified())
        return true;
    const wxAppConsole* app = wxAppConsole::GetInstance();
    const wxString title = app && !app->GetAppName().empty() ? UserMessageTitle() : _("Warning");
    const wxString text = wxString::Format(_("%s has not been saved. Do you wish to save now?"), GetUserReadableName());
    switch (ShowUserMessage(text, wxYES_NO | wxCANCEL | wxICON_QUESTION, title))
    {
    case wxYES:
        return Save();
    case wxNO:
        Modify(false);
        m_changesDeclined = true;
        return true;
    default:
        return false;
    }
}

bool VistacraftDoc::DoSaveDocument(const wxString& file)
{
    vctMap* map = GetProjectMap();
    vctSkin* skin = GetProjectSkin();
    wxString error;
    if (map && skin)
    {
        const wxString newFolder = ProjectFolderOf(file);
        const wxString oldFolder = map->GetProjectDir();
        if (newFolder != oldFolder)
        {
            const vctBusyScope busy;
            // A project file without all its files would be a broken project: the
            // document stays on its old file.
            if (!FolderCopy(oldFolder, newFolder))
            {
                VctLogMessage("Copy project files fail!");
                ShowUserMessage(wxString::Format(_("The project's files could not all be copied from %s to %s. The "
                                                   "project was not saved there."),
                                                 oldFolder, newFolder),
                                wxOK | wxICON_EXCLAMATION);
                return false;
            }
        }
        if (WriteProjectFile(file, *skin, *map, &error))
        {
            RemoveRecoveryCopy(RecoveryFolder(), map->GetProjectFile());
            RemoveRecoveryCopy(RecoveryFolder(), file);
            // From now on the project lives beside `file`: new content goes into its folder
            // and a second save under the same name copies nothing.
            map->MoveToProjectFile(file);
            GetConfig().StageDir = wxFileName(file).GetPath();
            // The steps' files lie in the old folder: the history starts over in the new one.
            if (newFolder != oldFolder)
                StartHistory(true);
            else
                m_history.MarkSaved(ProjectContent());
            return true;
        }
    }
    else
    {
        error = "no project data";
    }
    VctLogMessage("Save project file fail: " + file + ": " + error);
    ShowUserMessage(wxString::Format(_("The project could not be saved to %s."), file), wxOK | wxICON_INFORMATION);
    return false;
}

bool VistacraftDoc::DoOpenDocument(const wxString& file)
{
    Modify(false);
    if (!wxFileName::FileExists(file))
    {
        VctLogMessage(file + "Not exist");
        return false;
    }
    if (!wxFileName::DirExists(ProjectFolderOf(file)))
    {
        VctLogMessage("projectdir is not exist!");
        return false;
    }
    if (m_readMap && m_readSkin && m_readFile == file)
    {
        SetProjectMap(std::move(m_readMap));
        SetProjectSkin(std::move(m_readSkin));
        for (const auto& [text, style] : m_heldMessages)
            ShowUserMessage(text, style);
        m_heldMessages.clear();
        AnnounceOpened(file);
        return true;
    }
    return ReadProject(file, file);
}

void VistacraftDoc::TakeReadProject(const wxString& file, std::unique_ptr<vctSkin> skin, std::unique_ptr<vctMap> map,
                                    vctHeldMessages held)
{
    m_readFile = file;
    m_readSkin = std::move(skin);
    m_readMap = std::move(map);
    m_heldMessages = std::move(held);
}

bool VistacraftDoc::ReadProject(const wxString& contentPath, const wxString& file)
{
    if (!GetProjectMap())
        SetProjectMap(std::make_unique<vctMap>());
    if (!GetProjectSkin())
        SetProjectSkin(std::make_unique<vctSkin>(GetConfig().SkinDir));
    GetProjectMap()->SetHotspotDefaults(&GetConfig);

    wxString error;
    if (!ReadProjectFileFrom(contentPath, file, *GetProjectSkin(), *GetProjectMap(), nullptr, &error))
    {
        VctLogMessage("Load project xml fail.there is an exception");
        if (!error.empty())
            VctLogMessage(error);
        return false;
    }
    AnnounceOpened(file);
    return true;
}

void VistacraftDoc::AnnounceOpened(const wxString& file)
{
    StartHistory(true);
    GetSubject().Notify(vctMsgProject(MsgKind::ProjectOpened));
    VctLogMessage(" open project msg sended.");
    const vctMap& map = *GetProjectMap();
    const wxString leftOut = LeftOutMessage(file, map.GetLeftOutAtLoad());
    if (!leftOut.empty())
        ShowUserMessage(leftOut, wxOK | wxICON_WARNING);
    // A plan that is there but cannot be decoded; the points keep their places on its
    // stored size. A missing one is in the message above.
    if (map.IsHasMap && !map.GetMapImage() && wxFileName::FileExists(map.GetFilePath()))
        ShowUserMessage(wxString::Format(_("The floor plan %s cannot be read. The project opens without it; its "
                                           "points stay where they are."),
                                         map.GetFilePath()),
                        wxOK | wxICON_WARNING);
}

bool VistacraftView::OnCreate(wxDocument* doc, long)
{
    // A new project counts as modified until it is first saved; an open clears the flag.
    doc->Modify(true);
    Activate(true);
    return true;
}

void VistacraftView::OnChangeFilename()
{
    if (GetDocument())
        GetSubject().Notify(vctMsgProject(MsgKind::ProjectTitleChanged, GetDocument()->GetUserReadableName()));
}

bool VistacraftView::OnClose(bool)
{
    if (GetDocument() && !GetDocument()->Close())
        return false;
    Activate(false);
    return true;
}
