// The scene link dialog driven like an author would, with the link read back from the
// saved project and the player configuration.
#include "model/Hotspot.h"
#include "model/LinkRules.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "publish/PlayerConfig.h"
#include "tests/publish/PublishTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/LinkToPanoDlg.h"
#include "view/PanoInteractiveCanvas.h"

#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using dialogtest::ExpectDialog;

namespace
{
// Sends the command event a choice or list box emits when the user picks a row. Setting the
// selection from code raises no event, so without this the dialog's pick handlers would never run.
void Choose(wxWindow* control, wxEventType type, int row)
{
    wxCommandEvent event(type, control->GetId());
    event.SetInt(row);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

// Fixture with two paths. The tests rely on the second path having three scenes, because the scene
// list shows three rows once it is chosen.
class LinkToPanoTest : public ::testing::Test
{
protected:
    // Gives the two paths different view values (hall: field of view 70, tilt 5; garden: pan -40,
    // tilt 10, field of view 80). The assertions can then tell which path each dialog value was
    // copied from.
    void SetUp() override
    {
        project.Map().ProjectSceneWidth = 512;
        project.Map().ProjectSceneHeight = 256;
        Hall().FovInit = 70;
        Hall().TiltInit = 5;
        Garden().PanInit = -40;
        Garden().TiltInit = 10;
        Garden().FovInit = 80;
        // The hotspot's centre column is 364 + 20 = 384. The expected pan of 90 matches 384 lying
        // 128 columns right of the middle column 256, and 128 × 360 / 512 = 90 degrees.
        hotspot = project.PathAt(0).GetPoint(0)->AddHotspotAt(364, 100); // 40 wide: centre at pan 90
    }

    // Both accessors return references into the project, so the edits in SetUp are what the dialog
    // and the player configuration read.
    vctPath& Hall() { return project.PathAt(0); }
    vctPath& Garden() { return project.PathAt(1); }

    // SetValue raises no spin event, so the handler would not see the change. The handler runs
    // only on the event sent here, as it does for a click on the arrows.
    static void Spin(wxSpinCtrl* spin, int value)
    {
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetPosition(value);
        event.SetEventObject(spin);
        spin->ProcessWindowEvent(event);
    }
    // OK's enabled state is set by update-UI handlers, which normally run at idle. Forcing a
    // recursive update first means the state read is the current one, not the state from before
    // the last pick.
    static bool OkEnabled(vctLinkToPanoDlg* dialog)
    {
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(wxID_OK)->IsEnabled();
    }
    // ChangeValue sends no text event. The kill-focus event that follows is what makes the dialog
    // check the typed value, as leaving the field would.
    static void Type(wxTextCtrl* field, const wxString& text)
    {
        field->ChangeValue(text);
        wxFocusEvent leave(wxEVT_KILL_FOCUS, field->GetId());
        field->ProcessWindowEvent(leave);
    }

    pubtest::SampleProject project{{2, 3}, 512, 256};
    vctHotspot* hotspot = nullptr;
    // Collects the texts of the message boxes shown during a test, in order, so they can be
    // compared after the dialog closes.
    pubtest::CapturedMessages messages;
};
}

TEST_F(LinkToPanoTest, ANewLinkIsSetAndReachesTheProjectFileAndThePlayer)
{
    vcttest::CapturedLog log;
    // A new hotspot's link has no destination yet. The dialog writes into this copy only when it
    // is accepted; the cancel test shows it left alone otherwise.
    LinkDetail link = hotspot->GetLinkDetail();
    bool accepted = false;
    // wxTEST_DIALOG runs the call and answers the modal dialog with the lambda. The value the
    // lambda returns is the result the dialog ends with.
    wxTEST_DIALOG(accepted = RunLinkToPanoDialog(nullptr, *Hall().GetPoint(0), *hotspot, link, nullptr),
                  ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
                      // A link never made turns toward the hotspot at the path's field of view.
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_INITIAL_PAN)->GetValue(), 90);
                      // The end view also starts at the hotspot direction, 90.
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_END_PAN)->GetValue(), 90);
                      // 70 is the hall's FovInit, the path of the scene the link starts from.
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_END_FOV)->GetValue(), 70);
                      EXPECT_FALSE(OkEnabled(dialog)) << "no scene chosen yet";
                      EXPECT_TRUE(dialog->GetStatusText().empty());

                      // Row 1 is the garden path. Picking it fills the scene list with that path's
                      // three scenes.
                      Choose(dialog->GetPathChoice(), wxEVT_CHOICE, 1);
                      EXPECT_EQ(dialog->GetSceneList()->GetCount(), 3u);
                      // Row 2 is the garden's third scene. The destination pan spin takes the
                      // garden's PanInit of -40.
                      Choose(dialog->GetSceneList(), wxEVT_LISTBOX, 2);
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_DEST_PAN)->GetValue(), -40);
                      EXPECT_TRUE(OkEnabled(dialog));
                      Spin(dialog->GetSpin(vctLinkToPanoDlg::ID_END_PAN), 45);
                      // Preview 1 shows the end view of the current scene and preview 2 shows the
                      // destination. Its tilt is -5 because the hall's TiltInit is 5 and this
                      // preview counts tilt downward.
                      PanoGLView::panoInteractiveCanvas* end = dialog->GetPreview(1);
                      EXPECT_NEAR(end->Camera().pan, 45, 1e-9);
                      EXPECT_NEAR(end->Camera().tilt, -5, 1e-9); // the preview's tilt is positive down
                      EXPECT_TRUE(dialog->GetPreview(2)->IsLoaded());
                      EXPECT_NEAR(dialog->GetPreview(2)->Camera().fov, 80, 1e-9);

                      // Typed durations: clamped with a message, or put back when not a number.
                      Type(dialog->GetDurationField(), "11");
                      // 11 is over the limit, so the field is clamped to 10 and "Out of range!" is
                      // shown.
                      EXPECT_EQ(dialog->GetDurationField()->GetValue(), "10");
                      // 1.5 is refused as not a whole number. The field goes back to its last good
                      // value, 10, and "Invalid value!" is shown.
                      Type(dialog->GetDurationField(), "1.5");
                      EXPECT_EQ(dialog->GetDurationField()->GetValue(), "10");
                      return wxID_OK;
                  }));
    ASSERT_TRUE(accepted);
    // The two messages come in the order the values were typed.
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Out of range!", "Invalid value!"}));
    // A new link's destination path index is -1. The dialog logs this lookup while it opens,
    // before any path is chosen.
    EXPECT_TRUE(log.Contains("Path Index -1 may be not exist."));
    EXPECT_EQ(link.DestPathIndex, Garden().GetIndex());
    EXPECT_EQ(link.DestSceneID, Garden().GetPoint(2)->PointID);
    EXPECT_EQ(link.DestTransitionTime, 10);
    EXPECT_EQ(link.SrcPan2, 45.0);
    // Tilt 5 and field of view 70 are still the hall's values, because only the end pan was
    // changed.
    EXPECT_EQ(link.SrcTilt2, 5.0);
    EXPECT_EQ(link.SrcFov2, 70.0);
    EXPECT_EQ(link.DestPan, -40.0);
    EXPECT_EQ(link.DestTilt, 10.0);
    EXPECT_EQ(link.DestFov, 80.0);

    // The test marks the link as a scene link before storing it on the hotspot. The file and the
    // player configuration then treat it as one.
    link.LinkToType = LINK_TO_SCENE;
    hotspot->SetLinkDetail(link);
    const vctSkin skin(vcttest::ProgramFolder() + "/Skin");
    // Round trip: the map is written, then read into a fresh skin and map so that nothing is
    // shared with the one written.
    ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, project.Map()));
    vctSkin readSkin(vcttest::ProgramFolder() + "/Skin");
    vctMap readMap;
    ASSERT_TRUE(ReadProjectFile(project.ProjectFile(), readSkin, readMap, nullptr));
    // Path 0, scene 0, hotspot 0 is the hotspot added in SetUp, the only one in the project.
    const LinkDetail read = readMap.GetPaths().at(0)->GetPoint(0)->GetHotspots().at(0)->GetLinkDetail();
    EXPECT_EQ(read.DestSceneID, link.DestSceneID);
    EXPECT_EQ(read.DestTransitionTime, 10);
    EXPECT_EQ(read.SrcPan2, 45.0);
    EXPECT_EQ(read.DestPan, -40.0);

    vcttest::TempDir output;
    vctPackList packList;
    vctPlayerConfig config(project.Map(), PlayerVariant::Local, output.Path() + "/", output.Path(), packList);
    wxString angles;
    // The six angles in the order the command is expected to carry them: end pan, tilt and field
    // of view of the source, then pan, tilt and field of view of the destination. Each is
    // formatted with PlayerNumber as the configuration would format it.
    for (double angle : {45.0, 5.0, 70.0, -40.0, 10.0, 80.0})
        angles += "," + PlayerNumber(angle);
    const wxString command = config.LinkCommand(*hotspot);
    EXPECT_TRUE(command.StartsWith("loadRoad(")) << command;
    EXPECT_TRUE(command.EndsWith(",2,1,10" + angles + ")")) << command; // scene 2, then time and views
}

