// The program's document manager: one open project at a time; "new" runs the new-project
// wizard and builds the project before the document exists.
#pragma once

#include <wx/arrstr.h>
#include <wx/docview.h>
#include <wx/string.h>

#include <memory>

class vctProgressSink;
struct vctRecoveryCopy;

// One run of the new-project wizard: what it starts from and what it yields.
struct vctNewProjectRequest
{
    // Given to the wizard, from the configuration.
    wxString SkinDir;         // folder of the skins
    wxString LastProjectDir;  // where the proposed project file goes
    wxString LastMapDir;      // where the map image chooser starts
    wxString LastPanoramaDir; // where the panorama chooser starts

    // Filled by the wizard.
    wxString ProjectFile;        // full path of the ".vct" file; its project folder sits beside it
    unsigned int SkinIndex = 0;  // number of the chosen skin among the skins of SkinDir
    wxString MapImage;           // full path of the map image; empty for the blank sheet
    wxArrayString PanoramaFiles; // full paths of the first path's panoramas, in walking order
    wxArrayString PanoramaNames; // their scene names (file names with extension), same order
};

// Asks the user for a new project and shows how building it goes: the window layer
// implements it with the wizard and the progress dialog.
class vctNewProjectSource
{
public:
    virtual ~vctNewProjectSource() = default;
    // Shows the wizard, starting from the given fields, and fills the results; false
    // unless the user finished it.
    virtual bool Ask(vctNewProjectRequest& request) = 0;
    // Where the panoramas' loading reports, shown until the sink is deleted; null for no
    // report.
    virtual std::unique_ptr<vctProgressSink> ShowProgress(const wxString& message) = 0;
};

class VistacraftDocManager : public wxDocManager
{
public:
    VistacraftDocManager();

    // Registers the one project template ("Vistacraft", "*.vct").
    void RegisterProjectTemplate();

    // Replaces the wizard; without one a new-project request ends like a cancelled wizard.
    void SetNewProjectSource(std::unique_ptr<vctNewProjectSource> source);

    // wxDOC_NEW: closes the open project and runs the wizard; wxDOC_SILENT: opens `path`
    // without any dialog; otherwise opens `path`, or the file chosen in the open dialog.
    // The open project is asked to save first; Cancel keeps it. Nothing on failure.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    // Opens the project of a recovery copy with the copy's content (see
    // VistacraftDoc::OpenRecovered), after closing the open one. Nothing on failure.
    wxDocument* OpenRecovered(const vctRecoveryCopy& copy);

private:
    struct NewProject
    {
        wxString ProjectFile; // empty when no project was made
        wxString MadeFolder;  // the project folder when this run created it
    };

    // The wizard, then the new project's skin, folder, map and first path.
    NewProject CreateNewProject();

    std::unique_ptr<vctNewProjectSource> m_newProjectSource;
};

// Creates `projectFolder` and its subfolders "Scene", "Scene/Hotspot", "Map", "DImage" and
// "Sound" (with missing parents; existing folders count as created). Stops at the first
// failure.
bool CreateProjectFolder(const wxString& projectFolder);
