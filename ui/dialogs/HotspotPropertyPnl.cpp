#include "ui/dialogs/HotspotPropertyPnl.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/IconLib.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/controls/IconPicker.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/SimpleControls.h"
#include "ui/dialogs/DialogArt.h"
#include "ui/dialogs/LinkDlgs.h"
#include "ui/dialogs/RangeValidator.h"
#include "ui/dialogs/TextHintSetDlg.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
const char* const PLACEHOLDER = "Settings";
const wxColour LINK_BLUE(0, 0, 255);

wxString CopyHotspotFile(const wxString& file, const wxString& projectFolder)
{
    return ImportHotspotFile(file, projectFolder, file + " copy fail.");
}

void Inform(const wxString& text)
{
    ShowUserMessage(text, wxOK | wxICON_INFORMATION | wxCENTRE);
}

wxString WholeNumber(double value)
{
    return wxString::Format("%d", static_cast<int>(value));
}
}

// ---- vctScenePropertyPnl ----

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
    m_list = new vctSmallTextListCtrl(this, ID_HOTSPOT_LIST, wxDefaultPosition, wxSize(-1, 200),
                                      wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 180);
    top->Add(m_list, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &vctScenePropertyPnl::OnRowSelected, this);
}

bool vctScenePropertyPnl::SetDataObject(vctPoint* point)
{
    m_point = point;
    m_name->ChangeValue(point->GetName());
    m_width->ChangeValue(wxString::Format("%d", point->GetWidth()));
    m_height->ChangeValue(wxString::Format("%d", point->GetHeight()));
    RefreshHotspotList();
    return true;
}

void vctScenePropertyPnl::RefreshHotspotList()
{
    if (m_list->GetItemCount() > 0)
        m_list->DeleteAllItems();
    if (!m_point)
        return;
    long row = 0;
    for (const auto& hotspot : m_point->GetHotspots())
    {
        m_list->InsertItem(row, hotspot->GetName());
        m_list->SetItemData(row, hotspot->GetIndex());
        ++row;
    }
}

