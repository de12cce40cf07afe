// The link dialogs of a hotspot: a pop-up picture and a web address. The scene link goes
// through EditSceneLink.
#pragma once

#include <wx/dialog.h>

class vctConfig;
class vctHotspot;
class vctLoadWindow;
class vctMap;
class vctPoint;
class vctSkin;
class wxChoice;
class wxTextCtrl;

// The folder that a scene's imported hotspot files are copied into: project folder /
// Scene / Hotspot.
wxString HotspotFilesFolder(const wxString& projectFolder);

// Copies `file` into HotspotFilesFolder(projectFolder) (made when missing) and returns the
// copy's path. A file of the same name already there is kept when its content is the
// same; when it differs (another hotspot's picture) the copy takes the first free name
// "<name>-2.<ext>", "<name>-3.<ext>" ..., so no hotspot loses its picture. Empty (logged
// with `failure`) when nothing could be copied. A copy is noted in the file journal of
// `project` (optional), so undo takes it out again.
wxString ImportHotspotFile(const wxString& file, const wxString& projectFolder, const wxString& failure,
                           vctMap* project = nullptr);
// The project `point` belongs to; null without one.
vctMap* ProjectOf(const vctPoint* point);

class vctLinkToPopImgDlg : public wxDialog
{
public:
    enum : int
    {
        ID_BROWSE = 6098,
        ID_SIZE_TYPE = 6099,
    };

    // Imported pictures are copied into HotspotFilesFolder(projectFolder); the folder they
    // came from is remembered in `config`.
    vctLinkToPopImgDlg(wxWindow* parent, const wxString& projectFolder, vctConfig& config, wxWindowID id = wxID_ANY,
                       const wxString& title = _("Link to Pop Up Image"));

    // The project told of each picture copied in (optional).
    void SetProject(vctMap* project) { m_project = project; }
    void SetValues(const wxString& imageName, int sizeType, int width, int height);
    void GetValues(wxString& imageName, int& sizeType, int& width, int& height) const;

    // Copies `file` into the project and shows it; a picture that does not decode is
    // refused with a message and nothing changes. True when imported.
    bool ImportImage(const wxString& file);
    // "Image Size" (0) or "Customized" (1), as the choice does.
    void SelectSizeType(int sizeType);

    wxTextCtrl* GetImageField() const { return m_path; }
    wxTextCtrl* GetWidthField() const { return m_width; }
    wxTextCtrl* GetHeightField() const { return m_height; }
    wxChoice* GetSizeChoice() const { return m_sizeType; }
    const wxImage& GetImage() const { return m_image; }

private:
    void ShowImage(const wxString& path);
    void ShowPicture(const wxImage& image);
    void OnBrowse(wxCommandEvent& event);
    void OnSizeType(wxCommandEvent& event);
    void OnUpdateOk(wxUpdateUIEvent& event);

    wxString m_projectFolder;
    vctMap* m_project = nullptr;
    vctConfig& m_config;
    wxImage m_image;
    vctLoadWindow* m_picture = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxChoice* m_sizeType = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_height = nullptr;
    wxString m_widthText;
    wxString m_heightText;
};

class vctLinkToUrlDlg : public wxDialog
{
public:
    enum : int
    {
        ID_PICK_PAGE = 6100,
        ID_TARGET = 6101,
    };
    static constexpr int TARGET_FRAME = 4;

    // A picked page is copied into HotspotFilesFolder(projectFolder); the folder it came
    // from is remembered in `config`.
    vctLinkToUrlDlg(wxWindow* parent, const wxString& projectFolder, vctConfig& config, wxWindowID id = wxID_ANY,
                    const wxString& title = _("Link URL"));

    // The project told of each page copied in (optional).
    void SetProject(vctMap* project) { m_project = project; }
    void SetValues(const wxString& address, int target, const wxString& frameName);
    void GetValues(wxString& address, int& target, wxString& frameName) const;

    // Copies the page file into the project; the field shows the copy.
    void ImportPage(const wxString& file);
    void SelectTarget(int target);
    // The OK button's check: an allowed address (else a message); true to close.
    bool AcceptAddress();

    wxTextCtrl* GetAddressField() const { return m_address; }
    wxTextCtrl* GetFrameField() const { return m_frame; }
    wxChoice* GetTargetChoice() const { return m_target; }

private:
    void OnPickPage(wxCommandEvent& event);
    void OnTarget(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnUpdateOk(wxUpdateUIEvent& event);

    wxString m_projectFolder;
    vctMap* m_project = nullptr;
    vctConfig& m_config;
    wxTextCtrl* m_address = nullptr;
    wxChoice* m_target = nullptr;
    wxTextCtrl* m_frame = nullptr;
};

// Edits the scene link of `hotspot` on `point` in the Link To Pano dialog, whose previews
// take the proportions of the skin's viewer; true when it changed (defined with that
// dialog).
bool EditSceneLink(wxWindow* parent, vctPoint* point, vctHotspot* hotspot, const vctSkin* skin);