TEST_F(LinkToPanoTest, AMissingTargetOffersTheFirstPathAndCancelKeepsTheLink)
{
    LinkDetail link = hotspot->GetLinkDetail();
    // The link names the garden path but scene 99, which the garden does not have.
    link.DestPathIndex = Garden().GetIndex();
    link.DestSceneID = 99;
    link.SrcPan2 = 33;
    const LinkDetail before = link;
    hotspot->SetLinkDetail(link);
    vcttest::CapturedLog log;
    // Starts as true, so the later EXPECT_FALSE shows the call itself reported the cancel.
    bool accepted = true;
    wxTEST_DIALOG(accepted = RunLinkToPanoDialog(nullptr, *Hall().GetPoint(0), *hotspot, link, nullptr),
                  ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
                      // With the target scene not found, the path choice falls back to row 0, no
                      // scene is selected, and OK stays disabled.
                      EXPECT_EQ(dialog->GetPathChoice()->GetSelection(), 0);
                      EXPECT_EQ(dialog->GetSceneList()->GetSelection(), wxNOT_FOUND);
                      EXPECT_FALSE(OkEnabled(dialog));
                      // The stored SrcPan2 of 33 is shown rather than the hotspot direction of 90,
                      // so a stored end view wins over the default.
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_END_PAN)->GetValue(), 33);
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(log.Contains("Point Id 99 may be not exist."));
    // Cancel leaves the caller's link exactly as it was passed in.
    EXPECT_EQ(link.DestSceneID, before.DestSceneID);
    EXPECT_EQ(link.SrcPan2, before.SrcPan2);
}

