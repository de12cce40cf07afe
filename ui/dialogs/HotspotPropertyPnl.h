// The hotspot panel of the hotspot dialog's property pane, for the selected hotspots: name,
// geometry, appearance, text, hint and link. It tells the dialog what to redraw with
// vctHotspotEvent.
#pragma once

#include "base/FontInfo.h"
#include "ui/panels/PropertyPnlBase.h"

#include <wx/colour.h>
#include <wx/geometry.h>

#include <memory>
#include <vector>

class vctConfig;
class vctHotspot;
class vctHotspotLinkRows;
class vctIconSelectedEvent;
class vctPoint;
class vctSimpleTransientPopup;
class vctSkin;
class wxRadioButton;

class vctHotspotPropertyPnl : public vctPropertyPnlBase
{
public:
    enum : int
    {
        PANEL_ID = 31613,
        ID_NAME = 6080,
        ID_X = 6081,
        ID_Y = 6082,
        ID_W = 6083,
        ID_H = 6084,
        ID_TEXT = 6078,
        ID_HINT = 6079,
        ID_TEXT_SETTINGS = 6051,
        ID_HINT_SETTINGS = 6052,
        ID_LINK_NONE = 6085,
        ID_LINK_PANO = 6086,
        ID_LINK_POPUP = 6087,
        ID_LINK_URL = 6088,
        ID_PANO_SETTINGS = 6053,
        ID_POPUP_SETTINGS = 6054,
        ID_URL_SETTINGS = 6055,
        ID_IMAGE_NORMAL = 6089,
        ID_IMAGE_OVER = 6091,
        ID_IMAGE_DOWN = 6090,
        ID_ICON_LIBRARY = 30126,
        ID_IMAGES = 30127,
        ID_NONE = 30128,
        ID_FIELD_NORMAL = 30229,
        ID_FIELD_OVER = 30230,
        ID_FIELD_DOWN = 30231,
    };
    // Largest geometry value a field takes while the scene size is unknown.
    static constexpr int GEOMETRY_LIMIT = 4000;

    // New text and hint styles become the defaults in `config`, which also remembers the
    // folder pictures came from; the scene link's previews take the proportions of the
    // skin's viewer.
    vctHotspotPropertyPnl(wxWindow* parent, vctConfig& config, const vctSkin* skin, wxWindowID id = PANEL_ID);
    ~vctHotspotPropertyPnl() override;

    // Limits the geometry to a scene of `size` pixels (before SetDataObject).
    void SetSceneSize(const wxSize& size);
    // False, changing nothing, for an empty list.
    bool SetDataObject(vctPoint* point, const std::vector<vctHotspot*>& hotspots);
    void ShowGeometry(const wxRect2DDouble& rect);

    // The actions of the controls, callable without their dialogs; each that changes the
    // picture on the canvas sends a redraw event.
    bool CommitName();
    // A geometry field (ID_X ... ID_H) after editing; false when refused.
    bool CommitGeometry(int fieldId);
    void CommitText();
    void CommitHint();
    void SetAppearanceStyle(int style);
    // Copies `path` into the scene's hotspot files and gives it to image `slot` of every
    // bound hotspot; empty `path` clears the slot.
    void SetImage(int slot, const wxString& path);
    // The three pictures of an icon of the library.
    void ApplyIcon(const wxArrayString& paths);
    void ApplyTextStyle(const vctFontInfo& font, const wxColour& colour, int align, bool wrap);
    void ApplyHintStyle(const vctFontInfo& font, const wxColour& textColour, const wxColour& borderColour,
                        const wxColour& backgroundColour);
    void EditTextStyle();
    void EditHintStyle();
    void ShowIconPicker();

    const std::vector<vctHotspot*>& GetHotspots() const { return m_hotspots; }
    wxWindow* GetControl(int id) const { return FindWindow(id); }
    wxTextCtrl* GetField(int id) const;
    wxRadioButton* GetRadio(int id) const;
    vctSimpleTransientPopup* GetIconPicker() const { return m_iconPicker; }
    void CloseIconPicker();

    void OnKillFocus(wxFocusEvent& event) override;
    void OnChar(wxKeyEvent& event) override;
    void CreateControls() override;

private:
    wxSizer* CreateGeometryRows();
    wxSizer* CreateAppearanceRows();
    wxSizer* CreateCaptionRows();
    void SendRedraw();
    wxString ProjectFolder() const;
    void ShowImageFields();
    void EnablePictureButtons(bool enable);
    wxString ChooseIconFile();
    void OnAppearance(wxCommandEvent& event);
    void OnImageButton(wxCommandEvent& event);
    void OnIconSelected(vctIconSelectedEvent& event);

    vctConfig& m_config;
    std::unique_ptr<vctHotspotLinkRows> m_links;
    vctPoint* m_point = nullptr;
    std::vector<vctHotspot*> m_hotspots;
    wxSize m_sceneSize;
    wxString m_geometryText{"1"}; // shared by the geometry validators
    vctSimpleTransientPopup* m_iconPicker = nullptr;
};
