// The icon library manager: adds, renames, deletes and edits the icons of the hotspot
// icon library. The icons shipped with the program are read only; every change goes to the
// author's own library folder, which the list shows together with the shipped icons.
#pragma once

#include "model/IconLib.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>

class vctLoadWindow;
class wxCustomBmpButton;

class vctManageIconLibDlg : public wxDialog
{
public:
    enum : int
    {
        ID_ICON_LIST = 10002,
        ID_ADD_ICON = 10003,
        ID_DELETE_ICON = 10004,
        ID_REPLACE_NORMAL = 10005,
        ID_REPLACE_OVER = 10006,
        ID_REPLACE_DOWN = 10007,
    };
    static constexpr int PREVIEW_SIZE = 40;

    vctManageIconLibDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Manage Icon Library"),
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, const wxString& name = "dialog");

    // Lists the library's icons and selects `row`; false when there are none.
    bool SetLibrary(const vctIconLibrary& library, int row);

    // The actions of the buttons and of the name editing, callable without the file
    // choosers. Each shows its own messages and leaves the list as the disk is.
    // A new icon "New Icon<n>" from the first three of `files`; true when added.
    bool AddIcon(const wxArrayString& files);
    // Deletes the selected icon (for a shipped icon that the author edited: the edited
    // copy, bringing the shipped pictures back); true when something was removed.
    bool DeleteSelectedIcon();
    // Renames icon `oldLabel` to `newLabel` (trimmed); true when the folder moved.
    bool RenameIcon(const wxString& oldLabel, const wxString& newLabel);
    // Replaces picture `slot` (0 normal, 1 over, 2 down) of the selected icon by `file`,
    // stored as "<slot>.<extension>"; true when replaced.
    bool ReplacePicture(int slot, const wxString& file);

    wxListCtrl* GetIconList() const { return m_list; }
    // Name of the selected icon; empty without a selection.
    wxString GetSelectedIcon() const { return m_selected; }
    // Selects the row of `name`; false when there is none.
    bool SelectIcon(const wxString& name);
    // The normal, over and down previews.
    vctLoadWindow* GetPreview(int slot) const { return m_previews[slot]; }
    const vctIconLibrary& GetLibrary() const { return m_library; }

private:
    void CreateControls();
    // Rebuilds the rows from the disk and selects `name` (else the first row).
    void RefreshList(const wxString& name);
    void ShowPreviews();
    wxString ChooseImageFiles(bool multiple, wxArrayString& files);

    void OnSelected(wxListEvent& event);
    void OnBeginLabelEdit(wxListEvent& event);
    void OnEndLabelEdit(wxListEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);

    vctIconLibrary m_library{wxString(), wxString()};
    wxString m_selected;
    wxString m_editLabel; // label when editing began
    wxListCtrl* m_list = nullptr;
    vctLoadWindow* m_previews[3] = {};
};

// Opens the icon library manager on the installed library, modally.
void ShowIconLibraryManager(wxWindow* parent);