TEST_F(LinkToPanoTest, AnUnreadableDestinationPanoramaIsToldInTheDialog)
{
    const wxString broken = Garden().GetPoint(1)->GetFilePath();
    // The garden's second scene file becomes text, so decoding it fails when it is shown as the
    // destination.
    vcttest::WriteTextFile(broken, "not a picture");
    LinkDetail link = hotspot->GetLinkDetail();
    link.DestPathIndex = Garden().GetIndex();
    link.DestSceneID = Garden().GetPoint(1)->PointID;
    hotspot->SetLinkDetail(link);
    vcttest::CapturedLog log;
    wxTEST_DIALOG(RunLinkToPanoDialog(nullptr, *Hall().GetPoint(0), *hotspot, link, nullptr),
                  ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
                      EXPECT_TRUE(dialog->GetStatusText().Contains(broken)) << dialog->GetStatusText();
                      EXPECT_TRUE(dialog->GetPreview(1)->IsLoaded()); // the current scene still shows
                      EXPECT_FALSE(dialog->GetPreview(2)->IsLoaded());
                      // The failed preview does not block OK. The destination is still a valid
                      // choice and is kept on accept, as the last check shows.
                      EXPECT_TRUE(OkEnabled(dialog));
                      return wxID_OK;
                  }));
    EXPECT_TRUE(log.Contains("Can not load file from" + broken));
    EXPECT_EQ(link.DestSceneID, Garden().GetPoint(1)->PointID);
}

