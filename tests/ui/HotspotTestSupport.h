// A small project for the hotspot editor tests: one path of two 800 x 400 panoramas in a
// temporary project folder, the program folder's icon library, and captured messages.
#pragma once

#include "base/AppPaths.h"
#include "base/Config.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hotspottest
{
// The width and height in pixels of both panoramas SetUp writes.
constexpr int SCENE_WIDTH = 800;
constexpr int SCENE_HEIGHT = 400;

class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set first, because SavedProject later looks up the Skin folder under the program folder.
        AppPaths::SetProgramFolder(vcttest::ProgramFolder());
        projectFile = m_work.File("Tour.vct");
        projectFolder = ProjectFolderOf(projectFile);
        // The project folder must exist before the floor plan is written into its Map subfolder.
        ASSERT_TRUE(CreateProjectFolder(projectFolder));
        const wxString plan = AppPaths::Join(AppPaths::Join(projectFolder, "Map"), "plan.png");
        ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeFloorPlan(600, 400), plan, nullptr));
        wxArrayString sources, names;
        for (int i = 1; i <= 2; ++i)
        {
            // Each source panorama is written into the work folder. Its bare file name goes into
            // names at the same index.
            sources.Add(m_work.File(wxString::Format("pano%d.jpg", i)));
            names.Add(wxString::Format("pano%d.jpg", i));
            ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(SCENE_WIDTH, SCENE_HEIGHT, i),
                                                   sources.Last(), nullptr));
        }
        // The map takes the floor plan and the project file it belongs to.
        map = std::make_unique<vctMap>(plan, projectFile);
        path = map->CreatePathFromImages(sources, names, nullptr);
        ASSERT_NE(path, nullptr);
        // The first point of the single path. It is held by a unique_ptr in the path's list of
        // points.
        point = path->GetPoints().front().get();
    }

    void TearDown() override
    {
        ReleaseConfig();
    }

    // The project as the file stores it.
    wxString SavedProject()
    {
        // Writing the project needs a skin, so the first skin from the program folder is selected.
        // The file on disk is overwritten from the map's current state and then read back. A
        // failed write is reported together with its error text.
        vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
        skin.SelectSkin(0);
        wxString error;
        EXPECT_TRUE(WriteProjectFile(projectFile, skin, *map, &error)) << error;
        return vcttest::ReadTextFile(projectFile);
    }

    vcttest::TempDir m_work;
    wxString projectFile;
    wxString projectFolder;
    std::unique_ptr<vctMap> map;
    vctPath* path = nullptr;
    vctPoint* point = nullptr;
    vcttest::CapturedMessages messages;
};
}