bool vctScenePropertyPnl::CommitName()
{
    if (!m_point)
        return false;
    const wxString current = m_point->GetName();
    const wxString name = wxString(m_name->GetValue()).Trim(true).Trim(false);
    if (name == current)
        return false;
    if (name.empty())
    {
        Inform(_("Invalid hotspot name!"));
        m_name->ChangeValue(current);
        return false;
    }
    for (const auto& sibling : m_point->GetPath()->GetPoints())
        if (sibling.get() != m_point && sibling->GetName() == name)
        {
            Inform(_("Name has already exist!"));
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
    if (event.GetId() == ID_NAME)
        CommitName();
    event.Skip();
}

void vctScenePropertyPnl::SelectRow(long row)
{
    if (!m_point || row < 0 || row >= m_list->GetItemCount())
        return;
    vctHotspot* hotspot = m_point->FindHotspotByIndex(static_cast<int>(m_list->GetItemData(row)));
    if (!hotspot)
        return;
    vctHotspotEvent event(vctEVT_HOTSPOT, GetId(), HOTSPOT_SELECTED);
    event.SetEventObject(this);
    event.SetPosition(wxPoint2DDouble(hotspot->GetX(), hotspot->GetY()));
    event.SetHotspots({hotspot});
    hotspot->SetSelection(1);
    GetEventHandler()->ProcessEvent(event);
}

void vctScenePropertyPnl::OnRowSelected(wxListEvent& event)
{
    // The panel is replaced while the event is handled: act after the list is done.
    const long row = event.GetIndex();
    CallAfter([this, row] { SelectRow(row); });
}

// ---- vctHotspotPropertyPnl ----

vctHotspotPropertyPnl::vctHotspotPropertyPnl(wxWindow* parent, wxWindowID id)
{
    Create(parent, id);
}

vctHotspotPropertyPnl::~vctHotspotPropertyPnl()
{
    CloseIconPicker();
}

void vctHotspotPropertyPnl::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_POINT, _("Component:"), ID_NAME);
    ConnectField(header.nameField);
    top->Add(header.sizer, 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);

    auto* geometry = new wxFlexGridSizer(4, 4, 4);
    geometry->AddGrowableCol(1);
    geometry->AddGrowableCol(3);
    const std::pair<int, const char*> fields[] = {{ID_W, "W:"}, {ID_X, "X:"}, {ID_H, "H:"}, {ID_Y, "Y:"}};
    for (const auto& [id, label] : fields)
    {
        geometry->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(50, -1), 0,
                                     RangeValidator(1, GEOMETRY_LIMIT, &m_geometryText));
        ConnectField(field);
        geometry->Add(field, 1, wxEXPAND);
    }
    top->Add(geometry, 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);

    auto* appearance = new wxBoxSizer(wxHORIZONTAL);
    appearance->Add(new wxRadioButton(this, ID_NONE, _("None"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    appearance->Add(new wxRadioButton(this, ID_IMAGES, _("Images")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    appearance->Add(new wxCustomBmpButton(this, ID_ICON_LIBRARY, DialogArt::Make(DialogArt::Picture::IconLibrary),
                                          wxDefaultPosition, wxDefaultSize, 0, _("Choose an icon of the library")),
                    0, wxALIGN_CENTER_VERTICAL);
    top->Add(appearance, 0, wxALL, 4);
    const std::pair<int, int> images[] = {
        {ID_FIELD_NORMAL, ID_IMAGE_NORMAL}, {ID_FIELD_OVER, ID_IMAGE_OVER}, {ID_FIELD_DOWN, ID_IMAGE_DOWN}};
    const wxString imageTips[] = {_("Normal picture"), _("Mouse over picture"), _("Mouse down picture")};
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* field = new wxTextCtrl(this, images[slot].first, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY);
        field->SetToolTip(imageTips[slot]);
        ConnectField(field);
        row->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        row->Add(new wxCustomBmpButton(this, images[slot].second, DialogArt::Make(DialogArt::Picture::Browse),
                                       wxDefaultPosition, wxDefaultSize, 0, imageTips[slot]),
                 0, wxALIGN_CENTER_VERTICAL);
        top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    }
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);

    auto* captions = new wxFlexGridSizer(3, 4, 4);
    captions->AddGrowableCol(1);
    const std::tuple<int, int, const char*, DialogArt::Picture, const char*> rows[] = {
        {ID_TEXT, ID_TEXT_SETTINGS, "Text:", DialogArt::Picture::TextStyle, "Text Settings"},
        {ID_HINT, ID_HINT_SETTINGS, "Hint:", DialogArt::Picture::HintStyle, "Hint Settings"}};
    for (const auto& [fieldId, buttonId, label, picture, tip] : rows)
    {
        captions->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(this, fieldId);
        ConnectField(field);
        captions->Add(field, 1, wxEXPAND);
        captions->Add(new wxCustomBmpButton(this, buttonId, DialogArt::Make(picture), wxDefaultPosition,
                                            wxDefaultSize, 0, wxGetTranslation(tip)),
                      0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(captions, 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);

    top->Add(new wxStaticText(this, wxID_ANY, _("Link to:")), 0, wxALL, 4);
    auto* links = new wxFlexGridSizer(2, 2, 8);
    links->Add(new wxRadioButton(this, ID_LINK_NONE, _("None"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    links->AddSpacer(0);
    const std::tuple<int, int, const char*> linkRows[] = {{ID_LINK_PANO, ID_PANO_SETTINGS, "Pano"},
                                                          {ID_LINK_POPUP, ID_POPUP_SETTINGS, "Pop Up Image"},
                                                          {ID_LINK_URL, ID_URL_SETTINGS, "URL"}};
    for (const auto& [radioId, linkId, label] : linkRows)
    {
        links->Add(new wxRadioButton(this, radioId, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* link = new wxGenericHyperlinkCtrl(this, linkId, _(PLACEHOLDER), wxString(), wxDefaultPosition, wxSize(120, -1),
                                         wxHL_ALIGN_LEFT | wxNO_BORDER);
        links->Add(link, 0, wxALIGN_CENTER_VERTICAL);
        link->Bind(wxEVT_HYPERLINK, &vctHotspotPropertyPnl::OnLinkSettings, this);
    }
    top->Add(links, 0, wxALL, 4);
    SetSizer(top);

    Bind(wxEVT_RADIOBUTTON, &vctHotspotPropertyPnl::OnAppearance, this, ID_IMAGES, ID_NONE);
    Bind(wxEVT_RADIOBUTTON, &vctHotspotPropertyPnl::OnLinkRadio, this, ID_LINK_NONE, ID_LINK_URL);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctHotspotPropertyPnl::OnImageButton, this);
    Bind(vctEVT_ICON_SELECTED, &vctHotspotPropertyPnl::OnIconSelected, this);
}

wxTextCtrl* vctHotspotPropertyPnl::GetField(int id) const
{
    return wxDynamicCast(FindWindow(id), wxTextCtrl);
}

wxRadioButton* vctHotspotPropertyPnl::GetRadio(int id) const
{
    return wxDynamicCast(FindWindow(id), wxRadioButton);
}

wxGenericHyperlinkCtrl* vctHotspotPropertyPnl::GetLink(int id) const
{
    return wxDynamicCast(FindWindow(id), wxGenericHyperlinkCtrl);
}

void vctHotspotPropertyPnl::SetSceneSize(const wxSize& size)
{
    m_sceneSize = size;
    const bool known = size.x > 0 && size.y > 0;
    const std::pair<int, std::pair<double, double>> ranges[] = {
        {ID_X, {0, known ? size.x - 1 : GEOMETRY_LIMIT}},
        {ID_Y, {0, known ? size.y - 1 : GEOMETRY_LIMIT}},
        {ID_W, {1, known ? size.x : GEOMETRY_LIMIT}},
        {ID_H, {1, known ? size.y : GEOMETRY_LIMIT}}};
    for (const auto& [id, range] : ranges)
        if (auto* validator = dynamic_cast<RangeValidator*>(GetField(id)->GetValidator()))
            validator->SetRange(range.first, range.second);
}

wxString vctHotspotPropertyPnl::ProjectFolder() const
{
    return m_point && m_point->GetPath() ? m_point->GetPath()->GetProjectDir() : wxString();
}

bool vctHotspotPropertyPnl::SetDataObject(vctPoint* point, const std::vector<vctHotspot*>& hotspots)
{
    if (hotspots.empty())
        return false;
    m_point = point;
    m_hotspots = hotspots;
    const bool single = hotspots.size() == 1;
    const vctHotspot& first = *hotspots.front();

    GetField(ID_NAME)->ChangeValue(first.GetName());
    GetField(ID_NAME)->Enable(single);
    ShowGeometry(first.GetRect());
    GetField(ID_X)->Enable(single);
    GetField(ID_Y)->Enable(single);

    const bool images = first.GetAppearanceStyle() == APPEARANCE_IMAGES;
    GetRadio(images ? ID_IMAGES : ID_NONE)->SetValue(true);
    EnablePictureButtons(images);
    ShowImageFields();

    GetField(ID_TEXT)->ChangeValue(first.GetTextValue());
    GetField(ID_HINT)->ChangeValue(first.GetHintValue());
    ShowLinkLabels();
    ShowLinkType(first.GetLinkDetail().LinkToType, single);
    return true;
}

void vctHotspotPropertyPnl::ShowGeometry(const wxRect2DDouble& rect)
{
    GetField(ID_X)->ChangeValue(WholeNumber(rect.m_x));
    GetField(ID_Y)->ChangeValue(WholeNumber(rect.m_y));
    GetField(ID_W)->ChangeValue(WholeNumber(rect.m_width));
    GetField(ID_H)->ChangeValue(WholeNumber(rect.m_height));
}

void vctHotspotPropertyPnl::ShowImageFields()
{
    const vctHotspot& first = *m_hotspots.front();
    const bool images = first.GetAppearanceStyle() == APPEARANCE_IMAGES;
    const int fields[] = {ID_FIELD_NORMAL, ID_FIELD_OVER, ID_FIELD_DOWN};
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
    {
        const wxString path = first.GetAppearanceImage(slot);
        GetField(fields[slot])->ChangeValue(images && wxFileName::FileExists(path) ? path : wxString());
    }
}

void vctHotspotPropertyPnl::EnablePictureButtons(bool enable)
{
    for (int id : {ID_IMAGE_NORMAL, ID_IMAGE_OVER, ID_IMAGE_DOWN, ID_ICON_LIBRARY})
        FindWindow(id)->Enable(enable);
}

void vctHotspotPropertyPnl::ShowLinkLabels()
{
    const LinkDetail& link = m_hotspots.front()->GetLinkDetail();
    auto label = [this](int id, const wxString& text) {
        wxGenericHyperlinkCtrl* control = GetLink(id);
        const wxString shown = text.empty() ? wxString(_(PLACEHOLDER)) : text;
        control->SetLabel(shown);
        control->SetToolTip(text);
    };
    label(ID_PANO_SETTINGS, wxString());
    if (link.LinkToType == LINK_TO_SCENE && m_point && m_point->GetPath())
    {
        const vctPath* path = m_point->GetPath()->GetMap()->FindPathByIndex(link.DestPathIndex);
        if (!path)
            VctLogMessage(wxString::Format("path not founded.path index is: %u", link.DestPathIndex));
        else
        {
            const vctPoint* scene = path->FindPointById(link.DestSceneID);
            if (!scene)
                VctLogMessage(wxString::Format("point not founded.Point ID is: %u", link.DestSceneID));
            if (scene && !path->GetName().empty() && !scene->GetName().empty())
                label(ID_PANO_SETTINGS, path->GetName() + "\\" + scene->GetName());
        }
    }
    label(ID_POPUP_SETTINGS,
          link.LinkToType == LINK_TO_POPUP_IMAGE && link.ImageName != PLACEHOLDER ? wxFileName(link.ImageName).GetFullName()
                                                                                  : wxString());
    label(ID_URL_SETTINGS, link.LinkToType == LINK_TO_URL && link.URL != PLACEHOLDER ? link.URL : wxString());
}

void vctHotspotPropertyPnl::ShowLinkType(int type, bool enabled)
{
    const int radios[] = {ID_LINK_NONE, ID_LINK_PANO, ID_LINK_POPUP, ID_LINK_URL};
    const int links[] = {ID_PANO_SETTINGS, ID_POPUP_SETTINGS, ID_URL_SETTINGS};
    for (int id : radios)
        GetRadio(id)->Enable(enabled);
    if (enabled && type >= LINK_TO_NONE && type <= LINK_TO_URL)
        GetRadio(radios[type])->SetValue(true);
    for (int i = 0; i < 3; ++i)
    {
        wxGenericHyperlinkCtrl* link = GetLink(links[i]);
        const bool active = enabled && type == i + 1;
        link->Enable(active);
        const wxColour colour = active ? LINK_BLUE : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
        link->SetNormalColour(colour);
        link->SetVisitedColour(colour);
        link->Refresh();
    }
}

void vctHotspotPropertyPnl::SendRedraw()
{
    vctHotspotEvent event(vctEVT_HOTSPOT, GetId(), HOTSPOT_REDRAW);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

bool vctHotspotPropertyPnl::CommitName()
{
    if (m_hotspots.empty())
        return false;
    vctHotspot& first = *m_hotspots.front();
    wxTextCtrl* field = GetField(ID_NAME);
    const wxString name = wxString(field->GetValue()).Trim(true).Trim(false);
    if (name == first.GetName())
        return false;
    if (name.empty())
    {
        field->ChangeValue(first.GetName());
        Inform(_("Invalid hotspot name!"));
        return false;
    }
    for (const auto& other : m_point->GetHotspots())
        if (other.get() != &first && other->GetName() == name)
        {
            field->ChangeValue(first.GetName());
            Inform(name + _(" has already exist,Please rename it."));
            return false;
        }
    first.SetName(name);
    field->ChangeValue(name);
    return true;
}

bool vctHotspotPropertyPnl::CommitGeometry(int fieldId)
{
    if (m_hotspots.empty())
        return false;
    vctHotspot& first = *m_hotspots.front();
    wxTextCtrl* field = GetField(fieldId);
    long value = 0;
    const bool number = field->GetValue().ToLong(&value);
    const auto* validator = dynamic_cast<const RangeValidator*>(field->GetValidator());
    const bool inside = number && validator && value >= validator->GetMinimum() && value <= validator->GetMaximum();
    if (!inside)
    {
        ShowGeometry(first.GetRect());
        if (!number || value < -32767 || value > 32767)
            ShowUserMessage(_("Out of range!"), wxOK | wxCENTRE);
        else
            ShowUserMessage(_("The hotspot must stay inside the panorama."), wxOK | wxCENTRE);
        return false;
    }
    for (vctHotspot* hotspot : m_hotspots)
    {
        wxRect2DDouble r = hotspot->GetRect();
        switch (fieldId)
        {
        case ID_X:
            r.m_x = value;
            break;
        case ID_Y:
            r.m_y = value;
            break;
        case ID_W:
            r.m_width = value;
            break;
        case ID_H:
            r.m_height = value;
            break;
        default:
            return false;
        }
        const bool move = fieldId == ID_X || fieldId == ID_Y;
        hotspot->SetRect(KeepInScene(r, m_sceneSize, move));
        if (move)
            break; // the position is the first hotspot's alone
    }
    ShowGeometry(first.GetRect());
    SendRedraw();
    return true;
}

void vctHotspotPropertyPnl::CommitText()
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetTextValue(GetField(ID_TEXT)->GetValue());
    SendRedraw();
}

void vctHotspotPropertyPnl::CommitHint()
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetHintValue(GetField(ID_HINT)->GetValue());
}

void vctHotspotPropertyPnl::OnKillFocus(wxFocusEvent& event)
{
    switch (event.GetId())
    {
    case ID_NAME:
        CommitName();
        break;
    case ID_X:
    case ID_Y:
    case ID_W:
    case ID_H:
        CommitGeometry(event.GetId());
        break;
    case ID_TEXT:
        CommitText();
        break;
    case ID_HINT:
        CommitHint();
        break;
    default:
        break;
    }
    event.Skip();
}

void vctHotspotPropertyPnl::OnChar(wxKeyEvent& event)
{
    const int fields[] = {ID_FIELD_NORMAL, ID_FIELD_OVER, ID_FIELD_DOWN};
    const int* field = std::find(std::begin(fields), std::end(fields), event.GetId());
    if (field != std::end(fields) && (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK))
    {
        SetImage(static_cast<int>(field - fields), wxString());
        return;
    }
    event.Skip();
}

void vctHotspotPropertyPnl::SetAppearanceStyle(int style)
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetAppearanceStyle(style);
    GetRadio(style == APPEARANCE_IMAGES ? ID_IMAGES : ID_NONE)->SetValue(true);
    EnablePictureButtons(style == APPEARANCE_IMAGES);
    if (style == APPEARANCE_NONE)
    {
        ShowImageFields();
        SendRedraw();
    }
}

void vctHotspotPropertyPnl::SetImage(int slot, const wxString& path)
{
    const int fields[] = {ID_FIELD_NORMAL, ID_FIELD_OVER, ID_FIELD_DOWN};
    if (slot < 0 || slot >= IMAGE_SLOT_COUNT)
        return;
    wxString stored;
    if (!path.empty())
    {
        stored = CopyHotspotFile(path, ProjectFolder());
        if (stored.empty())
        {
            ShowUserMessage(_("The picture cannot be copied into the project folder."), wxOK | wxICON_ERROR);
            return;
        }
    }
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetAppearanceImage(slot, stored);
    GetField(fields[slot])->ChangeValue(stored);
    SendRedraw();
}

void vctHotspotPropertyPnl::ApplyIcon(const wxArrayString& paths)
{
    wxArrayString copies;
    for (const wxString& path : paths)
        copies.Add(path.empty() ? wxString() : CopyHotspotFile(path, ProjectFolder()));
    for (vctHotspot* hotspot : m_hotspots)
    {
        hotspot->SetAppearanceStyle(APPEARANCE_IMAGES);
        hotspot->SetAppearanceImages(copies);
    }
    GetRadio(ID_IMAGES)->SetValue(true);
    EnablePictureButtons(true);
    ShowImageFields();
    SendRedraw();
}

void vctHotspotPropertyPnl::ApplyTextStyle(const vctFontInfo& font, const wxColour& colour, int align, bool wrap)
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetTextStyle(font, colour, align, wrap);
    vctConfig& config = GetConfig();
    config.TextFont = font;
    config.TextColor = colour;
    config.TextAlign = align;
    config.TextIsWrap = wrap;
    SendRedraw();
}

void vctHotspotPropertyPnl::ApplyHintStyle(const vctFontInfo& font, const wxColour& textColour,
                                           const wxColour& borderColour, const wxColour& backgroundColour)
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetHintStyle(font, textColour, borderColour, backgroundColour);
    vctConfig& config = GetConfig();
    config.HintFont = font;
    config.HintTextColor = textColour;
    config.HintBorderColor = borderColour;
    config.HintBgColor = backgroundColour;
    SendRedraw();
}

void vctHotspotPropertyPnl::EditTextStyle()
{
    const vctHotspot& first = *m_hotspots.front();
    vctTextSetDlg dialog(this, wxID_ANY, _("Text Settings"));
    dialog.SetValues(first.GetTextFont(), first.GetTextColor(), first.GetAlign(), first.GetIsWrap());
    if (dialog.ShowModal() != wxID_OK)
        return;
    vctFontInfo font = first.GetTextFont();
    wxColour colour;
    int align = 0;
    bool wrap = false;
    dialog.GetValues(font, colour, align, wrap);
    ApplyTextStyle(font, colour, align, wrap);
}

void vctHotspotPropertyPnl::EditHintStyle()
{
    const vctHotspot& first = *m_hotspots.front();
    vctHintSetDlg dialog(this, wxID_ANY, _("Hint Settings"));
    dialog.SetValues(first.GetHintFont(), first.GetHintTextColor(), first.GetBorderColor(), first.GetBgColor());
    if (dialog.ShowModal() != wxID_OK)
        return;
    vctFontInfo font = first.GetHintFont();
    wxColour text, border, background;
    dialog.GetValues(font, text, border, background);
    ApplyHintStyle(font, text, border, background);
}

void vctHotspotPropertyPnl::SetLinkType(int type)
{
    if (m_hotspots.empty() || type < LINK_TO_NONE || type > LINK_TO_URL)
        return;
    m_hotspots.front()->GetLinkDetail().LinkToType = type;
    ShowLinkLabels();
    ShowLinkType(type, true);
}

void vctHotspotPropertyPnl::ApplyPopupLink(const wxString& imageName, int sizeType, int width, int height)
{
    LinkDetail& link = m_hotspots.front()->GetLinkDetail();
    link.ImageName = imageName;
    link.SizeType = sizeType;
    link.WindowWidth = width;
    link.WindowHeight = height;
    SetLinkType(LINK_TO_POPUP_IMAGE);
}

void vctHotspotPropertyPnl::ApplyUrlLink(const wxString& address, int target, const wxString& frameName)
{
    LinkDetail& link = m_hotspots.front()->GetLinkDetail();
    link.URL = address;
    link.Target = target;
    link.FrameName = frameName;
    SetLinkType(LINK_TO_URL);
}

void vctHotspotPropertyPnl::EditLink(int type)
{
    if (m_hotspots.empty())
        return;
    vctHotspot& first = *m_hotspots.front();
    const LinkDetail& link = first.GetLinkDetail();
    switch (type)
    {
    case LINK_TO_SCENE:
        EditSceneLink(this, m_point, &first);
        ShowLinkLabels();
        ShowLinkType(link.LinkToType, true);
        break;
    case LINK_TO_POPUP_IMAGE:
    {
        vctLinkToPopImgDlg dialog(this, ProjectFolder());
        dialog.SetValues(link.ImageName, link.SizeType, link.WindowWidth, link.WindowHeight);
        if (dialog.ShowModal() == wxID_OK)
        {
            wxString image;
            int sizeType = 0, width = 0, height = 0;
            dialog.GetValues(image, sizeType, width, height);
            ApplyPopupLink(image, sizeType, width, height);
        }
        else
            ShowLinkLabels();
        break;
    }
    case LINK_TO_URL:
    {
        vctLinkToUrlDlg dialog(this, ProjectFolder());
        dialog.SetValues(link.URL, link.Target, link.FrameName);
        if (dialog.ShowModal() == wxID_OK)
        {
            wxString address, frame;
            int target = 0;
            dialog.GetValues(address, target, frame);
            ApplyUrlLink(address, target, frame);
        }
        else
            ShowLinkLabels();
        break;
    }
    default:
        break;
    }
}

void vctHotspotPropertyPnl::CloseIconPicker()
{
    if (m_iconPicker)
    {
        m_iconPicker->Destroy();
        m_iconPicker = nullptr;
    }
}

void vctHotspotPropertyPnl::ShowIconPicker()
{
    CloseIconPicker();
    const auto icons = ListIconLibrary(vctIconLibrary::Installed());
    m_iconPicker = new vctSimpleTransientPopup(this, icons, wxSize(170, 200));
    const wxPoint mouse = wxGetMousePosition();
    m_iconPicker->Position(wxPoint(mouse.x - 150, mouse.y - 200), wxSize(0, 0));
    m_iconPicker->Popup();
}

wxString vctHotspotPropertyPnl::ChooseIconFile()
{
    const wxString remembered = GetConfig().IconLibraryDir;
    const wxString start = !remembered.empty() && wxFileName::DirExists(remembered) ? remembered : GetIconLibraryFolder();
    wxFileDialog chooser(this, _("Select a icon file"), start, wxString(),
                         "Image Files(*.gif;*.jpeg;*.jpg;*.png)|*.gif;*.jpeg;*.jpg;*.png",
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
    if (chooser.ShowModal() != wxID_OK)
        return wxString();
    GetConfig().IconLibraryDir = wxFileName(chooser.GetPath()).GetPath();
    return chooser.GetPath();
}

void vctHotspotPropertyPnl::OnAppearance(wxCommandEvent& event)
{
    SetAppearanceStyle(event.GetId() == ID_IMAGES ? APPEARANCE_IMAGES : APPEARANCE_NONE);
}

void vctHotspotPropertyPnl::OnImageButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_IMAGE_NORMAL:
    case ID_IMAGE_OVER:
    case ID_IMAGE_DOWN:
    {
        const int slot = event.GetId() == ID_IMAGE_NORMAL ? IMAGE_NORMAL
                         : event.GetId() == ID_IMAGE_OVER ? IMAGE_MOUSE_OVER
                                                          : IMAGE_MOUSE_DOWN;
        const wxString file = ChooseIconFile();
        if (!file.empty())
            SetImage(slot, file);
        break;
    }
    case ID_ICON_LIBRARY:
        ShowIconPicker();
        break;
    case ID_TEXT_SETTINGS:
        EditTextStyle();
        break;
    case ID_HINT_SETTINGS:
        EditHintStyle();
        break;
    default:
        event.Skip();
    }
}

void vctHotspotPropertyPnl::OnLinkRadio(wxCommandEvent& event)
{
    SetLinkType(event.GetId() - ID_LINK_NONE);
}

void vctHotspotPropertyPnl::OnLinkSettings(wxHyperlinkEvent& event)
{
    EditLink(event.GetId() - ID_PANO_SETTINGS + LINK_TO_SCENE);
}

void vctHotspotPropertyPnl::OnIconSelected(vctIconSelectedEvent& event)
{
    if (GetRadio(ID_IMAGES)->GetValue())
        ApplyIcon(event.GetImagePaths());
    CloseIconPicker();
}
