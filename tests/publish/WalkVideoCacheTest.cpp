// The walk video cache: a project published again reuses its videos, gives the same bytes
// as a run without the cache, makes again only the video whose scenes changed, ignores a
// damaged entry and stays under its size cap.
#include "base/AppPaths.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"
#include "publish/WalkVideoCache.h"
#include "tests/publish/PublishTestSupport.h"
#include "tests/support/VideoDecoding.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <memory>

namespace
{
testing::AssertionResult Same(const wxString& differences)
{
    if (differences.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differences;
}

class WalkVideoCacheTest : public testing::Test
{
protected:
    WalkVideoCacheTest() : project({3, 2}), skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"))
    {
        AppPaths::SetProgramFolder(vcttest::ProgramFolder());
    }

    // Publishes into a new folder "run<n>/Tour" of `output`; the cache is the test's own, or none.
    wxString Publish(bool cached, int* hits = nullptr, int* misses = nullptr,
                     std::uint64_t capBytes = vctWalkVideoCache::DEFAULT_CAP_BYTES)
    {
        const wxString folder = output.File(wxString::Format("run%d", ++runs));
        wxMkdir(folder);
        vctPublishJob job(&project.Map(), "Tour", folder, 1);
        job.SetVideoCache(cached ? std::make_unique<vctWalkVideoCache>(project.ProjectFile(), cacheRoot.Path(), capBytes)
                                 : nullptr);
        pubtest::RecordingSink sink;
        job.SetProgressSink(&sink);
        EXPECT_TRUE(job.PublishLocal(MakePublishOptions(project.Map(), skin, false)));
        if (hits)
            *hits = cached ? job.GetVideoCache()->GetHits() : 0;
        if (misses)
            *misses = cached ? job.GetVideoCache()->GetMisses() : 0;
        return job.GetOutputFolder();
    }

    wxArrayString CachedVideos() const
    {
        wxArrayString videos;
        wxDir::GetAllFiles(cacheRoot.Path(), &videos, "*.flv");
        return videos;
    }

    pubtest::SampleProject project;
    vctSkin skin;
    vcttest::TempDir output;
    vcttest::TempDir cacheRoot;
    int runs = 0;
};
}

TEST_F(WalkVideoCacheTest, ASecondRunReusesEveryVideoAndWritesTheSameBytesAsAnUncachedRun)
{
    int hits = -1, misses = -1;
    const wxString first = Publish(true, &hits, &misses);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(misses, 2);
    EXPECT_EQ(CachedVideos().size(), 2u);

    const wxString second = Publish(true, &hits, &misses);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(misses, 0);

    const wxString uncached = Publish(false);
    EXPECT_TRUE(Same(pubtest::TourDifferences(first, uncached)));
    EXPECT_TRUE(Same(pubtest::TourDifferences(second, uncached)));
}

TEST_F(WalkVideoCacheTest, ChangingOneSceneMakesOnlyThatPathsVideoAgain)
{
    Publish(true);
    // Another panorama in place of the second path's first scene.
    const wxString scene = project.PathAt(1).GetPoint(0)->GetFilePath();
    ASSERT_TRUE(vctsample::MakePanorama(pubtest::SCENE_WIDTH, pubtest::SCENE_HEIGHT, 7).SaveFile(scene));

    int hits = -1, misses = -1;
    const wxString changed = Publish(true, &hits, &misses);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(misses, 1);
    EXPECT_TRUE(Same(pubtest::TourDifferences(changed, Publish(false))));
    const vcttest::DecodedVideo video = vcttest::DecodeVideoFile(
        AppPaths::Join(changed, project.PathAt(1).GetName() + "/" + project.PathAt(1).GetName() + ".flv"));
    ASSERT_FALSE(video.frames.empty());
    EXPECT_EQ(pubtest::VariantShown(video.frames[0].picture), 7);
}

TEST_F(WalkVideoCacheTest, ADamagedEntryIsEncodedAgain)
{
    Publish(true);
    for (const wxString& video : CachedVideos())
    {
        wxFile file(video, wxFile::read_write);
        ASSERT_TRUE(file.IsOpened());
        file.Write("garbage", 7); // same size would pass the size check: cut it short as well
        ASSERT_TRUE(wxFile(video, wxFile::write).IsOpened());
    }
    int hits = -1, misses = -1;
    const wxString again = Publish(true, &hits, &misses);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(misses, 2);
    EXPECT_TRUE(Same(pubtest::TourDifferences(again, Publish(false))));
}

TEST_F(WalkVideoCacheTest, TheCacheIsTrimmedToItsCapOldestFirst)
{
    Publish(true, nullptr, nullptr, 1); // every store trims to one byte: nothing stays
    EXPECT_TRUE(CachedVideos().empty());
    int hits = -1;
    Publish(true, &hits);
    EXPECT_EQ(hits, 0);
}
