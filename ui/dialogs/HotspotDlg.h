// The hotspot dialog: the panorama of one scene with its hotspots on the left, the scene or
// hotspot properties on the right. It edits the point's hotspots in place and puts them
// back as they were when it is cancelled.
#pragma once

#include <wx/dialog.h>
#include <wx/geometry.h>

#include <string>
#include <vector>

class vctConfig;
class vctFoldPanel;
class vctFoldPanelBar;
class vctHotspotEvent;
class vctHotspotPropertyPnl;
class vctPoint;
class vctScenePropertyPnl;
class vctSkin;
class vctZoomEvent;
class wxComboBox;
class wxCustomBmpButton;

namespace Component
{
class HotspotCanvasCtrl;
}

class vctHotspotDlg : public wxDialog
{
public:
    enum : int
    {
        ID_ZOOM = 6074,
        ID_ADD = 6075,
        ID_DELETE = 31614,
        ID_LIBRARY = 31615,
    };
    // Which panel ShowPropertyPanel shows.
    enum : int
    {
        PANEL_SCENE = 4,
        PANEL_HOTSPOT = 5,
    };

    // The panels' link dialogs remember their folders and the default styles in `config`;
    // the scene link's previews take the proportions of the skin's viewer.
    vctHotspotDlg(wxWindow* parent, vctConfig& config, const vctSkin* skin, wxWindowID id = wxID_ANY,
                  const wxString& title = _("Hotspot Settings"),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(850, 600),
                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxCLIP_CHILDREN);

    // Shows the point's scene (its panorama read from its file) at 100 %.
    bool SetPoint(vctPoint* point);
    // The scene's name or hotspots differ from what they were when SetPoint bound them.
    bool HasChanges() const;
    // The close box and Escape: unchanged, the dialog ends as cancelled; changed, it asks
    // whether to keep the changes (ends as OK), drop them (cancelled) or go on editing.
    void CloseAsking();
    void ShowPropertyPanel(int kind);

    // The zoom box's entry: "Best Fit" or a percentage ("4%", "250"); false for text that
    // is no number.
    bool ApplyZoomText(const wxString& text);

    Component::HotspotCanvasCtrl* GetCanvas() const { return m_canvas; }
    wxComboBox* GetZoomBox() const { return m_zoom; }
    wxCustomBmpButton* GetAddButton() const { return m_add; }
    vctScenePropertyPnl* GetScenePanel() const { return m_scenePanel; }
    vctHotspotPropertyPnl* GetHotspotPanel() const { return m_hotspotPanel; }

private:
    void CreateControls();
    void AddHotspot(const wxPoint2DDouble& position, const wxRect2DDouble& drawn);
    void OnHotspot(vctHotspotEvent& event);
    void OnZoomed(vctZoomEvent& event);
    void OnZoomChoice(wxCommandEvent& event);
    void OnZoomEnter(wxCommandEvent& event);
    void OnAddToggle(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnLibrary(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    vctConfig& m_config;
    const vctSkin* m_skin;
    vctPoint* m_point = nullptr;
    std::string m_boundState; // the scene as bound, in its saved form
    Component::HotspotCanvasCtrl* m_canvas = nullptr;
    vctFoldPanelBar* m_foldBar = nullptr;
    vctFoldPanel* m_properties = nullptr;
    vctScenePropertyPnl* m_scenePanel = nullptr;
    vctHotspotPropertyPnl* m_hotspotPanel = nullptr;
    wxComboBox* m_zoom = nullptr;
    wxCustomBmpButton* m_add = nullptr;
    std::vector<wxWindow*> m_retiredPanels; // replaced panels, children until destroyed
};

// Opens the hotspot dialog on `point`, modally; the point's hotspots and name keep the
// dialog's changes on OK and are put back as they were on Cancel. The dialog's return
// code (wxID_OK or wxID_CANCEL).
int EditPointHotspots(wxWindow* parent, vctPoint* point, vctConfig& config, const vctSkin* skin);
