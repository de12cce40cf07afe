/*
 * Keeps a notebook of path list pages, one tab per path of the map, with tabs labelled by their
 * position rather than by path index. Project messages build or tear down the tabs, and path edit
 * messages are routed to the page whose path index matches, found by a linear scan. The pages
 * report back through vctPathPageEvent events bound in the constructor, which the panel turns into
 * model changes and broadcast messages. A tab's position and its path's index can differ, so every
 * lookup goes through FindPage.
 */
#include "ui/panels/PathListPanel.h"

#include "base/RuntimeLog.h"
#include "model/Map.h"
#include "model/Path.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/ListCtrls.h"

#include <wx/aui/auibook.h>
#include <wx/log.h>
#include <wx/sizer.h>

// The base is default-constructed and created here in two steps. Attaching to the subject comes
// last, once the notebook that every Update handler uses exists.
vctPathListPanel::vctPathListPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id)
    : m_context(context)
{
    wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TOP | wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_SCROLL_BUTTONS |
                                       wxBORDER_NONE);
    m_notebook->SetMinSize(wxSize(100, 400));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND);
    SetSizer(sizer);
    // Pages receive this panel as their event target, so these handlers run for events any page
    // sends.
    Bind(vctEVT_REMOVE_PAGE, &vctPathListPanel::OnRemovePage, this);
    Bind(vctEVT_LIST_ITEM, &vctPathListPanel::OnListItem, this);
    Bind(vctEVT_CHANGE_ANCHOR, &vctPathListPanel::OnChangeAnchor, this);
    m_context.subject.Attach(this);
}

size_t vctPathListPanel::GetPageCount() const
{
    return m_notebook->GetPageCount();
}

// A position past the end gives null instead of reaching the notebook.
vctPathListPage* vctPathListPanel::GetPage(size_t position) const
{
    return position < m_notebook->GetPageCount() ? static_cast<vctPathListPage*>(m_notebook->GetPage(position))
                                                 : nullptr;
}

// Returns the first page with that path index, or null when no tab shows that path.
vctPathListPage* vctPathListPanel::FindPage(int pathIndex) const
{
    for (size_t position = 0; position < GetPageCount(); ++position)
        if (GetPage(position)->GetPathIndex() == pathIndex)
            return GetPage(position);
    return nullptr;
}

vctPathListPage* vctPathListPanel::AddPage(const vctPath& path)
{
    // The notebook is the page's parent, and the panel receives its events.
    auto* page = new vctPathListPage(m_notebook, this, path, m_context);
    // Adding and renumbering happen while redraw is suspended, so the new tab and its label appear
    // together; the page is added selected, so it becomes the tab shown.
    Freeze();
    m_notebook->AddPage(page, wxString(), true);
    RenumberTabs();
    Thaw();
    // Rows and the lock state are filled only after the page is in the notebook.
    page->FillRows();
    page->SetLocked(path.IsLocked);
    return page;
}

// Tabs are added with empty text and get their label only here. For example, after the second of
// three tabs is removed, the third becomes "2".
void vctPathListPanel::RenumberTabs()
{
    for (size_t position = 0; position < m_notebook->GetPageCount(); ++position)
        m_notebook->SetPageText(position, wxString::Format("%d", static_cast<int>(position + 1)));
}

void vctPathListPanel::SelectTabOf(vctPathListPage* page)
{
    const int position = m_notebook->GetPageIndex(page);
    if (position == wxNOT_FOUND || m_notebook->GetSelection() == position)
        return;
    // The notebook gives the new page the keyboard; a tab shown because of work done
    // elsewhere (the stage, a property field) must leave it there.
    wxWindow* focus = FindFocus();
    m_notebook->SetSelection(position);
    // Focus is handed back only when it was outside this panel and the switch moved it; focus
    // already inside the panel is left where the notebook put it.
    if (focus && !IsDescendant(focus) && FindFocus() != focus)
        focus->SetFocus();
}

void vctPathListPanel::RemovePage(vctPathListPage* page)
{
    const int position = m_notebook->GetPageIndex(page);
    if (position == wxNOT_FOUND)
        return;
    // DeletePage destroys the page window, so `page` must not be used after this.
    m_notebook->DeletePage(position);
    if (m_notebook->GetPageCount() > 0)
        m_notebook->SetSelection(position > 0 ? position - 1 : 0);
    RenumberTabs();
}

