/*
 * Subclasses of wxListCtrl that reshape how clicks and keys turn into list events. The base class
 * offers hit testing, a read of column 0 with its state, and queued synthetic events:
 * item-selected events, and icon events that alternate between the on and off types.
 * m_suppressSelection, while set, keeps native selection events from being skipped on to other
 * handlers; clicks clear it. Each subclass binds its own mix of these handlers in its constructor.
 * vctListCtrl adds F2 label editing, deselection helpers, and a row swap.
 */
#include "ui/controls/ListCtrls.h"

#include <utility>
#include <vector>

// QueueIconToggle alternates between these two types, one per call.
wxDEFINE_EVENT(vctEVT_LIST_ICON_ON, wxListEvent);
wxDEFINE_EVENT(vctEVT_LIST_ICON_OFF, wxListEvent);

// ---- vctListCtrlBase ----

vctListCtrlBase::vctListCtrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style, validator, name)
{
}

vctListCtrlBase::Hit vctListCtrlBase::HitTestAt(const wxPoint& point) const
{
    int flags = 0;
    // Returns the row and HitTest's raw flags together; the Hit predicates interpret the flags.
    const long row = HitTest(point, flags);
    return Hit{row, flags};
}

wxListItem vctListCtrlBase::ReadColumnZero(long row) const
{
    wxListItem item;
    item.SetId(row);
    item.SetColumn(0);
    // The state mask limits the state read to selected and focused.
    item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_DATA | wxLIST_MASK_STATE);
    item.SetStateMask(wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    GetItem(item);
    return item;
}

void vctListCtrlBase::QueueItemSelected(long row)
{
    wxListEvent event(wxEVT_LIST_ITEM_SELECTED, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = row;
    event.m_item = ReadColumnZero(row);
    // AddPendingEvent queues the event, so handlers see it only after the current mouse handler
    // has returned.
    GetEventHandler()->AddPendingEvent(event);
}

void vctListCtrlBase::QueueIconToggle(long row, bool withItem)
{
    // The flag is shared by all rows: consecutive calls alternate on and off whichever row they
    // come from.
    const wxEventType type = m_iconToggle ? vctEVT_LIST_ICON_ON : vctEVT_LIST_ICON_OFF;
    m_iconToggle = !m_iconToggle;
    wxListEvent event(type, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = row;
    // The row's column-0 contents are attached only on request; otherwise only the index is set.
    if (withItem)
        event.m_item = ReadColumnZero(row);
    GetEventHandler()->AddPendingEvent(event);
}

void vctListCtrlBase::HandleDoubleClick(wxMouseEvent& event)
{
    // A double click clears suppression, so later native selection events pass again.
    m_suppressSelection = false;
    // Only a double click on a label goes on, so that the list reports an activation.
    if (HitTestAt(event.GetPosition()).OnLabel())
        event.Skip();
}

void vctListCtrlBase::PassUnlessSuppressed(wxListEvent& event)
{
    if (!m_suppressSelection)
        event.Skip();
}

// ---- vctCustomListCtrl ----

vctCustomListCtrl::vctCustomListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style, const wxValidator& validator, const wxString& name)
    : vctListCtrlBase(parent, id, pos, size, style, validator, name)
{
    Bind(wxEVT_LEFT_DOWN, &vctCustomListCtrl::OnLeftDown, this);
}

void vctCustomListCtrl::OnLeftDown(wxMouseEvent& event)
{
    const Hit hit = HitTestAt(event.GetPosition());
    if (hit.OnRow())
        QueueItemSelected(hit.row);
    // Skipping lets the default click handling run after the synthetic event has been queued.
    event.Skip();
}

// ---- vctMapListCtrl ----

vctMapListCtrl::vctMapListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator, const wxString& name)
    : vctListCtrlBase(parent, id, pos, size, style, validator, name)
{
    Bind(wxEVT_LEFT_DOWN, &vctMapListCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &vctMapListCtrl::HandleDoubleClick, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &vctMapListCtrl::PassUnlessSuppressed, this);
    // Bound without a handler object, so Swallow is called as a free or static function for delete
    // events.
    Bind(wxEVT_LIST_DELETE_ITEM, &vctMapListCtrl::Swallow);
}

void vctMapListCtrl::OnLeftDown(wxMouseEvent& event)
{
    const Hit hit = HitTestAt(event.GetPosition());
    if (hit.OnRow())
    {
        // Any click on a row clears suppression; a click on the icon also queues a toggle carrying
        // the row's contents.
        m_suppressSelection = false;
        if (hit.OnIcon())
            QueueIconToggle(hit.row, true);
    }
    event.Skip();
}

// ---- vctListCtrl ----

