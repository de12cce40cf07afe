// The project document and its view.
#pragma once

#include <wx/docview.h>

class VistacraftDoc : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(VistacraftDoc);
};

class VistacraftView : public wxView
{
public:
    void OnDraw(wxDC*) override {}

    wxDECLARE_DYNAMIC_CLASS(VistacraftView);
};
