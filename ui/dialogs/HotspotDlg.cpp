/*
 * Runs the modal editor for one scene's hotspots. A zoomable canvas sits on the left, and a
 * fold-bar pane on the right holds either the scene's or the selected hotspots' property panel.
 * The canvas and the panels report through hotspot and zoom events; the dialog turns these into
 * changes to the scene, swaps the property panel and keeps the zoom box in step. SetPoint must run
 * before the dialog is shown: it records a serialized copy of the scene's name and hotspots, and
 * closing compares against that copy to decide whether to ask. EditPointHotspots wraps the dialog
 * and puts the snapshot back whenever it does not end with OK.
 */
#include "ui/dialogs/HotspotDlg.h"

#include "base/AppPaths.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "base/RuntimeLog.h"
#include "model/Hotspot.h"
#include "model/IconLib.h"
#include "model/Path.h"
#include "model/Point.h"
#include "ui/art/DialogArt.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/dialogs/HotspotPropertyPnl.h"
#include "ui/dialogs/LinkDlgs.h"
#include "ui/dialogs/ManageIconLibDlg.h"
#include "ui/dialogs/ScenePropertyPnl.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace
{
const wxColour CAPTION_FIRST(155, 208, 220);
const wxColour CAPTION_SECOND(110, 163, 191);
constexpr int PANEL_SPACING = 5;
// Limits for typed zoom values; a value outside them is clamped, not rejected.
constexpr int MIN_ZOOM_PERCENT = 3;
constexpr int MAX_ZOOM_PERCENT = 800;

// The first entry is special: ApplyZoomText treats it as "fit the picture to the window", and
// OnZoomed selects it for any zoom not listed here.
const char* const ZOOM_ENTRIES[] = {"Best Fit", "3%",   "6%",   "12%",  "25%",  "50%", "75%",
                                    "100%",     "150%", "200%", "300%", "400%", "800%"};

// Copies the default icon's pictures into the scene's hotspot files (reusing copies made
// before); the copies' paths in state order.
wxArrayString DefaultPictures(const vctPoint& point)
{
    wxArrayString copies;
    const wxArrayString pictures = vctIconLibrary::Installed().Pictures(DEFAULT_ICON_NAME);
    // At most the first three pictures are copied, one per state.
    for (size_t i = 0; i < pictures.size() && i < 3; ++i)
        copies.Add(ImportHotspotFile(pictures[i], point.GetPath()->GetProjectDir(), pictures[i] + " copy fail.",
                                     ProjectOf(&point)));
    return copies;
}

// What the project file would keep of the scene's name and hotspots.
std::string SavedState(const vctPoint& point)
{
    XmlDocument document;
    XmlElement root = document.CreateRoot("Scene");
    root.SetAttribute("Name", point.GetName());
    for (const auto& hotspot : point.GetHotspots())
        hotspot->Save(root, wxString());
    return document.ToString();
}
}

vctHotspotDlg::vctHotspotDlg(wxWindow* parent, vctConfig& config, const vctSkin* skin, wxWindowID id,
                             const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style), m_config(config), m_skin(skin)
{
    // Validation and transfer also reach the controls of the panels nested inside the fold bar,
    // which is what the Yes branch in CloseAsking relies on.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    CreateControls();
    // Set after the controls exist so the sizers lay them out at the requested size.
    SetSize(size);
}

