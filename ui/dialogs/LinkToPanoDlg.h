// The scene link of a hotspot: the destination scene of any path, the time of the
// transition, and three views shown as the player will show them: where the current
// scene starts, where it turns to before leaving, and where the destination starts.
#pragma once

#include "model/Hotspot.h"

#include <wx/dialog.h>

#include <map>
#include <memory>
#include <vector>

class wxChoice;
class wxListBox;
class wxSizer;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class vctPath;
class vctPoint;
class vctSkin;

namespace PanoGLView
{
class panoInteractiveCanvas;
class ReducedPictureRead;
}

class vctLinkToPanoDlg : public wxDialog
{
public:
    enum : int
    {
        ID_PATH_CHOICE = 6092,
        ID_SCENE_LIST = 6093,
        ID_INITIAL_PAN = 6094,
        ID_END_PAN = 6095,
        ID_END_FOV = 6096,
        ID_DEST_PAN = 6097,
        ID_DURATION = 32014
    };

    vctLinkToPanoDlg(wxWindow* parent, const wxSize& previewSize, wxWindowID id = wxID_ANY,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 600));

    // Works on a copy of the hotspot's link and fills the dialog. False when the current
    // point has no path, or the stored destination path or scene is missing (logged; the
    // first path is offered with no scene chosen).
    bool Init(const vctPoint& point, const vctHotspot& hotspot);
    // The copy with the scene action taken from the controls.
    LinkDetail GetResult() const;

    // Chooses a path row or a scene row as the author would (tests and the handlers).
    void ChoosePath(int row);
    void ChooseScene(int row);
    // Takes the transition time typed so far; false (after a message) when it was not a
    // number and the stored value came back.
    bool CommitDuration();

    wxChoice* GetPathChoice() const { return m_pathChoice; }
    wxListBox* GetSceneList() const { return m_sceneList; }
    wxSpinCtrl* GetSpin(int id) const;
    wxTextCtrl* GetDurationField() const { return m_duration; }
    PanoGLView::panoInteractiveCanvas* GetPreview(int which) const { return m_previews[which]; }
    // The message shown when a panorama cannot be shown; empty when all is well.
    wxString GetStatusText() const;

private:
    // The path and scene chooser and the transition time.
    wxSizer* CreateDestinationColumn();
    // The three views with their angles, and the status line.
    wxSizer* CreatePreviewColumn(const wxSize& previewSize);
    void Fill();
    // Shows the panorama in `file` in preview `which` at the view (its first frame from
    // `firstFrame` when given); when it cannot be read, says so and leaves the preview empty.
    bool ShowPreview(int which, const wxString& file, double pan, double tilt, double fov,
                     std::shared_ptr<PanoGLView::ReducedPictureRead> firstFrame = nullptr);
    void ShowEndView();
    void ShowDestinationView();
    void OnPathChoice(wxCommandEvent& event);
    void OnSceneChoice(wxCommandEvent& event);
    void OnSpin(wxSpinEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnUpdateOk(wxUpdateUIEvent& event);
    void ReportProblem(const wxString& text);

    wxChoice* m_pathChoice = nullptr;
    wxListBox* m_sceneList = nullptr;
    wxTextCtrl* m_duration = nullptr;
    std::map<int, wxSpinCtrl*> m_spins;
    PanoGLView::panoInteractiveCanvas* m_previews[3] = {nullptr, nullptr, nullptr};
    wxStaticText* m_status = nullptr;

    LinkDetail m_link;
    double m_direction = 0;
    const vctPoint* m_point = nullptr;
    const vctPath* m_path = nullptr;
    const vctPath* m_destPath = nullptr;
    const vctPoint* m_destPoint = nullptr;
    std::vector<int> m_pathIndices; // path Index of each choice row
};

// Runs the dialog for `hotspot` of `point` and, on OK, copies the scene action into
// `link` (the hotspot's LinkDetail or a working copy of it). The previews take the
// proportions of the skin's viewer (a default without a skin). True on OK.
bool RunLinkToPanoDialog(wxWindow* parent, const vctPoint& point, const vctHotspot& hotspot, LinkDetail& link,
                         const vctSkin* skin);
