/*
 * Shows the facts of a skin in a display-only panel: the name field and both size fields are
 * disabled, and the description is read-only. SetDataObject fills all of them at once.
 */
#include "ui/panels/SkinPropertyPnl.h"

#include "ui/controls/SimpleControls.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// This panel is not attached to any subject, so it changes only through SetDataObject.
vctSkinPropertyPnl::vctSkinPropertyPnl(wxWindow* parent, wxWindowID id)
{
    Init();
    Create(parent, id);
}

void vctSkinPropertyPnl::CreateControls()
{
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_SKIN, _("Skin Name:"));
    m_name = header.nameField;
    m_name->Disable();

    // The size rows use the default validator, since they are never edited.
    m_size = CreateSizeRows();

    m_description = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(250, 100),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxVSCROLL);

    auto* nameSection = new wxBoxSizer(wxVERTICAL);
    nameSection->Add(header.sizer, 0, wxEXPAND);
    auto* descriptionSection = new wxBoxSizer(wxVERTICAL);
    descriptionSection->Add(new wxStaticText(this, wxID_ANY, _("Description:")), 0, wxBOTTOM, 2);
    descriptionSection->Add(m_description);
    SetSizerAndFit(Columns({nameSection, m_size.sizer, descriptionSection}));
}

// The viewer size parameter is unnamed and ignored, and the result is always true.
bool vctSkinPropertyPnl::SetDataObject(const wxString& name, const wxSize& mainWindowSize, const wxSize&,
                                       const wxString& description)
{
    m_name->ChangeValue(name);
    ShowSize(m_size, mainWindowSize);
    m_description->ChangeValue(description);
    // The description is re-enabled on every call; it stays read-only by its style.
    m_description->Enable();
    return true;
}