void vctHotspotDlg::CreateControls()
{
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    // Each caption is part of its button, so that a click on the words acts too.
    auto addTool = [this, tools](int id, DialogArt::Picture picture, long style, const wxString& tip,
                                 const wxString& caption) {
        auto* button = new wxCustomBmpButton(this, id, DialogArt::Make(picture), wxDefaultPosition, wxDefaultSize,
                                             style | vctBMPBUTTON_BITMAP_LEFT, tip);
        button->SetLabel(caption);
        tools->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        return button;
    };
    // Only Add is a toggle: pressed, it puts the canvas into add mode through OnAddToggle, and a
    // completed add releases it again.
    m_add = addTool(ID_ADD, DialogArt::Picture::AddHotspot, vctBMPBUTTON_TOGGLE, _("Add hotspot"), _("Add Hotspot"));
    addTool(ID_DELETE, DialogArt::Picture::Delete, 0, _("Delete hotspot"), _("Delete Hotspot"));
    addTool(ID_LIBRARY, DialogArt::Picture::IconLibrary, 0, _("Manage icon library"), _("Manage icon library"));
    wxArrayString entries;
    for (const char* entry : ZOOM_ENTRIES)
        entries.Add(wxGetTranslation(entry));
    m_zoom = new wxComboBox(this, ID_ZOOM, entries[0], wxDefaultPosition, wxSize(110, -1), entries,
                            wxTE_PROCESS_ENTER);
    m_zoom->SetToolTip(_("The available range is 3%~800%."));
    tools->AddStretchSpacer();
    tools->Add(m_zoom, 0, wxALIGN_CENTER_VERTICAL);

    m_canvas = new Component::HotspotCanvasCtrl(this);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(tools, 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(m_canvas, 1, wxEXPAND);

    m_foldBar = new vctFoldPanelBar(this, wxID_ANY, wxDefaultPosition, wxSize(270, -1));
    m_foldBar->SetCaptionColours(CAPTION_FIRST, CAPTION_SECOND);
    m_properties = m_foldBar->AddFoldPanel(_("Properties"));

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 1, wxEXPAND | wxRIGHT, 6);
    body->Add(m_foldBar, 0, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 6);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);

    Bind(vctEVT_HOTSPOT, &vctHotspotDlg::OnHotspot, this);
    Bind(vctEVT_ZOOM, &vctHotspotDlg::OnZoomed, this);
    m_zoom->Bind(wxEVT_COMBOBOX, &vctHotspotDlg::OnZoomChoice, this);
    m_zoom->Bind(wxEVT_TEXT_ENTER, &vctHotspotDlg::OnZoomEnter, this);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctHotspotDlg::OnAddToggle, this, ID_ADD);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctHotspotDlg::OnDelete, this, ID_DELETE);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctHotspotDlg::OnLibrary, this, ID_LIBRARY);
    Bind(wxEVT_CLOSE_WINDOW, &vctHotspotDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &vctHotspotDlg::OnCharHook, this);
}

bool vctHotspotDlg::SetPoint(vctPoint* point)
{
    m_point = point;
    // Recorded before anything is edited; HasChanges compares against this string.
    m_boundState = SavedState(*point);
    m_canvas->SetPoint(point);
    // Unreadable or cancelled: the canvas stays empty.
    if (m_canvas->LoadPicture(point->GetFilePath(), false))
    {
        // A picture that loads starts at 100% rather than fitted to the window.
        m_canvas->SetZoomPercent(100);
        m_zoom->SetValue("100%");
    }
    else
        VctLogMessage("Can not load file from" + point->GetFilePath());
    // The method always returns true, even when the picture fails to load.
    ShowPropertyPanel(PANEL_SCENE);
    return true;
}

void vctHotspotDlg::ShowPropertyPanel(int kind)
{
    // A panel may ask for its replacement from inside its own handler: it leaves the pane
    // now and is destroyed once the event has been handled (or with the dialog).
    if (m_hotspotPanel)
        m_hotspotPanel->CloseIconPicker();
    // The old panels leave the pane at once, under the fold bar, and are queued for destruction.
    // The actual destruction waits until the current event is over.
    for (wxWindow* old : {static_cast<wxWindow*>(m_scenePanel), static_cast<wxWindow*>(m_hotspotPanel)})
        if (old)
        {
            old->Hide();
            old->Reparent(m_foldBar);
            m_retiredPanels.push_back(old);
        }
    if (!m_retiredPanels.empty())
        CallAfter([this] {
            for (wxWindow* retired : m_retiredPanels)
                retired->Destroy();
            m_retiredPanels.clear();
        });
    m_scenePanel = nullptr;
    m_hotspotPanel = nullptr;
    wxWindow* panel;
    if (kind == PANEL_SCENE)
    {
        m_scenePanel = new vctScenePropertyPnl(m_properties);
        // Before SetPoint there is no scene, and the panel is left without data.
        if (m_point)
            m_scenePanel->SetDataObject(m_point);
        panel = m_scenePanel;
    }
    else
    {
        m_hotspotPanel = new vctHotspotPropertyPnl(m_properties, m_config, m_skin);
        // The panel needs the scene size so it can keep the geometry it edits inside the picture.
        m_hotspotPanel->SetSceneSize(m_canvas->GetSceneSize());
        panel = m_hotspotPanel;
    }
    m_foldBar->AddFoldPanelWindow(m_properties, panel, vctFPB_ALIGN_WIDTH, PANEL_SPACING, PANEL_SPACING,
                                  PANEL_SPACING);
    m_foldBar->Layout();
}

