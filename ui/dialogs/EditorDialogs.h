// Puts the dialogs that the property panels open (hotspot editor, walkthrough direction)
// in the panels' hooks; the application does it once at start-up.
#pragma once

#include <functional>

class vctConfig;
class vctSkin;

// The dialogs keep their folders and default styles in `config`; `currentSkin` gives the
// open project's skin (or none) when a dialog opens.
void InstallEditorDialogs(vctConfig& config, std::function<const vctSkin*()> currentSkin);
