/*
 * A property panel for the current map shows the map's name and size, and lists the map's paths,
 * each with a locked or unlocked picture. It turns name edits, icon clicks, double-clicks and the
 * three buttons into changes on the map, and it sends a message for each change on the project
 * context's subject. The map is fetched anew through the context each time, so actions do nothing
 * when no map is open. Each list row keeps its path's index as item data. Lookups, deletions and
 * messages use that index, not the row position. The panel attaches to the same subject, so name
 * changes announced there reach the name field.
 */
#include "ui/panels/MapPropertyPnl.h"

#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "model/Path.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/ProgressDialog.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/PanelFiles.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <vector>

vctMapPropertyPnl::vctMapPropertyPnl(wxWindow* parent, const vctProjectContext& context, wxWindowID id)
    : m_context(context)
{
    Init();
    // The panel owns the image list through m_images. The list control is only handed a pointer to
    // it by SetImageList, which does not take ownership.
    m_images = std::make_unique<wxImageList>(PanelArt::SMALL_PICTURE_SIZE, PanelArt::SMALL_PICTURE_SIZE, true, 2);
    // The pictures are added so that the locked one sits at position 0 and the unlocked one at
    // position 1, which are the values of LOCKED_IMAGE and UNLOCKED_IMAGE that rows refer to.
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::Locked));
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::Unlocked));
    Create(parent, id);
    // The panel is attached last, so Update can only arrive after the controls exist.
    m_context.subject.Attach(this);
}

vctMapPropertyPnl::~vctMapPropertyPnl()
{
    // Members are destroyed before the base class destroys the child windows, so the list is told
    // to drop the image list before m_images frees it.
    m_paths->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void vctMapPropertyPnl::CreateControls()
{
    // wxTE_PROCESS_ENTER makes Enter raise the wxEVT_TEXT_ENTER that is bound just below.
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_MAP, _("Map Name:"), MapPropertyId::Name, wxTE_PROCESS_ENTER);
    m_name = header.nameField;
    ConnectField(m_name);
    // Enter commits the name at once. Leaving the field commits it too, through OnKillFocus.
    m_name->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitName(); });

    // The size fields accept integers only, but SetDataObject keeps both disabled, so they only
    // display the map's size.
    m_size = CreateSizeRows(wxIntegerValidator<int>());

    // Because of single selection, EditPath and DeleteSelectedPaths see at most one selected row.
    m_paths = new vctMapListCtrl(this, MapPropertyId::PathList, wxDefaultPosition, wxSize(250, 100),
                                 wxLC_SMALL_ICON | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_paths->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, MapPropertyId::AddPath, _("Add Path")), 0, wxEXPAND | wxBOTTOM, 2);
    buttons->Add(new wxButton(this, MapPropertyId::DeletePath, _("Delete Path")), 0, wxEXPAND | wxBOTTOM, 2);
    buttons->Add(new wxButton(this, MapPropertyId::EditPath, _("Edit Path")), 0, wxEXPAND);

    auto* mapSection = new wxBoxSizer(wxVERTICAL);
    mapSection->Add(header.sizer, 0, wxEXPAND | wxBOTTOM, 5);
    mapSection->Add(CreateSeparatorLine(), 0, wxEXPAND | wxBOTTOM, 5);
    mapSection->Add(m_size.sizer);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_paths, 0, wxRIGHT, 5);
    listRow->Add(buttons);
    auto* pathSection = new wxBoxSizer(wxVERTICAL);
    pathSection->Add(new wxStaticText(this, wxID_ANY, _("Path List:")), 0, wxBOTTOM, 2);
    pathSection->Add(listRow);
    SetSizerAndFit(Columns({mapSection, pathSection}));

    // Bound on the panel, after the list's own handlers: the list holds back what it must.
    Bind(vctEVT_LIST_ICON_ON, &vctMapPropertyPnl::OnIconOn, this, MapPropertyId::PathList);
    Bind(vctEVT_LIST_ICON_OFF, &vctMapPropertyPnl::OnIconOff, this, MapPropertyId::PathList);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &vctMapPropertyPnl::OnActivated, this, MapPropertyId::PathList);
    // Every button on the panel reaches OnButton. Ids it does not handle are skipped on to other
    // handlers.
    Bind(wxEVT_BUTTON, &vctMapPropertyPnl::OnButton, this);
}

