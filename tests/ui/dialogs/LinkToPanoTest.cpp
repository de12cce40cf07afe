// The scene link dialog: its rules, and the dialog driven like an author would, with the
// link read back from the saved project and the player configuration.
#include "model/Hotspot.h"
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

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using dialogtest::ExpectDialog;

TEST(LinkToPanoRulesTest, DurationDirectionAndPreviewSize)
{
    struct DurationCase
    {
        const char* text;
        DurationCheck check;
        int seconds;
    };
    for (const DurationCase c : {DurationCase{"10", DurationCheck::Valid, 10}, DurationCase{"", DurationCheck::Valid, 0},
                                 DurationCase{"+3", DurationCheck::Valid, 3}, DurationCase{"11", DurationCheck::OutOfRange, 10},
                                 DurationCase{"-1", DurationCheck::OutOfRange, 0}, DurationCase{"1.5", DurationCheck::Invalid, -7},
                                 DurationCase{"abc", DurationCheck::Invalid, -7}, DurationCase{"99999999999999999999", DurationCheck::Invalid, -7}})
    {
        int seconds = -7;
        EXPECT_EQ(ParseTransitionTime(c.text, seconds), c.check) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
    EXPECT_EQ(HotspotDirection(236, 40, 512), 0.0);
    EXPECT_EQ(HotspotDirection(-20, 40, 512), -180.0);
    EXPECT_EQ(HotspotDirection(364, 40, 512), 90.0);
    EXPECT_EQ(LinkPreviewSize(wxSize(760, 414)), wxSize(190, 103));
    EXPECT_EQ(LinkPreviewSize(wxSize()), wxSize(190, 138));
}

namespace
{
class LinkToPanoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.Map().ProjectSceneWidth = 512;
        project.Map().ProjectSceneHeight = 256;
        Hall().FovInit = 70;
        Hall().TiltInit = 5;
        Garden().PanInit = -40;
        Garden().TiltInit = 10;
        Garden().FovInit = 80;
        hotspot = project.PathAt(0).GetPoint(0)->AddHotspotAt(364, 100); // 40 wide: centre at pan 90
    }

    vctPath& Hall() { return project.PathAt(0); }
    vctPath& Garden() { return project.PathAt(1); }

    static void Choose(wxWindow* control, wxEventType type, int row)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetInt(row);
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    }
    static void Spin(wxSpinCtrl* spin, int value)
    {
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetPosition(value);
        event.SetEventObject(spin);
        spin->ProcessWindowEvent(event);
    }
    static bool OkEnabled(vctLinkToPanoDlg* dialog)
    {
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(wxID_OK)->IsEnabled();
    }
    static void Type(wxTextCtrl* field, const wxString& text)
    {
        field->ChangeValue(text);
        wxFocusEvent leave(wxEVT_KILL_FOCUS, field->GetId());
        field->ProcessWindowEvent(leave);
    }

    pubtest::SampleProject project{{2, 3}, 512, 256};
    vctHotspot* hotspot = nullptr;
    pubtest::CapturedMessages messages;
};
}

