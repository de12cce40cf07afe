// Every picture that no role may decode, in every role a project gives a picture (scene,
// map, pop-up picture, hotspot picture), through the command-line publisher: the run ends
// with an exit status, says which file it refused, and neither decodes nor packs it.
#include "base/AppPaths.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/publish/PublishTestSupport.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/resource.h>

namespace
{
using pubtest::SampleProject;

void Overwrite(const wxString& file, const std::string& bytes)
{
    wxFFile out(file, "wb");
    ASSERT_TRUE(out.IsOpened()) << file;
    out.Write(bytes.data(), bytes.size());
}

vcttest::ProcessOutcome Publish(SampleProject& project, const wxString& output)
{
    project.Map().GetPublishSettings().PublishName = "tour";
    vctSkin skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"));
    EXPECT_TRUE(WriteProjectFile(project.ProjectFile(), skin, project.Map()));
    return vcttest::RunProcess(AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"),
                               {"--publish", project.ProjectFile(), "--output", output},
                               {"DISPLAY", "WAYLAND_DISPLAY"});
}

void ExpectEnded(const vcttest::ProcessOutcome& run, int exitCode)
{
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.signal, 0) << vcttest::Describe(run);
    EXPECT_EQ(run.exitCode, exitCode) << vcttest::Describe(run);
    EXPECT_FALSE(run.err.Contains("assert")) << run.err;
}
}

TEST(HostilePictureRoles, EachRoleRefusesThePictureWithoutDecodingIt)
{
    for (const vcttest::HostilePicture& hostile : vcttest::HostilePictures())
    {
        SCOPED_TRACE(hostile.what);
        const std::string bytes = hostile.bytes();
        {
            // A scene: no walk video can be made, so nothing is published.
            SampleProject project({2});
            const wxString scene = project.PathAt(0).GetPoint(1)->GetFilePath();
            vcttest::TempDir output;
            Overwrite(scene, bytes);
            const vcttest::ProcessOutcome run = Publish(project, output.Path());
            ExpectEnded(run, 1);
            EXPECT_TRUE(run.err.Contains(wxFileName(scene).GetFullName())) << run.err;
        }
        {
            // The map, a pop-up picture and a hotspot picture in one run: the tour goes
            // without each of them.
            SampleProject project({2});
            vctHotspot* hotspot = project.PathAt(0).GetPoint(0)->AddHotspotAt(10, 10);
            ASSERT_TRUE(hotspot->SetAppearanceImage(
                IMAGE_NORMAL, project.AddProjectFile("Scene/Hotspot/hostile-hotspot.png", bytes)));
            LinkDetail& link = hotspot->GetLinkDetail();
            link.LinkToType = LINK_TO_POPUP_IMAGE;
            link.ImageName = project.AddProjectFile("DImage/hostile-popup.png", bytes);
            vcttest::TempDir output;
            Overwrite(project.Map().GetFilePath(), bytes);
            const vcttest::ProcessOutcome run = Publish(project, output.Path());
            ExpectEnded(run, 3);
            for (const char* name : {"floorplan.png", "hostile-hotspot.png", "hostile-popup.png"})
                EXPECT_TRUE(run.err.Contains(name)) << name << ": " << run.err;
            const std::vector<pubtest::ArchiveEntry> entries =
                pubtest::ReadArchive(AppPaths::Join(output.Path(), "tour/images.bin"));
            EXPECT_FALSE(entries.empty());
            for (const pubtest::ArchiveEntry& entry : entries)
                EXPECT_TRUE(!entry.name.Contains("floorplan") && !entry.name.Contains("hostile")) << entry.name;
        }
    }
    // The largest of these pictures takes gigabytes once decoded; no run came near.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 600L * 1024) << "kilobytes at most in one run";
}
