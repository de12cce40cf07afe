#include "ui/frame/VistacraftFrm.h"

#include "app/RuntimeLog.h"

#include <wx/intl.h>

namespace
{
VistacraftFrm* g_mainFrame = nullptr;
}

VistacraftFrm::VistacraftFrm(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxDocParentFrame(manager, parent, id, title, pos, size, style)
{
    Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == g_mainFrame)
            g_mainFrame = nullptr;
        event.Skip();
    });
}

void VistacraftFrm::SetProjectTitle(const wxString& projectName)
{
    SetTitle(projectName.empty() ? _("Vistacraft") : _("Vistacraft") + " - " + projectName);
}

// The side fold bar is built with the main window's layout; until then there is nothing
// to arrange.
void VistacraftFrm::ShowProjectFoldPanels()
{
}

void VistacraftFrm::CollapseSideFoldPanels()
{
}

VistacraftFrm* GetMainFrame()
{
    if (!g_mainFrame)
        wxLogMessage("Can not get the mainframe.");
    return g_mainFrame;
}

void SetMainFrame(VistacraftFrm* frame)
{
    g_mainFrame = frame;
}