void vctPathListPanel::RemoveAllPages()
{
    // The picture is cleared before each page is destroyed, always at position 0 until none
    // remain.
    while (m_notebook->GetPageCount() > 0)
    {
        GetPage(0)->ClearPicture();
        m_notebook->DeletePage(0);
    }
}

void vctPathListPanel::Update(vctMsgProject message)
{
    const vctMap* map = m_context.map();
    switch (message.GetKind())
    {
    case MsgKind::NewProject:
        // A new project shows only its first path; an opened one adds every path without removing
        // tabs already there.
        if (map && map->GetPathCount() > 0)
            AddPage(*map->GetPaths().front());
        break;
    case MsgKind::ProjectOpened:
        if (map)
            for (const auto& path : map->GetPaths())
                AddPage(*path);
        break;
    case MsgKind::ProjectRestored:
    {
        // The tab shown stays shown where it still can be.
        const int shown = m_notebook->GetSelection();
        RemoveAllPages();
        if (map)
            for (const auto& path : map->GetPaths())
                AddPage(*path);
        // Since each AddPage selects its page, the last path stays shown when the old position no
        // longer exists. For example, if tab 3 was shown and two paths are restored, tab 2 stays
        // selected.
        if (shown != wxNOT_FOUND && static_cast<size_t>(shown) < m_notebook->GetPageCount())
            m_notebook->SetSelection(shown);
        break;
    }
    case MsgKind::ProjectClosing:
        RemoveAllPages();
        break;
    default:
        break;
    }
}

// A rename changes only the file column; names and icons stay.
void vctPathListPanel::Update(vctMsgPathNameChange message)
{
    if (vctPathListPage* page = FindPage(message.PathIndex))
        page->RefreshFilePaths();
}

template <typename Action>
void vctPathListPanel::ForEachNamedPage(const vctMsgEditPath& message, Action action)
{
    // Each entry pairs a path index with its rows; indices without a page are skipped.
    for (const auto& [pathIndex, rows] : message.Points)
        if (vctPathListPage* named = FindPage(pathIndex))
            action(*named, rows);
}

void vctPathListPanel::Update(vctMsgEditPath message)
{
    // A message with no sender set is ignored for every kind.
    if (message.GetSender() == MSG_SENDER_UNSET)
        return;
    vctPathListPage* page = FindPage(message.PathId);
    switch (message.GetKind())
    {
    case MsgKind::MapReplaced:
        for (size_t position = 0; position < GetPageCount(); ++position)
            GetPage(position)->DeselectAll();
        break;
    case MsgKind::PathAdded:
        AddLastPath();
        break;
    case MsgKind::PathDeleted:
        VctLogMessage("del path begin.");
        if (page)
            RemovePage(page);
        VctLogMessage("del path end.");
        break;
    case MsgKind::PathLocked:
    case MsgKind::PathUnlocked:
        if (page)
        {
            const bool locked = message.GetKind() == MsgKind::PathLocked;
            page->SetLocked(locked);
            // Besides the page's own lock state, the whole page is disabled while its path is
            // locked.
            page->Enable(!locked);
        }
        break;
    case MsgKind::PointsDeleted:
        VctLogMessage("del panos begin.");
        // The model has dropped the points already: the rows follow it.
        ForEachNamedPage(message, [](vctPathListPage& named, const std::vector<std::int32_t>&) { named.FillRows(); });
        VctLogMessage("del panos end.");
        break;
    case MsgKind::CanvasSelection:
        ForEachNamedPage(message,
                         [](vctPathListPage& named, const std::vector<std::int32_t>&) { named.RefreshAnchorIcons(); });
        break;
    case MsgKind::CanvasPointsSelected:
        // The last row in the message supplies the thumbnail; the buttons are updated even when
        // the row list is empty.
        ForEachNamedPage(message, [](vctPathListPage& named, const std::vector<std::int32_t>& rows) {
            named.SelectRowsQuietly(rows);
            if (!rows.empty())
                if (vctPath* path = named.FindPath())
                    named.ShowThumbnail(path->GetPoint(rows.back()));
            named.UpdateButtons();
        });
        break;
    case MsgKind::CanvasSelectionCleared:
        ClearAllSelections();
        break;
    default:
        ShowPointChange(page, message);
        break;
    }
}

