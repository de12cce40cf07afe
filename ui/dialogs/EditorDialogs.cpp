/*
 * Connects the property panels' dialog hooks to the real dialogs, which read their settings from
 * `config` and the skin from `currentSkin` each time they open.
 */
#include "ui/dialogs/EditorDialogs.h"

#include "ui/dialogs/HotspotDlg.h"
#include "ui/dialogs/PathTrendSettingsDlg.h"
#include "ui/panels/DialogHooks.h"

void InstallEditorDialogs(vctConfig& config, std::function<const vctSkin*()> currentSkin)
{
    // `config` is captured by reference and must outlive the hooks. Every result other than OK is
    // reported as 0.
    SetHotspotEditor([&config, currentSkin](wxWindow* parent, vctPoint& point) {
        return EditPointHotspots(parent, &point, config, currentSkin()) == wxID_OK ? wxID_OK : 0;
    });
    SetDirectionEditor([currentSkin](wxWindow* parent, vctPath& path) {
        return RunWalkthroughDirectionDialog(parent, path, currentSkin());
    });
}
