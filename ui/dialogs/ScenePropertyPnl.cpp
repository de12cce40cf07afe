/*
 * Property panel of a scene: its name, its pixel width and height as read-only fields, and its
 * hotspots as a one-column list. SetDataObject binds the scene and refills everything. CommitName
 * writes the name back when the name field loses focus, and choosing a list row raises a hotspot
 * selection event for the owner. The list stores each hotspot's index as item data, so a row is
 * traced back to its hotspot by that index and not by its position.
 */
#include "ui/dialogs/ScenePropertyPnl.h"

#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/Path.h"
#include "model/Point.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/SimpleControls.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

vctScenePropertyPnl::vctScenePropertyPnl(wxWindow* parent, wxWindowID id)
{
    Create(parent, id);
}

void vctScenePropertyPnl::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_POINT, _("Pano Name:"), ID_NAME);
    m_name = header.nameField;
    ConnectField(m_name);
    top->Add(header.sizer, 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, _("W:")), 0, wxALIGN_CENTER_VERTICAL);
    m_width = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_width, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, _("H:")), 0, wxALIGN_CENTER_VERTICAL);
    m_height = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_height, 1, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    top->Add(new wxStaticText(this, wxID_ANY, _("Hotspot List:")), 0, wxALL, 4);
    // Single selection and no header: each row is just a hotspot name in the one column added
    // below.
    m_list = new vctSmallTextListCtrl(this, ID_HOTSPOT_LIST, wxDefaultPosition, wxSize(-1, 200),
                                      wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 180);
    top->Add(m_list, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &vctScenePropertyPnl::OnRowSelected, this);
}

bool vctScenePropertyPnl::SetDataObject(vctPoint* point)
{
    // The point must not be null, since its name and size are read at once.
    m_point = point;
    m_name->ChangeValue(point->GetName());
    m_width->ChangeValue(wxString::Format("%d", point->GetWidth()));
    m_height->ChangeValue(wxString::Format("%d", point->GetHeight()));
    RefreshHotspotList();
    return true;
}

void vctScenePropertyPnl::RefreshHotspotList()
{
    // The list is emptied before the null check, so a panel without a scene shows no stale rows.
    if (m_list->GetItemCount() > 0)
        m_list->DeleteAllItems();
    if (!m_point)
        return;
    long row = 0;
    for (const auto& hotspot : m_point->GetHotspots())
    {
        m_list->InsertItem(row, hotspot->GetName());
        // The hotspot's index, not the row number, is what SelectRow later looks the hotspot up
        // by.
        m_list->SetItemData(row, hotspot->GetIndex());
        ++row;
    }
}

bool vctScenePropertyPnl::CommitName()
{
    if (!m_point)
        return false;
    const wxString current = m_point->GetName();
    // Example: "  Hall " is compared and stored as "Hall"; an unchanged name returns false without
    // any message.
    const wxString name = wxString(m_name->GetValue()).Trim(true).Trim(false);
    if (name == current)
        return false;
    if (name.empty())
    {
        ShowUserMessage(_("Invalid hotspot name!"), wxOK | wxICON_INFORMATION | wxCENTRE);
        m_name->ChangeValue(current);
        return false;
    }
    // Names must be unique among the points of the scene's path, the scene itself excluded; on a
    // clash the old name is put back and focus returns to the field for another try.
    for (const auto& sibling : m_point->GetPath()->GetPoints())
        if (sibling.get() != m_point && sibling->GetName() == name)
        {
            ShowUserMessage(_("Name has already exist!"), wxOK | wxICON_INFORMATION | wxCENTRE);
            m_name->ChangeValue(current);
            m_name->SetFocus();
            return false;
        }
    m_point->SetName(name);
    m_name->ChangeValue(name);
    return true;
}

void vctScenePropertyPnl::OnKillFocus(wxFocusEvent& event)
{
    // Only the name field commits; Skip lets the focus change finish normally.
    if (event.GetId() == ID_NAME)
        CommitName();
    event.Skip();
}

void vctScenePropertyPnl::SelectRow(long row)
{
    // Rows outside the list and a panel without a scene are ignored, as is an index whose hotspot
    // is no longer found.
    if (!m_point || row < 0 || row >= m_list->GetItemCount())
        return;
    vctHotspot* hotspot = m_point->FindHotspotByIndex(static_cast<int>(m_list->GetItemData(row)));
    if (!hotspot)
        return;
    vctHotspotEvent event(vctEVT_HOTSPOT, GetId(), HOTSPOT_SELECTED);
    event.SetEventObject(this);
    event.SetPosition(wxPoint2DDouble(hotspot->GetX(), hotspot->GetY()));
    event.SetHotspots({hotspot});
    // The hotspot is marked selected before the event goes out, and ProcessEvent handles it at
    // once through this panel's own handler chain.
    hotspot->SetSelection(1);
    GetEventHandler()->ProcessEvent(event);
}

void vctScenePropertyPnl::OnRowSelected(wxListEvent& event)
{
    // The panel is replaced while the event is handled: act after the list is done.
    const long row = event.GetIndex();
    // The row is captured by value because the list event is gone when the deferred call runs.
    CallAfter([this, row] { SelectRow(row); });
}