bool vctMapPropertyPnl::SetDataObject(const wxString& name, const wxSize& size, bool nameEditable)
{
    // ChangeValue and ShowSize fill the fields, and ChangeValue raises no text event, so showing a
    // map is not mistaken for an edit. The method always returns true.
    m_name->Enable(nameEditable);
    m_size.width->Disable();
    m_size.height->Disable();
    m_name->ChangeValue(name);
    ShowSize(m_size, size);
    FillPathList();
    return true;
}

void vctMapPropertyPnl::FillPathList()
{
    // The rows are rebuilt from the map's paths in stored order: row n shows path n's name and
    // lock picture and keeps the path's index as item data. With no map the list is left empty.
    if (m_paths->GetItemCount() > 0)
        m_paths->DeleteAllItems();
    const vctMap* map = m_context.map();
    if (!map)
        return;
    long row = 0;
    for (const auto& path : map->GetPaths())
    {
        m_paths->InsertItem(row, path->GetName(), path->IsLocked ? LOCKED_IMAGE : UNLOCKED_IMAGE);
        m_paths->SetItemData(row, path->GetIndex());
        ++row;
    }
}

void vctMapPropertyPnl::Update(vctMsgMapChange message)
{
    // Only MapNameChanged messages are handled. ChangeValue updates the field without firing a
    // text event.
    if (message.GetKind() == MsgKind::MapNameChanged)
        m_name->ChangeValue(message.Text);
}

void vctMapPropertyPnl::OnKillFocus(wxFocusEvent& event)
{
    // Losing focus on the name field commits it like Enter does. Skip lets the default focus
    // handling still run.
    if (event.GetId() == MapPropertyId::Name)
        CommitName();
    event.Skip();
}

void vctMapPropertyPnl::CommitName()
{
    vctMap* map = m_context.map();
    if (!map)
        return;
    wxString text = m_name->GetValue();
    // Both ends are trimmed. Text of only spaces becomes empty, so the field reverts to the map's
    // current name and nothing is renamed.
    text.Trim(true).Trim(false);
    if (text.empty())
    {
        m_name->ChangeValue(map->GetName());
        return;
    }
    // The rename and its message happen even when the trimmed text equals the current name.
    map->SetName(text);
    vctMsgMapChange message(GetId(), MsgKind::MapNameChanged);
    message.Text = text;
    m_context.subject.Notify(message);
}

void vctMapPropertyPnl::SendPathMessage(std::int32_t kind, int pathIndex)
{
    vctMsgEditPath message(GetId(), kind);
    message.PathId = pathIndex;
    m_context.subject.Notify(message);
}

void vctMapPropertyPnl::SetRowLocked(long row, bool locked)
{
    // Rows outside the list, and rows whose stored index no longer finds a path in the map, are
    // ignored. Otherwise the path's flag, the row's picture and the message change together.
    if (row < 0 || row >= m_paths->GetItemCount())
        return;
    const int pathIndex = static_cast<int>(m_paths->GetItemData(row));
    VctLogMessage(wxString::Format(locked ? "lock path index data is %d" : "unlock path index data is %d", pathIndex));
    const vctMap* map = m_context.map();
    vctPath* path = map ? map->FindPathByIndex(pathIndex) : nullptr;
    if (!path)
        return;
    path->IsLocked = locked;
    m_paths->SetItemImage(row, locked ? LOCKED_IMAGE : UNLOCKED_IMAGE);
    SendPathMessage(locked ? MsgKind::PathLocked : MsgKind::PathUnlocked, pathIndex);
    VctLogMessage(locked ? "path locked" : "path unlocked", 2);
}

void vctMapPropertyPnl::OnIconOn(wxListEvent& event)
{
    SetRowLocked(event.GetIndex(), true);
    // Skip lets later handlers of the icon event still see it once the lock has changed.
    event.Skip();
}

void vctMapPropertyPnl::OnIconOff(wxListEvent& event)
{
    SetRowLocked(event.GetIndex(), false);
    event.Skip();
}

