#include "model/ProjectFile.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "model/Map.h"
#include "model/Skin.h"


#include <wx/filename.h>

const char* const PROJECT_FILE_VERSION = "2.00.111102";

wxString ProjectFolderOf(const wxString& projectFile)
{
    const wxFileName file(projectFile);
    return AppPaths::Join(file.GetPath(), file.GetName());
}

namespace
{
void BuildProjectDocument(XmlDocument& document, const vctSkin& skin, const vctMap& map, const wxString& folder)
{
    document.AddDeclaration("xml version=\"1.0\" encoding=\"Utf-8\"");
    document.AddComment("Created By Vistacraft 2.0");
    XmlElement root = document.CreateRoot("Vistacraft");
    root.SetAttribute("Version", PROJECT_FILE_VERSION);
    root.SetAttribute("Type", "pro");
    root.SetAttribute("Language", "English");
    root.SetAttribute("other", "other information");

    skin.Save(root, AppPaths::GetProgramFolder());
    map.Save(root, folder);
}
}

bool WriteProjectFile(const wxString& path, const vctSkin& skin, const vctMap& map, wxString* error)
{
    try
    {
        XmlDocument document;
        BuildProjectDocument(document, skin, map, wxFileName(path).GetPath());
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

std::string ProjectFileText(const vctSkin& skin, const vctMap& map, const wxString& folder)
{
    XmlDocument document;
    BuildProjectDocument(document, skin, map, folder);
    return document.ToString();
}

bool RestoreProjectText(const std::string& text, vctSkin& skin, vctMap& map)
{
    try
    {
        XmlDocument document;
        document.Parse(text);
        const XmlElement root = document.Root("Vistacraft");
        skin.Load(root, AppPaths::GetProgramFolder());
        return map.Restore(root, map.GetProjectDir());
    }
    catch (const XmlError& failure)
    {
        VctLogMessage("restoring the project failed: " + FromUTF8Lossy(failure.what()));
        return false;
    }
}

bool ReadProjectFile(const wxString& path, vctSkin& skin, vctMap& map, wxString* version, wxString* error)
{
    try
    {
        XmlDocument document;
        document.LoadFile(path);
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
    if (!wxFileName::DirExists(ProjectFolderOf(path)))
    {
        if (error)
            *error = "its project folder " + ProjectFolderOf(path) + " is missing";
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
        *error = reason.empty() ? wxString("the file cannot be read") : reason;
    return false;
}
