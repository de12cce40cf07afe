/*
 * Edits one path's settings through controls built in CreateControls. SetDataObject loads a path
 * into the controls, and each control's handler writes its value into the path and then broadcasts
 * a vctMsgEditPath with a step name. Width and colours go out as PathPointsChanged; loop, sound
 * and walkthrough direction go out as PathSettingChanged. A rename is not applied here: CommitName
 * broadcasts PathRenamed and rereads the name afterwards. Every setter does nothing until a path
 * has been loaded.
 */
#include "ui/panels/PathPropertyPnl.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Map.h"
#include "model/Path.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/DialogHooks.h"
#include "ui/panels/PanelFiles.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

vctPathPropertyPnl::vctPathPropertyPnl(wxWindow* parent, const vctProjectContext& context, wxWindowID id)
    : m_context(context)
{
    Init();
    Create(parent, id);
}

void vctPathPropertyPnl::CreateControls()
{
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_PATH, _("Component:"));
    m_name = header.nameField;
    ConnectField(m_name);

    // The width spin box ranges from 1 to 10 and starts at 1.
    m_width = new wxSpinCtrl(this, PathPropertyId::Width, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                             10, 1);
    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    widthRow->Add(new wxStaticText(this, wxID_ANY, _("W:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    widthRow->Add(m_width);

    m_pathColour = new wxColourPickerCtrl(this, PathPropertyId::PathColor);
    m_pointColour = new wxColourPickerCtrl(this, PathPropertyId::PointColor);
    m_direction = new wxBitmapButton(this, PathPropertyId::WalkthroughDirection,
                                     HeaderPictureOf(PROPERTY_KIND_PATH));
    // The dialog is part of the program only when it has been installed.
    m_direction->Enable(static_cast<bool>(GetDirectionEditor()));
    auto* grid = new wxFlexGridSizer(3, 2, 8, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Path Color:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pathColour);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Point Color:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pointColour);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Walkthrough Direction Settings:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_direction);

    m_sound = new wxTextCtrl(this, PathPropertyId::Sound, wxString(), wxDefaultPosition, wxSize(200, -1),
                             wxTE_READONLY);
    ConnectField(m_sound);
    m_browse = new wxBitmapButton(this, PathPropertyId::SoundBrowse, PanelArt::SmallPicture(PanelArt::Small::Browse));
    m_loop = new wxCheckBox(this, PathPropertyId::Loop, _("Loop"));
    auto* soundRow = new wxBoxSizer(wxHORIZONTAL);
    soundRow->Add(new wxStaticText(this, wxID_ANY, _("Sound:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    soundRow->Add(m_sound, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    soundRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    soundRow->Add(m_loop, 0, wxALIGN_CENTER_VERTICAL);

    auto* nameSection = new wxBoxSizer(wxVERTICAL);
    nameSection->Add(header.sizer, 0, wxEXPAND | wxBOTTOM, 5);
    nameSection->Add(CreateSeparatorLine(), 0, wxEXPAND | wxBOTTOM, 5);
    nameSection->Add(widthRow);
    auto* soundSection = new wxBoxSizer(wxVERTICAL);
    soundSection->Add(soundRow);
    // The name, the colour grid and the sound row become three columns.
    SetSizerAndFit(Columns({nameSection, grid, soundSection}));

    // Each handler passes the control's new value to a public setter, so the setters behave the
    // same whether called from the controls or directly.
    m_width->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& event) { SetLineWidth(event.GetPosition()); });
    m_pathColour->Bind(wxEVT_COLOURPICKER_CHANGED,
                       [this](wxColourPickerEvent& event) { SetPathColour(event.GetColour()); });
    m_pointColour->Bind(wxEVT_COLOURPICKER_CHANGED,
                        [this](wxColourPickerEvent& event) { SetPointColour(event.GetColour()); });
    m_loop->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { SetLoop(event.IsChecked()); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseSound(); });
    m_direction->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditWalkthroughDirection(); });
}

bool vctPathPropertyPnl::SetDataObject(vctPath* path)
{
    // A null or empty path is refused, and the previous path and the field values stay as they
    // were.
    if (!path || path->GetPointCount() == 0)
        return false;
    m_path = path;
    // ChangeValue fills the text fields without sending text events.
    m_name->ChangeValue(path->GetName());
    m_width->SetValue(path->GetWidth());
    m_pathColour->SetColour(path->PathColor);
    m_pointColour->SetColour(path->PointColor);
    m_sound->ChangeValue(path->SoundFile);
    m_loop->SetValue(path->IsLoop);
    return true;
}

void vctPathPropertyPnl::OnKillFocus(wxFocusEvent& event)
{
    // Only leaving the name field commits anything; Skip lets the normal focus handling run.
    if (event.GetEventObject() == m_name)
        CommitName();
    event.Skip();
}

void vctPathPropertyPnl::OnChar(wxKeyEvent& event)
{
    // The sound field is read-only, so the Delete key is the only way to clear it from the
    // keyboard.
    if (event.GetId() == PathPropertyId::Sound && event.GetKeyCode() == WXK_DELETE)
        ClearSound();
    event.Skip();
}

