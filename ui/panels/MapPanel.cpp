/*
 * Builds the map side pane and carries out adding, deleting, replacing and renaming the project's
 * floor plan. Each action fetches the current map from the project context and changes it. It then
 * rebuilds the row, preview and buttons through RefreshFromMap and notifies the shared subject;
 * every image change also sends the old and new plan sizes. Project messages rebuild or clear the
 * pane. The list's selection, label-edit and right-click events drive the buttons and the context
 * menu, while m_refreshing lets a programmatic selection pass without an announcement.
 */
#include "ui/panels/MapPanel.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/DataObject.h"
#include "model/Map.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/ImagePyramid.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/PanelFiles.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace
{
// Index of the map icon in m_images, which is the only image added.
constexpr int MAP_IMAGE = 0;

// An empty result means nothing was chosen, and every caller then returns false without touching
// the map.
wxString ChooseMapImage(wxWindow* parent, wxString& folder)
{
    return ChooseOneFile(parent, _("Select a map"), "Image Files(*.gif;*.jpeg;*.jpg;*.png)|*.gif;*.jpeg;*.jpg;*.png",
                         folder);
}
}

vctMapPanel::vctMapPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id) : m_context(context)
{
    wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_preview = new Component::vctStaticPictureBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 110));
    m_list = new vctCustomListCtrl(this, MapPanelId::List, wxDefaultPosition, wxSize(-1, 60),
                                   wxLC_REPORT | wxLC_EDIT_LABELS | wxLC_SINGLE_SEL);
    // The panel owns the image list through m_images, because SetImageList does not take
    // ownership; the destructor therefore detaches it first.
    m_images = std::make_unique<wxImageList>(PanelArt::SMALL_PICTURE_SIZE, PanelArt::SMALL_PICTURE_SIZE, true, 1);
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::Map));
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, _("Map Name"), wxLIST_FORMAT_LEFT, 80);
    m_list->InsertColumn(1, _("Image Name"), wxLIST_FORMAT_LEFT, 80);
    m_list->InsertColumn(2, _("File Path"), wxLIST_FORMAT_LEFT, 160);

    m_add = new wxCustomBmpButton(this, MapPanelId::AddMap, PanelArt::SmallPicture(PanelArt::Small::Add),
                                  wxDefaultPosition, wxDefaultSize, 0, _("Add Map"));
    m_delete = new wxCustomBmpButton(this, MapPanelId::DeleteMap, PanelArt::SmallPicture(PanelArt::Small::Delete),
                                     wxDefaultPosition, wxDefaultSize, 0, _("Delete Map"));
    m_replace = new wxCustomBmpButton(this, MapPanelId::ReplaceMap, PanelArt::SmallPicture(PanelArt::Small::Replace),
                                      wxDefaultPosition, wxDefaultSize, 0, _("Replace Map"));
    // All three buttons stay disabled until a project message leads to RefreshFromMap.
    for (wxCustomBmpButton* button : {m_add, m_delete, m_replace})
        button->Disable();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_add, 0, wxRIGHT, 2);
    buttons->Add(m_delete, 0, wxRIGHT, 2);
    buttons->Add(m_replace, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_preview, 1, wxEXPAND | wxBOTTOM, 4);
    sizer->Add(m_list, 0, wxEXPAND | wxBOTTOM, 2);
    sizer->Add(buttons, 0);
    SetSizer(sizer);

    Bind(vctEVT_BMPBUTTON_CLICKED, &vctMapPanel::OnButton, this);
    // The id range MenuDelete..MenuReplace also covers MenuRename, whose value lies between them.
    Bind(wxEVT_MENU, &vctMapPanel::OnMenu, this, MapPanelId::MenuDelete, MapPanelId::MenuReplace);
    // Bound on the panel, after the list's own handlers: the list holds back what it must.
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &vctMapPanel::OnRightClick, this, MapPanelId::List);
    Bind(wxEVT_LIST_END_LABEL_EDIT, &vctMapPanel::OnEndLabelEdit, this, MapPanelId::List);
    Bind(wxEVT_LIST_ITEM_SELECTED, &vctMapPanel::OnSelected, this, MapPanelId::List);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &vctMapPanel::OnDeselected, this, MapPanelId::List);
    // Attaching comes last, after every control exists, since an Update touches m_list, m_preview
    // and the buttons.
    m_context.subject.Attach(this);
}

