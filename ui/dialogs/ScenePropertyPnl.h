// The scene panel of the hotspot dialog's property pane, shown while no hotspot is
// selected: the scene's name and size and the list of its hotspots; a row chosen in the
// list selects its hotspot through vctHotspotEvent.
#pragma once

#include "ui/panels/PropertyPnlBase.h"

class vctPoint;
class vctSmallTextListCtrl;
class wxListEvent;

class vctScenePropertyPnl : public vctPropertyPnlBase
{
public:
    enum : int
    {
        PANEL_ID = 31610,
        ID_NAME = 6103,
        ID_HOTSPOT_LIST = 32462,
    };

    explicit vctScenePropertyPnl(wxWindow* parent, wxWindowID id = PANEL_ID);

    bool SetDataObject(vctPoint* point);
    void RefreshHotspotList();
    // The name field's commit; true when the name changed.
    bool CommitName();
    // Selects the hotspot of list row `row` (as a click on it does).
    void SelectRow(long row);

    wxTextCtrl* GetNameField() const { return m_name; }
    wxTextCtrl* GetWidthField() const { return m_width; }
    wxTextCtrl* GetHeightField() const { return m_height; }
    vctSmallTextListCtrl* GetHotspotList() const { return m_list; }

    void OnKillFocus(wxFocusEvent& event) override;
    void CreateControls() override;

private:
    void OnRowSelected(wxListEvent& event);

    vctPoint* m_point = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_height = nullptr;
    vctSmallTextListCtrl* m_list = nullptr;
};
