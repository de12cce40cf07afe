// vct_hotspotdemo: the hotspot editor on a project without the main window, for trying it
// out, for the documentation pictures and for the player test.
//   vct_hotspotdemo show PROJECT.vct      the hotspot dialog on the first scene with
//                                         hotspots, its first hotspot selected; OK saves
//   vct_hotspotdemo icons                 the icon library manager
//   vct_hotspotdemo add PROJECT.vct ICON CAPTION HINT [X Y]
//                                         adds a 120 x 72 hotspot to the first scene at
//                                         (X, Y), scene pixels, else in its middle, through
//                                         the dialog and its panel (add mode and a drag, the
//                                         library icon, caption and hint), saves
#include "base/AppPaths.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/IconLib.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/dialogs/HotspotDlg.h"
#include "ui/dialogs/HotspotPropertyPnl.h"
#include "ui/dialogs/IconLibraryDlg.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <utility>

namespace
{
constexpr double DRAWN_WIDTH = 120;
constexpr double DRAWN_HEIGHT = 72;

int Fail(const wxString& message)
{
    std::fprintf(stderr, "vct_hotspotdemo: %s\n", static_cast<const char*>(message.utf8_str()));
    return 1;
}

// Lets queued events run.
void Pump()
{
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

vctPoint* FirstScene(const vctMap& map, bool withHotspots)
{
    for (const auto& path : map.GetPaths())
        for (const auto& point : path->GetPoints())
            if (!withHotspots || point->GetHotspotCount() > 0)
                return point.get();
    return nullptr;
}

int ShowScene(vctMap& map)
{
    vctPoint* point = FirstScene(map, true);
    if (!point)
        point = FirstScene(map, false);
    if (!point)
        return Fail("the project has no scene");
    vctHotspotDlg dialog(nullptr, wxID_ANY, _("Hotspot Settings"));
    dialog.SetPoint(point);
    if (point->GetHotspotCount() > 0)
    {
        vctHotspot* first = point->GetHotspots().front().get();
        first->SetSelection(1);
        dialog.GetCanvas()->Selection().assign(1, first);
        vctHotspotEvent select(vctEVT_HOTSPOT, dialog.GetCanvas()->GetId(), HOTSPOT_SELECTED);
        select.SetEventObject(dialog.GetCanvas());
        select.SetHotspots({first});
        select.SetPosition(wxPoint2DDouble(first->GetX(), first->GetY()));
        dialog.GetCanvas()->GetEventHandler()->AddPendingEvent(select);
    }
    dialog.CentreOnScreen();
    return dialog.ShowModal() == wxID_OK ? 0 : 2;
}

int AddHotspot(vctMap& map, const wxString& icon, const wxString& caption, const wxString& hint,
               const wxString& x, const wxString& y)
{
    vctPoint* point = FirstScene(map, false);
    if (!point)
        return Fail("the project has no scene");
    const vctIconLibrary library = vctIconLibrary::Installed();
    if (!library.HasIcon(icon))
        return Fail("no icon " + icon + " in the library");
    auto* dialog = new vctHotspotDlg(nullptr, wxID_ANY, _("Hotspot Settings"));
    dialog->SetPoint(point);
    dialog->Show();
    Pump();
    Component::HotspotCanvasCtrl* canvas = dialog->GetCanvas();
    const size_t before = point->GetHotspots().size();
    // Add mode and a drag where that place of the panorama shows.
    canvas->SetAddMode(true);
    const wxSize scene = canvas->GetSceneSize();
    double sceneX = scene.x / 2.0, sceneY = scene.y / 2.0;
    if (!x.empty() && (!x.ToCDouble(&sceneX) || !y.ToCDouble(&sceneY)))
        return Fail("X and Y are numbers");
    canvas->CenterOn(sceneX, sceneY);
    const wxPoint2DDouble from = canvas->ImageToWindow(sceneX, sceneY);
    const wxPoint2DDouble to = canvas->ImageToWindow(sceneX + DRAWN_WIDTH, sceneY + DRAWN_HEIGHT);
    for (const auto& [type, at] : {std::make_pair(wxEVT_LEFT_DOWN, from), std::make_pair(wxEVT_MOTION, to),
                                   std::make_pair(wxEVT_LEFT_UP, to)})
    {
        wxMouseEvent mouse(type);
        mouse.SetPosition(wxPoint(static_cast<int>(at.m_x), static_cast<int>(at.m_y)));
        mouse.SetLeftDown(type != wxEVT_LEFT_UP);
        canvas->GetEventHandler()->ProcessEvent(mouse);
    }
    Pump();
    vctHotspotPropertyPnl* panel = dialog->GetHotspotPanel();
    if (point->GetHotspots().size() != before + 1 || !panel)
        return Fail("the canvas made no hotspot");
    panel->ApplyIcon(library.Pictures(icon));
    panel->GetField(vctHotspotPropertyPnl::ID_TEXT)->ChangeValue(caption);
    panel->CommitText();
    panel->GetField(vctHotspotPropertyPnl::ID_HINT)->ChangeValue(hint);
    panel->CommitHint();
    dialog->Destroy();
    Pump();
    point->SetAllHotspotSelection(0);
    return 0;
}

int Run(int argc, wxChar** argv)
{
    const wxString command = argc > 1 ? wxString(argv[1]) : wxString();
    if (command == "icons")
    {
        ShowIconLibraryManager(nullptr);
        return 0;
    }
    if ((command != "show" || argc != 3) && (command != "add" || (argc != 6 && argc != 8)))
        return Fail("usage: vct_hotspotdemo show PROJECT.vct | icons | add PROJECT.vct ICON CAPTION HINT [X Y]");
    const wxString projectFile = argv[2];
    vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
    vctMap map;
    wxString version, error;
    if (!ReadProjectFile(projectFile, skin, map, &version, &error))
        return Fail(error);
    const int result = command == "show" ? ShowScene(map)
                       : argc == 8   ? AddHotspot(map, argv[3], argv[4], argv[5], argv[6], argv[7])
                                     : AddHotspot(map, argv[3], argv[4], argv[5], wxString(), wxString());
    if (result == 0 && !WriteProjectFile(projectFile, skin, map, &error))
        return Fail(error);
    return result;
}

class HotspotDemo : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // Diagnostics go to the terminal, never into a log window at the end.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        SetUserMessageHandler([](const wxString& text, const wxString&, long) {
            std::fprintf(stderr, "vct_hotspotdemo: %s\n", static_cast<const char*>(text.utf8_str()));
            return wxOK;
        });
        m_result = Run(argc, argv);
        return true;
    }
    int GetResult() const { return m_result; }

private:
    int m_result = 1;
};
}

int main(int argc, char** argv)
{
    // No main loop: the work is done in OnInit.
    auto* app = new HotspotDemo;
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv))
        return 1;
    app->CallOnInit();
    const int result = app->GetResult();
    wxEntryCleanup();
    return result;
}