vctMapPanel::~vctMapPanel()
{
    // The list is detached from the image list before m_images destroys it.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

wxCustomBmpButton* vctMapPanel::GetButton(int id) const
{
    switch (id)
    {
    case MapPanelId::AddMap:
        return m_add;
    case MapPanelId::DeleteMap:
        return m_delete;
    case MapPanelId::ReplaceMap:
        return m_replace;
    default:
        return nullptr;
    }
}

void vctMapPanel::Update(vctMsgProject message)
{
    // New, opened and restored projects rebuild the pane from the map. Closing a project empties
    // the row and preview and disables all buttons; other kinds are ignored.
    switch (message.GetKind())
    {
    case MsgKind::NewProject:
    case MsgKind::ProjectOpened:
    case MsgKind::ProjectRestored:
        RefreshFromMap();
        break;
    case MsgKind::ProjectClosing:
        m_list->DeleteAllItems();
        for (wxCustomBmpButton* button : {m_add, m_delete, m_replace})
            button->Disable();
        m_preview->SetImage(wxImage());
        break;
    default:
        break;
    }
}

void vctMapPanel::Update(vctMsgMapChange message)
{
    // A rename reaches the single row only; with no row the message is ignored.
    if (message.GetKind() == MsgKind::MapNameChanged && m_list->GetItemCount() == 1)
        m_list->SetItemText(0, message.Text);
}

void vctMapPanel::RefreshFromMap()
{
    // The row is rebuilt from scratch. With no map, the pane returns with the row empty and the
    // preview and buttons as they were.
    m_list->DeleteAllItems();
    const vctMap* map = m_context.map();
    if (!map)
        return;
    // The preview follows GetMapImage alone, while the row and the buttons follow IsHasMap.
    const wxImage* image = map->GetMapImage();
    if (map->IsHasMap)
    {
        m_list->InsertItem(0, map->GetName(), MAP_IMAGE);
        m_list->SetItem(0, 1, map->GetSyncName());
        m_list->SetItem(0, 2, map->GetFilePath());
        m_list->FitColumnToTexts(0);
        m_list->FitColumnToTexts(1);
        // Selected from here, not by the author: nothing to announce.
        m_refreshing = true;
        m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_refreshing = false;
        m_list->SetWindowStyleFlag(m_list->GetWindowStyleFlag() | wxLC_EDIT_LABELS);
    }
    else
    {
        // Label editing is allowed only while a plan row exists.
        m_list->SetWindowStyleFlag(m_list->GetWindowStyleFlag() & ~wxLC_EDIT_LABELS);
    }
    // The preview never holds or scales the full-size plan: it is reduced once, here.
    m_preview->SetImage(image ? ImagePyramid::ReducedCopy(*image, PREVIEW_SIDE) : wxImage());
    // Add is enabled when there is no plan, and Delete and Replace are enabled when there is one.
    EnableButtons(map->IsHasMap);
}

void vctMapPanel::EnableButtons(bool hasImage)
{
    m_add->Enable(!hasImage);
    m_delete->Enable(hasImage);
    m_replace->Enable(hasImage);
}

void vctMapPanel::AnnounceSizes(const wxSize& before, const wxSize& after)
{
    // Both sizes go out even when they are equal, with this panel's id as the sender.
    vctMsgMapChange message(GetId(), MsgKind::MapImageChanged);
    message.NewWidth = after.x;
    message.NewHeight = after.y;
    message.OldWidth = before.x;
    message.OldHeight = before.y;
    m_context.subject.Notify(message);
}

bool vctMapPanel::TakeImage(vctMap& map, const wxString& chosen, bool alsoName)
{
    // The project keeps its own copy, so that the project folder is complete and the
    // file written reads back the same.
    // A plan that cannot be read must not take the place of one that can: the points
    // would be scaled to a size it does not have.
    PictureProblem problem;
    // The image is read before anything is copied or changed, so a failure returns false with the
    // map untouched.
    wxImage picture = ReadPicture(chosen, &problem);
    if (!picture.IsOk())
    {
        VctLogMessage("map image refused: " + problem.text);
        ShowUserMessage(wxString::Format(_("The floor plan cannot be read: %s. The map stays as it was."),
                                         problem.text),
                        wxOK | wxICON_EXCLAMATION);
        return false;
    }
    const wxString folder = AppPaths::Join(map.GetProjectDir(), "Map");
    const wxString copy = AppPaths::Join(folder, wxFileName(chosen).GetFullName());
    wxString taken = chosen;
    // A copy is made only when the chosen file exists, creating the Map folder with its parents if
    // needed. A file that already is the copy is taken as it stands. A failed copy leaves the map
    // on the original path, with a log line.
    if (wxFileName::FileExists(chosen))
    {
        if (!wxFileName::DirExists(folder))
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (wxFileName(chosen).SameAs(wxFileName(copy)) || map.CopyFileIn(chosen, copy))
            taken = copy;
        else
            VctLogMessage("copy map image fail: " + chosen);
    }
    // AddMap passes true for alsoName and ReplaceMap passes false.
    map.SetDecodedMapImage(taken, std::move(picture), alsoName);
    return true;
}

bool vctMapPanel::AddMap()
{
    vctMap* map = m_context.map();
    if (!map)
        return false;
    const wxString chosen = ChooseMapImage(this, m_context.config.MapFileDir);
    if (chosen.empty())
        return false;
    // The old size is read before TakeImage, which changes it.
    const wxSize before = map->GetSize();
    if (!TakeImage(*map, chosen, true))
        return false;
    RefreshFromMap();
    AnnounceSizes(before, map->GetSize());
    return true;
}

bool vctMapPanel::DeleteMap()
{
    vctMap* map = m_context.map();
    if (!map)
        return false;
    const wxSize before = map->GetSize();
    // An empty path clears the image; the size afterwards is whatever an image-less map reports.
    map->SetMapImage(wxString(), true);
    RefreshFromMap();
    AnnounceSizes(before, map->GetSize());
    return true;
}

bool vctMapPanel::ReplaceMap()
{
    vctMap* map = m_context.map();
    if (!map)
        return false;
    // The confirmation comes first. A No answer, an empty choice or an unreadable image each
    // return false with the map unchanged.
    if (ShowUserMessage(_("Are you sure to replace selected item?"), wxYES_NO | wxICON_INFORMATION) != wxYES)
        return false;
    const wxString chosen = ChooseMapImage(this, m_context.config.MapFileDir);
    if (chosen.empty())
        return false;
    const wxSize before = map->GetSize();
    if (!TakeImage(*map, chosen, false))
        return false;
    RefreshFromMap();
    // The order is: refresh the row, then MapReplaced, then the size message.
    m_context.subject.Notify(vctMsgEditPath(GetId(), MsgKind::MapReplaced));
    AnnounceSizes(before, map->GetSize());
    return true;
}

bool vctMapPanel::RenameMap(const wxString& label)
{
    vctMap* map = m_context.map();
    if (!map)
        return false;
    // The trimmed copy serves the checks only, so a label of "  " is refused with "You must type a
    // name!". A label of " Ground " passes and is stored with its spaces.
    wxString trimmed = label;
    trimmed.Trim(true).Trim(false);
    wxString refusal;
    if (trimmed.empty())
        refusal = _("You must type a name!");
    else if (HasForbiddenNameCharacter(trimmed))
        refusal = _("Invalid file name or path!");
    if (!refusal.empty())
    {
        ShowUserMessage(refusal, wxOK | wxICON_INFORMATION);
        // The row shows the map's name again, and OnEndLabelEdit vetoes the edit.
        if (m_list->GetItemCount() > 0)
            m_list->SetItemText(0, map->GetName());
        return false;
    }
    // Stored as typed: the map's name is no file name.
    map->SetName(label);
    if (m_list->GetItemCount() > 0)
        m_list->SetItemText(0, label);
    vctMsgMapChange message(GetId(), MsgKind::MapNameChanged);
    message.Text = label;
    m_context.subject.Notify(message);
    return true;
}

void vctMapPanel::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MapPanelId::AddMap:
        AddMap();
        break;
    case MapPanelId::DeleteMap:
        DeleteMap();
        break;
    case MapPanelId::ReplaceMap:
        ReplaceMap();
        break;
    default:
        // Unknown button ids are skipped so that the click travels on to the parent.
        event.Skip();
        break;
    }
}

