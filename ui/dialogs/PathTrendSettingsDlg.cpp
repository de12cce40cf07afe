/*
 * Edits a path's walkthrough direction in a two-page notebook. The first page drags tilt limit
 * lines over a reduced picture of the path's first scene. The second page shows that picture as an
 * interactive panorama for the initial pan, tilt and fov, moved by the mouse and the PlayCtrl
 * strip. StoreView writes the view both to m_view and to the three value labels, and leaving the
 * second page reads the labels back. RunWalkthroughDirectionDialog reads the picture in the
 * background behind a progress window, and RunDirectionDialog then runs the dialog and writes the
 * tilt range and initial view into the path on OK.
 */
#include "ui/dialogs/PathTrendSettingsDlg.h"

#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/DirectionRules.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/Skin.h"
#include "ui/controls/PanoTiltEditCanvasCtrl.h"
#include "ui/controls/PlayCtrl.h"
#include "ui/controls/ProgressDialog.h"
#include "view/PanoInteractiveCanvas.h"
#include "view/ReducedPictureRead.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <memory>

using PanoGLView::panoInteractiveCanvas;
using PanoGLView::StripMotion;

namespace
{
// The strip's motion buttons and the preview motion each drives.
bool StripMotionOf(int buttonId, StripMotion& motion)
{
    // Returns false for any other button, including reset, which OnStrip handles on its own.
    switch (buttonId)
    {
    case vctID_PLAY_LEFT: motion = StripMotion::PanLeft; return true;
    case vctID_PLAY_RIGHT: motion = StripMotion::PanRight; return true;
    case vctID_PLAY_UP: motion = StripMotion::TiltUp; return true;
    case vctID_PLAY_DOWN: motion = StripMotion::TiltDown; return true;
    case vctID_PLAY_ZOOMIN: motion = StripMotion::ZoomIn; return true;
    case vctID_PLAY_ZOOMOUT: motion = StripMotion::ZoomOut; return true;
    default: return false;
    }
}
}

