#include "ui/dialogs/LinkDlgs.h"

#include "app/UserMessage.h"

// The scene link dialog shows panoramas in OpenGL views; until it is wired in here, the
// author learns that the setting is not available instead of getting a half dialog.
bool EditSceneLink(wxWindow*, vctPoint*, vctHotspot*)
{
    ShowUserMessage(_("Linking to another scene is not available in this version."), wxOK | wxICON_INFORMATION);
    return false;
}
