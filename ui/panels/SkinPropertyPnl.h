// The facts of the skin under the cursor: name, main window size and description.
#pragma once

#include "ui/panels/PropertyPnlBase.h"

class vctSkinPropertyPnl : public vctPropertyPnlBase
{
public:
    explicit vctSkinPropertyPnl(wxWindow* parent, wxWindowID id = wxID_ANY);

    void CreateControls() override;
    // The viewer size is not shown.
    virtual bool SetDataObject(const wxString& name, const wxSize& mainWindowSize, const wxSize& viewerSize,
                               const wxString& description);

    wxTextCtrl* GetNameField() const { return m_name; }
    wxTextCtrl* GetWidthField() const { return m_size.width; }
    wxTextCtrl* GetHeightField() const { return m_size.height; }
    wxTextCtrl* GetDescriptionField() const { return m_description; }

private:
    wxTextCtrl* m_name = nullptr;
    SizeRows m_size{};
    wxTextCtrl* m_description = nullptr;
};
