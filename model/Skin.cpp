/*
 * Builds a numbered catalogue of the skin subfolders and keeps the selected skin's window sizes
 * and description from its description file. Scan sorts the subfolders and numbers only those that
 * hold a file, from 0 without gaps, so a number is valid exactly when it is below GetSkinCount.
 * GetSkinEntry is the lookup the other methods go through, and ReadDescription is the one reader
 * of description files; SelectSkin and the constructor copy its results into the members the
 * getters return.
 */
#include "model/Skin.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/Xml.h"
#include "model/ProjectValues.h"
#include "model/notify/Messages.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <algorithm>

const char* const SKIN_PREVIEW_FILE_NAME = "_PREVIEW.SKP";

namespace
{
// Preview pictures are read in pieces of this size.
constexpr size_t PREVIEW_READ_PIECE = 8192;

// True when the folder opens and holds at least one file, hidden ones included; subfolders alone
// do not count.
bool HoldsAFile(const wxString& folder)
{
    wxDir dir(folder);
    wxString name;
    return dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
}
}

vctSkin::vctSkin(const wxString& skinFolder) : m_skinFolder(skinFolder)
{
    Scan();
    if (m_catalogue.empty())
        VctLogMessage("there is no skin files!");
    wxString version;
    // Reads straight into the members, so with no skin 0 they stay 0 and empty, and a description
    // that parses only partly keeps what was read before the failure.
    ReadDescription(0, version, m_mainWindow, m_sceneViewer, m_description);
}

vctSkin::~vctSkin() = default;

void vctSkin::Scan()
{
    m_catalogue.clear();
    wxDir dir(m_skinFolder);
    if (!dir.IsOpened())
        return;
    std::vector<wxString> folders;
    wxString name;
    for (bool found = dir.GetFirst(&name, "*.*", wxDIR_DIRS); found; found = dir.GetNext(&name))
        folders.push_back(name);
    // Sorted, so that skin 0 (the default of new projects) does not depend on the file system.
    std::sort(folders.begin(), folders.end());
    unsigned int number = 0;
    for (const wxString& folderName : folders)
    {
        const wxString folder = AppPaths::Join(m_skinFolder, folderName);
        if (!HoldsAFile(folder))
            continue;
        // Everything before the last dot: a folder "Red.v2" gives the name "Red" and the files
        // Red.form and Red.swf inside it; with folders "Blue.1" (empty) and "Red.v2", Blue is
        // skipped and Red becomes number 0.
        const wxString skinName = folderName.BeforeLast('.');
        m_catalogue[number++] = {skinName, AppPaths::Join(folder, SKIN_PREVIEW_FILE_NAME),
                                 AppPaths::Join(folder, skinName + ".form"), AppPaths::Join(folder, skinName + ".swf")};
    }
}

bool vctSkin::Load(const XmlElement& element, const wxString& /*folder: skins are found by name*/)
{
    try
    {
        // Any XmlError raised by these lookups is caught below, so a project without the element
        // gives false and keeps the selection.
        const wxString name = element.Child("Skin").Child("SelectedSkinName").Text();
        if (SelectSkinByName(name))
            return true;
        VctLogMessage("the project's skin is not installed: " + name);
        return false;
    }
    catch (const XmlError&)
    {
        VctLogMessage("read skin information error");
        return false;
    }
}

bool vctSkin::Save(XmlElement& parent, const wxString& /*folder: skins are stored by name*/) const
{
    XmlElement element = parent.AddChild("Skin");
    // With no skins installed GetSkinEntry gives an empty name, and that empty name is what is
    // written.
    element.AddTextChild("SelectedSkinName", GetSkinFile(SKIN_ENTRY_NAME));
    return true;
}

void vctSkin::SelectSkin(unsigned int number)
{
    if (number >= GetSkinCount())
    {
        VctLogMessage(wxString::Format("there is no skin number %u", number));
        return;
    }
    m_selected = number;
    wxString version;
    wxSize mainWindow(0, 0);
    wxSize sceneViewer(0, 0);
    wxString description;
    // Read into locals, so a missing description file leaves the previous sizes and description in
    // place; a file that fails to parse still returns true and replaces them with what it read,
    // zeros for the rest.
    if (!ReadDescription(number, version, mainWindow, sceneViewer, description))
        return;
    m_mainWindow = mainWindow;
    m_sceneViewer = sceneViewer;
    m_description = description;
}

