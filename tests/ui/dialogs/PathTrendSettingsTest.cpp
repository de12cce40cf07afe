// The walkthrough direction settings driven like an author would, with what the dialog
// sets read back from the saved project and the player configuration.
#include "model/DirectionRules.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "publish/PlayerConfig.h"
#include "tests/publish/PublishTestSupport.h"
#include "tests/ui/ControlTestHelpers.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/controls/PanoTiltEditCanvasCtrl.h"
#include "ui/controls/PlayCtrl.h"
#include "ui/dialogs/PathTrendSettingsDlg.h"
#include "tools/sampledata/SampleImages.h"
#include "view/PanoInteractiveCanvas.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>

using controltest::SendMouse;
using dialogtest::ExpectDialog;

namespace
{
// Builds the event the play strip emits for one of its buttons in the given state. Sending it
// through the strip runs the dialog's handler as a real press would.
void SendStrip(vctPathTrendSettingsDlg* dialog, int buttonId, int state)
{
    wxWindow* strip = dialog->FindWindow(vctPathTrendSettingsDlg::ID_PLAYCTRL);
    vctPlayCtrlCustomButtonEvent event(vctEVT_PLAYCTRL_BUTTON, strip->GetId(), buttonId, state);
    event.SetEventObject(strip);
    strip->ProcessWindowEvent(event);
}
}

