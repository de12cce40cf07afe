#include "model/IconLib.h"

#include "app/AppPaths.h"
#include "app/FolderUtils.h"
#include "app/RuntimeLog.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace
{
// Stores the picture at `path` into `image` and `storedPath`, or logs that it is missing.
void LoadPicture(const wxString& path, bool scale, const wxSize& size, wxImageResizeQuality quality,
                 wxString& storedPath, wxImage& image)
{
    wxImage loaded;
    if (!path.empty() && wxFileName::FileExists(path))
    {
        wxLogNull quiet; // the one line below says it all
        loaded.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (loaded.IsOk())
    {
        if (scale)
            loaded.Rescale(size.x, size.y, quality);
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
    LoadPicture(normalPath, scale, size, quality, m_normalPath, m_normalImage);
    LoadPicture(overPath, scale, size, quality, m_overPath, m_overImage);
    LoadPicture(downPath, scale, size, quality, m_downPath, m_downImage);
}

wxString GetIconLibraryFolder()
{
    return AppPaths::Join(AppPaths::Join(AppPaths::Join(AppPaths::GetProgramFolder(), "Libraries"), "Image"),
                          "Hotspot");
}

std::vector<std::unique_ptr<vctIconLibData>> ListIconLibrary(const wxString& libraryFolder)
{
    wxArrayString iconFolders;
    FolderList(libraryFolder, iconFolders, wxString(), FolderListMode::Folders);
    iconFolders.Sort();

    std::vector<std::unique_ptr<vctIconLibData>> icons;
    for (const wxString& folder : iconFolders)
    {
        wxArrayString pictures;
        FolderList(folder, pictures, wxString(), FolderListMode::Files);
        // Directory order is arbitrary here; the pictures are named in state order.
        pictures.Sort();
        while (pictures.size() < 3)
            pictures.Add(wxString());
        icons.push_back(std::make_unique<vctIconLibData>(pictures[0], pictures[1], pictures[2], true,
                                                         wxSize(ICON_PICKER_SIZE, ICON_PICKER_SIZE),
                                                         wxIMAGE_QUALITY_NORMAL));
    }
    return icons;
}
