/*
 * Keeps one project open at a time and replaces it through a single path, CreateDocument. That
 * path asks the open document to save, then picks the template. An existing file is read into a
 * fresh skin and map before the old document is closed, so a file that cannot be read leaves the
 * open project untouched. A new project is built by CreateNewProject into the process-wide skin
 * and map, and only after the old document is closed, because closing a document deletes them. The
 * new document then receives either the objects that were read or the folder that was made, and is
 * opened through OnNewDocument or OnOpenDocument.
 */
#include "document/VistacraftDocManager.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/Progress.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "document/RecoveryCopy.h"
#include "document/VistacraftDoc.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <vector>

// Flags 0 and true let the base manager initialise itself; the project template is added
// separately by RegisterProjectTemplate.
VistacraftDocManager::VistacraftDocManager() : wxDocManager(0, true)
{
    // CreateDocument closes the open document itself before another takes its place, so the limit
    // is never met with a refusal.
    SetMaxDocsOpen(1);
}

void VistacraftDocManager::RegisterProjectTemplate()
{
    new wxDocTemplate(this, "Vistacraft", "*.vct", wxString(), "vct", "Vistacraft", "VistaCraft View",
                      CLASSINFO(VistacraftDoc), CLASSINFO(VistacraftView), wxTEMPLATE_VISIBLE);
}

void VistacraftDocManager::SetNewProjectSource(std::unique_ptr<vctNewProjectSource> source)
{
    m_newProjectSource = std::move(source);
}

wxDocument* VistacraftDocManager::CreateDocument(const wxString& requestedPath, long flags)
{
    // The open dialog starts in the configured project folder.
    SetLastDirectory(GetConfig().StageDir);

    // Only visible templates can be chosen; with none there is nothing to open.
    std::vector<wxDocTemplate*> templates;
    for (wxObject* item : m_templates)
    {
        auto* candidate = static_cast<wxDocTemplate*>(item);
        if (candidate->IsVisible())
            templates.push_back(candidate);
    }
    if (templates.empty())
        return nullptr;

    const bool isNew = (flags & wxDOC_NEW) != 0;
    // With at most one document open, the first document is the only one.
    wxDocument* open = GetDocuments().empty() ? nullptr : static_cast<wxDocument*>(GetDocuments().GetFirst()->GetData());
    // When nothing replaces the open project after all, changes the user declined to save
    // are marked again, so that they can still be saved.
    bool restoreModified = false;
    if (open)
    {
        // False is the user's Cancel, which keeps the project and opens nothing. After No the
        // modified flag is already off, and ChangesDeclined records that so every later abort can
        // set it back.
        if (!open->OnSaveModified())
            return nullptr;
        const auto* project = dynamic_cast<VistacraftDoc*>(open);
        restoreModified = project && project->ChangesDeclined();
    }

    wxString path = requestedPath;
    wxDocTemplate* chosen = nullptr;
    // Silent opening takes the template from the path and shows no dialog.
    if (flags & wxDOC_SILENT)
    {
        chosen = FindTemplateForPath(path);
        if (!chosen)
            wxLogWarning(_("The format of file '%s' couldn't be determined."), path);
    }
    else if (isNew || !path.empty())
    {
        chosen = templates.front();
    }
    else
    {
        // Fills `path` from the open dialog and gives null when the dialog is cancelled.
        chosen = SelectDocumentPath(templates.data(), static_cast<int>(templates.size()), path, flags);
    }
    if (!chosen)
    {
        if (!isNew && open)
            open->Modify(restoreModified);
        return nullptr;
    }

    // The open project is closed only for a file that will open in its place; the file is
    // read here, once, and the document takes what was read.
    wxString reason;
    std::unique_ptr<vctSkin> readSkin;
    std::unique_ptr<vctMap> readMap;
    vctHeldMessages held;
    // Separate objects, not the process-wide skin and map, so a failed read changes nothing in the
    // open project.
    if (!isNew)
    {
        readSkin = std::make_unique<vctSkin>(GetConfig().SkinDir);
        readMap = std::make_unique<vctMap>();
        readMap->SetHotspotDefaults(&GetConfig);
    }
    // The file is read before the open project is closed, so an unreadable file never costs the
    // user the project.
    if (!isNew && !ReadProjectForOpening(path, *readSkin, *readMap, held, &reason))
    {
        VctLogMessage("project not opened: " + path + ": " + reason);
        ShowUserMessage(wxString::Format(_("%s cannot be opened: %s"), path, reason), wxOK | wxICON_EXCLAMATION);
        if (open)
            open->Modify(restoreModified);
        return nullptr;
    }
    // Closing comes only now, once the replacement is known to be readable; if it is refused, the
    // declined changes are marked again.
    if (open && !CloseDocument(open, true))
    {
        open->Modify(restoreModified);
        return nullptr;
    }

    NewProject made;
    // Runs only after the old document is gone, because CreateNewProject installs a new skin and
    // map that the old document's destructor would otherwise delete.
    if (isNew)
    {
        made = CreateNewProject();
        // An empty file is a cancelled or failed wizard; the old project is already closed, so
        // nothing stays open.
        if (made.ProjectFile.empty())
            return nullptr;
        path = made.ProjectFile;
    }

    wxDocument* document = chosen->CreateDocument(path, flags);
    if (!document)
        return nullptr;
    document->SetDocumentName(chosen->GetDocumentName());
    document->SetDocumentTemplate(chosen);
    if (auto* project = dynamic_cast<VistacraftDoc*>(document))
    {
        // MadeFolder is empty for an opened file and for a folder that already existed, so only a
        // folder made by this run can later be removed.
        project->SetMadeProjectFolder(made.MadeFolder);
        // The document takes what was read, and OnOpenDocument does not read the file a second
        // time.
        if (!isNew)
            project->TakeReadProject(path, std::move(readSkin), std::move(readMap), std::move(held));
    }
    try
    {
        // On a false result and on an exception the half-made document's views are deleted; the
        // exception is passed on unchanged.
        if (!(isNew ? document->OnNewDocument() : document->OnOpenDocument(path)))
        {
            document->DeleteAllViews();
            return nullptr;
        }
    }
    catch (...)
    {
        document->DeleteAllViews();
        throw;
    }
    return document;
}

