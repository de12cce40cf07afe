/*
 * A page for one path lists its points in order, with a thumbnail above and add, delete, move-up
 * and move-down buttons below. The page keeps only the path's index and looks the path up through
 * the project context on each action, so methods return early when the map or path is gone. Edits
 * change the path and the list together, renumber the points where order changed, and send a
 * vctMsgEditPath on the context's subject. Events meant for the owning panel, such as selection,
 * anchor changes and page removal, are queued to it. While the page is locked, selection reports,
 * label editing, the buttons and the context menu are turned off.
 */
#include "ui/panels/PathListPage.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/UserMessage.h"
#include "model/DataObject.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/ProgressDialog.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/DialogHooks.h"
#include "ui/panels/PanelFiles.h"
#include "ui/panels/PathPageEvent.h"

#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
// Runs `change` on `list` without the list reporting selection changes.
template <typename Change>
void Quietly(vctListCtrl* list, Change change)
{
    // The earlier state is put back rather than false, so Quietly works inside another Quietly
    // call or while SetLocked holds suppression on.
    const bool before = list->IsSelectionSuppressed();
    list->SetSuppressSelection(true);
    change();
    list->SetSuppressSelection(before);
}
}

vctPathListPage::vctPathListPage(wxWindow* parent, wxWindow* panel, const vctPath& path,
                                 const vctProjectContext& context)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_context(context), m_panel(panel), m_pathIndex(path.GetIndex())
{
    m_picture = new Component::vctStaticPictureBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 100));
    m_list = new vctListCtrl(this, PathListId::List, wxDefaultPosition, wxSize(-1, 200),
                             wxLC_REPORT | wxLC_EDIT_LABELS);
    m_images = std::make_unique<wxImageList>(PanelArt::SMALL_PICTURE_SIZE, PanelArt::SMALL_PICTURE_SIZE, true, 3);
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::PlainPoint));
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::AnchorPoint));
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::Hotspots));
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(COLUMN_NAME, _("Point Name"), wxLIST_FORMAT_RIGHT, 90);
    m_list->InsertColumn(COLUMN_HOTSPOT, wxString(), wxLIST_FORMAT_LEFT, 20);
    m_list->InsertColumn(COLUMN_TYPE, _("Image Type"), wxLIST_FORMAT_LEFT, 80);
    m_list->InsertColumn(COLUMN_IMAGE, _("Image Name"), wxLIST_FORMAT_LEFT, 90);
    m_list->InsertColumn(COLUMN_FILE, _("File Path"), wxLIST_FORMAT_LEFT, 200);

    // The table's order sets the order of m_buttons, which GetButton and UpdateButtons index by
    // position.
    const struct
    {
        int id;
        PanelArt::Small picture;
        wxString tip;
    } buttons[] = {{PathListId::AddPoint, PanelArt::Small::Add, _("Add point")},
                   {PathListId::DeletePoint, PanelArt::Small::Delete, _("Delete point")},
                   {PathListId::MoveUp, PanelArt::Small::MoveUp, _("Move up")},
                   {PathListId::MoveDown, PanelArt::Small::MoveDown, _("Move down")}};
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& b : buttons)
    {
        auto* button = new wxCustomBmpButton(this, b.id, PanelArt::SmallPicture(b.picture), wxDefaultPosition,
                                             wxDefaultSize, 0, b.tip);
        // All buttons start disabled. UpdateButtons enables them once the rows and the selection
        // are known.
        button->Disable();
        m_buttons.push_back(button);
        buttonRow->Add(button, 0, wxRIGHT, 2);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_picture, 0, wxEXPAND | wxBOTTOM, 4);
    sizer->Add(m_list, 1, wxEXPAND | wxBOTTOM, 2);
    sizer->Add(buttonRow, 0);
    SetSizer(sizer);

    // Bound on the page, after the list's own handlers: the list holds back what it must.
    Bind(wxEVT_LIST_ITEM_SELECTED, &vctPathListPage::OnSelected, this, PathListId::List);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &vctPathListPage::OnDeselected, this, PathListId::List);
    Bind(wxEVT_LIST_END_LABEL_EDIT, &vctPathListPage::OnEndLabelEdit, this, PathListId::List);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &vctPathListPage::OnRightClick, this, PathListId::List);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &vctPathListPage::OnActivated, this, PathListId::List);
    Bind(vctEVT_LIST_ICON_ON, &vctPathListPage::OnIcon, this, PathListId::List);
    Bind(vctEVT_LIST_ICON_OFF, &vctPathListPage::OnIcon, this, PathListId::List);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctPathListPage::OnButton, this);
    // A single range binding covers every id from MenuDelete to MenuRename, and OnMenu tells them
    // apart.
    Bind(wxEVT_MENU, &vctPathListPage::OnMenu, this, PathListId::MenuDelete, PathListId::MenuRename);
}