namespace
{
// The mean colour of a square of the canvas's last frame around (x, y) (y down), and the
// mean difference between pixels side by side in it: how much fine detail the frame shows.
struct Patch
{
    wxColour mean;
    double detail = 0;
};

// Reads a (2·half + 1)-pixel square, for example 25 × 25 when half is 12. The detail value is the
// summed absolute difference divided by the number of neighbour pairs per row times rows times
// channels: 3 × 25 × 24 = 1800 for that square.
Patch ReadPatch(PanoGLView::panoInteractiveCanvas* canvas, int x, int y, int half)
{
    const int side = 2 * half + 1;
    std::vector<unsigned char> rgb(static_cast<size_t>(side) * side * 3);
    // DrawFrame renders into the back buffer, so the frame just drawn is read from there.
    glReadBuffer(GL_BACK);
    // With alignment 1 the rows come back packed, side × 3 bytes each, which is the size the
    // vector holds. Under the default of 4, a 25-pixel row of 75 bytes would be padded to 76.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so y is flipped with height - 1 - y. The extra -half
    // moves to the lower edge of the square.
    glReadPixels(x - half, canvas->Camera().height - 1 - y - half, side, side, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    double sum[3] = {0, 0, 0};
    double difference = 0;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
        {
            const unsigned char* pixel = &rgb[(static_cast<size_t>(row) * side + column) * 3];
            for (int c = 0; c < 3; ++c)
            {
                sum[c] += pixel[c];
                if (column > 0)
                    difference += std::abs(pixel[c] - pixel[c - 3]);
            }
        }
    const double count = static_cast<double>(side) * side;
    return {wxColour(static_cast<unsigned char>(sum[0] / count), static_cast<unsigned char>(sum[1] / count),
                     static_cast<unsigned char>(sum[2] / count)),
            difference / (3.0 * side * (side - 1))};
}
}

TEST(LinkToPanoBigSceneTest, ASixteenKSceneShowsReducedAtOnceThenItsDetailAndTheLinkStillPicks)
{
    // VARIANT chooses the texture made below. ClosestSector needs the same value to match a mean
    // colour back to its sector.
    constexpr int WIDTH = 16384, HEIGHT = 8192, VARIANT = 4;
    pubtest::SampleProject project({2, 2}, 512, 256);
    vctPath& hall = project.PathAt(0);
    vctPath& garden = project.PathAt(1);
    project.Map().ProjectSceneWidth = WIDTH;
    project.Map().ProjectSceneHeight = HEIGHT;
    hall.FovInit = 70;
    hall.TiltInit = 0;
    vctPoint& scene = *hall.GetPoint(0);
    // The preview reads the scene at 1/reduction. Above the hotspot, a checker of squares
    // that size: one level pixel each, so the detail shows it sharp where the picture
    // decoded at 1/8 shows grey.
    const int reduction = PanoGLView::DetailReduction(WIDTH, LinkPreviewSize(wxSize()).GetHeight());
    ASSERT_LT(reduction, 8);
    // 8192 rows cover 180 degrees and the middle row is 4096. Row 8192 / 3 = 2730 is 1366 rows
    // above it, and 1366 × 180 / 8192 ≈ 30 degrees.
    const int checkerX = vctsample::ColumnOfPan(62, WIDTH), checkerY = HEIGHT / 3; // 30 degrees up
    {
        // Textured at a quarter of the size and scaled up: as costly to decode, far quicker to make.
        wxImage picture = vctsample::MakeTexturedPanorama(WIDTH / 4, HEIGHT / 4, VARIANT);
        picture.Rescale(WIDTH, HEIGHT, wxIMAGE_QUALITY_NORMAL);
        for (int y = checkerY - 300; y < checkerY + 300; ++y)
            for (int x = checkerX - 300; x < checkerX + 300; ++x)
            {
                // Squares of reduction pixels alternate black and white, one pixel each at the
                // detail level. Any 8 × 8 block decoded at 1/8 covers several squares and averages
                // toward grey.
                const unsigned char value = (x / reduction + y / reduction) % 2 ? 255 : 0;
                picture.SetRGB(x, y, value, value, value);
            }
        wxString error;
        ASSERT_TRUE(vctsample::SaveSampleImage(picture, scene.GetFilePath(), &error)) << error;
    }
    // A hotspot 1000 px wide centred at pan 60.
    vctHotspot* hotspot = scene.AddHotspotAt(vctsample::ColumnOfPan(60, WIDTH) - 500, HEIGHT / 2);
    hotspot->SetExtentWidth(1000);
    const int sector = vctsample::SectorOfPan(60);
    // The views at tilt ±30 look 2 degrees right of the hotspot centre, at pan 62. Pans 60 and 65
    // sharing a sector means the mean colour there names a single sector.
    ASSERT_EQ(sector, vctsample::SectorOfPan(60 + 5)) << "the view stays inside one sector";

    LinkDetail link = hotspot->GetLinkDetail();
    bool accepted = false;
    wxTEST_DIALOG(
        accepted = RunLinkToPanoDialog(nullptr, scene, *hotspot, link, nullptr),
        ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
            EXPECT_TRUE(dialog->GetStatusText().empty()) << dialog->GetStatusText();
            PanoGLView::panoInteractiveCanvas* initial = dialog->GetPreview(0);
            // The initial view faces the hotspot centre.
            EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_INITIAL_PAN)->GetValue(), 60);
            EXPECT_TRUE(vcttest::WaitFor([&] { return initial->HasDrawable(); }));
            const int cx = initial->Camera().width / 2, cy = initial->Camera().height / 2;

