// The two panels of the hotspot dialog's property pane: the scene panel while no hotspot is
// selected, the hotspot panel for the selected hotspots. Both tell the dialog what to
// redraw or select with vctHotspotEvent.
#pragma once

#include "base/FontInfo.h"
#include "ui/panels/PropertyPnlBase.h"

#include <wx/colour.h>
#include <wx/geometry.h>

#include <vector>

class vctHotspot;
class vctIconSelectedEvent;
class vctPoint;
class vctSimpleTransientPopup;
class vctSmallTextListCtrl;
class wxCustomBmpButton;
class wxGenericHyperlinkCtrl;
class wxHyperlinkEvent;
class wxListEvent;
class wxRadioButton;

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

    explicit vctHotspotPropertyPnl(wxWindow* parent, wxWindowID id = PANEL_ID);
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
    void SetLinkType(int type);
    void ApplyPopupLink(const wxString& imageName, int sizeType, int width, int height);
    void ApplyUrlLink(const wxString& address, int target, const wxString& frameName);
    // Opens the dialog of link `type` (1 scene, 2 pop-up picture, 3 address) for the
    // first hotspot.
    void EditLink(int type);
    void EditTextStyle();
    void EditHintStyle();
    void ShowIconPicker();

    const std::vector<vctHotspot*>& GetHotspots() const { return m_hotspots; }
    wxWindow* GetControl(int id) const { return FindWindow(id); }
    wxTextCtrl* GetField(int id) const;
    wxRadioButton* GetRadio(int id) const;
    wxGenericHyperlinkCtrl* GetLink(int id) const;
    vctSimpleTransientPopup* GetIconPicker() const { return m_iconPicker; }
    void CloseIconPicker();

    void OnKillFocus(wxFocusEvent& event) override;
    void OnChar(wxKeyEvent& event) override;
    void CreateControls() override;

private:
    void SendRedraw();
    wxString ProjectFolder() const;
    void ShowImageFields();
    void ShowLinkLabels();
    void ShowLinkType(int type, bool enabled);
    void EnablePictureButtons(bool enable);
    wxString ChooseIconFile();
    void OnAppearance(wxCommandEvent& event);
    void OnImageButton(wxCommandEvent& event);
    void OnLinkRadio(wxCommandEvent& event);
    void OnLinkSettings(wxHyperlinkEvent& event);
    void OnIconSelected(vctIconSelectedEvent& event);

    vctPoint* m_point = nullptr;
    std::vector<vctHotspot*> m_hotspots;
    wxSize m_sceneSize;
    wxString m_geometryText{"1"}; // shared by the geometry validators
    vctSimpleTransientPopup* m_iconPicker = nullptr;
};
