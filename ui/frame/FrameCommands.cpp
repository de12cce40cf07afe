#include "ui/frame/FrameCommands.h"

#include "ui/dialogs/IconLibraryDlg.h"
#include "ui/frame/VistacraftFrm.h"

void BindFrameCommands(VistacraftFrm* frame)
{
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { OnManageIconLibrary(frame); }, FrameId::ManageIconLibrary);
}

void OnManageIconLibrary(VistacraftFrm* frame)
{
    ShowIconLibraryManager(frame);
}
