// The walkthrough direction rules: the view mode, the field of view of a tilt band, the
// tilt rows that can be edited and the preview's size.
#include "model/DirectionRules.h"

#include "model/Map.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(WalkthroughDirectionRulesTest, ModeBandFovAndRowNormalisation)
{
    EXPECT_EQ(WalkthroughDirectionMode(PANO_TYPE_SPHERICAL, 512, 0, 512), 1);
    EXPECT_EQ(WalkthroughDirectionMode(PANO_TYPE_SPHERICAL, 500, 0, 512), 3);
    EXPECT_EQ(WalkthroughDirectionMode(PANO_TYPE_CYLINDRICAL, 512, 0, 512), 3);

    EXPECT_NEAR(FovOfTiltBand(0, 512, 1024), std::atan(M_PI / 2) * 180 / M_PI, 1e-9);
    EXPECT_EQ(FovOfTiltBand(300, 100, 1024), FovOfTiltBand(100, 300, 1024));

    struct RowCase
    {
        int tiltMin, tiltMax, wantMin, wantMax;
    };
    // A new path stores 0 and 0; lines crossed, too close or outside become the whole image.
    for (const RowCase c : {RowCase{0, 0, 512, 0}, RowCase{100, 200, 512, 0}, RowCase{110, 100, 512, 0},
                            RowCase{600, 0, 512, 0}, RowCase{400, -5, 512, 0}, RowCase{400, 100, 400, 100},
                            RowCase{512, 0, 512, 0}})
    {
        int tiltMin = c.tiltMin, tiltMax = c.tiltMax;
        NormaliseTiltRows(tiltMin, tiltMax, 512);
        EXPECT_EQ(tiltMin, c.wantMin) << c.tiltMin << "," << c.tiltMax;
        EXPECT_EQ(tiltMax, c.wantMax);
    }
    EXPECT_EQ(DirectionPreviewSize(wxSize(800, 400)), wxSize(320, 160));
    EXPECT_EQ(DirectionPreviewSize(wxSize(0, 0)), wxSize(320, 240));
}
