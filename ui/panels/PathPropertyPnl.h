// The properties of the selected path: name, line width, colours, walkthrough direction
// and sound.
#pragma once

#include "model/ProjectContext.h"
#include "ui/panels/PropertyPnlBase.h"

class vctPath;
class wxBitmapButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxSpinCtrl;
class wxSpinEvent;

namespace PathPropertyId
{
enum : int
{
    WalkthroughDirection = 6034,
    SoundBrowse = 6035,
    Loop = 6036,
    PathColor = 6037,
    PointColor = 6038,
    Sound = 6040,
    Width = 6047
};
}

class vctPathPropertyPnl : public vctPropertyPnlBase
{
public:
    vctPathPropertyPnl(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY);

    void CreateControls() override;
    void OnChar(wxKeyEvent& event) override;
    void OnKillFocus(wxFocusEvent& event) override;
    // False, nothing changed, for a path without points.
    virtual bool SetDataObject(vctPath* path);
    vctPath* GetPath() const { return m_path; }

    // The name field becomes the path's name (kind 29, the frame moves the scene folder);
    // a refused name shows its message and the old name comes back.
    void CommitName();
    void SetLineWidth(int width);
    void SetPathColour(const wxColour& colour);
    void SetPointColour(const wxColour& colour);
    void SetLoop(bool loop);
    void ClearSound();
    // Asks for an mp3 and copies it into the project's "Sound" folder.
    bool ChooseSound();
    // Opens the walkthrough direction dialog on the first panorama; false when none opened.
    bool EditWalkthroughDirection();

    wxTextCtrl* GetNameField() const { return m_name; }
    wxSpinCtrl* GetWidthField() const { return m_width; }
    wxColourPickerCtrl* GetPathColourPicker() const { return m_pathColour; }
    wxColourPickerCtrl* GetPointColourPicker() const { return m_pointColour; }
    wxTextCtrl* GetSoundField() const { return m_sound; }
    wxCheckBox* GetLoopBox() const { return m_loop; }
    wxBitmapButton* GetDirectionButton() const { return m_direction; }

private:
    void SendPointsChanged(const wxString& step);
    // A setting of the path that the stage does not show changed: an edit to record.
    void SendSettingChanged(const wxString& step);

    vctProjectContext m_context;
    vctPath* m_path = nullptr;
    wxColour m_colour;
    wxTextCtrl* m_name = nullptr;
    wxSpinCtrl* m_width = nullptr;
    wxColourPickerCtrl* m_pathColour = nullptr;
    wxColourPickerCtrl* m_pointColour = nullptr;
    wxBitmapButton* m_direction = nullptr;
    wxTextCtrl* m_sound = nullptr;
    wxBitmapButton* m_browse = nullptr;
    wxCheckBox* m_loop = nullptr;
};