void vctHotspotDlg::AddHotspot(const wxPoint2DDouble& position, const wxRect2DDouble& drawn)
{
    // The default pictures are copied before the hotspot exists, so the new hotspot gets its
    // images straight away.
    const wxArrayString pictures = DefaultPictures(*m_point);
    if (m_hotspotPanel)
        m_hotspotPanel->CloseIconPicker();
    vctHotspot* hotspot = m_point->AddHotspotAt(position.m_x, position.m_y);
    // The rectangle drawn on the canvas is kept inside the scene before it is stored.
    hotspot->SetRect(KeepInScene(drawn, m_canvas->GetSceneSize(), true));
    hotspot->SetAppearanceImages(pictures);
    // Deselects every hotspot so that the new one becomes the only selection, both in the scene
    // and on the canvas.
    m_point->SetAllHotspotSelection(0);
    hotspot->SetSelection(1);
    m_canvas->Selection().assign(1, hotspot);
    ShowPropertyPanel(PANEL_HOTSPOT);
    // The panel is created by the call above, so it is never null here.
    m_hotspotPanel->SetDataObject(m_point, {hotspot});
}

void vctHotspotDlg::OnHotspot(vctHotspotEvent& event)
{
    if (!m_point)
        return;
    // Freezes the dialog while panels are swapped, so the intermediate states are not painted.
    wxWindowUpdateLocker frozen(this);
    switch (event.GetKind())
    {
    case HOTSPOT_NONE_SELECTED:
        ShowPropertyPanel(PANEL_SCENE);
        break;
    case HOTSPOT_SELECTED:
        if (event.GetHotspots().empty())
        {
            VctLogMessage("No hotspot selected!");
            ShowPropertyPanel(PANEL_SCENE);
            break;
        }
        if (event.GetHotspots().size() == 1)
        {
            // A single selection also scrolls the canvas to it. When the event came from
            // elsewhere, such as a panel, the canvas's own selection is brought into line.
            m_canvas->CenterOn(event.GetPosition().m_x, event.GetPosition().m_y);
            if (event.GetEventObject() != m_canvas)
                m_canvas->Selection().assign(event.GetHotspots().begin(), event.GetHotspots().end());
        }
        ShowPropertyPanel(PANEL_HOTSPOT);
        m_hotspotPanel->SetDataObject(m_point, event.GetHotspots());
        m_canvas->Refresh();
        break;
    case HOTSPOT_ADD:
        // Releases the Add toggle once a hotspot has been placed.
        m_add->SetPressed(false);
        AddHotspot(event.GetPosition(), event.GetRect());
        m_canvas->Refresh();
        break;
    case HOTSPOT_CHANGED:
        // Only a hotspot panel shows geometry; with the scene panel up, the change is not
        // displayed.
        if (m_hotspotPanel)
            m_hotspotPanel->ShowGeometry(event.GetRect());
        break;
    case HOTSPOT_DELETE:
    {
        // Indices are collected first, and the canvas selection is cleared before the delete, so
        // the canvas keeps no pointer to a hotspot the scene no longer has.
        std::vector<int> indices;
        for (const vctHotspot* hotspot : event.GetHotspots())
            indices.push_back(hotspot->GetIndex());
        m_canvas->Selection().clear();
        m_point->DeleteHotspots(indices);
        ShowPropertyPanel(PANEL_SCENE);
        m_canvas->Refresh();
        break;
    }
    case HOTSPOT_REDRAW:
        m_canvas->Refresh();
        break;
    default:
        break;
    }
}

