// The hotspot icon library beside the program: one folder per icon holding up to three
// pictures (normal, mouse over, mouse down), and the record the icon picker shows.
#pragma once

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

// The program folder / Libraries / Image / Hotspot.
wxString GetIconLibraryFolder();

// One record per icon folder of `libraryFolder` that holds a file, in ascending order of
// the folder paths; each from the first three files of its folder in name order, scaled to the picker
// size. Empty when the folder is missing.
std::vector<std::unique_ptr<vctIconLibData>> ListIconLibrary(const wxString& libraryFolder);