TEST(WalkthroughDirectionDialogTest, LinesAndViewReachTheProjectFileAndThePlayer)
{
    pubtest::SampleProject project({2}, 1024, 512);
    vctMap& map = project.Map();
    map.PanoType = PANO_TYPE_SPHERICAL;
    vctPath& path = project.PathAt(0);
    // Row 512 is the bottom of the 512-row scene and row 0 is the top. TiltMax holds the upper
    // line, the smaller row number.
    path.TiltMin = 512;
    path.TiltMax = 0;

    double movedTop = 0;
    bool changed = false;
    wxTEST_DIALOG(changed = RunWalkthroughDirectionDialog(nullptr, path, nullptr),
                  ExpectDialog<vctPathTrendSettingsDlg>([&](vctPathTrendSettingsDlg* dialog) {
                      Component::PanoTiltEditCanvasCtrl* canvas = dialog->GetTiltCanvas();
                      // Waits until the scene is loaded and scaled down to fit the window (zoom
                      // below 1).
                      EXPECT_TRUE(vcttest::WaitFor([&] { return canvas->IsLoaded() && canvas->GetZoom() < 1; }));
                      // Drag the red line down from the top edge by 60 window pixels.
                      const int top = static_cast<int>(canvas->ImageToWindow(0, 0).m_y);
                      const int x = canvas->GetClientSize().GetWidth() / 2;
                      SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(x, top + 3));
                      SendMouse(canvas, wxEVT_MOTION, wxPoint(x, top + 63), true);
                      SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(x, top + 63));
                      vcttest::PumpEvents(50);
                      double bottom = 0;
                      canvas->GetTiltLines(bottom, movedTop);
                      // Window pixels divided by zoom give image rows; at zoom 0.5, 60 pixels
                      // would be 120 rows.
                      EXPECT_NEAR(movedTop, 60 / canvas->GetZoom(), 1e-6);
                      EXPECT_EQ(bottom, 512.0);
                      // Moving a line resets the view to the band's field of view.
                      EXPECT_EQ(dialog->GetValueText(2),
                                wxString::Format("%d", static_cast<int>(FovOfTiltBand(512, movedTop, 1024))));

                      // Look around on the second page: the strip turns the view right.
                      dialog->GetNotebook()->SetSelection(vctPathTrendSettingsDlg::PAGE_INITIAL);
                      PanoGLView::panoInteractiveCanvas* preview = dialog->GetPreview();
                      EXPECT_TRUE(vcttest::WaitFor([&] { return preview->HasDrawable(); }));
                      // The pressed state keeps turning the view until the release below, so the
                      // test waits for the pan to pass 5.
                      SendStrip(dialog, vctID_PLAY_RIGHT, vctBUTTON_STATE_PRESSED);
                      EXPECT_TRUE(vcttest::WaitFor([&] { return dialog->GetInitialView().pan > 5; }));
                      SendStrip(dialog, vctID_PLAY_RIGHT, vctBUTTON_STATE_RELEASED);
                      vcttest::PumpEvents(50);
                      // The first value field shows the pan cut to a whole number.
                      EXPECT_EQ(dialog->GetValueText(0),
                                wxString::Format("%d", static_cast<int>(dialog->GetInitialView().pan)));
                      // Back on the first page the view is cut to whole degrees.
                      dialog->GetNotebook()->SetSelection(vctPathTrendSettingsDlg::PAGE_TILT);
                      // Leaving the preview page cuts the pan to whole degrees.
                      EXPECT_EQ(dialog->GetInitialView().pan, std::trunc(dialog->GetInitialView().pan));
                      return wxID_OK;
                  }));
    ASSERT_TRUE(changed);
    EXPECT_NEAR(path.TiltMax, movedTop, 1e-9);
    EXPECT_EQ(path.TiltMin, 512.0);
    EXPECT_GE(path.PanInit, 5.0);
    // The drag did not change the initial tilt, so it stays at 0.
    EXPECT_EQ(path.TiltInit, 0.0);
    EXPECT_GE(path.FovInit, PLAYER_FOV_MIN);
    EXPECT_LE(path.FovInit, PLAYER_FOV_MAX);

    // Saved and read again.
    vctSkin skin(vcttest::ProgramFolder() + "/Skin");
    ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, map));
    vctSkin readSkin(vcttest::ProgramFolder() + "/Skin");
    vctMap readMap;
    ASSERT_TRUE(ReadProjectFile(project.ProjectFile(), readSkin, readMap, nullptr));
    const vctPath& read = *readMap.GetPaths().at(0);
    // Whole rows in the file mean a fractional TiltMax can come back off by up to 1.
    EXPECT_NEAR(read.TiltMax, path.TiltMax, 1.0); // the file keeps whole rows
    EXPECT_EQ(read.PanInit, path.PanInit);
    EXPECT_NEAR(read.FovInit, path.FovInit, 1e-6);

    // In the player configuration: the initial view and the tilt limits in degrees.
    vcttest::TempDir output;
    vctPackList packList;
    vctPlayerConfig config(map, PlayerVariant::Local, output.Path() + "/", output.Path(), packList);
    config.WriteWalkLine(path, 0, "1,");
    const std::string text = config.ToString();
    EXPECT_NE(text.find("<initPan>" + PlayerNumber(path.PanInit).ToStdString() + "</initPan>"), std::string::npos)
        << text;
    // Moving the upper line down from row 0 brings the highest tilt below 90 degrees.
    const TiltLimits limits = TiltLimitsInDegrees(map, path);
    EXPECT_LT(limits.maxTilt, 90);
    EXPECT_NE(text.find(wxString::Format("<maxTilt>%d</maxTilt>", limits.maxTilt).ToStdString()), std::string::npos);
}

