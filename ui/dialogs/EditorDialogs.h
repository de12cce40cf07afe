// Puts the dialogs that the property panels open (hotspot editor, walkthrough direction)
// in the panels' hooks; the application does it once at start-up.
#pragma once

void InstallEditorDialogs();
