// List controls that turn clicks into the events the panels need: a click on a row always
// reports the selection again, a click on a row's icon reports a toggle, and selection
// events can be suppressed while a panel changes the rows itself. The events are queued on
// the list and reach the parent after the click has been handled.
#pragma once

#include <wx/listctrl.h>

// Icon toggles of vctMapListCtrl and vctListCtrl; GetIndex() is the clicked row.
wxDECLARE_EVENT(vctEVT_LIST_ICON_ON, wxListEvent);
wxDECLARE_EVENT(vctEVT_LIST_ICON_OFF, wxListEvent);

// What the four lists share: the hit test of a press, the queued events and the flags.
// The rows' window hands every mouse event to the list first; a handler that does not
// skip it keeps the list from acting on it.
class vctListCtrlBase : public wxListCtrl
{
public:
    vctListCtrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                    const wxValidator& validator, const wxString& name);

    // While set, item-selected events do not reach the parent (those that pass it on).
    void SetSuppressSelection(bool suppress) { m_suppressSelection = suppress; }
    bool IsSelectionSuppressed() const { return m_suppressSelection; }
    // True when the next icon click reports vctEVT_LIST_ICON_ON.
    bool GetIconToggle() const { return m_iconToggle; }
    // Widens or narrows `column` to its widest text (with the row's picture), never below
    // its header, so that names are shown whole.
    void FitColumnToTexts(int column);

protected:
    struct Hit
    {
        long row;
        int flags;
        bool OnRow() const { return row >= 0; }
        bool OnIcon() const { return OnRow() && (flags & wxLIST_HITTEST_ONITEMICON); }
        bool OnLabel() const { return OnRow() && (flags & wxLIST_HITTEST_ONITEMLABEL); }
    };

    Hit HitTestAt(const wxPoint& point) const;
    // Column 0 of `row`: text, image, item data and state.
    wxListItem ReadColumnZero(long row) const;
    void QueueItemSelected(long row);
    // Flips the icon toggle and queues ON or OFF for `row`, with its item when `withItem`.
    void QueueIconToggle(long row, bool withItem);
    // Shared double-click rule: clears the suppression, passes on only clicks on a label.
    void HandleDoubleClick(wxMouseEvent& event);
    // Item selected/deselected: passed on unless suppressed.
    void PassUnlessSuppressed(wxListEvent& event);
    static void Swallow(wxEvent&) {}

    bool m_suppressSelection = false;
    bool m_iconToggle = true;
};

// A click on a row reports its selection again, even when it is already selected.
class vctCustomListCtrl : public vctListCtrlBase
{
public:
    vctCustomListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = "listCtrl");

private:
    void OnLeftDown(wxMouseEvent& event);
};

// The path list of the map: a click on a row's icon alternates between ON and OFF.
class vctMapListCtrl : public vctListCtrlBase
{
public:
    vctMapListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxLC_SMALL_ICON,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = "listCtrl");

private:
    void OnLeftDown(wxMouseEvent& event);
};

// The point list of a path.
class vctListCtrl : public vctListCtrlBase
{
public:
    vctListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = "listCtrl");

    void DeselectAll();
    void DeselectAllBut(long row);
    bool IsSelected(long row) const;
    bool IsValidRow(long row) const;
    wxString GetCellText(long row, int column) const;
    // Exchanges the two rows' column-0 items, selected and focused states and the texts of
    // columns 2 and up; the hotspot icon (image 2) of column 1 goes with its row's data.
    // False when a row does not exist.
    bool SwapRows(long first, long second);

    static constexpr int HOTSPOT_IMAGE = 2;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    int GetColumnImage(long row, int column) const;
};

// Plain list of the wizard pages.
class vctSmallTextListCtrl : public vctListCtrlBase
{
public:
    vctSmallTextListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                         const wxValidator& validator = wxDefaultValidator, const wxString& name = "listCtrl");
};