TEST(WalkthroughDirectionDialogTest, CancelChangesNothingAndAnUnreadablePanoramaShowsNoDialog)
{
    pubtest::SampleProject project({2}, 512, 256);
    vctPath& path = project.PathAt(0);
    path.TiltMin = 256;
    path.PanInit = 12;
    // Starts as true, so the later check shows the call returned false on cancel.
    bool changed = true;
    wxTEST_DIALOG(changed = RunWalkthroughDirectionDialog(nullptr, path, nullptr),
                  ExpectDialog<vctPathTrendSettingsDlg>([](vctPathTrendSettingsDlg*) { return wxID_CANCEL; }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(path.PanInit, 12.0);

    // The path's first scene becomes text, so the dialog cannot load the picture it shows.
    vcttest::WriteTextFile(path.GetPoint(0)->GetFilePath(), "not a picture");
    vcttest::CapturedLog log;
    pubtest::CapturedMessages messages;
    EXPECT_FALSE(RunWalkthroughDirectionDialog(nullptr, path, nullptr)); // no dialog expected: none may open
    // The failure is both logged and reported to the user, with a message naming the file.
    EXPECT_TRUE(log.Contains("can not load the first image in this path"));
    EXPECT_TRUE(messages.Contains(path.GetPoint(0)->GetFilePath()));
}

TEST(WalkthroughDirectionDialogTest, ABigSceneShowsReducedWithItsLinesInSceneRowsAndItsBandStreamed)
{
    // Decoded at 1/2 for the lines (at least 1024 rows), streamed for the preview.
    pubtest::SampleProject project({2}, 512, 256);
    vctPath& path = project.PathAt(0);
    {
        wxString error;
        // The project's nominal scene size is 512 × 256, but the file is 4096 × 2048. The expected
        // 2048 × 1024 canvas image is that file decoded at 1/2.
        ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeTexturedPanorama(4096, 2048, 2),
                                               path.GetPoint(0)->GetFilePath(), &error))
            << error;
    }
    // The band between the lines runs from scene row 400 down to scene row 1800.
    path.TiltMin = 1800;
    path.TiltMax = 400;
    bool changed = false;
    wxTEST_DIALOG(changed = RunWalkthroughDirectionDialog(nullptr, path, nullptr),
                  ExpectDialog<vctPathTrendSettingsDlg>([&](vctPathTrendSettingsDlg* dialog) {
                      Component::PanoTiltEditCanvasCtrl* canvas = dialog->GetTiltCanvas();
                      EXPECT_TRUE(vcttest::WaitFor([&] { return canvas->IsLoaded(); }));
                      EXPECT_EQ(canvas->GetImageSize(), wxSize(2048, 1024));
                      // The red line sits at scene row 400, image row 200; dragged by 40 window pixels.
                      const int top = static_cast<int>(canvas->ImageToWindow(0, 200).m_y);
                      // The upper line is found exactly at its window row.
                      EXPECT_EQ(canvas->LineAt(top), Component::PanoTiltEditCanvasCtrl::UPPER_LINE);
                      const int x = canvas->GetClientSize().GetWidth() / 2;
                      SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(x, top));
                      SendMouse(canvas, wxEVT_MOTION, wxPoint(x, top + 40), true);
                      SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(x, top + 40));
                      double bottom = 0, moved = 0;
                      canvas->GetTiltLines(bottom, moved);
                      // 40 window pixels are 40 / zoom image rows, and each image row is 2 scene
                      // rows at the 1/2 decode.
                      EXPECT_NEAR(moved, 400 + 2 * 40 / canvas->GetZoom(), 1e-6);
                      EXPECT_EQ(bottom, 1800.0);

                      // The preview shows the band between the lines, its detail read from the file.
                      dialog->GetNotebook()->SetSelection(vctPathTrendSettingsDlg::PAGE_INITIAL);
                      PanoGLView::panoInteractiveCanvas* preview = dialog->GetPreview();
                      EXPECT_TRUE(vcttest::WaitFor([&] { return preview->HasDrawable() && !preview->IsStreaming(); }));
                      // Height of the band in scene rows. Without the drag it would be 1800 - 400
                      // = 1400.
                      const int rows = 1800 - static_cast<int>(moved);
                      const int reduction = PanoGLView::DetailReduction(4096, preview->Camera().height);
                      // The band's height divided by the reduction and rounded up.
                      EXPECT_EQ(preview->Renderer().DetailGrid().imageHeight, (rows + reduction - 1) / reduction);
                      // 2048 rows span 180 degrees, and the band's half-height sets the top of the
                      // view. For 1400 rows that is 180 × 1400 / 4096 ≈ 61.5 degrees.
                      EXPECT_NEAR(preview->Extent().tiltMax, 90.0 * 2 * rows / 4096, 1e-3);
                      return wxID_OK;
                  }));
    ASSERT_TRUE(changed);
    EXPECT_GT(path.TiltMax, 400.0);
    EXPECT_EQ(path.TiltMin, 1800.0);
}
