/*
 * Builds and runs the hotspot panel's link rows: a "None" radio button, then for each link kind a
 * radio button and a "Settings" hyperlink. Show binds a point and hotspot, then ShowLabels writes
 * what the link holds into the hyperlinks and ShowType selects the radio button and enables only
 * the active kind's hyperlink. Radio clicks go through SetLinkType, which writes the type straight
 * into the hotspot's LinkDetail. Hyperlink clicks go through EditLink, whose dialogs write back
 * through ApplyPopupLink and ApplyUrlLink. Each change redraws the labels and type.
 */
#include "ui/dialogs/HotspotLinkRows.h"

#include "base/RuntimeLog.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "ui/dialogs/HotspotPropertyPnl.h"
#include "ui/dialogs/LinkDlgs.h"

#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h> // after the one above, which it needs
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace
{
// Serves two roles: translated, it is the label of an empty link, and untranslated, it is compared
// against stored image names and addresses, which are treated as unset when they equal it.
const char* const PLACEHOLDER = "Settings";
// Colour of the one enabled hyperlink; the disabled ones take the system's grey text colour.
const wxColour LINK_BLUE(0, 0, 255);
using Ids = vctHotspotPropertyPnl;
}

// Only stores its arguments; no control exists until Create runs.
vctHotspotLinkRows::vctHotspotLinkRows(wxWindow* panel, vctConfig& config, const vctSkin* skin)
    : m_panel(panel), m_config(config), m_skin(skin)
{
}

