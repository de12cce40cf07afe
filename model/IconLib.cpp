/*
 * Finds hotspot icon sets, each a folder of state pictures, in a shipped library under the program
 * folder and a user library under the XDG data folder. Names from both are merged, the user folder
 * wins for a name when it holds files, and the list is sorted with Default first. ListIconLibrary
 * then loads the first three sorted files of each set, scaled to the picker size, into
 * vctIconLibData.
 */
#include "model/IconLib.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "model/DataObject.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace
{
// Stores the picture at `path` into `image` and `storedPath`, or logs that it is missing.
void LoadPicture(const wxString& path, bool scale, const wxSize& size, wxImageResizeQuality quality,
                 wxString& storedPath, wxImage& image)
{
    wxImage loaded;
    // An empty path or a missing file skips loading and falls through to the log line, leaving
    // image and storedPath as they were.
    if (!path.empty() && wxFileName::FileExists(path))
    {
        wxLogNull quiet; // the one line below says it all
        loaded.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (loaded.IsOk())
    {
        if (scale)
        {
            if (loaded.HasMask())
                loaded.InitAlpha(); // else the mask colour bleeds into the edges
            loaded.Rescale(size.x, size.y, quality);
        }
        image = loaded;
        storedPath = path;
        return;
    }
    VctLogMessage(path + "not exist.");
}
}

vctIconLibData::vctIconLibData(const wxString& normalPath, const wxString& overPath, const wxString& downPath,
                               bool scale, const wxSize& size, wxImageResizeQuality quality)
{
    // Each state loads on its own, so a missing over or down picture leaves only that pair empty.
    LoadPicture(normalPath, scale, size, quality, m_normalPath, m_normalImage);
    LoadPicture(overPath, scale, size, quality, m_overPath, m_overImage);
    LoadPicture(downPath, scale, size, quality, m_downPath, m_downImage);
}

const char* const DEFAULT_ICON_NAME = "Default";

wxString GetIconLibraryFolder()
{
    return AppPaths::Join(AppPaths::Join(AppPaths::Join(AppPaths::GetProgramFolder(), "Libraries"), "Image"),
                          "Hotspot");
}

wxString GetUserIconLibraryFolder()
{
    wxString dataHome;
    // An unset or relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and
    // ~/.local/share is used.
    if (!wxGetEnv("XDG_DATA_HOME", &dataHome) || !wxIsAbsolutePath(dataHome))
        dataHome = AppPaths::Join(AppPaths::Join(wxGetHomeDir(), ".local"), "share");
    return AppPaths::Join(
        AppPaths::Join(AppPaths::Join(AppPaths::Join(dataHome, "vistacraft"), "Libraries"), "Image"), "Hotspot");
}

namespace
{
bool HoldsPicture(const wxString& folder)
{
    // Any file counts, not only pictures; an empty or absent folder reads as no icon.
    if (folder.empty() || !wxFileName::DirExists(folder))
        return false;
    wxArrayString files;
    FolderList(folder, files, wxString(), FolderListMode::Files);
    return !files.empty();
}

// Names of the folders of `library` that hold a file.
wxArrayString IconFolderNames(const wxString& library)
{
    wxArrayString folders;
    if (!library.empty())
        FolderList(library, folders, wxString(), FolderListMode::Folders);
    wxArrayString names;
    // Only the last component of each listed folder is kept, which is the name IconFolder joins
    // back onto a library.
    for (const wxString& folder : folders)
        names.Add(wxFileName(folder).GetFullName());
    return names;
}
}

vctIconLibrary::vctIconLibrary(const wxString& shippedFolder, const wxString& userFolder)
    : m_shippedFolder(shippedFolder), m_userFolder(userFolder)
{
}

vctIconLibrary vctIconLibrary::Installed()
{
    return vctIconLibrary(GetIconLibraryFolder(), GetUserIconLibraryFolder());
}

wxArrayString vctIconLibrary::IconNames() const
{
    wxArrayString names = IconFolderNames(m_shippedFolder);
    for (const wxString& name : IconFolderNames(m_userFolder))
        if (names.Index(name, true) == wxNOT_FOUND)
            names.Add(name);
    names.Sort([](const wxString& a, const wxString& b) {
        const bool aDefault = a == DEFAULT_ICON_NAME;
        const bool bDefault = b == DEFAULT_ICON_NAME;
        // Example: {"b", "Default", "a"} sorts to Default, a, b; the rest compare by character
        // code, so upper case sorts before lower case.
        if (aDefault != bDefault)
            return aDefault ? -1 : 1;
        return a.compare(b);
    });
    return names;
}

wxString vctIconLibrary::UserIconFolder(const wxString& name) const
{
    // Without a user library this is empty, which HoldsPicture treats as no folder.
    return m_userFolder.empty() ? wxString() : AppPaths::Join(m_userFolder, name);
}

wxString vctIconLibrary::IconFolder(const wxString& name) const
{
    // A name with separators or ".." would reach outside the libraries, so it finds nothing.
    if (!IsSafeFileName(name))
        return wxString();
    const wxString user = UserIconFolder(name);
    // The user's copy takes precedence, but an empty user folder falls back to the shipped one.
    if (HoldsPicture(user))
        return user;
    const wxString shipped = AppPaths::Join(m_shippedFolder, name);
    return HoldsPicture(shipped) ? shipped : wxString();
}

bool vctIconLibrary::IsShipped(const wxString& name) const
{
    // True for a shipped icon even when a user folder of the same name overrides it.
    return IsSafeFileName(name) && HoldsPicture(AppPaths::Join(m_shippedFolder, name));
}

wxArrayString vctIconLibrary::Pictures(const wxString& name) const
{
    wxArrayString pictures;
    const wxString folder = IconFolder(name);
    if (!folder.empty())
        FolderList(folder, pictures, wxString(), FolderListMode::Files);
    // Directory order is arbitrary; the pictures are named in state order.
    pictures.Sort();
    return pictures;
}

wxString vctIconLibrary::NextNewIconName() const
{
    // A name is free only when no icon has it and nothing, not even an empty folder or a file,
    // exists at that name in either library.
    return FirstFreeName("New Icon", [this](const wxString& name) {
        return HasIcon(name) || wxFileName::Exists(UserIconFolder(name))
               || wxFileName::Exists(AppPaths::Join(m_shippedFolder, name));
    });
}

std::vector<std::unique_ptr<vctIconLibData>> ListIconLibrary(const vctIconLibrary& library)
{
    std::vector<std::unique_ptr<vctIconLibData>> icons;
    for (const wxString& name : library.IconNames())
    {
        wxArrayString pictures = library.Pictures(name);
        // Padding with empty paths makes each missing state log and stay empty; a fourth or later
        // file is never loaded.
        while (pictures.size() < 3)
            pictures.Add(wxString());
        icons.push_back(std::make_unique<vctIconLibData>(pictures[0], pictures[1], pictures[2], true,
                                                         wxSize(ICON_PICKER_SIZE, ICON_PICKER_SIZE),
                                                         wxIMAGE_QUALITY_NORMAL));
    }
    return icons;
}

std::vector<std::unique_ptr<vctIconLibData>> ListIconLibrary(const wxString& libraryFolder)
{
    // The folder is used as the shipped library with no user library, so only its icons are
    // listed.
    return ListIconLibrary(vctIconLibrary(libraryFolder, wxString()));
}