vctPathTrendSettingsDlg::vctPathTrendSettingsDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxSize& previewSize, const wxPoint& pos, const wxSize& size,
                                                 long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog")
{
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);

    auto* tiltPage = new wxPanel(m_notebook);
    auto* tiltSizer = new wxBoxSizer(wxVERTICAL);
    auto* tiltHelp = new wxStaticText(tiltPage, wxID_ANY,
                                      _("Hold the left mouse button to drag the red line to set Tilt Max value, and "
                                        "the green line for Tilt Min."));
    // The wrap width is taken from the requested dialog size less a margin, because the pages have
    // no size yet.
    tiltHelp->Wrap(size.GetWidth() - 40);
    tiltSizer->Add(tiltHelp, 0, wxALL, 5);
    m_tiltCanvas = new Component::PanoTiltEditCanvasCtrl(tiltPage);
    tiltSizer->Add(m_tiltCanvas, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    tiltPage->SetSizer(tiltSizer);

    auto* viewPage = new wxPanel(m_notebook);
    viewPage->SetBackgroundColour(wxColour(236, 233, 216));
    auto* viewSizer = new wxBoxSizer(wxVERTICAL);
    auto* viewHelp = new wxStaticText(viewPage, wxID_ANY,
                                      _("Hold the left mouse button to drag the panorama, to set the initial value of "
                                        "Pan, Tilt; Scroll the mouse")
                                          + "\n"
                                          + _("scroll wheel to set the initial value of Fov, zoom in by scrolling "
                                              "forth, and zoom out by scrolling back."));
    viewHelp->Wrap(size.GetWidth() - 40);
    viewSizer->Add(viewHelp, 0, wxALL, 5);
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString captions[3] = {_("Pan:"), _("Tilt:"), _("Fov:")};
    for (int i = 0; i < 3; ++i)
    {
        valueRow->Add(new wxStaticText(viewPage, wxID_ANY, captions[i]), 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 10);
        m_values[i] = new wxStaticText(viewPage, wxID_ANY, "0", wxDefaultPosition, wxSize(40, -1));
        valueRow->Add(m_values[i], 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 4);
    }
    viewSizer->Add(valueRow, 0, wxBOTTOM, 5);
    m_preview = new panoInteractiveCanvas(viewPage, wxID_ANY, wxDefaultPosition, previewSize);
    m_preview->SetMinSize(previewSize);
    viewSizer->Add(m_preview, 0, wxALIGN_CENTRE_HORIZONTAL);
    // The strip is not kept in a member; its button events reach OnStrip through the binding on
    // the dialog below.
    viewSizer->Add(new PlayCtrl(viewPage, ID_PLAYCTRL), 0, wxALIGN_CENTRE_HORIZONTAL | wxTOP, 4);
    viewPage->SetSizer(viewSizer);

    m_notebook->AddPage(tiltPage, _("Tilt Min/Max"), true);
    m_notebook->AddPage(viewPage, _("Initial Settings"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);

    m_tiltCanvas->Bind(vctEVT_TILT_MINMAX_CHANGED, &vctPathTrendSettingsDlg::OnTiltChanged, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &vctPathTrendSettingsDlg::OnPageChanged, this);
    // The preview canvas reports view changes as vctEVT_UPDATA_TEXT, bound on the dialog.
    Bind(PanoGLView::vctEVT_UPDATA_TEXT, &vctPathTrendSettingsDlg::OnViewChanged, this);
    Bind(vctEVT_PLAYCTRL_BUTTON, &vctPathTrendSettingsDlg::OnStrip, this);
}

bool vctPathTrendSettingsDlg::Init(const wxImage& image, int tiltMin, int tiltMax, int mode, double pan, double tilt,
                                   double fov, const wxString& file, const wxSize& sourceSize)
{
    // An unusable image leaves the dialog as constructed and still returns true.
    if (!image.IsOk())
        return true;
    m_image = image;
    m_file = file;
    // Without a file the image itself is the source, so the source size is the image size and the
    // row scale below is 1.
    m_sourceSize = file.empty() ? image.GetSize() : sourceSize;
    m_tiltCanvas->SetImage(&m_image);
    // The canvas draws the reduced picture but works in source rows: a 4096-row source shown as
    // 1024 rows gives a scale of 4.0.
    m_tiltCanvas->SetRowScale(static_cast<double>(m_sourceSize.GetHeight()) / image.GetHeight());
    m_tiltCanvas->SetTiltLines(tiltMin, tiltMax);
    m_mode = mode;
    StoreView(pan, tilt, fov);
    return true;
}

void vctPathTrendSettingsDlg::GetTiltRange(double& tiltMin, double& tiltMax) const
{
    m_tiltCanvas->GetTiltLines(tiltMin, tiltMax);
}

wxString vctPathTrendSettingsDlg::GetValueText(int which) const
{
    // Clamping to 0..2 keeps any index inside the three labels.
    return m_values[std::clamp(which, 0, 2)]->GetLabel();
}

void vctPathTrendSettingsDlg::StoreView(double pan, double tilt, double fov)
{
    m_view.pan = pan;
    m_view.tilt = tilt;
    // Only fov is clamped, to the player's range; pan and tilt are stored as given. The labels
    // show integers truncated toward zero.
    m_view.fov = std::clamp(fov, PLAYER_FOV_MIN, PLAYER_FOV_MAX);
    const double shown[3] = {m_view.pan, m_view.tilt, m_view.fov};
    for (int i = 0; i < 3; ++i)
        m_values[i]->SetLabel(wxString::Format("%d", static_cast<int>(shown[i])));
}

void vctPathTrendSettingsDlg::OnTiltChanged(vctTiltMinMaxChangedEvent& event)
{
    // Moving a tilt line resets pan and tilt to 0 and derives fov from the band between the lines
    // and the source width.
    StoreView(0, 0, FovOfTiltBand(event.bottomRow, event.topRow, m_sourceSize.GetWidth()));
}

void vctPathTrendSettingsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // Going from tilt to initial loads the preview, and the reverse clears it; Skip lets the
    // notebook finish the change.
    if (event.GetOldSelection() == PAGE_TILT && event.GetSelection() == PAGE_INITIAL)
        EnterInitialPage();
    else if (event.GetOldSelection() == PAGE_INITIAL && event.GetSelection() == PAGE_TILT)
        LeaveInitialPage();
    event.Skip();
}

void vctPathTrendSettingsDlg::EnterInitialPage()
{
    if (!m_image.IsOk())
        return;
    double bottom = 0, top = 0;
    m_tiltCanvas->GetTiltLines(bottom, top);
    const int topRow = static_cast<int>(top);
    const int bottomRow = static_cast<int>(bottom);
    // There is a band unless the lines sit at row 0 and at the source height. For example, lines
    // at 200 and 1800 on 2000 rows load 1600 rows starting at row 200; crossed lines, where bottom
    // <= top, fall back to all rows.
    const bool band = topRow != 0 || bottomRow != m_sourceSize.GetHeight();
    const int firstRow = band && bottomRow > topRow ? topRow : 0;
    const int rowCount = band && bottomRow > topRow ? bottomRow - topRow : m_sourceSize.GetHeight();
    PictureProblem problem;
    if (m_file.empty())
        m_preview->LoadPanorama(m_image, firstRow, rowCount);
    else if (!m_preview->LoadPanoramaFile(m_file, &problem, firstRow, rowCount))
        VctLogMessage("Walkthrough direction: " + problem.text);
    m_preview->EnforceLimits(band || m_mode == 3);
    // Tilt is negated for the canvas, matching the sign used when the labels are read back.
    m_preview->ShowView(m_view.pan, -m_view.tilt, m_view.fov);
}

void vctPathTrendSettingsDlg::LeaveInitialPage()
{
    m_preview->ClearPanorama();
    long values[3] = {0, 0, 0};
    // The labels hold the last view shown, so they are read back as the stored view; any fractions
    // from the canvas are already lost.
    for (int i = 0; i < 3; ++i)
        m_values[i]->GetLabel().ToLong(&values[i]);
    StoreView(values[0], values[1], values[2]);
}

