/*
 * Lets the user browse and edit an icon library held in m_library, with a list of icon names and
 * three previews (normal, over, down) of the selected icon's pictures. Each edit acts on folders
 * first: adding makes a new user folder and copies chosen files into it, deleting calls
 * FolderRemove on the user folder, renaming moves it, and replacing rewrites one slot's picture.
 * Then RefreshList rebuilds the list from m_library.IconNames() and reselects an icon. m_selected
 * is the shared selection that ShowPreviews reads. SelectIcon, the list's selection event and
 * RefreshList's reset set it. A label edit reaches RenameIcon only after the edit event, through
 * CallAfter.
 */
#include "ui/dialogs/IconLibraryDlg.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/DataObject.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/SimpleControls.h"
#include "ui/dialogs/DialogArt.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// A wxFileDialog wildcard, written as description|patterns, used by ChooseImageFiles.
const char* const IMAGE_FILTER = "Image Files(*.gif;*.jpeg;*.jpg;*.png)|*.gif;*.jpeg;*.jpg;*.png";

// Every message here has a single OK button and is centred; the icon defaults to information.
void Inform(const wxString& text, long icon = wxICON_INFORMATION)
{
    ShowUserMessage(text, wxOK | icon | wxCENTRE);
}

// Copies `file` to folder/name, overwriting an existing destination because the third argument is
// true. wxLogNull stops wx's own error report, so a failure reaches only VctLogMessage, with the
// source path.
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

vctManageIconLibDlg::vctManageIconLibDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name)
{
    // The list stays empty until SetLibrary is called.
    CreateControls();
}

void vctManageIconLibDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, _("Library icon list:")), 0, wxLEFT | wxRIGHT | wxTOP, 8);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // Single selection keeps m_selected to one name. Editable labels are what trigger the begin
    // and end label-edit handlers used for renaming.
    m_list = new wxListCtrl(this, ID_ICON_LIST, wxDefaultPosition, wxSize(220, 180),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_EDIT_LABELS | wxLC_NO_HEADER);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 200);
    listRow->Add(m_list, 1, wxEXPAND | wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxCustomBmpButton(this, ID_ADD_ICON, DialogArt::Make(DialogArt::Picture::AddIcon),
                                       wxDefaultPosition, wxDefaultSize, 0, _("Add Icon")),
                 0, wxBOTTOM, 4);
    buttons->Add(new wxCustomBmpButton(this, ID_DELETE_ICON, DialogArt::Make(DialogArt::Picture::Delete),
                                       wxDefaultPosition, wxDefaultSize, 0, _("Delete Icon")));
    listRow->Add(buttons);
    top->Add(listRow, 1, wxEXPAND | wxALL, 8);

    top->Add(new wxCustomColorLine(this, wxID_ANY, wxColour(192, 192, 192)), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    // Three columns, with gaps of 4 and 6. Each row holds a caption, a preview and its Replace
    // button.
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    const wxString captions[3] = {_("Normal:"), _("Over:"), _("Down:")};
    // OnReplace turns an id into a slot as id - ID_REPLACE_NORMAL, and the Bind below covers the
    // range ID_REPLACE_NORMAL..ID_REPLACE_DOWN, so these ids must stay consecutive in this order.
    const int replaceIds[3] = {ID_REPLACE_NORMAL, ID_REPLACE_OVER, ID_REPLACE_DOWN};
    for (int slot = 0; slot < 3; ++slot)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, captions[slot]), 0, wxALIGN_CENTER_VERTICAL);
        // Slightly larger than PREVIEW_SIZE, the square that ShowPreviews scales every picture to.
        m_previews[slot] = new vctLoadWindow(this, wxID_ANY, wxDefaultPosition, wxSize(PREVIEW_SIZE + 4, PREVIEW_SIZE + 4),
                                             wxBORDER_SIMPLE);
        grid->Add(m_previews[slot]);
        grid->Add(new wxCustomBmpButton(this, replaceIds[slot], DialogArt::Make(DialogArt::Picture::Replace),
                                        wxDefaultPosition, wxDefaultSize, 0, _("Replace")),
                  0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxALL, 8);
    top->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);

    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &vctManageIconLibDlg::OnSelected, this);
    m_list->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &vctManageIconLibDlg::OnBeginLabelEdit, this);
    m_list->Bind(wxEVT_LIST_END_LABEL_EDIT, &vctManageIconLibDlg::OnEndLabelEdit, this);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctManageIconLibDlg::OnAdd, this, ID_ADD_ICON);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctManageIconLibDlg::OnDelete, this, ID_DELETE_ICON);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctManageIconLibDlg::OnReplace, this, ID_REPLACE_NORMAL, ID_REPLACE_DOWN);
}

