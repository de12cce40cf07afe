// The canvases' zoom table: a zoom steps to its neighbours, one outside the range back into it.
#include "view/ZoomSteps.h"

#include <gtest/gtest.h>

namespace
{
TEST(ZoomStepsTest, NextAndPreviousFollowTheTable)
{
    struct Case
    {
        double zoom, next, previous;
    };
    const Case cases[] = {
        {1.0, 1.5, 0.75}, {1.5, 2.0, 1.0},  {2.0, 3.0, 1.5},   {3.0, 4.0, 2.0},   {4.0, 8.0, 3.0},
        {0.75, 1.0, 0.5}, {0.5, 0.75, 0.25}, {0.25, 0.5, 0.12}, {0.12, 0.25, 0.06}, {0.06, 0.12, 0.03},
        {0.03, 0.06, 0.03}, {8.0, 8.0, 4.0}, {0.4, 0.5, 0.25},  {0.01, 0.03, 0.03}, {10.0, 8.0, 8.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(ZoomSteps::Next(c.zoom), c.next) << c.zoom;
        EXPECT_DOUBLE_EQ(ZoomSteps::Previous(c.zoom), c.previous) << c.zoom;
    }
}
}
