/*
 * Implements the shared base of the property panels. Create builds the wxPanel and then calls the
 * virtual CreateControls, so a concrete panel builds its controls inside Create. ConnectField
 * routes a field's key and focus-lost events to the virtual OnChar and OnKillFocus. The builder
 * helpers create child controls of the panel and return their pointers together with an unattached
 * sizer for the caller to place. CommitNameField applies the name rule to a typed name and
 * restores the field when the name is not accepted.
 */
#include "ui/panels/PropertyPnlBase.h"

#include "base/UserMessage.h"
#include "model/DataObject.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/SimpleControls.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

wxColour SeparatorLineColour()
{
    // Equal red, green and blue of 192.
    return wxColour(192, 192, 192);
}

// A virtual call made in a base constructor reaches only this class's empty Init, which is why
// concrete panels call Init again themselves.
vctPropertyPnlBase::vctPropertyPnlBase()
{
    Init();
}

bool vctPropertyPnlBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // If the window cannot be created, no controls are built and false is returned.
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    // Called after the derived object is fully constructed, so this reaches the concrete override.
    CreateControls();
    return true;
}

bool vctPropertyPnlBase::ShowToolTips()
{
    return true;
}

void vctPropertyPnlBase::OnChar(wxKeyEvent& event)
{
    // Skip passes the key on, so the control still receives the character.
    event.Skip();
}

void vctPropertyPnlBase::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
}

void vctPropertyPnlBase::Init()
{
}

void vctPropertyPnlBase::CreateControls()
{
}

wxTextValidator vctPropertyPnlBase::NameValidator()
{
    // Characters in FORBIDDEN_NAME_CHARACTERS are rejected as they are typed.
    wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
    validator.SetCharExcludes(FORBIDDEN_NAME_CHARACTERS);
    return validator;
}

void vctPropertyPnlBase::ConnectField(wxWindow* field)
{
    // Bound to the virtual members, so the concrete panel's overrides receive them.
    field->Bind(wxEVT_CHAR, &vctPropertyPnlBase::OnChar, this);
    field->Bind(wxEVT_KILL_FOCUS, &vctPropertyPnlBase::OnKillFocus, this);
}

wxBitmap HeaderPictureOf(vctPropertyKind kind)
{
    // A kind outside the four listed falls through to an empty, invalid bitmap.
    switch (kind)
    {
    case PROPERTY_KIND_SKIN:
        return PanelArt::HeaderPicture(PanelArt::Header::Skin);
    case PROPERTY_KIND_MAP:
        return PanelArt::HeaderPicture(PanelArt::Header::Map);
    case PROPERTY_KIND_PATH:
        return PanelArt::HeaderPicture(PanelArt::Header::Path);
    case PROPERTY_KIND_POINT:
        return PanelArt::HeaderPicture(PanelArt::Header::Point);
    }
    return wxBitmap();
}

vctPropertyPnlBase::HeaderRow vctPropertyPnlBase::CreateHeaderRow(vctPropertyKind kind, const wxString& caption,
                                                                  wxWindowID nameId, long nameStyle)
{
    // All three controls are children of the panel; the returned sizer is attached to nothing yet.
    HeaderRow row;
    row.picture = new wxStaticBitmap(this, wxID_ANY, HeaderPictureOf(kind));
    row.caption = new wxStaticText(this, wxID_ANY, caption);
    row.nameField = new wxTextCtrl(this, nameId, wxString(), wxDefaultPosition, wxDefaultSize, nameStyle, NameValidator());

    auto* stacked = new wxBoxSizer(wxVERTICAL);
    stacked->Add(row.caption, 0, wxBOTTOM, 2);
    stacked->Add(row.nameField, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row.picture, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    sizer->Add(stacked, 1, wxALIGN_CENTER_VERTICAL);
    row.sizer = sizer;
    return row;
}

vctPropertyPnlBase::SizeRows vctPropertyPnlBase::CreateSizeRows(const wxValidator& validator)
{
    SizeRows rows;
    // Both fields share `validator` and are created disabled, so they only display values.
    rows.width = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, -1), 0, validator);
    rows.height = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, -1), 0, validator);
    rows.width->Disable();
    rows.height->Disable();
    auto* grid = new wxFlexGridSizer(2, 2, 2, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, _("W:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(rows.width);
    grid->Add(new wxStaticText(this, wxID_ANY, _("H:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(rows.height);
    rows.sizer = grid;
    return rows;
}

void vctPropertyPnlBase::ShowSize(const SizeRows& rows, const wxSize& size)
{
    rows.width->ChangeValue(wxString::Format("%d", size.x));
    rows.height->ChangeValue(wxString::Format("%d", size.y));
}

std::optional<wxString> vctPropertyPnlBase::CommitNameField(wxTextCtrl* field, const wxString& current,
                                                            const std::vector<wxString>& siblings,
                                                            long messageStyle, bool refocus,
                                                            const NameWording& wording)
{
    // CheckNewName decides the outcome. Accepted returns the typed text; Unchanged restores the
    // field quietly; any other result shows its wording, then restores the field.
    wxString typed = field->GetValue();
    const NameCheck check = CheckNewName(typed, current, siblings);
    if (check == NameCheck::Accepted)
        return typed;
    if (check != NameCheck::Unchanged)
        ShowUserMessage(wording(check, typed), messageStyle);
    // ChangeValue does not emit a text event, so restoring the field triggers no handler.
    field->ChangeValue(current);
    // The focus is taken back only after a refusal, never for an unchanged name.
    if (check != NameCheck::Unchanged && refocus)
        field->SetFocus();
    return std::nullopt;
}

wxCustomColorLine* vctPropertyPnlBase::CreateSeparatorLine(bool vertical)
{
    return new wxCustomColorLine(this, wxID_ANY, SeparatorLineColour(), wxDefaultPosition, wxDefaultSize, vertical);
}

wxSizer* vctPropertyPnlBase::Columns(std::initializer_list<wxSizer*> sections)
{
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    bool first = true;
    // With three sections the row becomes section, line, section, line, section. Only the first
    // section stretches (proportion 1).
    for (wxSizer* section : sections)
    {
        if (!first)
            columns->Add(CreateSeparatorLine(true), 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
        columns->Add(section, first ? 1 : 0, wxALL, 5);
        first = false;
    }
    return columns;
}