void vctPathTrendSettingsDlg::OnViewChanged(PanoGLView::vctUpdataTextEvent& event)
{
    StoreView(event.pan, event.tilt, event.fov);
}

void vctPathTrendSettingsDlg::OnStrip(vctPlayCtrlCustomButtonEvent& event)
{
    // A press starts a motion and the release stops it; reset has its own press and release pair.
    const bool pressed = event.GetState() == vctBUTTON_STATE_PRESSED;
    StripMotion motion;
    if (StripMotionOf(event.GetButtonId(), motion))
    {
        if (pressed)
            m_preview->StripMotionPressed(motion);
        else
            m_preview->StripMotionReleased();
    }
    else if (event.GetButtonId() == vctID_PLAY_RESET)
    {
        if (pressed)
            m_preview->StripResetPressed();
        else
            m_preview->StripResetReleased();
    }
    // Focus moves back to the preview after every strip button event.
    m_preview->SetFocus();
}

namespace
{
// The picture the limit lines are drawn over is at least this high (decoded reduced).
constexpr int TILT_PICTURE_MIN_HEIGHT = 1024;

bool RunDirectionDialog(wxWindow* parent, vctPath& path, const wxImage& picture, const wxString& file,
                        const wxSize& sourceSize, const vctSkin* skin)
{
    const vctMap* map = path.GetMap();
    int tiltMin = static_cast<int>(path.TiltMin);
    int tiltMax = static_cast<int>(path.TiltMax);
    // The mode is worked out from the raw tilt values, before NormaliseTiltRows changes them in
    // place.
    const int mode = WalkthroughDirectionMode(map ? map->PanoType : PANO_TYPE_CYLINDRICAL, tiltMin, tiltMax,
                                              sourceSize.GetHeight());
    NormaliseTiltRows(tiltMin, tiltMax, sourceSize.GetHeight());

    vctPathTrendSettingsDlg dialog(parent, wxID_ANY, _("Walkthrough Direction Settings"),
                                   DirectionPreviewSize(skin ? skin->GetSceneViewerSize() : wxSize()));
    dialog.Init(picture, tiltMin, tiltMax, mode, path.PanInit, path.TiltInit, path.FovInit, file, sourceSize);
    dialog.CentreOnScreen();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The path is written only on OK; Cancel leaves it untouched.
    dialog.GetTiltRange(path.TiltMin, path.TiltMax);
    const ViewAngles view = dialog.GetInitialView();
    path.PanInit = view.pan;
    path.TiltInit = view.tilt;
    path.FovInit = view.fov;
    return true;
}

// Waits for `read`; after a second a progress window offers Cancel. The decoder reports no
// progress, so the gauge follows the time a decode of `fileBytes` is expected to take.
// False when the author cancelled.
bool WaitForPicture(wxWindow* parent, PanoGLView::ReducedPictureRead& read, wxFileOffset fileBytes)
{
    // For example, a 20 MB file is expected to take 0.5 s, so once the window appears at 1 s the
    // gauge shows 95 at once; a 400 MB file shows 25 at 2.5 s.
    constexpr double BYTES_PER_SECOND = 40e6;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Component::vctProgressDialog> progress;
    while (!read.IsDone())
    {
        // Polls every 20 ms, and the progress window is created only after more than one second.
        wxMilliSleep(20);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!progress && seconds > 1)
            progress = std::make_unique<Component::vctProgressDialog>(
                UserMessageTitle(), _("Loading images..."), 100, parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        // A false return from Update is taken as Cancel and ends the wait.
        if (progress
            && !progress->Update(std::min(95, static_cast<int>(100 * seconds * BYTES_PER_SECOND / std::max<wxFileOffset>(fileBytes, 1)))))
            return false;
    }
    return true;
}
}

bool RunWalkthroughDirectionDialog(wxWindow* parent, vctPath& path, const vctSkin* skin)
{
    // The first point's picture stands for the whole path.
    const vctPoint* first = path.GetPoint(0);
    const wxString file = first ? first->GetFilePath() : wxString();
    PictureFacts facts;
    wxImage reduced;
    // Without a first point, or when the picture's facts cannot be read, nothing is decoded and
    // the error branch below runs.
    if (first && ReadPictureFacts(file, facts))
    {
        PanoGLView::ReducedPictureRead read(file, TILT_PICTURE_MIN_HEIGHT);
        // Cancelling returns false without any message.
        if (!WaitForPicture(parent, read, static_cast<wxFileOffset>(wxFileName::GetSize(file).GetValue())))
            return false;
        reduced = read.Result();
    }
    if (!reduced.IsOk())
    {
        VctLogMessage("can not load the first image in this path");
        ShowUserMessage(wxString::Format(_("The panorama of the first scene of this path cannot be read:\n%s"), file),
                        wxOK | wxICON_INFORMATION);
        return false;
    }
    // facts.size is the full source size, which the dialog uses for the row scale and the tilt
    // bands.
    return RunDirectionDialog(parent, path, reduced, file, facts.size, skin);
}
