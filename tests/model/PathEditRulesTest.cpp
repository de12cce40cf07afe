// The stage's editing rules without a window: end points, grouping a selection by path,
// what a deletion takes, and points following the map's size.
#include "model/PathEditRules.h"

#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A blank map with paths of the given numbers of points, at (10 * i, 20 * i).
class PathEditRulesTest : public testing::Test
{
protected:
    // Builds a path on the fixture's map with points at (10 * i, 20 * i), so point 2 sits at (20,
    // 40). It hands the path to the map and returns the map's last path.
    vctPath& AddPath(int points)
    {
        auto path = std::make_unique<vctPath>(&map);
        for (int i = 0; i < points; ++i)
        {
            auto point = std::make_unique<vctPoint>(path.get());
            point->X = 10.0 * i;
            point->Y = 20.0 * i;
            path->AddPoint(std::move(point));
        }
        map.AddPath(std::move(path));
        return *map.GetPaths().back();
    }

    vctMap map;
};
}

TEST_F(PathEditRulesTest, OnlyTheFirstAndLastPointsAreEnds)
{
    const vctPath& three = AddPath(3);
    EXPECT_TRUE(IsEndPoint(three, 0));
    EXPECT_FALSE(IsEndPoint(three, 1));
    EXPECT_TRUE(IsEndPoint(three, 2));
    // A path of one point has only one point, and that point counts as an end.
    EXPECT_TRUE(IsEndPoint(AddPath(1), 0));
}

TEST_F(PathEditRulesTest, ASelectionIsGroupedByPathInItsOwnOrder)
{
    const vctPath& first = AddPath(3);
    const vctPath& second = AddPath(2);
    // Each path's key is its Index, and its point indices keep the order of the selection. The
    // first path gets {2, 0} because its point 2 came before its point 0.
    const PointSet groups =
        GroupByPath({first.GetPoint(2), second.GetPoint(1), first.GetPoint(0), second.GetPoint(0)});
    EXPECT_EQ(groups, (PointSet{{first.GetIndex(), {2, 0}}, {second.GetIndex(), {1, 0}}}));
    EXPECT_TRUE(GroupByPath({}).empty());
}

TEST_F(PathEditRulesTest, APathLeftWithFewerThanTwoPointsGoesWhole)
{
    const int three = AddPath(3).GetIndex();
    const int two = AddPath(2).GetIndex();
    vctPath& locked = AddPath(4);
    locked.IsLocked = true;

    // Fewer than two points left means the whole path goes. With {1, 7, 9} only index 1 exists in
    // the path, so two points remain and the plan is Points. A locked path or an unknown index
    // plans Nothing.
    const struct
    {
        const char* what;
        int path;
        std::vector<int> points;
        vctPointDeletion expected;
    } cases[] = {
        {"one of three", three, {1}, vctPointDeletion::Points},
        {"two of three", three, {0, 2}, vctPointDeletion::WholePath},
        {"all of three", three, {0, 1, 2}, vctPointDeletion::WholePath},
        {"one of two", two, {0}, vctPointDeletion::WholePath},
        {"indexes the path does not hold", three, {1, 7, 9}, vctPointDeletion::Points},
        {"nothing", two, {}, vctPointDeletion::Points},
        {"a locked path", locked.GetIndex(), {0, 1, 2}, vctPointDeletion::Nothing},
        {"a path that is gone", 99, {0}, vctPointDeletion::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanPointDeletion(map, c.path, c.points), c.expected) << c.what;
    // PlanPointDeletion only decides: every row above leaves the path with its three points.
    EXPECT_EQ(map.FindPathByIndex(three)->GetPointCount(), 3) << "planning deletes nothing";
}

TEST_F(PathEditRulesTest, PointsFollowTheMapsNewSizeOnEachAxis)
{
    vctPath& path = AddPath(3);
    // 400 to 800 doubles X and 300 to 150 halves Y, so point 2 moves from (20, 40) to (40, 20).
    ScalePointsToMapSize(map, wxSize(400, 300), wxSize(800, 150));
    EXPECT_DOUBLE_EQ(path.GetPoint(2)->X, 40.0);
    EXPECT_DOUBLE_EQ(path.GetPoint(2)->Y, 20.0);

    // Real division: 3 to 4 is not a whole factor.
    ScalePointsToMapSize(map, wxSize(3, 3), wxSize(4, 4));
    // After the first scaling, point 1 sits at X 20. Scaling from 3 to 4 gives 80/3, with no
    // rounding to a whole number.
    EXPECT_DOUBLE_EQ(path.GetPoint(1)->X, 10.0 * 2 * 4 / 3);

    const double before = path.GetPoint(2)->X;
    const double beforeY = path.GetPoint(2)->Y;
    // Each size with a zero or negative side is tried both as the old size and as the new one.
    for (const wxSize& empty : {wxSize(0, 300), wxSize(400, 0), wxSize(-1, -1)})
    {
        ScalePointsToMapSize(map, empty, wxSize(800, 600));
        ScalePointsToMapSize(map, wxSize(800, 600), empty);
    }
    EXPECT_EQ(path.GetPoint(2)->X, before) << "a size without area, old or new, moves nothing";
    EXPECT_EQ(path.GetPoint(2)->Y, beforeY);
}
