/*
 * Builds and runs the dialog that edits a hotspot's scene link. The left column holds a path
 * chooser and a scene list; the right column holds three read-only panorama previews with pan and
 * field-of-view spinners. Init copies the hotspot's LinkDetail into m_link, finds the destination
 * path and point, and Fill loads the controls and previews from that state. The choice, list and
 * spin handlers then update m_link, m_destPath and m_destPoint and re-aim the previews. On OK the
 * typed duration is committed before the dialog closes, GetResult merges m_link with the control
 * values, and RunLinkToPanoDialog copies the result field by field into the caller's LinkDetail.
 */
#include "ui/dialogs/LinkToPanoDlg.h"

#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/LinkRules.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/Skin.h"
#include "ui/dialogs/LinkDlgs.h"
#include "view/PanoInteractiveCanvas.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>


using PanoGLView::panoInteractiveCanvas;

namespace
{
// Index into m_previews, in the same order as the three sections CreatePreviewColumn builds.
enum Preview
{
    PREVIEW_INITIAL = 0,
    PREVIEW_END = 1,
    PREVIEW_DESTINATION = 2
};

// An angle equal to ANGLE_NOT_SET means the link never stored that angle; the comparison is exact,
// with no tolerance.
bool IsUnset(double angle)
{
    return angle == ANGLE_NOT_SET;
}
}

// Both columns are built before any binding, because the handlers attach to controls the Create
// methods allocate. The spin handler is bound on the dialog itself, so one handler receives every
// spinner's events and tells them apart by control id.
vctLinkToPanoDlg::vctLinkToPanoDlg(wxWindow* parent, const wxSize& previewSize, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size)
    : wxDialog(parent, id, _("Link To Pano"), pos, size, wxDEFAULT_DIALOG_STYLE)
{
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(CreateDestinationColumn(), 0, wxEXPAND | wxALL, 6);
    body->Add(CreatePreviewColumn(previewSize), 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);

    m_pathChoice->Bind(wxEVT_CHOICE, &vctLinkToPanoDlg::OnPathChoice, this);
    m_sceneList->Bind(wxEVT_LISTBOX, &vctLinkToPanoDlg::OnSceneChoice, this);
    Bind(wxEVT_SPINCTRL, &vctLinkToPanoDlg::OnSpin, this);
    // Commits the typed duration whenever the field loses focus; Skip lets wx's own focus handling
    // run as well.
    m_duration->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        CommitDuration();
        event.Skip();
    });
    // Bound for wxID_OK only, so OnOk can swallow the click and keep the dialog open when the
    // duration is invalid.
    Bind(wxEVT_BUTTON, &vctLinkToPanoDlg::OnOk, this, wxID_OK);
    // Update-UI events keep OK disabled while no scene is selected.
    Bind(wxEVT_UPDATE_UI, &vctLinkToPanoDlg::OnUpdateOk, this, wxID_OK);
}

