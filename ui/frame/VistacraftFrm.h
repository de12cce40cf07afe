// The program's main window.
#pragma once

#include <wx/docview.h>

class VistacraftFrm : public wxDocParentFrame
{
public:
    VistacraftFrm(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE);

    // "Vistacraft - <projectName>"; just "Vistacraft" while no project is open (empty name).
    void SetProjectTitle(const wxString& projectName);
    // A project became current: the "Skin" fold panel collapsed, "Map" and "Path" expanded.
    void ShowProjectFoldPanels();
    // The project is closing: the "Skin", "Map" and "Path" fold panels collapsed.
    void CollapseSideFoldPanels();
};

// The main frame, or nothing (with the log line "Can not get the mainframe.") while it
// does not exist.
VistacraftFrm* GetMainFrame();
void SetMainFrame(VistacraftFrm* frame);
