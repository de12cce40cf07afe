// The "Link to:" rows of the hotspot panel: a radio button per link type and, beside each
// kind of link, a "Settings" link that opens its dialog and shows what the link holds.
// They edit the link of the panel's first hotspot.
#pragma once

#include <wx/string.h>

class vctConfig;
class vctHotspot;
class vctPoint;
class vctSkin;
class wxCommandEvent;
class wxGenericHyperlinkCtrl;
class wxHyperlinkEvent;
class wxRadioButton;
class wxSizer;
class wxWindow;

class vctHotspotLinkRows
{
public:
    // `panel` is the hotspot panel: the rows are its children, with its link ids.
    vctHotspotLinkRows(wxWindow* panel, vctConfig& config, const vctSkin* skin);

    // Creates and binds the controls; the caller places the sizer.
    wxSizer* Create();
    // Shows the link of `hotspot` on `point`, editable only when `enabled`; the link
    // dialogs copy their files into `projectFolder`.
    void Show(vctPoint* point, vctHotspot* hotspot, bool enabled, const wxString& projectFolder);

    void SetLinkType(int type);
    void ApplyPopupLink(const wxString& imageName, int sizeType, int width, int height);
    void ApplyUrlLink(const wxString& address, int target, const wxString& frameName);
    // Opens the dialog of link `type` (1 scene, 2 pop-up picture, 3 address).
    void EditLink(int type);

private:
    wxRadioButton* GetRadio(int id) const;
    wxGenericHyperlinkCtrl* GetLink(int id) const;
    void ShowLabels();
    void ShowType(int type, bool enabled);
    void OnRadio(wxCommandEvent& event);
    void OnSettings(wxHyperlinkEvent& event);

    wxWindow* m_panel;
    vctConfig& m_config;
    const vctSkin* m_skin;
    vctPoint* m_point = nullptr;
    vctHotspot* m_hotspot = nullptr;
    wxString m_projectFolder;
};
