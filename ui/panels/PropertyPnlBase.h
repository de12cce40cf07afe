// Base of every property panel: the creation sequence, the two hooks its text fields are
// connected to, and the controls all panels share (header row, separator lines, the
// name-field validator).
#pragma once

#include "model/NameRules.h"
#include "model/notify/Observer.h"

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/valtext.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class wxCustomColorLine;
class wxSizer;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// The property panels the main frame shows, by number.
enum vctPropertyKind : int
{
    PROPERTY_KIND_SKIN = 0,
    PROPERTY_KIND_MAP = 1,
    PROPERTY_KIND_PATH = 2,
    PROPERTY_KIND_POINT = 3
};

// The picture at the start of a property panel's header row.
wxBitmap HeaderPictureOf(vctPropertyKind kind);
constexpr int PROPERTY_KIND_COUNT = 4;

// Light grey of the separator lines.
wxColour SeparatorLineColour();

class vctPropertyPnlBase : public wxPanel, public Observer
{
public:
    // Only initialises; a concrete panel's constructor calls Init and then Create.
    vctPropertyPnlBase();

    // Creates the window (name "panel") and builds the controls.
    virtual bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    virtual bool ShowToolTips();
    // Targets of ConnectField: one override per panel serves all its connected fields and
    // tells them apart by the event's id. Both let default processing go on.
    virtual void OnChar(wxKeyEvent& event);
    virtual void OnKillFocus(wxFocusEvent& event);
    virtual void Init();
    virtual void CreateControls();

    // Messages this panel sends carry its window id.
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

    // A text validator that refuses the forbidden name characters (FORBIDDEN_NAME_CHARACTERS)
    // as they are typed.
    static wxTextValidator NameValidator();

    struct HeaderRow
    {
        wxSizer* sizer;            // to be added to the panel's sizer
        wxStaticBitmap* picture;   // children of the panel
        wxStaticText* caption;
        wxTextCtrl* nameField;     // carries NameValidator
    };

    // The display-only "W:" and "H:" rows of a size in pixels.
    struct SizeRows
    {
        wxSizer* sizer; // to be added to the panel's sizer
        wxTextCtrl* width;
        wxTextCtrl* height;
    };
    // Both fields show `size` ("%d").
    static void ShowSize(const SizeRows& rows, const wxSize& size);

    // The words of a refused name.
    using NameWording = std::function<wxString(NameCheck check, const wxString& typed)>;

protected:
    // Sends the key-character and focus-lost events of `field` to OnChar and OnKillFocus.
    void ConnectField(wxWindow* field);
    // The small picture of the object kind, then the caption above the name field.
    HeaderRow CreateHeaderRow(vctPropertyKind kind, const wxString& caption, wxWindowID nameId = wxID_ANY,
                              long nameStyle = 0);
    // The "W:" and "H:" rows in a two-column grid, both fields disabled.
    SizeRows CreateSizeRows(const wxValidator& validator = wxDefaultValidator);
    // Commits the typed name of an object by the name rule (model/NameRules.h): `field`'s
    // text, trimmed, against the object's `current` name and its `siblings`' names. Returns
    // the accepted name. Otherwise returns nothing and `field` shows `current` again: an
    // unchanged name quietly, a refused one after its message (`messageStyle`), and with
    // `refocus` the field then takes the focus back.
    std::optional<wxString> CommitNameField(wxTextCtrl* field, const wxString& current,
                                            const std::vector<wxString>& siblings, long messageStyle, bool refocus,
                                            const NameWording& wording = NameRefusalText);
    // A light grey line between two sections, across or (between columns) upright.
    wxCustomColorLine* CreateSeparatorLine(bool vertical = false);
    // The pane is low and wide: sections side by side, upright lines between them.
    wxSizer* Columns(std::initializer_list<wxSizer*> sections);
};