vctPathListPage::~vctPathListPage()
{
    // The list is told to drop the image list before m_images frees it, because the list window is
    // destroyed only later, by the base class.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

vctPath* vctPathListPage::FindPath() const
{
    const vctMap* map = m_context.map();
    return map ? map->FindPathByIndex(m_pathIndex) : nullptr;
}

wxString vctPathListPage::PanoramaTypeText() const
{
    const vctMap* map = m_context.map();
    return map && map->PanoType == PANO_TYPE_SPHERICAL ? _("Spherical") : _("Cylindrical");
}

wxCustomBmpButton* vctPathListPage::GetButton(int id) const
{
    // The id is mapped to its offset from AddPoint, so AddPoint gives m_buttons[0] and AddPoint +
    // 3 gives m_buttons[3]. Any other offset gives null.
    const int position = id - PathListId::AddPoint;
    return position >= 0 && position < static_cast<int>(m_buttons.size()) ? m_buttons[position] : nullptr;
}

void vctPathListPage::SetLocked(bool locked)
{
    m_locked = locked;
    // Locking stops selection reports and in-place label editing and disables every button.
    // Unlocking turns both back on.
    m_list->SetSuppressSelection(locked);
    const long style = m_list->GetWindowStyleFlag();
    m_list->SetWindowStyleFlag(locked ? style & ~wxLC_EDIT_LABELS : style | wxLC_EDIT_LABELS);
    UpdateButtons();
}

void vctPathListPage::UpdateButtons()
{
    wxCustomBmpButton* add = m_buttons[0];
    wxCustomBmpButton* remove = m_buttons[1];
    wxCustomBmpButton* up = m_buttons[2];
    wxCustomBmpButton* down = m_buttons[3];
    if (m_locked)
    {
        for (wxCustomBmpButton* button : m_buttons)
            button->Disable();
        return;
    }
    const long rows = m_list->GetItemCount();
    const bool anySelected = m_list->GetSelectedItemCount() > 0;
    add->Enable();
    remove->Enable(anySelected);
    // Moving needs two or more rows, and each direction is off when the selection already touches
    // that end. With rows 0 to 4 and row 0 selected, Move up is off and Move down is on.
    const bool movable = anySelected && rows >= 2;
    up->Enable(movable && !m_list->IsSelected(0));
    down->Enable(movable && !m_list->IsSelected(rows - 1));
}

void vctPathListPage::SetRowTexts(long row, const vctPoint& point)
{
    // The hotspot column shows a picture only when the point has hotspots. The value -1 shows
    // none.
    m_list->SetItemColumnImage(row, COLUMN_HOTSPOT, point.GetHotspotCount() > 0 ? HOTSPOT_IMAGE : -1);
    m_list->SetItem(row, COLUMN_TYPE, PanoramaTypeText());
    m_list->SetItem(row, COLUMN_IMAGE, point.GetSyncName());
    m_list->SetItem(row, COLUMN_FILE, point.GetFilePath());
}

void vctPathListPage::FillRows()
{
    const vctPath* path = FindPath();
    Quietly(m_list, [&] {
        m_list->DeleteAllItems();
        if (!path)
            return;
        const int count = path->GetPointCount();
        for (int i = 0; i < count; ++i)
        {
            const vctPoint& point = *path->GetPoint(i);
            // The first and last points are drawn as anchors whatever their own flag says.
            const bool anchor = i == 0 || i == count - 1 || point.IsAnchor;
            m_list->InsertItem(i, point.GetName(), anchor ? ANCHOR_IMAGE : PLAIN_IMAGE);
            SetRowTexts(i, point);
        }
    });
    FitNameColumns();
    UpdateButtons();
}

void vctPathListPage::FitNameColumns()
{
    m_list->FitColumnToTexts(COLUMN_NAME);
    m_list->FitColumnToTexts(COLUMN_IMAGE);
}

void vctPathListPage::RefreshFilePaths()
{
    const vctPath* path = FindPath();
    if (!path)
        return;
    // The loop is bounded by both counts, so a list and a path of different lengths never index
    // past either one.
    for (long row = 0; row < m_list->GetItemCount() && row < path->GetPointCount(); ++row)
        m_list->SetItem(row, COLUMN_FILE, path->GetPoint(row)->GetFilePath());
}

void vctPathListPage::SetRowIcon(long row, bool anchor)
{
    if (m_list->IsValidRow(row))
        m_list->SetItemImage(row, anchor ? ANCHOR_IMAGE : PLAIN_IMAGE);
}

void vctPathListPage::SetEndIcons()
{
    // The two end rows are always drawn as anchors, whatever the flags of those points are.
    SetRowIcon(0, true);
    SetRowIcon(m_list->GetItemCount() - 1, true);
}

void vctPathListPage::RefreshAnchorIcons()
{
    const vctPath* path = FindPath();
    if (!path)
        return;
    for (long row = 0; row < m_list->GetItemCount() && row < path->GetPointCount(); ++row)
        SetRowIcon(row, path->GetPoint(row)->IsAnchor);
    SetEndIcons();
}

std::vector<long> vctPathListPage::GetSelectedRows() const
{
    std::vector<long> rows;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void vctPathListPage::SelectRowsQuietly(const std::vector<int>& rows)
{
    Quietly(m_list, [&] {
        for (int row : rows)
            if (m_list->IsValidRow(row))
                m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    });
}

void vctPathListPage::DeselectAll()
{
    Quietly(m_list, [&] { m_list->DeselectAll(); });
}

void vctPathListPage::ShowThumbnail(vctPoint* point)
{
    // The thumbnail is made from the scene file on first use, so opening a project
    // decodes no panorama.
    const wxImage* thumbnail = point ? point->GetThumbnail() : nullptr;
    // Without a point or thumbnail, the picture is cleared and the event is logged.
    if (!thumbnail)
    {
        wxLogGeneric(7, "Null thumbnail image");
        m_picture->SetImage(wxImage());
        return;
    }
    m_picture->SetImage(*thumbnail);
}

void vctPathListPage::ClearPicture()
{
    m_picture->SetImage(wxImage());
}

void vctPathListPage::SendPathMessage(std::int32_t kind, long row, const wxString& name, const wxString& step)
{
    vctMsgEditPath message(GetId(), kind);
    message.StepName = step;
    message.PathId = m_pathIndex;
    message.PointIndex = static_cast<int>(row);
    message.Name = name;
    // Besides the one row, the message lists every selected row under this path's index, so
    // receivers see the whole selection.
    for (long selected : GetSelectedRows())
        message.Points[m_pathIndex].push_back(static_cast<int>(selected));
    m_context.subject.Notify(message);
}

void vctPathListPage::PostToPanel(wxEventType type, int pointIndex, bool anchor)
{
    vctPathPageEvent event(type, GetId());
    event.SetEventObject(this);
    event.pathIndex = m_pathIndex;
    event.pointIndex = pointIndex;
    event.isAnchor = anchor;
    // The event is queued rather than processed, so the panel handles it after this page's handler
    // has returned.
    m_panel->GetEventHandler()->AddPendingEvent(event);
}

void vctPathListPage::RowSelected(long row, bool ctrl)
{
    vctPath* path = FindPath();
    if (!path || !m_list->IsValidRow(row))
        return;
    // A plain click drops every other row and every point's selection before this row is added.
    if (!ctrl)
    {
        // The rows go quietly, so the points must be told here: the stage would keep them.
        Quietly(m_list, [&] { m_list->DeselectAllBut(row); });
        path->SetAllSelection(0, true);
    }
    const std::vector<long> selected = GetSelectedRows();
    // When every row is selected, one all-points message is sent and the per-point selection is
    // skipped.
    if (static_cast<long>(selected.size()) == m_list->GetItemCount())
    {
        path->SetAllSelection(1, true);
        SendPathMessage(MsgKind::ListAllPointsSelected, row);
    }
    else
    {
        // A plain click is a single selection. A ctrl-click counts as a multi-selection even when
        // it leaves only one row selected.
        const std::int32_t kind =
            selected.size() <= 1 && !ctrl ? MsgKind::ListPointSelected : MsgKind::ListPointsSelected;
        if (selected.size() <= 1)
            ShowThumbnail(path->GetPoint(row));
        for (long each : selected)
            path->SetPointSelection(static_cast<int>(each), 1, true);
        SendPathMessage(kind, row);
    }
    UpdateButtons();
    // Only plain clicks are passed on to the panel.
    if (!ctrl)
        PostToPanel(vctEVT_LIST_ITEM);
}

void vctPathListPage::RowDeselected(long row)
{
    if (vctPath* path = FindPath())
        path->SetPointSelection(static_cast<int>(row), 0, true);
    SendPathMessage(MsgKind::PathPointsChanged, row);
    UpdateButtons();
}

bool vctPathListPage::RenamePoint(long row, const wxString& label)
{
    vctPath* path = FindPath();
    if (!path || !path->IsValidIndex(static_cast<int>(row)))
        return false;
    wxString trimmed = label;
    trimmed.Trim(true).Trim(false);
    // The row's own current name counts as taken, so renaming a point to the name it already has
    // is refused.
    bool taken = false;
    for (const auto& point : path->GetPoints())
        taken = taken || point->GetName() == trimmed;
    // When the name is refused, the row shows the stored name again. The false result makes
    // OnEndLabelEdit veto the edit.
    if (trimmed.empty() || HasForbiddenNameCharacter(trimmed) || taken)
    {
        m_list->SetItemText(row, path->GetPoint(static_cast<int>(row))->GetName());
        return false;
    }
    path->SetPointName(static_cast<int>(row), trimmed);
    m_list->SetItemText(row, trimmed);
    FitNameColumns();
    SendPathMessage(MsgKind::PointRenamed, row, trimmed);
    return true;
}

void vctPathListPage::DeleteSelectedPoints()
{
    vctPath* path = FindPath();
    const std::vector<long> selected = GetSelectedRows();
    if (!path || m_list->GetItemCount() == 0 || selected.empty())
        return;
    if (ShowUserMessage(_("Are you sure to delete selected item?"), wxYES_NO | wxICON_INFORMATION) != wxYES)
        return;
    // At least two points must remain. With 5 rows and 3 selected, 2 remain and the points are
    // deleted. With 4 of 5 selected, only 1 would remain, so removing the whole path is offered
    // instead.
    if (m_list->GetItemCount() - static_cast<long>(selected.size()) >= 2)
    {
        std::vector<int> indices;
        // The point indices are read before the rows disappear, while rows and points still line
        // up.
        for (long row : selected)
            indices.push_back(path->GetPoint(static_cast<int>(row))->GetIndex());
        Quietly(m_list, [&] {
            for (size_t i = 0; i < selected.size(); ++i)
                m_list->DeleteItem(selected[i] - static_cast<long>(i));
        });
        m_context.map()->DeletePathPoints(m_pathIndex, indices);
        // Messages speak of positions: the points are numbered by position again.
        path->RenumberPoints();
        SetEndIcons();
        // The row after the last deleted one, counted in the shortened list, is selected next.
        // Deleting rows 1 and 3 of 6 gives 3 - 2 + 1 = 2. Past the end, it wraps to row 0.
        long next = selected.back() - static_cast<long>(selected.size()) + 1;
        if (next >= m_list->GetItemCount())
            next = 0;
        vctMsgEditPath message(GetId(), MsgKind::PointsDeleted);
        message.PathId = m_pathIndex;
        for (long row : selected)
            message.Points[m_pathIndex].push_back(static_cast<int>(row));
        m_context.subject.Notify(message);
        // This call is not wrapped in Quietly, so the list may report the new selection as usual.
        m_list->SetItemState(next, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        UpdateButtons();
        return;
    }
    if (ShowUserMessage(_("The path will be deleted, Continue or not?"), wxYES_NO | wxICON_QUESTION) == wxYES)
        PostToPanel(vctEVT_REMOVE_PAGE);
}

void vctPathListPage::MoveSelected(bool up)
{
    vctPath* path = FindPath();
    const long rows = m_list->GetItemCount();
    if (!path || m_locked || rows < 2)
        return;
    // The whole move is refused when a selected row is already at the end it would move toward.
    if (m_list->IsSelected(up ? 0 : rows - 1))
        return;
    // After each swap, both ends are made anchors and the points are respaced, because a swap can
    // bring a plain point to an end.
    const auto swapWith = [&](long row, long other) {
        path->SwapPoints(static_cast<int>(row), static_cast<int>(other));
        path->SetPointAnchor(0, true);
        path->SetPointAnchor(path->GetPointCount() - 1, true);
        path->RespacePoints();
        Quietly(m_list, [&] { m_list->SwapRows(row, other); });
    };
    if (up)
    {
        // Moving up walks from top to bottom, so a block moves as one. With rows 2 and 3 selected,
        // row 2 swaps with row 1 and then row 3 swaps with row 2, so those items end at rows 1 and
        // 2.
        for (long row = 1; row < rows; ++row)
            if (m_list->IsSelected(row))
                swapWith(row, row - 1);
    }
    else
    {
        // Moving down walks from bottom to top for the same reason.
        for (long row = rows - 2; row >= 0; --row)
            if (m_list->IsSelected(row))
                swapWith(row, row + 1);
    }
    path->RenumberPoints();
    SetEndIcons();
    // Row -1 marks a change to the whole path rather than to one point.
    SendPathMessage(MsgKind::PathPointsChanged, -1, wxString(), _("Reorder Points"));
    UpdateButtons();
}

void vctPathListPage::ToggleAnchor(long row, bool anchor)
{
    vctPath* path = FindPath();
    if (!path || m_locked || !m_list->IsValidRow(row))
        return;
    // The end rows stay anchors. Their icon is redrawn as an anchor and nothing else changes.
    if (row == 0 || row == m_list->GetItemCount() - 1)
    {
        SetRowIcon(row, true);
        return;
    }
    SetRowIcon(row, anchor);
    path->SetPointAnchor(static_cast<int>(row), anchor);
    path->RespacePoints();
    // The path is changed directly, and the panel is told afterwards through the queued event.
    PostToPanel(vctEVT_CHANGE_ANCHOR, static_cast<int>(row), anchor);
}

bool vctPathListPage::AddPanoramas()
{
    wxArrayString files;
    wxArrayString names;
    if (!ChoosePanoramas(this, m_context.config.SceneDir, files, names))
        return false;
    vctPath* path = FindPath();
    if (!path)
        return false;
    // Asked at once, before the progress window could cover it.
    const bool resample =
        KeepScenesOfSize(files, names, wxSize(path->PathPicWidth, path->PathPicHeight)) == OtherSizeAnswer::Resample;
    wxArrayString takenFiles;
    wxArrayString takenNames;
    for (size_t i = 0; i < files.size(); ++i)
    {
        // A file whose name already exists in the path's scene folder needs confirmation. It is
        // still skipped when a point of this path already uses that file.
        const wxString destination = AppPaths::Join(path->GetSceneFolder(), names[i]);
        if (wxFileName::Exists(destination))
        {
            if (ShowUserMessage(names[i] + _("  already exists.Would you like to overwrite it?"),
                                wxYES_NO | wxICON_QUESTION) != wxYES)
                continue;
            const auto& points = path->GetPoints();
            if (std::any_of(points.begin(), points.end(),
                            [&](const auto& point) { return point->GetFilePath() == destination; }))
                continue;
        }
        takenFiles.Add(files[i]);
        takenNames.Add(names[i]);
    }
    if (takenFiles.empty())
        return false;

    bool added = false;
    {
        Component::vctProgressDialog progress(UserMessageTitle(), _("Loading images..."), 100, nullptr,
                                              wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        ProgbarSetter setter(&progress, _("Loading images..."), 0, 100);
        // The bar starts at 2, moves through the files up to 98, and ends at 100.
        setter.SetPos(2);
        const long before = m_list->GetItemCount();
        const size_t n = takenFiles.size();
        for (size_t i = 0; i < n; ++i)
        {
            const wxString written = path->AddScene(takenFiles[i], takenNames[i], resample);
            if (!written.empty())
            {
                // New rows go before the last row, which keeps the end row last. With 4 rows, file
                // 0 goes to row 3 and file 1 goes to row 4, ahead of the old last row. The
                // position is never below 0.
                const long row = std::max(0L, before + static_cast<long>(i) - 1);
                Quietly(m_list, [&] {
                    // The point name is the file name without its extension.
                    m_list->InsertItem(row, wxFileName(takenNames[i]).GetName(), PLAIN_IMAGE);
                    m_list->SetItem(row, COLUMN_TYPE, PanoramaTypeText());
                    m_list->SetItem(row, COLUMN_IMAGE, takenNames[i]);
                    m_list->SetItem(row, COLUMN_FILE, written);
                });
                added = true;
            }
            // For example, with 4 files the bar moves to 26, 50, 74 and then 98.
            setter.SetPos(96 * static_cast<int>(i + 1) / static_cast<int>(n) + 2);
        }
        setter.SetPos(100);
    }
    if (!added)
        return false;
    path->RenumberPoints();
    // The path decides which points are anchors after the insertion, so the icons are read back
    // from it.
    RefreshAnchorIcons();
    FitNameColumns();
    SendPathMessage(MsgKind::PathPointsChanged, -1, wxString(), _("Add Points"));
    UpdateButtons();
    return true;
}

void vctPathListPage::EditHotspots(long row)
{
    const vctHotspotEditor& editor = GetHotspotEditor();
    vctPath* path = FindPath();
    vctPoint* point = path ? path->GetPoint(static_cast<int>(row)) : nullptr;
    if (!editor || !point)
        return;
    // A zero result from the editor leaves the point, the row and the message untouched.
    if (editor(this, *point) == 0)
        return;
    point->SetAllHotspotSelection(0);
    vctMsgEditPath message(GetId(), MsgKind::PointHotspotsEdited);
    message.PathId = point->GetParentIndex();
    message.PointIndex = point->GetIndex();
    message.Name = point->GetName();
    message.HotspotCount = point->GetHotspotCount();
    m_context.subject.Notify(message);
    // The row's name and columns are refreshed from the point after editing.
    m_list->SetItemText(row, point->GetName());
    SetRowTexts(row, *point);
}

void vctPathListPage::OnSelected(wxListEvent& event)
{
    // The ctrl state is read from the keyboard when the event is handled, not taken from the
    // event.
    RowSelected(event.GetIndex(), wxGetKeyState(WXK_CONTROL));
}

void vctPathListPage::OnDeselected(wxListEvent& event)
{
    RowDeselected(event.GetIndex());
}

void vctPathListPage::OnEndLabelEdit(wxListEvent& event)
{
    // A cancelled edit keeps the old label. A refused rename is vetoed, so the list keeps the text
    // that RenamePoint put back.
    if (event.IsEditCancelled())
        return;
    if (!RenamePoint(event.GetIndex(), event.GetLabel()))
        event.Veto();
}

void vctPathListPage::OnRightClick(wxListEvent& event)
{
    if (m_locked)
        return;
    wxMenu menu;
    menu.Append(PathListId::MenuDelete, _("Delete"));
    menu.AppendSeparator();
    menu.Append(PathListId::MenuRename, _("Rename"));
    // The click point is relative to the list, so the list's position is added to place the menu
    // in page coordinates.
    PopupMenu(&menu, m_list->GetPosition() + event.GetPoint());
}

void vctPathListPage::OnActivated(wxListEvent& event)
{
    EditHotspots(event.GetIndex());
}

void vctPathListPage::OnIcon(wxListEvent& event)
{
    ToggleAnchor(event.GetIndex(), event.GetEventType() == vctEVT_LIST_ICON_ON);
}

void vctPathListPage::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case PathListId::AddPoint:
        AddPanoramas();
        break;
    case PathListId::DeletePoint:
        DeleteSelectedPoints();
        break;
    case PathListId::MoveUp:
        MoveSelected(true);
        break;
    case PathListId::MoveDown:
        MoveSelected(false);
        break;
    default:
        event.Skip();
        break;
    }
}

void vctPathListPage::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == PathListId::MenuDelete)
    {
        DeleteSelectedPoints();
        return;
    }
    const std::vector<long> selected = GetSelectedRows();
    // Rename opens in-place editing of the first selected row. The result comes back through
    // OnEndLabelEdit.
    if (!selected.empty())
        m_list->EditLabel(selected.front());
}