// Copies the library and preselects the name at `row`. An out-of-range row passes an empty name,
// so RefreshList falls back to the first icon; for example, row 5 of three names selects names[0].
// Returns false when the library has no icons.
bool vctManageIconLibDlg::SetLibrary(const vctIconLibrary& library, int row)
{
    m_library = library;
    const wxArrayString names = m_library.IconNames();
    RefreshList(row >= 0 && row < static_cast<int>(names.size()) ? names[row] : wxString());
    return !names.empty();
}

// Clearing m_selected first means a name that is gone from the library is not kept as the
// selection. The final ShowPreviews blanks the previews when nothing could be selected.
void vctManageIconLibDlg::RefreshList(const wxString& name)
{
    m_list->DeleteAllItems();
    const wxArrayString names = m_library.IconNames();
    for (size_t i = 0; i < names.size(); ++i)
        m_list->InsertItem(static_cast<long>(i), names[i]);
    m_selected.clear();
    // Falls back to the first icon when `name` is empty or no longer listed, as after a delete.
    if (!SelectIcon(name) && !names.empty())
        SelectIcon(names[0]);
    ShowPreviews();
}

bool vctManageIconLibDlg::SelectIcon(const wxString& name)
{
    // FindItem(-1, name) searches from the top for an exact label match. An empty name is treated
    // as not found without searching.
    const long row = name.empty() ? -1 : m_list->FindItem(-1, name);
    if (row < 0)
        return false;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
    m_selected = name;
    ShowPreviews();
    return true;
}

void vctManageIconLibDlg::ShowPreviews()
{
    // Slot i shows the i-th entry of Pictures(m_selected). Slots beyond the list, and pictures
    // that fail to load, show no bitmap.
    const wxArrayString pictures = m_selected.empty() ? wxArrayString() : m_library.Pictures(m_selected);
    for (int slot = 0; slot < 3; ++slot)
    {
        wxImage image;
        if (slot < static_cast<int>(pictures.size()))
        {
            wxLogNull quiet; // an unreadable picture shows empty
            image.LoadFile(pictures[slot], wxBITMAP_TYPE_ANY);
        }
        if (image.IsOk())
        {
            if (image.HasMask())
                image.InitAlpha(); // else the mask colour bleeds into the edges
            // Rescaled to a square whatever the shape, so a 64x32 picture is stretched to
            // PREVIEW_SIZE by PREVIEW_SIZE.
            image.Rescale(PREVIEW_SIZE, PREVIEW_SIZE, wxIMAGE_QUALITY_HIGH);
        }
        m_previews[slot]->SetBitmap(image.IsOk() ? wxBitmap(image) : wxNullBitmap);
    }
}