            // First the picture decoded at 1/8, the detail still to come.
            EXPECT_TRUE(vcttest::WaitFor([&] { return !initial->IsReadingFirstFrame(); }, 60000));
            EXPECT_TRUE(initial->IsStreaming());
            // 16384 / 8 = 2048 columns: the first picture is the 1/8 decode.
            EXPECT_EQ(initial->Renderer().Grid().imageWidth, WIDTH / 8);
            EXPECT_FALSE(initial->Renderer().IsDetailComplete());
            EXPECT_EQ(initial->Camera().height, LinkPreviewSize(wxSize()).GetHeight());
            auto look = [&](double tilt) {
                initial->ShowView(62, tilt, 4); // zoomed in, where the detail shows
                EXPECT_TRUE(initial->DrawFrame());
                return ReadPatch(initial, cx, cy, 12);
            };
            // This preview counts tilt downward (positive down). Tilt 30 therefore looks 30
            // degrees down at the texture, and tilt -30 looks up at the checker.
            EXPECT_EQ(vctsample::ClosestSector(look(30).mean, VARIANT), sector);
            const Patch reduced = look(-30);
            // No detail tile is drawn yet, so this reading is of the 1/8 picture alone.
            EXPECT_EQ(initial->Renderer().DrawnDetailTiles(), 0);

            // Then the detail the preview can use, and the reduced picture given back.
            EXPECT_TRUE(vcttest::WaitFor([&] { return !initial->IsStreaming() && !dialog->GetPreview(1)->IsStreaming(); },
                                         120000));
            EXPECT_EQ(initial->Renderer().DetailGrid().imageWidth, WIDTH / reduction);
            EXPECT_TRUE(initial->Renderer().IsDetailComplete());
            // Once the detail is complete, the 1/8 picture's tiles are released.
            EXPECT_EQ(initial->Renderer().Grid().TileCount(), 0);
            EXPECT_TRUE(dialog->GetPreview(1)->Renderer().IsDetailComplete());
            EXPECT_EQ(vctsample::ClosestSector(look(30).mean, VARIANT), sector);
            const Patch detailed = look(-30);
            EXPECT_LT(reduced.detail, 10) << "the checker is grey at 1/8";
            // The detail must be clearly sharper than the grey patch: over four times its value
            // plus a margin of 20.
            EXPECT_GT(detailed.detail, 4 * reduced.detail + 20)
                << "reduced " << reduced.detail << ", detailed " << detailed.detail;
            // Its window points still pick the directions they show.
            const PanoGLView::Direction centre = initial->ScreenToSphere(cx, cy);
            EXPECT_NEAR(PanoGLView::LongitudeToPan(centre.longitude), 62, 1e-6);

            // The destination is picked as always.
            Choose(dialog->GetPathChoice(), wxEVT_CHOICE, 1);
            // Path row 1 is the garden, scene row 1 is its second scene.
            Choose(dialog->GetSceneList(), wxEVT_LISTBOX, 1);
            EXPECT_TRUE(dialog->GetPreview(2)->IsLoaded());
            return wxID_OK;
        }));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(link.DestPathIndex, garden.GetIndex());
    EXPECT_EQ(link.DestSceneID, garden.GetPoint(1)->PointID);
    // The end pan was never touched, so it keeps its default, the hotspot direction of 60.
    EXPECT_EQ(link.SrcPan2, 60.0);
}
