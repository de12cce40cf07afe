/*
 * Applies the author's changes to a copy of an icon library, writing only into the author's folder
 * that UserIconFolder names. Each public method checks its input in a fixed order, shows the first
 * refusal through Inform, logs file failures, and removes a folder it made but could not fill, so
 * the library never gains an icon without pictures. AddIcon and RenameIcon return the resulting
 * name, empty on refusal or failure; DeleteIcon and ReplacePicture return success. ReplacePicture
 * first turns a shipped icon into the author's copy, which IconFolder then finds before the
 * shipped folder.
 */
#include "model/IconLibraryEditor.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/DataObject.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
// Shows `text` centred with an OK button; `icon` picks the information or the error symbol.
void Inform(const wxString& text, long icon = wxICON_INFORMATION)
{
    ShowUserMessage(text, wxOK | icon | wxCENTRE);
}

// An empty folder is refused before Mkdir is reached; wxPATH_MKDIR_FULL also creates any missing
// parent folders.
bool MakeFolder(const wxString& folder)
{
    wxLogNull quiet; // the callers report a failure
    return !folder.empty() && wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

// Copies `file` to `folder`/`name`, replacing a file of that name, and reports whether it worked.
bool CopyInto(const wxString& file, const wxString& folder, const wxString& name)
{
    wxLogNull quiet; // a failure is logged below
    const wxString destination = AppPaths::Join(folder, name);
    if (wxCopyFile(file, destination, true))
        return true;
    VctLogMessage(file + " copy fail.");
    return false;
}
}

// The name is chosen before anything is written, so its folder is one no icon uses yet. At most
// the first three files are tried, each kept under its own file name; with five files given, only
// files 0 to 2 are copied, and if one of those three fails the icon still exists with the other
// two.
wxString vctIconLibraryEditor::AddIcon(const wxArrayString& files) const
{
    const wxString name = m_library.NextNewIconName();
    const wxString folder = m_library.UserIconFolder(name);
    if (!MakeFolder(folder))
    {
        VctLogMessage(folder + " create fail.");
        Inform(_("Can't create folder."), wxICON_ERROR);
        return wxString();
    }
    int copied = 0;
    for (size_t i = 0; i < files.size() && i < 3; ++i)
        if (CopyInto(files[i], folder, wxFileName(files[i]).GetFullName()))
            ++copied;
    if (copied > 0)
        return name;
    FolderRemove(folder); // an icon without pictures would not be listed
    return wxString();
}

bool vctIconLibraryEditor::DeleteIcon(const wxString& name) const
{
    // An empty name means no icon is selected.
    if (name.empty())
    {
        Inform(_("Please select a icon."));
        return false;
    }
    if (name == DEFAULT_ICON_NAME)
    {
        Inform(_("Can not delete the default icon."));
        return false;
    }
    const wxString userFolder = m_library.UserIconFolder(name);
    if (userFolder.empty() || !wxFileName::DirExists(userFolder))
    {
        // Only the shipped pictures: they belong to the program.
        Inform(_("Can not delete an icon that comes with the program."));
        return false;
    }
    // Only the author's folder is removed; the shipped folder of the same name is never touched.
    const bool removed = FolderRemove(userFolder);
    if (!removed)
        VctLogMessage(userFolder + "  remove fail.");
    return removed;
}

wxString vctIconLibraryEditor::RenameIcon(const wxString& oldName, const wxString& newName) const
{
    if (oldName == DEFAULT_ICON_NAME)
    {
        Inform(_("Can not rename the default icon."));
        return wxString();
    }
    // The comparison is made before trimming: a `newName` that differs from `oldName` only by
    // surrounding spaces trims to `oldName`, which HasIcon then finds, so it is refused as already
    // existing.
    if (newName == oldName)
        return wxString();
    const wxString name = wxString(newName).Trim(true).Trim(false);
    if (name.empty())
    {
        Inform(_("You must type a name!"));
        return wxString();
    }
    if (HasForbiddenNameCharacter(name) || !IsSafeFileName(name))
    {
        Inform(_("Invalid file name."));
        return wxString();
    }
    // Both tests are needed: HasIcon only sees folders holding a picture, so an empty folder of
    // that name in the author's folder is caught by the second test.
    if (m_library.HasIcon(name) || wxFileName::Exists(m_library.UserIconFolder(name)))
    {
        Inform(name + _(" has already exist,Please rename it."));
        return wxString();
    }
    // The name checks come first, so a bad new name is reported even for a shipped icon.
    if (m_library.IsShipped(oldName))
    {
        Inform(_("Can not rename an icon that comes with the program."));
        return wxString();
    }
    const wxString source = m_library.UserIconFolder(oldName);
    const wxString destination = m_library.UserIconFolder(name);
    // The destination is created before the move and removed again if the move fails.
    if (!MakeFolder(destination))
    {
        VctLogMessage(name + " fail to create.");
        Inform(name + _(" fail to create."), wxICON_ERROR);
        return wxString();
    }
    if (!FolderMove(source, destination))
    {
        // Nothing half done: the old icon keeps its pictures and its name.
        FolderRemove(destination);
        VctLogMessage(source + " move fail.");
        Inform(name + _(" fail to create."), wxICON_ERROR);
        return wxString();
    }
    return name;
}

bool vctIconLibraryEditor::ReplacePicture(const wxString& name, int slot, const wxString& file) const
{
    // Empty names and slots outside 0..2 are refused without a message.
    if (name.empty() || slot < 0 || slot > 2)
        return false;
    const wxString folder = m_library.UserIconFolder(name);
    if (folder.empty())
        return false;
    // A shipped icon is edited in a copy of the author's own.
    if (!wxFileName::DirExists(folder)
        && (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)
            || !FolderCopy(m_library.IconFolder(name), folder)))
    {
        Inform(name + _(" fail to create."), wxICON_ERROR);
        return false;
    }
    // Every earlier picture of this slot goes, whatever its extension: for slot 1, both "1.png"
    // and "1.jpg" are removed before the new file is copied in, so the slot never holds two
    // pictures.
    wxArrayString existing;
    FolderList(folder, existing, wxString(), FolderListMode::Files);
    const wxString prefix = wxString::Format("%d", slot);
    for (const wxString& path : existing)
        if (wxFileName(path).GetName() == prefix)
            wxRemoveFile(path);
    // For example, slot 2 with "/tmp/over.PNG" is stored as "2.PNG"; the extension keeps its case.
    return CopyInto(file, folder, prefix + "." + wxFileName(file).GetExt());
}
