// The hotspot icon library beside the program: one folder per icon holding up to three
// pictures (normal, mouse over, mouse down), and the record the icon picker shows.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// Size of the icons in the picker.
constexpr int ICON_PICKER_SIZE = 30;

// One icon's pictures. A picture that is missing or does not load has an empty path and
// no image (and a log line).
class vctIconLibData
{
public:
    // With `scale`, every picture is scaled to exactly `size`, ignoring its proportions.
    vctIconLibData(const wxString& normalPath, const wxString& overPath, const wxString& downPath, bool scale,
                   const wxSize& size, wxImageResizeQuality quality);
    virtual ~vctIconLibData() = default;

    const wxString& GetNormalPath() const { return m_normalPath; }
    const wxString& GetOverPath() const { return m_overPath; }
    const wxString& GetDownPath() const { return m_downPath; }
    // nullptr when the picture did not load.
    const wxImage* GetNormalImage() const { return ImageOrNull(m_normalImage); }
    const wxImage* GetOverImage() const { return ImageOrNull(m_overImage); }
    const wxImage* GetDownImage() const { return ImageOrNull(m_downImage); }

private:
    static const wxImage* ImageOrNull(const wxImage& image) { return image.IsOk() ? &image : nullptr; }

    wxString m_normalPath;
    wxImage m_normalImage;
    wxString m_overPath;
    wxImage m_overImage;
    wxString m_downPath;
    wxImage m_downImage;
};

// The icon new hotspots receive; it can be neither renamed nor deleted.
extern const char* const DEFAULT_ICON_NAME; // "Default"

// The program folder / Libraries / Image / Hotspot: the icons shipped with the program,
// read only (the program folder may be installed read-only).
wxString GetIconLibraryFolder();
// The author's own icons: the XDG data folder / vistacraft / Libraries / Image / Hotspot.
wxString GetUserIconLibraryFolder();

// The icons of the shipped folder and of the author's folder seen as one library. An icon
// is a folder holding at least one picture; the author's folder of a name hides a shipped
// one of the same name (an edited shipped icon is copied there first). Changes go only to
// the author's folder.
class vctIconLibrary
{
public:
    // An empty `userFolder` gives a library of the shipped folder alone.
    vctIconLibrary(const wxString& shippedFolder, const wxString& userFolder);
    // The program's shipped icons and the author's.
    static vctIconLibrary Installed();

    const wxString& GetShippedFolder() const { return m_shippedFolder; }
    const wxString& GetUserFolder() const { return m_userFolder; }

    // Every icon name, "Default" first, then the others in ascending order.
    wxArrayString IconNames() const;
    bool HasIcon(const wxString& name) const { return !IconFolder(name).empty(); }
    // Folder with the pictures of `name`: the author's when it holds a picture, else the
    // shipped one; empty when neither does.
    wxString IconFolder(const wxString& name) const;
    // A shipped icon of this name exists (it cannot be renamed or deleted).
    bool IsShipped(const wxString& name) const;
    // The author's folder for `name` (whether it exists or not).
    wxString UserIconFolder(const wxString& name) const;
    // The picture files of `name` in name order (normal, over, down come first).
    wxArrayString Pictures(const wxString& name) const;
    // The first "New Icon%d", counting from 1, that names no icon and no folder.
    wxString NextNewIconName() const;

private:
    wxString m_shippedFolder;
    wxString m_userFolder;
};

// One record per icon of `library` ("Default" first, then in ascending order of names);
// each from the first three pictures of its folder in name order, scaled to the picker
// size. Empty when there are no icons.
std::vector<std::unique_ptr<vctIconLibData>> ListIconLibrary(const vctIconLibrary& library);
// The same for a single folder of icons.
std::vector<std::unique_ptr<vctIconLibData>> ListIconLibrary(const wxString& libraryFolder);