TEST_F(LinkToPanoTest, ANewLinkIsSetAndReachesTheProjectFileAndThePlayer)
{
    vcttest::CapturedLog log;
    LinkDetail link = hotspot->GetLinkDetail();
    bool accepted = false;
    wxTEST_DIALOG(accepted = RunLinkToPanoDialog(nullptr, *Hall().GetPoint(0), *hotspot, link),
                  ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
                      // A link never made turns toward the hotspot at the path's field of view.
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_INITIAL_PAN)->GetValue(), 90);
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_END_PAN)->GetValue(), 90);
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_END_FOV)->GetValue(), 70);
                      EXPECT_FALSE(OkEnabled(dialog)) << "no scene chosen yet";
                      EXPECT_TRUE(dialog->GetStatusText().empty());

                      Choose(dialog->GetPathChoice(), wxEVT_CHOICE, 1);
                      EXPECT_EQ(dialog->GetSceneList()->GetCount(), 3u);
                      Choose(dialog->GetSceneList(), wxEVT_LISTBOX, 2);
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_DEST_PAN)->GetValue(), -40);
                      EXPECT_TRUE(OkEnabled(dialog));
                      Spin(dialog->GetSpin(vctLinkToPanoDlg::ID_END_PAN), 45);
                      PanoGLView::panoInteractiveCanvas* end = dialog->GetPreview(1);
                      EXPECT_NEAR(end->Camera().pan, 45, 1e-9);
                      EXPECT_NEAR(end->Camera().tilt, -5, 1e-9); // the preview's tilt is positive down
                      EXPECT_TRUE(dialog->GetPreview(2)->IsLoaded());
                      EXPECT_NEAR(dialog->GetPreview(2)->Camera().fov, 80, 1e-9);

                      // Typed durations: clamped with a message, or put back when not a number.
                      Type(dialog->GetDurationField(), "11");
                      EXPECT_EQ(dialog->GetDurationField()->GetValue(), "10");
                      Type(dialog->GetDurationField(), "1.5");
                      EXPECT_EQ(dialog->GetDurationField()->GetValue(), "10");
                      return wxID_OK;
                  }));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Out of range!", "Invalid value!"}));
    EXPECT_TRUE(log.Contains("Path Index -1 may be not exist."));
    EXPECT_EQ(link.DestPathIndex, Garden().GetIndex());
    EXPECT_EQ(link.DestSceneID, Garden().GetPoint(2)->PointID);
    EXPECT_EQ(link.DestTransitionTime, 10);
    EXPECT_EQ(link.SrcPan2, 45.0);
    EXPECT_EQ(link.SrcTilt2, 5.0);
    EXPECT_EQ(link.SrcFov2, 70.0);
    EXPECT_EQ(link.DestPan, -40.0);
    EXPECT_EQ(link.DestTilt, 10.0);
    EXPECT_EQ(link.DestFov, 80.0);

    link.LinkToType = LINK_TO_SCENE;
    hotspot->SetLinkDetail(link);
    const vctSkin skin(vcttest::ProgramFolder() + "/Skin");
    ASSERT_TRUE(WriteProjectFile(project.ProjectFile(), skin, project.Map()));
    vctSkin readSkin(vcttest::ProgramFolder() + "/Skin");
    vctMap readMap;
    ASSERT_TRUE(ReadProjectFile(project.ProjectFile(), readSkin, readMap, nullptr));
    const LinkDetail read = readMap.GetPaths().at(0)->GetPoint(0)->GetHotspots().at(0)->GetLinkDetail();
    EXPECT_EQ(read.DestSceneID, link.DestSceneID);
    EXPECT_EQ(read.DestTransitionTime, 10);
    EXPECT_EQ(read.SrcPan2, 45.0);
    EXPECT_EQ(read.DestPan, -40.0);

    vcttest::TempDir output;
    vctPackList packList;
    vctPlayerConfig config(project.Map(), PlayerVariant::Local, output.Path() + "/", output.Path(), packList);
    wxString angles;
    for (double angle : {45.0, 5.0, 70.0, -40.0, 10.0, 80.0})
        angles += "," + PlayerNumber(angle);
    const wxString command = config.LinkCommand(*hotspot);
    EXPECT_TRUE(command.StartsWith("loadRoad(")) << command;
    EXPECT_TRUE(command.EndsWith(",2,1,10" + angles + ")")) << command; // scene 2, then time and views
}

TEST_F(LinkToPanoTest, AMissingTargetOffersTheFirstPathAndCancelKeepsTheLink)
{
    LinkDetail link = hotspot->GetLinkDetail();
    link.DestPathIndex = Garden().GetIndex();
    link.DestSceneID = 99;
    link.SrcPan2 = 33;
    const LinkDetail before = link;
    hotspot->SetLinkDetail(link);
    vcttest::CapturedLog log;
    bool accepted = true;
    wxTEST_DIALOG(accepted = RunLinkToPanoDialog(nullptr, *Hall().GetPoint(0), *hotspot, link),
                  ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
                      EXPECT_EQ(dialog->GetPathChoice()->GetSelection(), 0);
                      EXPECT_EQ(dialog->GetSceneList()->GetSelection(), wxNOT_FOUND);
                      EXPECT_FALSE(OkEnabled(dialog));
                      EXPECT_EQ(dialog->GetSpin(vctLinkToPanoDlg::ID_END_PAN)->GetValue(), 33);
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(log.Contains("Point Id 99 may be not exist."));
    EXPECT_EQ(link.DestSceneID, before.DestSceneID);
    EXPECT_EQ(link.SrcPan2, before.SrcPan2);
}

TEST_F(LinkToPanoTest, AnUnreadableDestinationPanoramaIsToldInTheDialog)
{
    const wxString broken = Garden().GetPoint(1)->GetFilePath();
    vcttest::WriteTextFile(broken, "not a picture");
    LinkDetail link = hotspot->GetLinkDetail();
    link.DestPathIndex = Garden().GetIndex();
    link.DestSceneID = Garden().GetPoint(1)->PointID;
    hotspot->SetLinkDetail(link);
    vcttest::CapturedLog log;
    wxTEST_DIALOG(RunLinkToPanoDialog(nullptr, *Hall().GetPoint(0), *hotspot, link),
                  ExpectDialog<vctLinkToPanoDlg>([&](vctLinkToPanoDlg* dialog) {
                      EXPECT_TRUE(dialog->GetStatusText().Contains(broken)) << dialog->GetStatusText();
                      EXPECT_TRUE(dialog->GetPreview(1)->IsLoaded()); // the current scene still shows
                      EXPECT_FALSE(dialog->GetPreview(2)->IsLoaded());
                      EXPECT_TRUE(OkEnabled(dialog));
                      return wxID_OK;
                  }));
    EXPECT_TRUE(log.Contains("Can not load file from" + broken));
    EXPECT_EQ(link.DestSceneID, Garden().GetPoint(1)->PointID);
}