wxSizer* vctHotspotLinkRows::Create()
{
    // Two columns (radio button, hyperlink) with a vertical gap of 2 and a horizontal gap of 8.
    auto* links = new wxFlexGridSizer(2, 2, 8);
    links->Add(new wxRadioButton(m_panel, Ids::ID_LINK_NONE, _("None"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    // "None" has no settings, so an empty cell keeps the following rows in their columns.
    links->AddSpacer(0);
    const std::tuple<int, int, const char*> linkRows[] = {{Ids::ID_LINK_PANO, Ids::ID_PANO_SETTINGS, "Pano"},
                                                          {Ids::ID_LINK_POPUP, Ids::ID_POPUP_SETTINGS, "Pop Up Image"},
                                                          {Ids::ID_LINK_URL, Ids::ID_URL_SETTINGS, "URL"}};
    for (const auto& [radioId, linkId, label] : linkRows)
    {
        links->Add(new wxRadioButton(m_panel, radioId, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* link = new wxGenericHyperlinkCtrl(m_panel, linkId, _(PLACEHOLDER), wxString(), wxDefaultPosition,
                                                wxSize(120, -1), wxHL_ALIGN_LEFT | wxNO_BORDER);
        links->Add(link, 0, wxALIGN_CENTER_VERTICAL);
        link->Bind(wxEVT_HYPERLINK, &vctHotspotLinkRows::OnSettings, this);
    }
    // One binding on the panel covers all four radio buttons, because their ids run from
    // ID_LINK_NONE to ID_LINK_URL.
    m_panel->Bind(wxEVT_RADIOBUTTON, &vctHotspotLinkRows::OnRadio, this, Ids::ID_LINK_NONE, Ids::ID_LINK_URL);
    return links;
}

wxRadioButton* vctHotspotLinkRows::GetRadio(int id) const
{
    // Null when no child has this id or when that child is not a radio button.
    return wxDynamicCast(m_panel->FindWindow(id), wxRadioButton);
}

wxGenericHyperlinkCtrl* vctHotspotLinkRows::GetLink(int id) const
{
    return wxDynamicCast(m_panel->FindWindow(id), wxGenericHyperlinkCtrl);
}

void vctHotspotLinkRows::Show(vctPoint* point, vctHotspot* hotspot, bool enabled, const wxString& projectFolder)
{
    // These are kept so that later SetLinkType and EditLink calls act on the same hotspot without
    // being passed it again.
    m_point = point;
    m_hotspot = hotspot;
    m_projectFolder = projectFolder;
    ShowLabels();
    ShowType(hotspot->GetLinkDetail().LinkToType, enabled);
}

void vctHotspotLinkRows::ShowLabels()
{
    const LinkDetail& link = m_hotspot->GetLinkDetail();
    // An empty text shows the placeholder, while the tooltip keeps the real text, so an unset link
    // has an empty tooltip.
    auto label = [this](int id, const wxString& text) {
        wxGenericHyperlinkCtrl* control = GetLink(id);
        const wxString shown = text.empty() ? wxString(_(PLACEHOLDER)) : text;
        control->SetLabel(shown);
        control->SetToolTip(text);
    };
    // Starts with the placeholder; it is replaced only when the path and the scene are both found
    // and both have names.
    label(Ids::ID_PANO_SETTINGS, wxString());
    if (link.LinkToType == LINK_TO_SCENE && m_point && m_point->GetPath())
    {
        // The destination is looked up through the map of the point's own path, so a point without
        // a path always shows the placeholder here.
        const vctPath* path = m_point->GetPath()->GetMap()->FindPathByIndex(link.DestPathIndex);
        if (!path)
            VctLogMessage(wxString::Format("path not founded.path index is: %u", link.DestPathIndex));
        else
        {
            const vctPoint* scene = path->FindPointById(link.DestSceneID);
            if (!scene)
                VctLogMessage(wxString::Format("point not founded.Point ID is: %u", link.DestSceneID));
            if (scene && !path->GetName().empty() && !scene->GetName().empty())
                label(Ids::ID_PANO_SETTINGS, path->GetName() + "\\" + scene->GetName());
        }
    }
    // Only the file's name and extension are shown; the folder part of ImageName is dropped.
    label(Ids::ID_POPUP_SETTINGS, link.LinkToType == LINK_TO_POPUP_IMAGE && link.ImageName != PLACEHOLDER
                                      ? wxFileName(link.ImageName).GetFullName()
                                      : wxString());
    label(Ids::ID_URL_SETTINGS, link.LinkToType == LINK_TO_URL && link.URL != PLACEHOLDER ? link.URL : wxString());
}

void vctHotspotLinkRows::ShowType(int type, bool enabled)
{
    const int radios[] = {Ids::ID_LINK_NONE, Ids::ID_LINK_PANO, Ids::ID_LINK_POPUP, Ids::ID_LINK_URL};
    const int links[] = {Ids::ID_PANO_SETTINGS, Ids::ID_POPUP_SETTINGS, Ids::ID_URL_SETTINGS};
    for (int id : radios)
        GetRadio(id)->Enable(enabled);
    // The radio button is picked by position, so link type 0 selects "None" and type 3 selects
    // "URL". When the rows are disabled, the selection stays as it was.
    if (enabled && type >= LINK_TO_NONE && type <= LINK_TO_URL)
        GetRadio(radios[type])->SetValue(true);
    for (int i = 0; i < 3; ++i)
    {
        wxGenericHyperlinkCtrl* link = GetLink(links[i]);
        // Hyperlink i belongs to type i + 1, so type 0 ("None") leaves all three disabled and
        // grey.
        const bool active = enabled && type == i + 1;
        link->Enable(active);
        const wxColour colour = active ? LINK_BLUE : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
        link->SetNormalColour(colour);
        link->SetVisitedColour(colour);
        link->Refresh();
    }
}

void vctHotspotLinkRows::SetLinkType(int type)
{
    // Ignores types outside LINK_TO_NONE to LINK_TO_URL, and ignores calls made before Show has
    // bound a hotspot.
    if (!m_hotspot || type < LINK_TO_NONE || type > LINK_TO_URL)
        return;
    m_hotspot->GetLinkDetail().LinkToType = type;
    ShowLabels();
    // Always re-enables the rows, so a change of type is treated as coming from a single-hotspot
    // selection.
    ShowType(type, true);
}

void vctHotspotLinkRows::ApplyPopupLink(const wxString& imageName, int sizeType, int width, int height)
{
    // The link's data is written before the type, so the labels drawn by SetLinkType already show
    // the new file.
    LinkDetail& link = m_hotspot->GetLinkDetail();
    link.ImageName = imageName;
    link.SizeType = sizeType;
    link.WindowWidth = width;
    link.WindowHeight = height;
    SetLinkType(LINK_TO_POPUP_IMAGE);
}

void vctHotspotLinkRows::ApplyUrlLink(const wxString& address, int target, const wxString& frameName)
{
    LinkDetail& link = m_hotspot->GetLinkDetail();
    link.URL = address;
    link.Target = target;
    link.FrameName = frameName;
    SetLinkType(LINK_TO_URL);
}

void vctHotspotLinkRows::EditLink(int type)
{
    if (!m_hotspot)
        return;
    const LinkDetail& link = m_hotspot->GetLinkDetail();
    switch (type)
    {
    case LINK_TO_SCENE:
        EditSceneLink(m_panel, m_point, m_hotspot, m_skin);
        ShowLabels();
        // `link` refers to the hotspot's own LinkDetail, so this reads whatever type the scene
        // link dialog left behind.
        ShowType(link.LinkToType, true);
        break;
    case LINK_TO_POPUP_IMAGE:
    {
        vctLinkToPopImgDlg dialog(m_panel, m_projectFolder, m_config);
        dialog.SetProject(ProjectOf(m_point));
        dialog.SetValues(link.ImageName, link.SizeType, link.WindowWidth, link.WindowHeight);
        if (dialog.ShowModal() == wxID_OK)
        {
            wxString image;
            int sizeType = 0, width = 0, height = 0;
            dialog.GetValues(image, sizeType, width, height);
            ApplyPopupLink(image, sizeType, width, height);
        }
        else
            ShowLabels();
        break;
    }
    case LINK_TO_URL:
    {
        vctLinkToUrlDlg dialog(m_panel, m_projectFolder, m_config);
        dialog.SetProject(ProjectOf(m_point));
        dialog.SetValues(link.URL, link.Target, link.FrameName);
        if (dialog.ShowModal() == wxID_OK)
        {
            wxString address, frame;
            int target = 0;
            dialog.GetValues(address, target, frame);
            ApplyUrlLink(address, target, frame);
        }
        else
            ShowLabels();
        break;
    }
    default:
        break;
    }
}

void vctHotspotLinkRows::OnRadio(wxCommandEvent& event)
{
    // Turns the radio button's id into a type by its offset from ID_LINK_NONE, for example
    // ID_LINK_POPUP (6087 − 6085) gives type 2.
    SetLinkType(event.GetId() - Ids::ID_LINK_NONE);
}

void vctHotspotLinkRows::OnSettings(wxHyperlinkEvent& event)
{
    // Turns the hyperlink's offset into a type starting at LINK_TO_SCENE, for example
    // ID_URL_SETTINGS (6055 − 6053) gives LINK_TO_SCENE + 2, the address link.
    EditLink(event.GetId() - Ids::ID_PANO_SETTINGS + LINK_TO_SCENE);
}
