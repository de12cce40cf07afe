// One page of the path list: the points of one path in walking order with a preview of
// the selected one, and the commands that add, delete, move, rename and anchor them.
#pragma once

#include "model/ProjectContext.h"
#include "model/notify/Observer.h"

#include <wx/event.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

class vctListCtrl;
class vctPath;
class vctPoint;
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

// The points of one path.
class vctPathListPage : public wxPanel, public Observer
{
public:
    static constexpr int PLAIN_IMAGE = 0;
    static constexpr int ANCHOR_IMAGE = 1;
    static constexpr int HOTSPOT_IMAGE = 2;

    // The columns of a row.
    enum Column : int
    {
        COLUMN_NAME = 0,
        COLUMN_HOTSPOT = 1,
        COLUMN_TYPE = 2,
        COLUMN_IMAGE = 3,
        COLUMN_FILE = 4
    };

    // `panel` receives the page's events.
    vctPathListPage(wxWindow* parent, wxWindow* panel, const vctPath& path, const vctProjectContext& context);
    ~vctPathListPage() override;

    int GetPathIndex() const { return m_pathIndex; }
    vctPath* FindPath() const;
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked);
    void UpdateButtons();

    // One row per point of the path.
    void FillRows();
    // The point and picture names shown whole.
    void FitNameColumns();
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
    void SendPathMessage(std::int32_t kind, long row, const wxString& name = wxString(),
                         const wxString& step = wxString());
    void PostToPanel(wxEventType type, int pointIndex = -1, bool anchor = false);
    // "Spherical" or "Cylindrical" by the map's panorama type.
    wxString PanoramaTypeText() const;
    void SetRowTexts(long row, const vctPoint& point);
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);
    void OnEndLabelEdit(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnIcon(wxListEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);

    vctProjectContext m_context;
    wxWindow* m_panel; // receives the page events
    int m_pathIndex;
    bool m_locked = false;
    Component::vctStaticPictureBox* m_picture = nullptr;
    vctListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::vector<wxCustomBmpButton*> m_buttons; // add, delete, up, down
};
