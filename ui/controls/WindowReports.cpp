#include "ui/controls/WindowReports.h"

#include "base/UserMessage.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

void InstallWindowReports()
{
    // No parent: the toolkit puts the box over the window that is active.
    SetUserMessageHandler([](const wxString& text, const wxString& title, long style) {
        return wxMessageBox(text, title, style);
    });
    SetBusyHandler([](bool busy) {
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    });
}