wxDocument* VistacraftDocManager::OpenRecovered(const vctRecoveryCopy& copy)
{
    // CloseDocuments(false) lets the open project's save question refuse, and a refusal opens
    // nothing.
    wxDocTemplate* chosen = FindTemplateForPath(copy.ProjectFile);
    if (!chosen || !CloseDocuments(false))
        return nullptr;
    // Silent, with no dialog: the content comes from the copy, not from reading the file.
    wxDocument* document = chosen->CreateDocument(copy.ProjectFile, wxDOC_SILENT);
    if (!document)
        return nullptr;
    document->SetDocumentName(chosen->GetDocumentName());
    document->SetDocumentTemplate(chosen);
    auto* project = dynamic_cast<VistacraftDoc*>(document);
    if (!project || !project->OpenRecovered(copy))
    {
        document->DeleteAllViews();
        return nullptr;
    }
    return document;
}

VistacraftDocManager::NewProject VistacraftDocManager::CreateNewProject()
{
    // The wizard starts from the folders used last.
    vctConfig& config = GetConfig();
    vctNewProjectRequest request;
    request.SkinDir = config.SkinDir;
    request.LastProjectDir = config.StageDir;
    request.LastMapDir = config.MapFileDir;
    request.LastPanoramaDir = config.SceneDir;
    // Without a wizard the result is the same empty NewProject as a cancel.
    if (!m_newProjectSource)
    {
        VctLogMessage("no new-project wizard.");
        return {};
    }
    if (!m_newProjectSource->Ask(request))
        return {};

    // The skin is installed before the folder exists, so the failure branch below deletes it
    // again.
    auto skin = std::make_unique<vctSkin>(config.SkinDir);
    skin->SelectSkin(request.SkinIndex);
    SetProjectSkin(std::move(skin));
    VctLogMessage("Init skin over.");

    // Records the chosen folders so the next wizard run starts there.
    config.StageDir = wxFileName(request.ProjectFile).GetPath();
    if (!request.MapImage.empty())
        config.MapFileDir = wxFileName(request.MapImage).GetPath();
    if (request.PanoramaFiles.size() >= 2)
        config.SceneDir = wxFileName(request.PanoramaFiles[0]).GetPath();

    const wxString projectFolder = ProjectFolderOf(request.ProjectFile);
    // Checked before creation: for an existing folder MadeFolder stays empty, and the folder is
    // never removed as "never saved".
    const bool folderExisted = wxFileName::DirExists(projectFolder);
    // A project file with an empty name part fails like a folder that cannot be created.
    if (wxFileName(request.ProjectFile).GetName().empty() || !CreateProjectFolder(projectFolder))
    {
        VctLogMessage("Create folder fail! Wizard.");
        // No project comes of it, so no skin object either.
        DeleteProjectSkin();
        ShowUserMessage(wxString::Format(_("The project folder %s could not be created."), projectFolder));
        return {};
    }
    VctLogMessage(projectFolder + " Folder Create over.");

    const wxString mapDestination =
        AppPaths::Join(AppPaths::Join(projectFolder, "Map"), wxFileName(request.MapImage).GetFullName());
    // Overwrites an existing copy; a missing source image is skipped.
    if (!request.MapImage.empty() && wxFileName::FileExists(request.MapImage))
        wxCopyFile(request.MapImage, mapDestination, true);
    VctLogMessage(request.MapImage + " copy to " + mapDestination + " over");

    // The map gets the image only if the copy actually landed; otherwise it starts as a blank
    // sheet.
    const bool hasMapImage = !request.MapImage.empty() && wxFileName::FileExists(mapDestination);
    SetProjectMap(std::make_unique<vctMap>(hasMapImage ? mapDestination : wxString(), request.ProjectFile));
    GetProjectMap()->SetHotspotDefaults(&GetConfig);
    VctLogMessage("Init map over");

    const bool resample =
        KeepScenesOfSize(request.PanoramaFiles, request.PanoramaNames, wxSize()) == OtherSizeAnswer::Resample;
    {
        // The progress display may be null, and the setter is then not passed on; the inner block
        // deletes the display as soon as loading ends.
        const std::unique_ptr<vctProgressSink> progress = m_newProjectSource->ShowProgress(_("Loading images..."));
        ProgbarSetter setter(progress.get(), _("Loading images..."), 0, 100);
        GetProjectMap()->CreatePathFromImages(request.PanoramaFiles, request.PanoramaNames,
                                              progress ? &setter : nullptr, resample);
    }

    VctLogMessage(request.ProjectFile + " Create project over.");
    // MadeFolder example: for a new folder "/p/Tour" the result is ("/p/Tour.vct" style file,
    // "/p/Tour"); for an existing folder the second field is empty.
    return {request.ProjectFile, folderExisted ? wxString() : projectFolder};
}

bool CreateProjectFolder(const wxString& projectFolder)
{
    const wxString scene = AppPaths::Join(projectFolder, "Scene");
    const wxString folders[] = {projectFolder,
                                scene,
                                AppPaths::Join(scene, "Hotspot"),
                                AppPaths::Join(projectFolder, "Map"),
                                AppPaths::Join(projectFolder, "DImage"),
                                AppPaths::Join(projectFolder, "Sound")};
    // wxPATH_MKDIR_FULL creates missing parents and succeeds for folders that already exist, so
    // the project folder can be reused.
    for (const wxString& folder : folders)
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return false;
    return true;
}