bool vctSkin::SelectSkinByName(const wxString& name)
{
    // The map runs in number order, so of two skins with the same name the lower number is
    // selected.
    for (const auto& [number, entries] : m_catalogue)
        if (entries[SKIN_ENTRY_NAME] == name)
        {
            SelectSkin(number);
            return true;
        }
    return false;
}

wxString vctSkin::GetSkinFile(int kind) const
{
    return GetSkinEntry(m_selected, kind);
}

wxString vctSkin::GetSkinEntry(unsigned int number, int kind) const
{
    const auto found = m_catalogue.find(number);
    // Every catalogue entry holds SKIN_ENTRY_COUNT strings, as Scan builds it, so after this check
    // the index is in range.
    if (found == m_catalogue.end() || kind < 0 || kind >= SKIN_ENTRY_COUNT)
        return wxString();
    return found->second[kind];
}

std::vector<wxString> vctSkin::GetSkinNames() const
{
    std::vector<wxString> names;
    for (const auto& entry : m_catalogue)
        names.push_back(entry.second[SKIN_ENTRY_NAME]);
    return names;
}

bool vctSkin::ReadDescription(unsigned int number, wxString& version, wxSize& mainWindow, wxSize& sceneViewer,
                              wxString& description) const
{
    const wxString file = GetSkinEntry(number, SKIN_ENTRY_DESCRIPTION);
    if (file.empty() || !wxFileName::FileExists(file))
    {
        VctLogMessage("Skin xml file not exists.");
        return false;
    }
    try
    {
        XmlDocument document;
        document.LoadFile(file);
        const XmlElement root = document.Root("Vistacraft");
        version = root.Attribute("version");
        const XmlElement window = root.Child("MovieUI").Child("MainWindow");
        mainWindow.x = WholeNumberAttribute(window, "width");
        mainWindow.y = WholeNumberAttribute(window, "height");
        const XmlElement viewer = window.Child("SceneViewer");
        sceneViewer.x = WholeNumberAttribute(viewer, "width");
        sceneViewer.y = WholeNumberAttribute(viewer, "height");
        description = window.Child("SkinDescription").Text();
    }
    catch (const XmlError&)
    {
        VctLogMessage("Decode skin xml fail.");
    }
    return true;
}

bool vctSkin::LoadPreview(unsigned int number, wxImage& image) const
{
    image.Destroy();
    const wxString path = GetSkinEntry(number, SKIN_ENTRY_PREVIEW);
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    wxFFile file;
    {
        // Keeps the toolkit from reporting the failed open itself; the message below is logged
        // instead.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
        {
            VctLogMessage(path + " is not exist");
            return false;
        }
    }
    wxMemoryBuffer content;
    char piece[PREVIEW_READ_PIECE];
    size_t read = 0;
    // The loop ends at the first read that returns nothing, at the end of the file or on an error.
    while ((read = file.Read(piece, sizeof piece)) > 0)
        content.AppendData(piece, read);
    wxMemoryInputStream stream(content.GetData(), content.GetDataLen());
    // The type is taken from the content, since the file name's extension says nothing about the
    // picture format.
    return image.LoadFile(stream, wxBITMAP_TYPE_ANY) && image.IsOk();
}

bool vctSkin::FillSkinChange(unsigned int number, vctMsgSkinChange& message) const
{
    if (number >= GetSkinCount())
        return false;
    message.SkinName = GetSkinEntry(number, SKIN_ENTRY_NAME);
    // Cleared first, because a missing description file returns before setting them and earlier
    // text would otherwise be sent.
    message.Version.clear();
    message.Description.clear();
    wxSize mainWindow(0, 0);
    wxSize sceneViewer(0, 0);
    const bool described = ReadDescription(number, message.Version, mainWindow, sceneViewer, message.Description);
    message.MainWidth = mainWindow.x;
    message.MainHeight = mainWindow.y;
    message.ViewerWidth = sceneViewer.x;
    message.ViewerHeight = sceneViewer.y;
    return described;
}
