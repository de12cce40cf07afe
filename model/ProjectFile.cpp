#include "model/ProjectFile.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "model/Map.h"
#include "model/Skin.h"


#include <wx/filename.h>
#include <wx/intl.h>

const char* const PROJECT_FILE_VERSION = "2.00.111102";

wxString ProjectFolderOf(const wxString& projectFile)
{
    const wxFileName file(projectFile);
    return AppPaths::Join(file.GetPath(), file.GetName());
}

bool WriteProjectFile(const wxString& path, const vctSkin& skin, const vctMap& map, wxString* error)
{
    try
    {
        XmlDocument document;
        BuildProjectDocument(document, skin, map);
        document.SaveFile(path);
        return true;
    }
    catch (const XmlError& failure)
    {
        if (error)
            *error = FromUTF8Lossy(failure.what());
        return false;
    }
}

void BuildProjectDocument(XmlDocument& document, const vctSkin& skin, const vctMap& map)
{
    document.AddDeclaration("xml version=\"1.0\" encoding=\"Utf-8\"");
    document.AddComment("Created By Vistacraft 2.0");
    XmlElement root = document.CreateRoot("Vistacraft");
    root.SetAttribute("Version", PROJECT_FILE_VERSION);
    root.SetAttribute("Type", "pro");
    root.SetAttribute("Language", "English");
    root.SetAttribute("other", "other information");

    skin.Save(root, AppPaths::GetProgramFolder());
    // Files are named relative to the folder they are in now, which a Save As has just
    // copied beside the file written.
    map.Save(root, map.GetProjectDir());
}

bool ReadProjectFile(const wxString& path, vctSkin& skin, vctMap& map, wxString* version, wxString* error)
{
    return ReadProjectFileFrom(path, path, skin, map, version, error);
}

bool ReadProjectFileFrom(const wxString& contentPath, const wxString& path, vctSkin& skin, vctMap& map,
                         wxString* version, wxString* error)
{
    try
    {
        XmlDocument document;
        document.LoadFile(contentPath);
        const XmlElement root = document.Root("Vistacraft");
        const wxString versionText = root.AttributeOr("Version", wxString());
        VctLogMessage("project file verison is:" + versionText);
        if (version)
            *version = versionText;

        map.SetProjectFile(path);
        skin.Load(root, AppPaths::GetProgramFolder());
        return map.Load(root, ProjectFolderOf(path));
    }
    catch (const XmlError& failure)
    {
        if (error)
            *error = FromUTF8Lossy(failure.what());
        return false;
    }
}

bool CanReadProject(const wxString& path, wxString* error)
{
    wxString problem;
    if (!wxFileName::FileExists(path))
        problem = _("the file does not exist");
    else if (!wxFileName::DirExists(ProjectFolderOf(path)))
        problem = wxString::Format(_("its project folder %s is missing"), ProjectFolderOf(path));
    if (!problem.empty())
    {
        if (error)
            *error = problem;
        return false;
    }
    vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
    vctMap map;
    wxString reason;
    // The document reads the file once more and says what it finds: once, not twice.
    const vctQuietMessages quiet;
    if (ReadProjectFile(path, skin, map, nullptr, &reason))
        return true;
    if (error)
        *error = wxString::Format(_("it is damaged or is no project file (%s)"),
                                  reason.empty() ? wxString("no reason given") : reason);
    return false;
}
