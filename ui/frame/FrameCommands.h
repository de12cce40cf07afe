// The program's own commands of the main frame, bound in one place so the frame stays a
// hub.
#pragma once

class VistacraftFrm;

// Binds the frame commands' handlers to `frame`'s menu and toolbar.
void BindFrameCommands(VistacraftFrm* frame);

// Manage icon library (6004): the icon library manager, modal, over `frame`.
void OnManageIconLibrary(VistacraftFrm* frame);