wxSizer* vctLinkToPanoDlg::CreateDestinationColumn()
{
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pathChoice = new wxChoice(this, ID_PATH_CHOICE);
    left->Add(m_pathChoice, 0, wxEXPAND | wxBOTTOM, 4);
    m_sceneList = new wxListBox(this, ID_SCENE_LIST, wxDefaultPosition, wxSize(140, 260), 0, nullptr,
                                wxLB_SINGLE | wxLB_ALWAYS_SB);
    left->Add(m_sceneList, 1, wxEXPAND | wxBOTTOM, 8);
    left->Add(new wxStaticText(this, wxID_ANY, _("Transition Effect:")), 0, wxBOTTOM, 2);
    auto* effect = new wxStaticText(this, wxID_ANY, _("Walkthrough + Everyscape"));
    effect->SetFont(wxFont(9, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Times New Roman"));
    left->Add(effect, 0, wxBOTTOM, 6);
    left->Add(new wxStaticLine(this), 0, wxEXPAND | wxBOTTOM, 6);
    auto* durationRow = new wxBoxSizer(wxHORIZONTAL);
    durationRow->Add(new wxStaticText(this, wxID_ANY, _("Transition Duration:")), 0, wxALIGN_CENTRE_VERTICAL);
    // The field starts at "2" only until Fill writes the stored transition time.
    m_duration = new wxTextCtrl(this, ID_DURATION, "2", wxDefaultPosition, wxSize(40, -1));
    durationRow->Add(m_duration, 0, wxLEFT | wxRIGHT, 4);
    durationRow->Add(new wxStaticText(this, wxID_ANY, "s"), 0, wxALIGN_CENTRE_VERTICAL);
    left->Add(durationRow);
    return left;
}

wxSizer* vctLinkToPanoDlg::CreatePreviewColumn(const wxSize& previewSize)
{
    // One row per preview section; a fovId of 0 means the section gets no Fov spinner, so only the
    // end section has one.
    struct Section
    {
        wxString caption;
        int panId;
        int fovId;
    };
    const Section sections[3] = {{_("Initial location of current scene"), ID_INITIAL_PAN, 0},
                                 {_("End location of current scene"), ID_END_PAN, ID_END_FOV},
                                 {_("Initial location of destination scene"), ID_DEST_PAN, 0}};
    auto* right = new wxBoxSizer(wxHORIZONTAL);
    // Separators go only between sections, so three sections get two ">>" labels.
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            right->Add(new wxStaticText(this, wxID_ANY, ">>"), 0, wxALIGN_CENTRE_VERTICAL | wxLEFT | wxRIGHT, 4);
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* caption = new wxStaticText(this, wxID_ANY, sections[i].caption);
        caption->Wrap(previewSize.GetWidth());
        column->Add(caption, 0, wxBOTTOM, 4);
        m_previews[i] = new panoInteractiveCanvas(this, wxID_ANY, wxDefaultPosition, previewSize);
        m_previews[i]->SetMinSize(previewSize);
        // The previews only display views; angles change through the spinners.
        m_previews[i]->SetInputEnabled(false);
        column->Add(m_previews[i], 0, wxBOTTOM, 4);
        auto* fields = new wxFlexGridSizer(2, 4, 4);
        fields->Add(new wxStaticText(this, wxID_ANY, _("Pan:")), 0, wxALIGN_CENTRE_VERTICAL);
        // Each spinner is stored in m_spins under its own control id, the same id that OnSpin
        // switches on and GetSpin looks up.
        m_spins[sections[i].panId] =
            new wxSpinCtrl(this, sections[i].panId, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -180, 180, 0);
        fields->Add(m_spins[sections[i].panId]);
        if (sections[i].fovId)
        {
            fields->Add(new wxStaticText(this, wxID_ANY, _("Fov:")), 0, wxALIGN_CENTRE_VERTICAL);
            m_spins[sections[i].fovId] =
                new wxSpinCtrl(this, sections[i].fovId, "90", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 10, 150, 90);
            fields->Add(m_spins[sections[i].fovId]);
        }
        column->Add(fields);
        right->Add(column, 0, wxALIGN_TOP);
    }
    // The initial pan always follows the hotspot direction worked out in Init, so its spinner only
    // displays that value.
    m_spins[ID_INITIAL_PAN]->Disable();

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    rightColumn->Add(right);
    // Stays empty until ReportProblem writes to it.
    m_status = new wxStaticText(this, wxID_ANY, wxString());
    m_status->SetForegroundColour(*wxRED);
    rightColumn->Add(m_status, 0, wxTOP, 8);
    return rightColumn;
}

wxSpinCtrl* vctLinkToPanoDlg::GetSpin(int id) const
{
    const auto found = m_spins.find(id);
    // Returns nullptr for any id without a spinner, such as ID_PATH_CHOICE.
    return found == m_spins.end() ? nullptr : found->second;
}

wxString vctLinkToPanoDlg::GetStatusText() const
{
    return m_status->GetLabel();
}

void vctLinkToPanoDlg::ReportProblem(const wxString& text)
{
    // Appends each message on a new line instead of replacing the text, so an OpenGL message and a
    // read failure can both stay visible; Layout makes room for the extra lines.
    m_status->SetLabel(m_status->GetLabel().empty() ? text : m_status->GetLabel() + "\n" + text);
    Layout();
}

bool vctLinkToPanoDlg::Init(const vctPoint& point, const vctHotspot& hotspot)
{
    // Keeps pointers, not copies, so the point and its path must outlive the dialog.
    m_point = &point;
    m_path = point.GetPath();
    const vctMap* map = m_path ? m_path->GetMap() : nullptr;
    // With no map, or a map with no paths, there is nothing to choose, and the controls are left
    // unfilled.
    if (!map || map->GetPathCount() == 0)
        return false;
    m_link = hotspot.GetLinkDetail();
    // The direction uses the project scene width when it is positive, else this point's own width.
    const int sceneWidth = map->ProjectSceneWidth > 0 ? map->ProjectSceneWidth : point.GetWidth();
    m_direction = HotspotDirection(hotspot.GetX(), hotspot.GetExtentWidth(), sceneWidth);

    bool found = true;
    m_destPath = map->FindPathByIndex(m_link.DestPathIndex);
    m_destPoint = m_destPath ? m_destPath->FindPointById(m_link.DestSceneID) : nullptr;
    // A stored destination that cannot be found is logged rather than treated as fatal.
    if (!m_destPath)
    {
        VctLogMessage(wxString::Format("Path Index %d may be not exist.", m_link.DestPathIndex));
        found = false;
    }
    else if (!m_destPoint)
    {
        VctLogMessage(wxString::Format("Point Id %d may be not exist.", m_link.DestSceneID));
        found = false;
    }
    if (!found)
    {
        // front() is safe here because GetPathCount() was checked to be non-zero above. With no
        // scene selected, OK stays disabled until the author picks one.
        m_destPath = map->GetPaths().front().get();
        m_destPoint = nullptr;
    }
    // Fill runs even when the destination was not found, so the author can still choose a new one.
    Fill();
    return found;
}

void vctLinkToPanoDlg::Fill()
{
    // A link never made has no views of its own yet: it starts from the hotspot's
    // direction and the path's initial field of view.
    const bool neverLinked = m_link.DestSceneID < 0;
    // A link that was never made ignores any stored end view. For example, DestSceneID -1 with
    // SrcPan2 30 still starts the end view at m_direction.
    const double endPan = IsUnset(m_link.SrcPan2) || neverLinked ? m_direction : m_link.SrcPan2;
    const double endFov = IsUnset(m_link.SrcFov2) || neverLinked ? m_path->FovInit : m_link.SrcFov2;
    // DestPan is used only when the destination point was found; otherwise the destination view
    // starts at pan 0.
    const double destPan = m_destPoint && !IsUnset(m_link.DestPan) ? m_link.DestPan : 0.0;

    m_pathChoice->Clear();
    m_pathIndices.clear();
    for (const auto& path : m_path->GetMap()->GetPaths())
    {
        m_pathChoice->Append(path->GetName());
        // m_pathIndices is kept in step with the rows, which GetResult and ChoosePath rely on to
        // turn a row back into a path Index.
        m_pathIndices.push_back(path->GetIndex());
        if (path.get() == m_destPath)
            m_pathChoice->SetSelection(m_pathChoice->GetCount() - 1);
    }
    m_sceneList->Clear();
    for (const auto& scene : m_destPath->GetPoints())
        m_sceneList->Append(scene->GetName());
    if (m_destPoint)
        m_sceneList->SetSelection(m_destPoint->GetIndex());
    // ChangeValue, unlike SetValue, sends no text-change event while the field is being filled.
    m_duration->ChangeValue(wxString::Format("%d", m_link.DestTransitionTime));

    // The spinners hold integers, so angles are truncated toward zero: 37.8 becomes 37.
    m_spins[ID_INITIAL_PAN]->SetValue(static_cast<int>(m_direction));
    m_spins[ID_END_PAN]->SetValue(static_cast<int>(endPan));
    m_spins[ID_END_FOV]->SetValue(static_cast<int>(endFov));
    m_spins[ID_DEST_PAN]->SetValue(static_cast<int>(destPan));

    // The current scene's reduced picture is read once for both of its views.
    const auto current = PanoGLView::StartFirstFrameRead(m_point->GetFilePath());
    // Tilt is negated for the canvas. The end preview is tried only if the initial one loaded,
    // since both read the same file; a read failure is therefore reported once.
    if (ShowPreview(PREVIEW_INITIAL, m_point->GetFilePath(), m_direction, -m_path->TiltInit, m_path->FovInit, current))
        ShowPreview(PREVIEW_END, m_point->GetFilePath(), endPan, -m_path->TiltInit, endFov, current);
    if (m_destPoint)
        ShowDestinationView();
}

bool vctLinkToPanoDlg::ShowPreview(int which, const wxString& file, double pan, double tilt, double fov,
                                   std::shared_ptr<PanoGLView::ReducedPictureRead> firstFrame)
{
    if (!m_previews[which]->IsGLReady())
        ReportProblem(_("The panorama cannot be shown: OpenGL is not available on this display."));
    PictureProblem problem;
    // firstFrame is taken by value and moved on, so the caller's own shared_ptr still serves the
    // second preview.
    if (!m_previews[which]->LoadPanoramaFile(file, &problem, 0, 0, std::move(firstFrame)))
    {
        VctLogMessage("Can not load file from" + file + ": " + problem.text);
        ReportProblem(wxString::Format(_("The panorama %s cannot be read."), file));
        return false;
    }
    m_previews[which]->ShowView(pan, tilt, fov);
    return true;
}

void vctLinkToPanoDlg::ShowEndView()
{
    // Re-aims the end preview, which is already loaded; tilt stays at the path's initial tilt
    // because the dialog has no tilt spinner.
    m_previews[PREVIEW_END]->ShowView(m_spins[ID_END_PAN]->GetValue(), -m_path->TiltInit,
                                      m_spins[ID_END_FOV]->GetValue());
}

void vctLinkToPanoDlg::ShowDestinationView()
{
    // Once the panorama is loaded only the view changes. The file is read again only after
    // ChoosePath or ChooseScene has cleared the preview.
    if (m_previews[PREVIEW_DESTINATION]->IsLoaded() || !m_destPoint)
    {
        m_previews[PREVIEW_DESTINATION]->ShowView(m_spins[ID_DEST_PAN]->GetValue(), -m_destPath->TiltInit,
                                                  m_destPath->FovInit);
        return;
    }
    ShowPreview(PREVIEW_DESTINATION, m_destPoint->GetFilePath(), m_spins[ID_DEST_PAN]->GetValue(),
                -m_destPath->TiltInit, m_destPath->FovInit);
}

void vctLinkToPanoDlg::ChoosePath(int row)
{
    const vctMap* map = m_path->GetMap();
    // Rows outside the list are ignored, including wxNOT_FOUND (-1).
    if (row < 0 || row >= static_cast<int>(m_pathIndices.size()))
        return;
    m_pathChoice->SetSelection(row);
    const vctPath* chosen = map->FindPathByIndex(m_pathIndices[static_cast<size_t>(row)]);
    // Choosing the current path again keeps the chosen scene and its preview.
    if (!chosen || chosen == m_destPath)
        return;
    m_destPath = chosen;
    // A new path drops the scene, which disables OK until a scene is chosen, and empties the
    // destination preview.
    m_destPoint = nullptr;
    m_sceneList->Clear();
    for (const auto& scene : m_destPath->GetPoints())
        m_sceneList->Append(scene->GetName());
    m_previews[PREVIEW_DESTINATION]->ClearPanorama();
}

void vctLinkToPanoDlg::ChooseScene(int row)
{
    const vctPoint* chosen = m_destPath ? m_destPath->GetPoint(row) : nullptr;
    // A row for which GetPoint returns no point is ignored.
    if (!chosen)
        return;
    m_sceneList->SetSelection(row);
    if (chosen == m_destPoint)
        return;
    m_destPoint = chosen;
    m_previews[PREVIEW_DESTINATION]->ClearPanorama();
    // A new scene starts at its path's PanInit, written both to the spinner and to m_link.
    m_spins[ID_DEST_PAN]->SetValue(static_cast<int>(m_destPath->PanInit));
    m_link.DestPan = m_destPath->PanInit;
    // The preview was just cleared, so this call loads the new scene's file.
    ShowDestinationView();
}

bool vctLinkToPanoDlg::CommitDuration()
{
    int seconds = 0;
    switch (ParseTransitionTime(m_duration->GetValue(), seconds))
    {
    case DurationCheck::Valid:
        m_link.DestTransitionTime = seconds;
        return true;
    // An out-of-range entry is accepted with a notice; the number ParseTransitionTime wrote to
    // seconds is stored and replaces the typed text.
    case DurationCheck::OutOfRange:
        ShowUserMessage(_("Out of range!"), wxOK | wxICON_INFORMATION);
        m_link.DestTransitionTime = seconds;
        m_duration->ChangeValue(wxString::Format("%d", seconds));
        return true;
    case DurationCheck::Invalid:
        break;
    }
    // Invalid text brings back the last committed time and returns false, which stops OnOk from
    // closing the dialog.
    ShowUserMessage(_("Invalid value!"), wxOK | wxICON_INFORMATION);
    m_duration->ChangeValue(wxString::Format("%d", m_link.DestTransitionTime));
    return false;
}

LinkDetail vctLinkToPanoDlg::GetResult() const
{
    // Starting from m_link passes through unchanged the fields the dialog never edits, such as
    // SrcPan1, SrcTilt1 and SrcFov1.
    LinkDetail result = m_link;
    const int row = m_pathChoice->GetSelection();
    if (row >= 0 && row < static_cast<int>(m_pathIndices.size()))
        result.DestPathIndex = m_pathIndices[static_cast<size_t>(row)];
    const vctPoint* scene = m_destPath ? m_destPath->GetPoint(m_sceneList->GetSelection()) : nullptr;
    // When the selection gives no point, DestSceneID is written as -1.
    result.DestSceneID = scene ? scene->PointID : -1;
    // at() is used because this method is const, and operator[] could insert.
    result.SrcPan2 = m_spins.at(ID_END_PAN)->GetValue();
    result.SrcFov2 = m_spins.at(ID_END_FOV)->GetValue();
    result.DestPan = m_spins.at(ID_DEST_PAN)->GetValue();
    // The tilts and the destination's field of view the previews show, so that the
    // player shows the same views.
    result.SrcTilt2 = m_path->TiltInit;
    // Without a scene, DestTilt and DestFov keep the values they had in m_link.
    if (scene)
    {
        result.DestTilt = m_destPath->TiltInit;
        result.DestFov = m_destPath->FovInit;
    }
    return result;
}

void vctLinkToPanoDlg::OnPathChoice(wxCommandEvent& event)
{
    ChoosePath(event.GetSelection());
}

void vctLinkToPanoDlg::OnSceneChoice(wxCommandEvent& event)
{
    ChooseScene(event.GetSelection());
}

void vctLinkToPanoDlg::OnSpin(wxSpinEvent& event)
{
    // Each spinner both updates m_link and re-aims its preview. The initial pan spinner is
    // disabled, so only unknown ids fall to the default branch, which passes the event on.
    switch (event.GetId())
    {
    case ID_END_PAN:
        m_link.SrcPan2 = event.GetPosition();
        ShowEndView();
        break;
    case ID_END_FOV:
        m_link.SrcFov2 = event.GetPosition();
        ShowEndView();
        break;
    case ID_DEST_PAN:
        m_link.DestPan = event.GetPosition();
        ShowDestinationView();
        break;
    default:
        event.Skip();
    }
}

void vctLinkToPanoDlg::OnOk(wxCommandEvent& event)
{
    // Skip lets the default OK handling close the dialog; without it the click is consumed and the
    // field shows the restored value.
    if (CommitDuration())
        event.Skip();
}

void vctLinkToPanoDlg::OnUpdateOk(wxUpdateUIEvent& event)
{
    // A link must name a scene that exists.
    event.Enable(m_sceneList->GetSelection() != wxNOT_FOUND);
}

bool RunLinkToPanoDialog(wxWindow* parent, const vctPoint& point, const vctHotspot& hotspot, LinkDetail& link,
                         const vctSkin* skin)
{
    // The preview size is derived from the skin's viewer size, or from an empty wxSize when there
    // is no skin.
    vctLinkToPanoDlg dialog(parent, LinkPreviewSize(skin ? skin->GetSceneViewerSize() : wxSize()));
    dialog.Init(point, hotspot);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const LinkDetail result = dialog.GetResult();
    // Copies field by field, so any other LinkDetail members of `link` keep their values.
    link.DestPathIndex = result.DestPathIndex;
    link.DestSceneID = result.DestSceneID;
    link.DestTransitionTime = result.DestTransitionTime;
    link.SrcPan1 = result.SrcPan1;
    link.SrcTilt1 = result.SrcTilt1;
    link.SrcFov1 = result.SrcFov1;
    link.SrcPan2 = result.SrcPan2;
    link.SrcTilt2 = result.SrcTilt2;
    link.SrcFov2 = result.SrcFov2;
    link.DestPan = result.DestPan;
    link.DestTilt = result.DestTilt;
    link.DestFov = result.DestFov;
    VctLogMessage(wxString::Format("Init dest pan value is:%f", link.DestPan), 5);
    return true;
}

bool EditSceneLink(wxWindow* parent, vctPoint* point, vctHotspot* hotspot, const vctSkin* skin)
{
    // A null point or hotspot returns false without opening the dialog; on OK the dialog writes
    // into the hotspot's own LinkDetail.
    return point && hotspot && RunLinkToPanoDialog(parent, *point, *hotspot, hotspot->GetLinkDetail(), skin);
}