void vctPathPropertyPnl::CommitName()
{
    if (!m_path)
        return;
    const wxString current = m_path->GetName();
    std::vector<wxString> siblings;
    // Only the names of the other paths on the same map are passed, so keeping the path's own name
    // is not a clash.
    for (const auto& path : m_path->GetMap()->GetPaths())
        if (path.get() != m_path)
            siblings.push_back(path->GetName());
    const std::optional<wxString> typed =
        CommitNameField(m_name, current, siblings, wxOK | wxICON_INFORMATION, false);
    // Without a value there is nothing to rename, and no message is sent.
    if (!typed)
        return;
    // The frame renames the path together with its scene folder, or tells why it cannot.
    vctMsgPathNameChange message(GetId(), MsgKind::PathRenamed);
    message.PathIndex = m_path->GetIndex();
    message.OldName = current;
    message.NewName = *typed;
    m_context.subject.Notify(message);
    // The field is reloaded from the path as the model now holds it, so a rename the frame refused
    // shows the old name again.
    m_name->ChangeValue(m_path->GetName());
}

void vctPathPropertyPnl::SendPointsChanged(const wxString& step)
{
    // Both senders read m_path without a check; every caller checks it first.
    vctMsgEditPath message(GetId(), MsgKind::PathPointsChanged);
    message.PathId = m_path->GetIndex();
    message.StepName = step;
    m_context.subject.Notify(message);
}

void vctPathPropertyPnl::SendSettingChanged(const wxString& step)
{
    vctMsgEditPath message(GetId(), MsgKind::PathSettingChanged);
    message.PathId = m_path->GetIndex();
    message.StepName = step;
    m_context.subject.Notify(message);
}

void vctPathPropertyPnl::SetLineWidth(int width)
{
    if (!m_path)
        return;
    m_path->SetWidth(width);
    SendPointsChanged(_("Change Width"));
}

void vctPathPropertyPnl::SetPathColour(const wxColour& colour)
{
    if (!m_path)
        return;
    m_colour = colour;
    // The colour is also stored on the map and in m_colour, so the last chosen colour is kept
    // beyond this path. The point colour below follows the same steps.
    m_path->PathColor = colour;
    m_path->GetMap()->PathColor = colour;
    SendPointsChanged(_("Change Path Colour"));
}

void vctPathPropertyPnl::SetPointColour(const wxColour& colour)
{
    if (!m_path)
        return;
    m_colour = colour;
    m_path->PointColor = colour;
    m_path->GetMap()->PointColor = colour;
    SendPointsChanged(_("Change Point Colour"));
}

void vctPathPropertyPnl::SetLoop(bool loop)
{
    if (!m_path)
        return;
    m_path->IsLoop = loop;
    SendSettingChanged(_("Change Loop"));
}

void vctPathPropertyPnl::ClearSound()
{
    if (!m_path)
        return;
    m_sound->ChangeValue(wxString());
    m_path->SoundFile.clear();
    SendSettingChanged(_("Clear Sound"));
}

bool vctPathPropertyPnl::ChooseSound()
{
    if (!m_path)
        return false;
    const wxString chosen =
        ChooseOneFile(this, _("Open"), "Sound File (*.mp3)|*.mp3", m_context.config.ImportSoundDir);
    if (chosen.empty())
        return false;
    // The copy goes to the project's Sound folder under the file's own name. For example, choosing
    // .../music/x.mp3 gives <project>/Sound/x.mp3.
    const wxString folder = AppPaths::Join(m_path->GetMap()->GetProjectDir(), "Sound");
    const wxString destination = AppPaths::Join(folder, wxFileName(chosen).GetFullName());
    // The folder and any missing parents are created before the copy.
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // A sound that did not arrive in the project would be missing from the tour: the old
    // one stays and the author is told.
    if (!wxFileName(chosen).SameAs(wxFileName(destination)) && !m_path->GetMap()->CopyFileIn(chosen, destination))
    {
        VctLogMessage("copy sound file fail: " + chosen);
        ShowUserMessage(wxString::Format(_("%s could not be copied into the project folder."), chosen),
                        wxOK | wxICON_INFORMATION);
        return false;
    }
    // The field and the path change only after the file is in place.
    m_sound->ChangeValue(destination);
    m_path->SoundFile = destination;
    SendSettingChanged(_("Choose Sound"));
    return true;
}

bool vctPathPropertyPnl::EditWalkthroughDirection()
{
    const vctDirectionEditor& editor = GetDirectionEditor();
    // False, with nothing recorded, when no editor is installed, no path is loaded or the path has
    // no points.
    if (!m_path || !editor || m_path->GetPointCount() == 0)
        return false;
    // Only an edit the dialog reports as made is recorded as a step.
    if (!editor(this, *m_path))
        return false;
    SendSettingChanged(_("Walkthrough Direction"));
    return true;
}
