#include "ui/frame/VistacraftFrm.h"

#include "app/RuntimeLog.h"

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
