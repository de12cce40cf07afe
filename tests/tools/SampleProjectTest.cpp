/*
 * Runs the vct_sampleproject tool and checks what it produces. The written Sample.vct must read
 * back with the program's own project reader and skin, holding two paths of three points each. The
 * hall's points must name existing files, and its last point must link to the garden's first
 * scene. With --help the tool must print its usage with no display, exit normally, and not take
 * --help as the output folder.
 */
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

TEST(SampleProject, ToolWritesAProjectTheProgramOpensWithLinkedPaths)
{
    vcttest::TempDir dir;
    wxArrayString output, errors;
    // The tool runs synchronously; on failure only its first stderr line is shown.
    const long code = wxExecute(vcttest::ProgramFolder() + "/vct_sampleproject " + dir.Path(), output, errors,
                                wxEXEC_SYNC | wxEXEC_NODISABLE);
    ASSERT_EQ(code, 0) << (errors.empty() ? wxString() : errors[0]);

    vctSkin skin(vcttest::ProgramFolder() + "/Skin");
    vctMap map;
    wxString version;
    ASSERT_TRUE(ReadProjectFile(dir.File("Sample.vct"), skin, map, &version));
    EXPECT_EQ(version, "2.00.111102");
    ASSERT_EQ(map.GetPaths().size(), 2u);
    EXPECT_TRUE(map.IsHasMap);
    EXPECT_EQ(map.GetPublishSettings().PublishName, "SampleTour");

    // Paths are taken in the order the project holds them: the first is the hall, the second the
    // garden.
    const vctPath& hall = *map.GetPaths()[0];
    const vctPath& garden = *map.GetPaths()[1];
    ASSERT_EQ(hall.GetPoints().size(), 3u);
    ASSERT_EQ(garden.GetPoints().size(), 3u);
    for (const auto& point : hall.GetPoints())
        EXPECT_TRUE(wxFileExists(point->GetFilePath())) << point->GetFilePath();

    // The first hotspot of the hall's last point must lead to a scene, matching both the garden
    // path's index and the ID of its first point.
    const vctHotspot& toGarden = *hall.GetPoints().back()->GetHotspots().at(0);
    EXPECT_EQ(toGarden.GetLinkDetail().LinkToType, LINK_TO_SCENE);
    EXPECT_EQ(toGarden.GetLinkDetail().DestPathIndex, garden.GetIndex());
    EXPECT_EQ(toGarden.GetLinkDetail().DestSceneID, garden.GetPoints().front()->PointID);
}

TEST(SampleProject, HelpPrintsTheUsageWithoutADisplayAndWritesNothing)
{
    vcttest::TempDir work;
    // The run drops DISPLAY and WAYLAND_DISPLAY and works in an empty folder. A folder named
    // --help appearing there would mean the option was taken as OUTDIR.
    const vcttest::ProcessOutcome outcome = vcttest::RunProcess(vcttest::ProgramFolder() + "/vct_sampleproject",
                                                                {"--help"}, {"DISPLAY", "WAYLAND_DISPLAY"}, {},
                                                                work.Path());
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.signal, 0) << vcttest::Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 0) << vcttest::Describe(outcome);
    EXPECT_TRUE(outcome.out.Contains("usage: vct_sampleproject OUTDIR")) << outcome.out;
    EXPECT_FALSE(wxFileName::DirExists(work.File("--help")));
}
