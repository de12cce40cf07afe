// The publish settings of the project, confirmed before every publishing run: options,
// speed, web or local output, loading window, name, output folder and the order of paths.
// The dialog never touches the map's record; the caller copies values in and out.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <vector>

struct PublishSettings;
class vctConfig;
class vctMap;
class wxCheckBox;
class wxChoice;
class wxCustomBmpButton;
class wxListBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

namespace PublishDlgId
{
enum : int
{
    MoveUp = 6066,
    MoveDown = 6067,
    BrowseLoadingWindow = 6068,
    BrowseOutputFolder = 6069,
    Web = 6070,
    Local = 6071,
    FileName = 6072,
    PathOrder = 6073
};
}

// The widths the dialog offers for the walk video: the usual ones, and `stored` (any width
// a project file may hold) where it is none of them; ascending.
std::vector<int> WalkVideoWidthChoices(int stored);
// How the dialog names a walk video width.
wxString WalkVideoWidthLabel(int width);

class vctPublishSettingDlg : public wxDialog
{
public:
    // `map` gives the paths of the order list, whether there is a map image, and the
    // project folder that receives a chosen loading-window file (not owned); `config`
    // remembers the folder that file came from.
    vctPublishSettingDlg(wxWindow* parent, const vctMap& map, vctConfig& config, wxWindowID id = wxID_ANY,
                         const wxString& title = _("Publish Settings"), const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize,
                         long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
                         const wxString& name = "dialog");

    virtual bool SetValues(const PublishSettings& settings);
    // `settings.PublishPathOrder` is appended to (the caller passes it empty).
    virtual bool GetValues(PublishSettings& settings) const;

    void MoveUp();
    void MoveDown();
    void UpdateOrderButtons();
    // Copies `file` into the project's "DImage" folder and names the copy in the field.
    void TakeLoadingWindowFile(const wxString& file);

    wxCheckBox* GetAutoRunCheck() const { return m_autoRun; }
    wxCheckBox* GetOpenAfterCheck() const { return m_openAfter; }
    wxCheckBox* GetAutoPlayCheck() const { return m_autoPlay; }
    wxCheckBox* GetShowMapCheck() const { return m_showMap; }
    wxCheckBox* GetFullScreenCheck() const { return m_fullScreen; }
    // Item 0: the skin's size; item 1: fill the window (the values of PlayerSize).
    wxChoice* GetPlayerSizeChoice() const { return m_playerSize; }
    wxCheckBox* GetEmbedCheck() const { return m_embed; }
    // Its items are WalkVideoWidthChoices of the width set last.
    wxChoice* GetWalkVideoWidthChoice() const { return m_walkVideoWidth; }
    wxSlider* GetSpeedSlider() const { return m_speed; }
    wxRadioButton* GetWebRadio() const { return m_web; }
    wxRadioButton* GetLocalRadio() const { return m_local; }
    wxTextCtrl* GetLoadingWindowField() const { return m_loadingWindow; }
    // Shown while the field names a file the player cannot show (a movie).
    wxStaticText* GetLoadingWindowNote() const { return m_loadingWindowNote; }
    wxTextCtrl* GetFileNameField() const { return m_fileName; }
    wxTextCtrl* GetOutputField() const { return m_output; }
    wxListBox* GetOrderList() const { return m_order; }
    wxCustomBmpButton* GetUpButton() const { return m_up; }
    wxCustomBmpButton* GetDownButton() const { return m_down; }

private:
    void CreateControls();
    void SwapItems(int first, int second);
    void UpdateFullScreen();
    // OK and Apply need a name that is more than blanks.
    void UpdateNameButtons();
    void UpdateLoadingWindowNote();
    void OnBrowseLoadingWindow(wxCommandEvent& event);
    void OnBrowseOutputFolder(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnFileNameChanged(wxCommandEvent& event);

    const vctMap& m_map;
    vctConfig& m_config;
    std::vector<int> m_pathIndices; // client data of the order list's items
    wxCheckBox* m_autoRun = nullptr;
    wxCheckBox* m_openAfter = nullptr;
    wxCheckBox* m_autoPlay = nullptr;
    wxCheckBox* m_showMap = nullptr;
    wxSlider* m_speed = nullptr;
    wxRadioButton* m_web = nullptr;
    wxRadioButton* m_local = nullptr;
    wxCheckBox* m_fullScreen = nullptr;
    wxChoice* m_playerSize = nullptr;
    wxCheckBox* m_embed = nullptr;
    wxChoice* m_walkVideoWidth = nullptr;
    std::vector<int> m_walkVideoWidths; // the widths of m_walkVideoWidth's items
    wxTextCtrl* m_loadingWindow = nullptr;
    wxStaticText* m_loadingWindowNote = nullptr;
    wxTextCtrl* m_fileName = nullptr;
    wxTextCtrl* m_output = nullptr;
    wxListBox* m_order = nullptr;
    wxCustomBmpButton* m_up = nullptr;
    wxCustomBmpButton* m_down = nullptr;
};
