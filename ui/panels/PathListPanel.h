// The side pane with the points of every path, one tab per path: the panoramas in walking
// order with a preview of the selected one, and the commands that add, delete, move,
// rename and anchor them.
#pragma once

#include "model/notify/Observer.h"

#include <wx/event.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

class vctListCtrl;
class vctPath;
class vctPoint;
class wxAuiNotebook;
class wxCustomBmpButton;
class wxImageList;
class wxListEvent;
namespace Component
{
class vctStaticPictureBox;
}

namespace PathListId
{
enum : int
{
    List = 6024,
    AddPoint = 6025,
    DeletePoint = 6026,
    MoveUp = 6027,
    MoveDown = 6028,
    MenuDelete = 6061,
    MenuRename = 6062
};
}

// From a page to the panel, queued.
class vctPathPageEvent : public wxCommandEvent
{
public:
    vctPathPageEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new vctPathPageEvent(*this); }

    int pathIndex = -1;
    int pointIndex = -1;
    bool isAnchor = false;
};
// The user confirmed deleting the page's whole path.
wxDECLARE_EVENT(vctEVT_REMOVE_PAGE, vctPathPageEvent);
// A row was selected without Ctrl: the other paths drop their selection.
wxDECLARE_EVENT(vctEVT_LIST_ITEM, vctPathPageEvent);
// A point became an anchor or a plain point.
wxDECLARE_EVENT(vctEVT_CHANGE_ANCHOR, vctPathPageEvent);

// The points of one path.
class vctPathListPage : public wxPanel, public Observer
{
public:
    static constexpr int PLAIN_IMAGE = 0;
    static constexpr int ANCHOR_IMAGE = 1;
    static constexpr int HOTSPOT_IMAGE = 2;

    vctPathListPage(wxWindow* parent, wxWindow* panel, const vctPath& path);
    ~vctPathListPage() override;

    int GetPathIndex() const { return m_pathIndex; }
    vctPath* FindPath() const;
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked);
    void UpdateButtons();

    // One row per point of the path.
    void FillRows();
    // Column 4 of every row from its point (after the path and its folder were renamed).
    void RefreshFilePaths();
    // Row icons from the points' anchor flags, the ends always anchors.
    void RefreshAnchorIcons();
    void SetRowIcon(long row, bool anchor);
    void SetEndIcons();
    std::vector<long> GetSelectedRows() const;
    // Changes rows without the list reporting it back.
    void SelectRowsQuietly(const std::vector<int>& rows);
    void DeselectAll();
    void ShowThumbnail(vctPoint* point);
    void ClearPicture();

    // What a click on a row does; `ctrl` keeps the other rows selected.
    void RowSelected(long row, bool ctrl);
    void RowDeselected(long row);
    // The end of an in-place rename; false when refused (the old label stays).
    bool RenamePoint(long row, const wxString& label);
    // Asks; deletes the selected points, or, when fewer than two would stay, asks again
    // and has the panel delete the whole path.
    void DeleteSelectedPoints();
    void MoveSelected(bool up);
    // A click on a row's icon; `anchor` alternates with each click.
    void ToggleAnchor(long row, bool anchor);
    // Asks for panoramas and inserts them before the last point.
    bool AddPanoramas();
    // Opens the hotspot dialog on the point of `row`.
    void EditHotspots(long row);

    vctListCtrl* GetList() const { return m_list; }
    Component::vctStaticPictureBox* GetPicture() const { return m_picture; }
    wxCustomBmpButton* GetButton(int id) const;

private:
    void SendPathMessage(std::int32_t kind, long row, const wxString& name = wxString());
    void PostToPanel(wxEventType type, int pointIndex = -1, bool anchor = false);
    void SetRowTexts(long row, const vctPoint& point);
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);
    void OnEndLabelEdit(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnIcon(wxListEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);

    wxWindow* m_panel; // receives the page events
    int m_pathIndex;
    bool m_locked = false;
    Component::vctStaticPictureBox* m_picture = nullptr;
    vctListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::vector<wxCustomBmpButton*> m_buttons; // add, delete, up, down
};

class vctPathListPanel : public wxPanel, public Observer
{
public:
    vctPathListPanel(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~vctPathListPanel() override;

    vctPathListPage* AddPage(const vctPath& path);
    vctPathListPage* FindPage(int pathIndex) const;
    vctPathListPage* GetPage(size_t position) const;
    size_t GetPageCount() const;
    wxAuiNotebook* GetNotebook() const { return m_notebook; }

    void Update(vctMsgProject message) override;
    void Update(vctMsgPathNameChange message) override;
    void Update(vctMsgEditPath message) override;
    using Observer::Update;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

private:
    void RemoveAllPages();
    // Destroys the page, removes its tab and selects the one before.
    void RemovePage(vctPathListPage* page);
    void RenumberTabs();
    void SelectTabOf(vctPathListPage* page);
    void OnRemovePage(vctPathPageEvent& event);
    void OnListItem(vctPathPageEvent& event);
    void OnChangeAnchor(vctPathPageEvent& event);

    wxAuiNotebook* m_notebook = nullptr;
};
