#include "ui/dialogs/EditorDialogs.h"

#include "ui/dialogs/HotspotDlg.h"
#include "ui/dialogs/PathTrendSettingsDlg.h"
#include "ui/panels/DialogHooks.h"

void InstallEditorDialogs()
{
    SetHotspotEditor([](wxWindow* parent, vctPoint& point) {
        return EditPointHotspots(parent, &point) == wxID_OK ? wxID_OK : 0;
    });
    SetDirectionEditor([](wxWindow* parent, vctPath& path, const wxImage& firstPanorama) {
        return RunWalkthroughDirectionDialog(parent, path, firstPanorama);
    });
}