bool vctHotspotDlg::ApplyZoomText(const wxString& text)
{
    // Compared against the translated first entry, because the box holds translated text.
    if (text == wxGetTranslation(ZOOM_ENTRIES[0]))
    {
        m_canvas->FitToWindow();
        m_canvas->Refresh();
        return true;
    }
    wxString number = text;
    // Removes the first percent sign, then surrounding blanks. For example, "150 %" becomes "150".
    number.Replace("%", wxString(), false);
    number.Trim(true).Trim(false);
    unsigned long percent = 0;
    // Text that is not a number is ignored; the box keeps what was typed and the zoom stays
    // unchanged.
    if (number.empty() || !number.ToULong(&percent))
        return false;
    // Capping at 800 before the cast keeps huge values from overflowing int, and the clamp then
    // raises small ones. For example, "1000" becomes 800 and "0" becomes 3, and the box then shows
    // the clamped value.
    const int clamped = std::clamp<int>(static_cast<int>(std::min<unsigned long>(percent, MAX_ZOOM_PERCENT)),
                                        MIN_ZOOM_PERCENT, MAX_ZOOM_PERCENT);
    m_canvas->SetZoomPercent(clamped);
    m_zoom->SetValue(wxString::Format("%d%%", clamped));
    return true;
}

void vctHotspotDlg::OnZoomed(vctZoomEvent& event)
{
    // Keeps the box in step with zooming done on the canvas. For example, 100 selects "100%",
    // while 37, or a negative value, selects the first entry.
    const int percent = static_cast<int>(std::lround(event.GetPercent()));
    const int entry = percent < 0 ? wxNOT_FOUND : m_zoom->FindString(wxString::Format("%d%%", percent));
    m_zoom->SetSelection(entry == wxNOT_FOUND ? 0 : entry);
}

void vctHotspotDlg::OnZoomChoice(wxCommandEvent&)
{
    ApplyZoomText(m_zoom->GetStringSelection());
}

void vctHotspotDlg::OnZoomEnter(wxCommandEvent&)
{
    ApplyZoomText(m_zoom->GetValue());
}

void vctHotspotDlg::OnAddToggle(wxCommandEvent& event)
{
    // The toggle's new pressed state arrives in the event's integer.
    m_canvas->SetAddMode(event.GetInt() != 0);
}

void vctHotspotDlg::OnDelete(wxCommandEvent&)
{
    m_canvas->DeleteSelected();
}

void vctHotspotDlg::OnLibrary(wxCommandEvent&)
{
    ShowIconLibraryManager(this);
}

bool vctHotspotDlg::HasChanges() const
{
    // Any difference in the serialized name or hotspots counts as a change, including one that is
    // later undone by hand.
    return m_point && SavedState(*m_point) != m_boundState;
}

void vctHotspotDlg::CloseAsking()
{
    // A field being typed in commits when it loses the focus: its edit counts too.
    m_canvas->SetFocus();
    if (!HasChanges())
    {
        EndDialog(wxID_CANCEL);
        return;
    }
    switch (ShowUserMessage(_("The hotspots of this scene have been changed. Keep the changes?"),
                            wxYES_NO | wxCANCEL | wxICON_QUESTION))
    {
    case wxYES:
        // If validation or transfer fails, the dialog stays open.
        if (Validate() && TransferDataFromWindow())
            EndDialog(wxID_OK);
        break;
    case wxNO:
        EndDialog(wxID_CANCEL);
        break;
    default:
        break; // the author goes on editing
    }
}

void vctHotspotDlg::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed is passed on without asking.
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    CloseAsking();
}

void vctHotspotDlg::OnCharHook(wxKeyEvent& event)
{
    // Escape goes through the same question as closing, instead of the default cancel.
    if (event.GetKeyCode() == WXK_ESCAPE)
        CloseAsking();
    else
        event.Skip();
}

int EditPointHotspots(wxWindow* parent, vctPoint* point, vctConfig& config, const vctSkin* skin)
{
    // The snapshot and name are taken before the dialog opens, because the dialog edits the scene
    // directly.
    vctPoint::HotspotSnapshot snapshot = point->SnapshotHotspots();
    const wxString name = point->GetName();
    int code;
    {
        // Scoped so that the dialog is destroyed before the scene is restored.
        vctHotspotDlg dialog(parent, config, skin, wxID_ANY, _("Hotspot Settings"));
        dialog.SetPoint(point);
        dialog.CentreOnScreen();
        code = dialog.ShowModal();
    }
    // Cancel, No and every other result put back the hotspots and the name.
    if (code != wxID_OK)
    {
        point->RestoreHotspots(snapshot);
        point->SetName(name);
    }
    // The selection is cleared whatever the result.
    point->SetAllHotspotSelection(0);
    return code;
}