void vctMapPropertyPnl::EditPath(long row)
{
    // Row -1, the default used by the Edit Path button, takes the first selected row. A
    // double-click passes its own row.
    if (row < 0)
        row = m_paths->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || row >= m_paths->GetItemCount())
    {
        ShowUserMessage(_("Please select a path."), wxOK | wxICON_INFORMATION);
        return;
    }
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_DATA);
    m_paths->GetItem(item);
    // The lock is read from the row's picture, not from the path, so it depends on SetRowLocked
    // and FillPathList keeping the two in step.
    if (item.GetImage() == UNLOCKED_IMAGE)
        SendPathMessage(MsgKind::PathEditChosen, static_cast<int>(item.GetData()));
    else
        ShowUserMessage(_("The path is locked!"), wxOK | wxICON_ERROR);
}

void vctMapPropertyPnl::OnActivated(wxListEvent& event)
{
    EditPath(event.GetIndex());
}

bool vctMapPropertyPnl::AddPath()
{
    vctMap* map = m_context.map();
    if (!map)
        return false;
    wxArrayString paths;
    wxArrayString names;
    bool resample = false;
    // The loop repeats until the user cancels the chooser, refuses the other-size scenes, keeps at
    // least two files, or declines to try again.
    for (;;)
    {
        if (!ChoosePanoramas(this, m_context.config.SceneDir, paths, names))
            return false;
        // An AddNone answer ends the attempt. A Resample answer makes CreatePathFromImages
        // resample the images.
        const OtherSizeAnswer answer =
            KeepScenesOfSize(paths, names, wxSize(map->ProjectSceneWidth, map->ProjectSceneHeight));
        if (answer == OtherSizeAnswer::AddNone)
            return false;
        resample = answer == OtherSizeAnswer::Resample;
        // The count is taken after KeepScenesOfSize, so the files still in the list are the ones
        // that must number two or more.
        if (paths.size() >= 2)
            break;
        if (ShowUserMessage(_("At least two panoramic images are required for one path. Add path again or not?"),
                            wxYES_NO | wxICON_QUESTION) != wxYES)
            return false;
    }

    vctPath* made = nullptr;
    {
        // The inner block closes the progress dialog and its setter before the message is sent and
        // the list is refilled.
        Component::vctProgressDialog progress(UserMessageTitle(), _("Loading images..."), 100, nullptr,
                                              wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        ProgbarSetter setter(&progress, _("Loading images..."), 0, 100);
        made = map->CreatePathFromImages(paths, names, &setter, resample);
    }
    // Without a new path, no message is sent and the list is not refreshed.
    if (!made)
        return false;
    SendPathMessage(MsgKind::PathAdded, made->GetIndex());
    FillPathList();
    return true;
}

void vctMapPropertyPnl::DeleteSelectedPaths()
{
    // The selected rows are collected in ascending order before any deletion, because deleting
    // while walking the selection would shift the later positions.
    std::vector<long> rows;
    for (long row = m_paths->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_paths->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    if (rows.empty())
    {
        ShowUserMessage(_("Please select a path."), wxOK | wxICON_INFORMATION);
        return;
    }
    vctMap* map = m_context.map();
    if (!map)
        return;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Each earlier deletion moves later rows up by one, so the i-th collected row is now at
        // rows[i] minus i. For example, selected rows 2 and 5 are deleted as row 2 and then row 4.
        const long row = rows[i] - static_cast<long>(i);
        const int pathIndex = static_cast<int>(m_paths->GetItemData(row));
        // The question is asked once per path. Answering No stops there, and paths already deleted
        // stay gone.
        if (ShowUserMessage(_("The path will be deleted, continue or not?"), wxYES_NO | wxICON_QUESTION) != wxYES)
            return;
        // A -1 result ends the loop with the locked message. The rows removed so far stay removed.
        if (map->DeletePath(pathIndex) == -1)
        {
            ShowUserMessage(_("The path is locked!"), wxOK | wxICON_ERROR);
            return;
        }
        m_paths->DeleteItem(row);
        SendPathMessage(MsgKind::PathDeleted, pathIndex);
    }
    // The list is refilled so that row positions and item data match the map's paths again.
    FillPathList();
}

void vctMapPropertyPnl::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MapPropertyId::AddPath:
        AddPath();
        break;
    case MapPropertyId::DeletePath:
        DeleteSelectedPaths();
        break;
    case MapPropertyId::EditPath:
        EditPath();
        break;
    default:
        event.Skip();
        break;
    }
}