void vctMapPanel::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MapPanelId::MenuDelete:
        DeleteMap();
        break;
    case MapPanelId::MenuRename:
        if (m_list->GetItemCount() > 0)
            m_list->EditLabel(0);
        break;
    case MapPanelId::MenuReplace:
        ReplaceMap();
        break;
    default:
        break;
    }
}

void vctMapPanel::OnRightClick(wxListEvent& event)
{
    const vctMap* map = m_context.map();
    // Without a plan no menu appears.
    if (!map || !map->IsHasMap)
        return;
    wxMenu menu;
    menu.Append(MapPanelId::MenuDelete, _("Delete"));
    menu.AppendSeparator();
    menu.Append(MapPanelId::MenuRename, _("Rename"));
    menu.AppendSeparator();
    menu.Append(MapPanelId::MenuReplace, _("Replace"));
    // The event point is relative to the list, so the list's position is added to make it panel
    // coordinates for PopupMenu.
    PopupMenu(&menu, m_list->GetPosition() + event.GetPoint());
}

void vctMapPanel::OnEndLabelEdit(wxListEvent& event)
{
    // A cancelled edit changes nothing.
    if (event.IsEditCancelled())
        return;
    if (!RenameMap(event.GetLabel()))
        event.Veto();
}

void vctMapPanel::OnSelected(wxListEvent&)
{
    if (m_refreshing)
        return;
    // Whether a plan exists is judged from the row's File Path column, not from the map.
    const bool hasImage = m_list->GetItemCount() > 0 && !m_list->GetItemText(0, 2).empty();
    EnableButtons(hasImage);
    // MapRowSelected is announced only for a selection the author made.
    m_context.subject.Notify(vctMsgEditPath(GetId(), MsgKind::MapRowSelected));
}

void vctMapPanel::OnDeselected(wxListEvent&)
{
    m_delete->Disable();
    m_replace->Disable();
    // Add comes back only when there is no row or the row has no file path.
    m_add->Enable(m_list->GetItemCount() == 0 || m_list->GetItemText(0, 2).empty());
}