void vctPathListPanel::ShowPointChange(vctPathListPage* page, const vctMsgEditPath& message)
{
    if (!page)
    {
        // Only a rename on a missing page is logged; other kinds are dropped silently.
        if (message.GetKind() == MsgKind::PointRenamed)
            VctLogMessage("Path not founded! Point name changed.");
        return;
    }
    vctListCtrl* list = page->GetList();
    switch (message.GetKind())
    {
    case MsgKind::PointAnchorChanged:
        // The tab is switched to and the row scrolled into view before its icon changes.
        SelectTabOf(page);
        list->EnsureVisible(message.PointIndex);
        page->SetRowIcon(message.PointIndex, message.Flag);
        break;
    case MsgKind::CanvasPointSelected:
        SelectTabOf(page);
        // Canvas selection of one point replaces the page's selection. The flag can only set the
        // anchor icon here, never clear it.
        page->DeselectAll();
        list->SetItemState(message.PointIndex, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        if (message.Flag)
            page->SetRowIcon(message.PointIndex, true);
        page->UpdateButtons();
        break;
    case MsgKind::PathEditChosen:
        SelectWholePath(*page);
        break;
    case MsgKind::PointRenamed:
        SelectTabOf(page);
        list->EnsureVisible(message.PointIndex);
        list->SetItemText(message.PointIndex, message.Name);
        break;
    case MsgKind::PointHotspotsEdited:
        // Hotspot edits do not switch tabs. The row is checked before use, and a count of zero
        // removes the column image (-1).
        if (list->IsValidRow(message.PointIndex))
        {
            list->SetItemText(message.PointIndex, message.Name);
            list->SetItemColumnImage(message.PointIndex, vctPathListPage::COLUMN_HOTSPOT,
                                     message.HotspotCount != 0 ? vctPathListPage::HOTSPOT_IMAGE : -1);
        }
        break;
    default:
        break;
    }
}

void vctPathListPanel::AddLastPath()
{
    const vctMap* map = m_context.map();
    if (!map || map->GetPathCount() == 0)
        return;
    // The map's last path gets the new tab. When the panel sits in a fold panel whose bar has at
    // least three panels, the panel at index 2 is expanded.
    AddPage(*map->GetPaths().back());
    if (auto* foldPanel = dynamic_cast<vctFoldPanel*>(GetParent()))
        if (auto* bar = dynamic_cast<vctFoldPanelBar*>(foldPanel->GetParent()); bar && bar->GetCount() >= 3)
            bar->Expand(bar->GetFoldPanel(2));
}

void vctPathListPanel::SelectWholePath(vctPathListPage& page)
{
    // Every row index in order. For example, 4 rows give {0, 1, 2, 3}.
    std::vector<int> all(page.GetList()->GetItemCount());
    for (size_t row = 0; row < all.size(); ++row)
        all[row] = static_cast<int>(row);
    page.SelectRowsQuietly(all);
    SelectTabOf(&page);
    page.UpdateButtons();
}

void vctPathListPanel::ClearAllSelections()
{
    for (size_t position = 0; position < GetPageCount(); ++position)
    {
        GetPage(position)->DeselectAll();
        GetPage(position)->UpdateButtons();
        GetPage(position)->ClearPicture();
    }
}

void vctPathListPanel::OnRemovePage(vctPathPageEvent& event)
{
    wxLogGeneric(1, "Del page!");
    vctMap* map = m_context.map();
    vctPathListPage* page = FindPage(event.pathIndex);
    if (!map || !page)
        return;
    // A nonzero result means the model kept the path, so the tab stays and nothing is broadcast.
    if (map->DeletePath(event.pathIndex) != 0)
        return;
    RemovePage(page);
    // The message goes out only after the model and the tabs agree, with this panel as sender.
    vctMsgEditPath message(GetId(), MsgKind::PathDeleted);
    message.PathId = event.pathIndex;
    m_context.subject.Notify(message);
}

void vctPathListPanel::OnListItem(vctPathPageEvent& event)
{
    vctMap* map = m_context.map();
    if (!map)
        return;
    // Every path except the event's own one has its model selection reset and its page deselected,
    // so only one path keeps selected points.
    for (const auto& path : map->GetPaths())
    {
        if (path->GetIndex() == event.pathIndex)
            continue;
        path->SetAllSelection(0, true);
        if (vctPathListPage* page = FindPage(path->GetIndex()))
            page->DeselectAll();
    }
}

void vctPathListPanel::OnChangeAnchor(vctPathPageEvent& event)
{
    // The page's event is repeated to all observers as an anchor change, with this panel as
    // sender.
    vctMsgEditPath message(GetId(), MsgKind::PointAnchorChanged);
    message.Flag = event.isAnchor;
    message.PointIndex = event.pointIndex;
    message.PathId = event.pathIndex;
    m_context.subject.Notify(message);
}
