// The walkthrough direction settings of a path: its tilt limits, dragged as two lines over
// the flat panorama of its first scene, and its initial view, set by looking around in a
// panorama view of the band between those lines.
#pragma once

#include "model/DataObject.h"

#include <wx/dialog.h>
#include <wx/image.h>

class wxNotebook;
class wxBookCtrlEvent;
class wxStaticText;
class vctPath;
class vctPlayCtrlCustomButtonEvent;
class vctSkin;
class vctTiltMinMaxChangedEvent;
class PlayCtrl;

namespace Component
{
class PanoTiltEditCanvasCtrl;
}
namespace PanoGLView
{
class panoInteractiveCanvas;
class vctUpdataTextEvent;
}

class vctPathTrendSettingsDlg : public wxDialog
{
public:
    static constexpr int ID_NOTEBOOK = 6065;
    static constexpr int ID_PLAYCTRL = 6102;
    enum Page
    {
        PAGE_TILT = 0,
        PAGE_INITIAL = 1
    };

    vctPathTrendSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxSize& previewSize,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(640, 480),
                            long style = wxDEFAULT_DIALOG_STYLE);

    // Keeps the image (its pixels are shared) and shows it with the two limit rows; mode,
    // pan, tilt (positive up) and fov as stored. Nothing happens without a valid image.
    // With `file`, the image is a reduced copy of the picture in it, `sourceSize` that
    // picture's size: the limit rows count in its rows and the preview reads the file.
    bool Init(const wxImage& image, int tiltMin, int tiltMax, int mode, double pan, double tilt, double fov,
              const wxString& file = wxString(), const wxSize& sourceSize = wxSize());
    void GetTiltRange(double& tiltMin, double& tiltMax) const;
    ViewAngles GetInitialView() const { return m_view; }

    wxNotebook* GetNotebook() const { return m_notebook; }
    Component::PanoTiltEditCanvasCtrl* GetTiltCanvas() const { return m_tiltCanvas; }
    PanoGLView::panoInteractiveCanvas* GetPreview() const { return m_preview; }
    // The three value labels: pan, tilt, fov.
    wxString GetValueText(int which) const;

private:
    void OnTiltChanged(vctTiltMinMaxChangedEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnViewChanged(PanoGLView::vctUpdataTextEvent& event);
    void OnStrip(vctPlayCtrlCustomButtonEvent& event);
    // The view's field of view into the player's range; the labels show the result.
    void StoreView(double pan, double tilt, double fov);
    void EnterInitialPage();
    void LeaveInitialPage();

    wxNotebook* m_notebook = nullptr;
    Component::PanoTiltEditCanvasCtrl* m_tiltCanvas = nullptr;
    PanoGLView::panoInteractiveCanvas* m_preview = nullptr;
    wxStaticText* m_values[3] = {nullptr, nullptr, nullptr};
    wxImage m_image;
    wxString m_file;
    wxSize m_sourceSize;
    int m_mode = 3;
    ViewAngles m_view;
};

// Runs the dialog for `path` and, on OK, stores the tilt limits and the initial view in the
// path; false on Cancel. The preview takes the proportions of the skin's viewer (a default
// without a skin). The first scene's panorama is read here, a reduced copy for the limit
// lines and the preview's detail streamed from the file, so that scenes of any size the
// program accepts open at once. False without showing the dialog when the path has no
// scene or the panorama cannot be read (logged and told the author).
bool RunWalkthroughDirectionDialog(wxWindow* parent, vctPath& path, const vctSkin* skin);
