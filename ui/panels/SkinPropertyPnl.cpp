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

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header.sizer, 0, wxEXPAND | wxALL, 5);
    sizer->Add(CreateSeparatorLine(), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(size, 0, wxALL, 5);
    sizer->Add(CreateSeparatorLine(), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Description:")), 0, wxLEFT | wxTOP, 5);
    sizer->Add(m_description, 0, wxALL, 5);
    SetSizerAndFit(sizer);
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
