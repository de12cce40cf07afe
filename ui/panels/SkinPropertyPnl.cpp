#include "ui/panels/SkinPropertyPnl.h"

#include "ui/controls/SimpleControls.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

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

    m_width = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, -1));
    m_height = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, -1));
    m_width->Disable();
    m_height->Disable();
    auto* size = new wxFlexGridSizer(2, 2, 2, 5);
    size->Add(new wxStaticText(this, wxID_ANY, _("W:")), 0, wxALIGN_CENTER_VERTICAL);
    size->Add(m_width);
    size->Add(new wxStaticText(this, wxID_ANY, _("H:")), 0, wxALIGN_CENTER_VERTICAL);
    size->Add(m_height);

    m_description = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(250, 100),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxVSCROLL);

    auto* nameSection = new wxBoxSizer(wxVERTICAL);
    nameSection->Add(header.sizer, 0, wxEXPAND);
    auto* descriptionSection = new wxBoxSizer(wxVERTICAL);
    descriptionSection->Add(new wxStaticText(this, wxID_ANY, _("Description:")), 0, wxBOTTOM, 2);
    descriptionSection->Add(m_description);
    SetSizerAndFit(Columns({nameSection, size, descriptionSection}));
}

bool vctSkinPropertyPnl::SetDataObject(const wxString& name, const wxSize& mainWindowSize, const wxSize&,
                                       const wxString& description)
{
    m_name->ChangeValue(name);
    m_width->ChangeValue(wxString::Format("%d", mainWindowSize.x));
    m_height->ChangeValue(wxString::Format("%d", mainWindowSize.y));
    m_description->ChangeValue(description);
    m_description->Enable();
    return true;
}
