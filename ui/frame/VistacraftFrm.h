// The program's main window.
#pragma once

#include <wx/docview.h>

class VistacraftFrm : public wxDocParentFrame
{
public:
    VistacraftFrm(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE);
};

// The main frame, or nothing (with the log line "Can not get the mainframe.") while it
// does not exist.
VistacraftFrm* GetMainFrame();
void SetMainFrame(VistacraftFrm* frame);
