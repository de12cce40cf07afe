// The side pane that gives the project its floor-plan image: a preview, one row for the
// map, and buttons and a context menu to add, delete, replace and rename it.
#pragma once

#include "model/ProjectContext.h"
#include "model/notify/Observer.h"

#include <wx/panel.h>

#include <memory>

class vctCustomListCtrl;
class vctMap;
class wxCustomBmpButton;
class wxImageList;
class wxListEvent;
namespace Component
{
class vctStaticPictureBox;
}

namespace MapPanelId
{
enum : int
{
    AddMap = 6021,
    DeleteMap = 6022,
    ReplaceMap = 6023,
    List = 6056,
    MenuDelete = 6057,
    MenuRename = 6058,
    MenuReplace = 6059
};
}

class vctMapPanel : public wxPanel, public Observer
{
public:
    // Longest side of the plan's preview, pixels: the panel's width with room to widen.
    static constexpr int PREVIEW_SIDE = 1024;

    vctMapPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY);
    ~vctMapPanel() override;

    // Each asks what it must ask and announces the change; false when nothing changed.
    bool AddMap();
    bool DeleteMap();
    bool ReplaceMap();
    // The end of an in-place rename with the label as typed; false when refused (the row
    // shows the map's name again).
    bool RenameMap(const wxString& label);
    // Rebuilds the row, the preview and the buttons from the current map.
    void RefreshFromMap();

    vctCustomListCtrl* GetList() const { return m_list; }
    Component::vctStaticPictureBox* GetPreview() const { return m_preview; }
    wxCustomBmpButton* GetButton(int id) const;

    void Update(vctMsgProject message) override;
    void Update(vctMsgMapChange message) override;
    using Observer::Update;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

private:
    // Copies the chosen image into the project's "Map" folder and makes that copy the
    // map image; the old and new sizes go out with kind 17. False, after a message and
    // with the map as it was, when the chosen image cannot be read.
    bool TakeImage(vctMap& map, const wxString& chosen, bool alsoName);
    void EnableButtons(bool hasImage);
    void AnnounceSizes(const wxSize& before, const wxSize& after);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnEndLabelEdit(wxListEvent& event);
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);

    vctProjectContext m_context;
    Component::vctStaticPictureBox* m_preview = nullptr;
    vctCustomListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    wxCustomBmpButton* m_add = nullptr;
    wxCustomBmpButton* m_delete = nullptr;
    wxCustomBmpButton* m_replace = nullptr;
    bool m_refreshing = false;
};