// Makes a fresh icon named by NextNewIconName from up to three files, each keeping its own file
// name. On success the new icon is selected; otherwise the previous selection is kept. Returns
// true when at least one file was copied.
bool vctManageIconLibDlg::AddIcon(const wxArrayString& files)
{
    const wxString name = m_library.NextNewIconName();
    const wxString folder = m_library.UserIconFolder(name);
    bool created;
    {
        wxLogNull quiet; // reported below
        // An empty folder path counts as a failure and short-circuits before Mkdir.
        created = !folder.empty() && wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    if (!created)
    {
        VctLogMessage(folder + " create fail.");
        Inform(_("Can't create folder."), wxICON_ERROR);
        return false;
    }
    int copied = 0;
    // With five files chosen, only files[0] to files[2] are tried. If two of the three copy,
    // copied is 2 and the icon stays.
    for (size_t i = 0; i < files.size() && i < 3; ++i)
        if (CopyInto(files[i], folder, wxFileName(files[i]).GetFullName()))
            ++copied;
    if (copied == 0)
        FolderRemove(folder); // an icon without pictures would not be listed
    RefreshList(copied > 0 ? name : m_selected);
    return copied > 0;
}

// Refuses to act with no selection, on the default icon, and on an icon with no user folder. The
// list is refreshed with the old name whether or not removal worked, and the result of
// FolderRemove is returned.
bool vctManageIconLibDlg::DeleteSelectedIcon()
{
    if (m_selected.empty())
    {
        Inform(_("Please select a icon."));
        return false;
    }
    if (m_selected == DEFAULT_ICON_NAME)
    {
        Inform(_("Can not delete the default icon."));
        return false;
    }
    const wxString userFolder = m_library.UserIconFolder(m_selected);
    if (userFolder.empty() || !wxFileName::DirExists(userFolder))
    {
        // Only the shipped pictures: they belong to the program.
        Inform(_("Can not delete an icon that comes with the program."));
        return false;
    }
    const bool removed = FolderRemove(userFolder);
    if (!removed)
        VctLogMessage(userFolder + "  remove fail.");
    // A shipped icon the author had edited stays, with its own pictures again.
    RefreshList(m_selected);
    return removed;
}

// Checks run in this order: default icon, unchanged label (false without a message), empty after
// trimming, bad characters, a name already taken in the library or on disk, then a shipped icon.
// Only after all of them is the destination folder made and the old folder moved into it.
bool vctManageIconLibDlg::RenameIcon(const wxString& oldLabel, const wxString& newLabel)
{
    if (oldLabel == DEFAULT_ICON_NAME)
    {
        Inform(_("Can not rename the default icon."));
        return false;
    }
    if (newLabel == oldLabel)
        return false;
    // Trim(true) strips the right end and Trim(false) the left, so " Sky " becomes "Sky".
    const wxString name = wxString(newLabel).Trim(true).Trim(false);
    if (name.empty())
    {
        Inform(_("You must type a name!"));
        return false;
    }
    if (HasForbiddenNameCharacter(name) || !IsSafeFileName(name))
    {
        Inform(_("Invalid file name."));
        return false;
    }
    if (m_library.HasIcon(name) || wxFileName::Exists(m_library.UserIconFolder(name)))
    {
        Inform(name + _(" has already exist,Please rename it."));
        return false;
    }
    if (m_library.IsShipped(oldLabel))
    {
        Inform(_("Can not rename an icon that comes with the program."));
        return false;
    }
    const wxString source = m_library.UserIconFolder(oldLabel);
    const wxString destination = m_library.UserIconFolder(name);
    bool created;
    {
        wxLogNull quiet; // reported below
        created = wxFileName::Mkdir(destination, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    if (!created)
    {
        VctLogMessage(name + " fail to create.");
        Inform(name + _(" fail to create."), wxICON_ERROR);
        return false;
    }
    if (!FolderMove(source, destination))
    {
        // Nothing half done: the old icon keeps its pictures and its name.
        FolderRemove(destination);
        VctLogMessage(source + " move fail.");
        Inform(name + _(" fail to create."), wxICON_ERROR);
        RefreshList(oldLabel);
        return false;
    }
    RefreshList(name);
    return true;
}

// Writes `file` as picture slot 0 to 2 of the selected icon, named after the slot digit. Returns
// false without a selection, for a slot out of range, or when the copy fails.
bool vctManageIconLibDlg::ReplacePicture(int slot, const wxString& file)
{
    if (m_selected.empty() || slot < 0 || slot > 2)
        return false;
    const wxString folder = m_library.UserIconFolder(m_selected);
    if (folder.empty())
        return false;
    // A shipped icon is edited in a copy of the author's own.
    if (!wxFileName::DirExists(folder)
        && (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)
            || !FolderCopy(m_library.IconFolder(m_selected), folder)))
    {
        Inform(m_selected + _(" fail to create."), wxICON_ERROR);
        return false;
    }
    wxArrayString existing;
    // Lists the files of the icon's user folder, so earlier pictures of this slot can be found by
    // base name.
    FolderList(folder, existing, wxString(), FolderListMode::Files);
    const wxString prefix = wxString::Format("%d", slot);
    // Removes every format of the slot. For slot 1 this drops both "1.png" and "1.gif" before the
    // new file is copied in as "1.jpg".
    for (const wxString& path : existing)
        if (wxFileName(path).GetName() == prefix)
            wxRemoveFile(path);
    const wxString extension = wxFileName(file).GetExt();
    const bool copied = CopyInto(file, folder, prefix + "." + extension);
    ShowPreviews();
    return copied;
}

// Opens in the library's user folder and fills `files` with the chosen paths. Returns the first
// path, or an empty string when the dialog is cancelled or nothing was chosen.
wxString vctManageIconLibDlg::ChooseImageFiles(bool multiple, wxArrayString& files)
{
    wxFileDialog chooser(this, _("Select a icon file"), m_library.GetUserFolder(), wxString(), IMAGE_FILTER,
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW | (multiple ? wxFD_MULTIPLE : 0));
    if (chooser.ShowModal() != wxID_OK)
        return wxString();
    chooser.GetPaths(files);
    // Falls back to GetPath in case GetPaths left the array empty.
    if (files.empty() && !chooser.GetPath().empty())
        files.Add(chooser.GetPath());
    return files.empty() ? wxString() : files[0];
}

void vctManageIconLibDlg::OnSelected(wxListEvent& event)
{
    // The event's text can be empty, so the label is read from the item at the event's index
    // instead.
    m_selected = event.GetText().empty() ? m_list->GetItemText(event.GetIndex()) : event.GetText();
    ShowPreviews();
}

void vctManageIconLibDlg::OnBeginLabelEdit(wxListEvent& event)
{
    // Keeps the label from before the edit, because the end event only carries the new text.
    m_editLabel = m_list->GetItemText(event.GetIndex());
}

void vctManageIconLibDlg::OnEndLabelEdit(wxListEvent& event)
{
    if (event.IsEditCancelled())
        return;
    // The list is rebuilt from the disk either way; the edit's own label must not stay.
    event.Veto();
    // The labels are captured by value because m_editLabel can change before the deferred call
    // runs.
    const wxString oldLabel = m_editLabel;
    const wxString newLabel = event.GetLabel();
    // Deferred so that the list is not rebuilt while the control is still handling its own
    // end-edit event. A failed rename refreshes the list to bring back the old label.
    CallAfter([this, oldLabel, newLabel] {
        if (!RenameIcon(oldLabel, newLabel))
            RefreshList(oldLabel);
    });
}

void vctManageIconLibDlg::OnAdd(wxCommandEvent&)
{
    wxArrayString files;
    // Several files may be chosen, and AddIcon uses at most three of them.
    if (!ChooseImageFiles(true, files).empty())
        AddIcon(files);
}

void vctManageIconLibDlg::OnDelete(wxCommandEvent&)
{
    DeleteSelectedIcon();
}

void vctManageIconLibDlg::OnReplace(wxCommandEvent& event)
{
    wxArrayString files;
    if (!ChooseImageFiles(false, files).empty())
        ReplacePicture(event.GetId() - ID_REPLACE_NORMAL, files[0]);
}

// Opens the manager modally on the installed library with the first icon selected. The dialog
// lives on the stack and is destroyed when ShowModal returns.
void ShowIconLibraryManager(wxWindow* parent)
{
    vctManageIconLibDlg dialog(parent, wxID_ANY, _("Manage Icon Library"));
    dialog.SetLibrary(vctIconLibrary::Installed(), 0);
    dialog.Centre();
    dialog.ShowModal();
}