vctListCtrl::vctListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxValidator& validator, const wxString& name)
    : vctListCtrlBase(parent, id, pos, size, style, validator, name)
{
    Bind(wxEVT_LEFT_DOWN, &vctListCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &vctListCtrl::HandleDoubleClick, this);
    Bind(wxEVT_CHAR, &vctListCtrl::OnChar, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &vctListCtrl::PassUnlessSuppressed, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &vctListCtrl::PassUnlessSuppressed, this);
    for (auto type : {wxEVT_LIST_BEGIN_DRAG, wxEVT_LIST_BEGIN_RDRAG, wxEVT_LIST_BEGIN_LABEL_EDIT,
                      wxEVT_LIST_DELETE_ITEM, wxEVT_LIST_DELETE_ALL_ITEMS, wxEVT_LIST_COL_CLICK,
                      wxEVT_LIST_COL_RIGHT_CLICK, wxEVT_LIST_COL_BEGIN_DRAG, wxEVT_LIST_COL_DRAGGING,
                      wxEVT_LIST_COL_END_DRAG, wxEVT_LIST_CACHE_HINT})
        Bind(type, &vctListCtrl::Swallow);
}

void vctListCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_suppressSelection = false;
    const Hit hit = HitTestAt(event.GetPosition());
    // A click outside any row returns without Skip, so the default handling never sees it.
    if (!hit.OnRow())
        return;
    if (hit.OnIcon())
        QueueIconToggle(hit.row, false);
    else if (hit.OnLabel())
        QueueItemSelected(hit.row);
    event.Skip();
}

void vctListCtrl::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F2 && IsEnabled())
    {
        // Each selected row is edited in turn; since each new edit cancels the one before, the
        // editor that stays open is on the last selected row.
        for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        {
            // The list holds one label editor: each new edit cancels the one before.
            if (GetEditControl())
                EndEditLabel(true);
            EnsureVisible(row);
            EditLabel(row);
        }
    }
    event.Skip();
}

void vctListCtrl::DeselectAll()
{
    for (long row = 0; row < GetItemCount(); ++row)
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

void vctListCtrl::DeselectAllBut(long keep)
{
    for (long row = 0; row < GetItemCount(); ++row)
    {
        if (row != keep)
            SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
}

bool vctListCtrl::IsSelected(long row) const
{
    return IsValidRow(row) && GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

bool vctListCtrl::IsValidRow(long row) const
{
    return row >= 0 && row < GetItemCount();
}

wxString vctListCtrl::GetCellText(long row, int column) const
{
    return IsValidRow(row) ? GetItemText(row, column) : wxString();
}

int vctListCtrl::GetColumnImage(long row, int column) const
{
    wxListItem item;
    item.SetId(row);
    item.SetColumn(column);
    item.SetMask(wxLIST_MASK_IMAGE);
    // A failed read gives -1, the same value used for no image.
    return GetItem(item) ? item.GetImage() : -1;
}

// Swaps column 0's text, image, data, and selected and focused state, column 1's hotspot mark, and
// the texts of columns 2 and up. Column 1's text is not swapped, and a column-1 image other than
// HOTSPOT_IMAGE becomes -1. Invalid rows give false; the same row twice gives true with no change.
bool vctListCtrl::SwapRows(long first, long second)
{
    if (!IsValidRow(first) || !IsValidRow(second))
        return false;
    if (first == second)
        return true;

    struct RowContent
    {
        wxListItem item;
        long state;
        bool hasHotspot;
        std::vector<wxString> texts; // columns 2 and up
    };
    auto read = [this](long row) {
        RowContent content{ReadColumnZero(row),
                           GetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED),
                           GetColumnCount() > 1 && GetColumnImage(row, 1) == HOTSPOT_IMAGE,
                           {}};
        for (int column = 2; column < GetColumnCount(); ++column)
            content.texts.push_back(GetItemText(row, column));
        return content;
    };
    auto write = [this](long row, const RowContent& content) {
        wxListItem item;
        item.SetId(row);
        item.SetColumn(0);
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_DATA);
        item.SetText(content.item.GetText());
        item.SetImage(content.item.GetImage());
        item.SetData(content.item.GetData());
        SetItem(item);
        SetItemState(row, content.state, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (GetColumnCount() > 1)
            SetItemColumnImage(row, 1, content.hasHotspot ? HOTSPOT_IMAGE : -1);
        for (size_t k = 0; k < content.texts.size(); ++k)
            SetItem(row, static_cast<int>(k) + 2, content.texts[k]);
    };

    // Both rows are read before either is written, so neither write overwrites contents that are
    // still needed.
    const RowContent firstContent = read(first);
    const RowContent secondContent = read(second);
    write(first, secondContent);
    write(second, firstContent);
    return true;
}

// ---- vctSmallTextListCtrl ----

vctSmallTextListCtrl::vctSmallTextListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxValidator& validator, const wxString& name)
    : vctListCtrlBase(parent, id, pos, size, style, validator, name)
{
    Bind(wxEVT_LIST_ITEM_SELECTED, &vctSmallTextListCtrl::PassUnlessSuppressed, this);
}

// Sizes the column to its header first and, when there are items, to its contents, keeping
// whichever is wider; an empty list keeps the header width.
void vctListCtrlBase::FitColumnToTexts(int column)
{
    SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    const int header = GetColumnWidth(column);
    if (GetItemCount() == 0)
        return;
    SetColumnWidth(column, wxLIST_AUTOSIZE);
    if (GetColumnWidth(column) < header)
        SetColumnWidth(column, header);
}
