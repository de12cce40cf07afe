// The view's geometry and motion model, without a window or GL.
#include "view/PanoMath.h"
#include "view/PanoMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace PanoGLView;

namespace
{
// Degrees to radians, for the trigonometry these tests do by hand.
constexpr double DEG = 3.14159265358979323846 / 180.0;

// Sets the window size before the angles; the default 640 x 480 gives the 4:3 aspect that several
// expected values below assume.
PanoCamera MakeCamera(double pan, double tilt, double fov, int width = 640, int height = 480)
{
    PanoCamera camera;
    camera.SetClientSize(width, height);
    camera.pan = pan;
    camera.tilt = tilt;
    camera.fov = fov;
    return camera;
}

// The signed difference brought into -180..180, so angles on either side of the seam compare: 179
// against -179 gives -2, not 358.
double AngleDifference(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

struct ViewCase
{
    double pan, tilt, fov;
    int width, height;
};

// Views chosen to cross the pan seam (179, -175, 345), come near a pole (tilt 80 and -89), open
// wide (fov 120) and use several aspect ratios.
const ViewCase VIEWS[] = {
    {0, 0, 90, 640, 480},     {179, 0, 60, 640, 480},  {-175, 10, 90, 800, 450}, {30, 40, 60, 640, 480},
    {270, -60, 100, 640, 480}, {90, 80, 60, 320, 240}, {0, -89, 90, 640, 480},   {345, 5, 120, 1280, 720},
};
}

// The window centre maps to longitude pan + 180 and latitude 90 + tilt, so latitude runs 0 to 180
// where tilt runs -90 to 90; corners and two more points then go to the sphere and back within a
// millionth of a pixel, with longitudes inside -180..180.
TEST(PanoCameraTest, ScreenToSphereAndBackAtCentreCornersAndSeam)
{
    for (const ViewCase& v : VIEWS)
    {
        const PanoCamera camera = MakeCamera(v.pan, v.tilt, v.fov, v.width, v.height);
        const Direction centre = camera.ScreenToSphere(v.width / 2.0, v.height / 2.0);
        EXPECT_NEAR(AngleDifference(centre.longitude, v.pan + 180.0), 0.0, 1e-9) << v.pan;
        EXPECT_NEAR(centre.latitude, 90.0 + v.tilt, 1e-9);
        EXPECT_NEAR(AngleDifference(LongitudeToPan(centre.longitude), v.pan), 0.0, 1e-9);

        // The last pixel is at width - 1 and height - 1, so these corners are the outermost
        // pixels.
        const double points[][2] = {{0, 0}, {v.width - 1.0, 0}, {0, v.height - 1.0}, {v.width - 1.0, v.height - 1.0},
                                    {v.width / 2.0, 0}, {v.width * 0.75, v.height * 0.25}};
        for (const auto& p : points)
        {
            const Direction d = camera.ScreenToSphere(p[0], p[1]);
            EXPECT_GE(d.longitude, -180.0);
            EXPECT_LE(d.longitude, 180.0);
            double x = 0, y = 0;
            ASSERT_TRUE(camera.SphereToScreen(d, x, y));
            EXPECT_NEAR(x, p[0], 1e-6) << "view " << v.pan << "/" << v.tilt << " point " << p[0] << "," << p[1];
            EXPECT_NEAR(y, p[1], 1e-6);
        }
    }
}

TEST(PanoCameraTest, RightOfCentreTurnsTowardLargerPanAndBelowLooksDown)
{
    // Across the seam as well: at pan 179 the right half of the window shows pans past 180.
    for (double pan : {0.0, 179.0, -120.0})
    {
        const PanoCamera camera = MakeCamera(pan, 0, 60);
        // x 480 and y 400 lie right of and below the centre at 320, 240; AngleDifference lets pan
        // 179 compare with a pan on the right that has passed the seam.
        const double right = LongitudeToPan(camera.ScreenToSphere(480, 240).longitude);
        const double below = LatitudeToTilt(camera.ScreenToSphere(320, 400).latitude);
        EXPECT_GT(AngleDifference(right, pan), 5.0);
        EXPECT_LT(below, -5.0);
    }
    // A direction behind the viewer has no window point.
    double x, y;
    // At pan 0 the centre looks at longitude 180, so longitude 0 at latitude 90 is straight
    // behind.
    EXPECT_FALSE(MakeCamera(0, 0, 90).SphereToScreen({0.0, 90.0}, x, y));
}

TEST(PanoCameraTest, ModelViewMatrixAgreesWithScreenToSphere)
{
    // The GL camera (the model-view matrix and gluPerspective) must show at each window
    // pixel the direction the maths names for it; mesh coordinates are y up, z as sphere.
    for (const ViewCase& v : VIEWS)
    {
        const PanoCamera camera = MakeCamera(v.pan, v.tilt, v.fov, v.width, v.height);
        // The matrix is read column-major, row r of column c at m[c * 4 + r]; only its rotation
        // part is applied, since the tested directions are vectors.
        const std::array<float, 16> m = camera.ModelView();
        const double t = std::tan(v.fov * DEG / 2);
        for (const auto& p : {std::array<double, 2>{v.width / 2.0, v.height / 2.0}, {10.0, 20.0}, {v.width - 30.0, v.height - 5.0}})
        {
            const Direction d = camera.ScreenToSphere(p[0], p[1]);
            // el is the latitude turned into an elevation about the horizon; gl is the sphere
            // direction in mesh coordinates, y flipped, with longitude 0 along -z.
            const double lon = d.longitude * DEG, el = (d.latitude - 90) * DEG;
            const double gl[3] = {std::sin(lon) * std::cos(el), -std::sin(el), -std::cos(lon) * std::cos(el)};
            double eye[3];
            for (int r = 0; r < 3; ++r)
                eye[r] = m[0 * 4 + r] * gl[0] + m[1 * 4 + r] * gl[1] + m[2 * 4 + r] * gl[2];
            // A visible direction lies in front of the eye, which in GL is negative z.
            ASSERT_LT(eye[2], 0.0);
            // Perspective divide, then scaling by t, the tangent of half the fov, and by aspect
            // times t for x, as gluPerspective does with a vertical field of view; the pixel
            // conversion below flips y because window rows run downward, and the 1e-3 tolerance
            // allows for the float matrix.
            const double xNdc = eye[0] / -eye[2] / (camera.aspect * t);
            const double yNdc = eye[1] / -eye[2] / t;
            EXPECT_NEAR((xNdc + 1) / 2 * v.width, p[0], 1e-3);
            EXPECT_NEAR((1 - yNdc) / 2 * v.height, p[1], 1e-3);
        }
    }
}

TEST(PanoCameraTest, RotateKeepsPanInOneTurnAndVisibleRangeMirrorsAboutTheCentre)
{
    // Rotate adds its three deltas and brings pan into one turn: a zero move turns -90 into 270,
    // and 270 + 100 = 370 becomes 10.
    PanoCamera camera = MakeCamera(-90, 0, 90);
    EXPECT_EQ(camera.pan, -90.0); // kept as given until the next move
    camera.Rotate(0, 0, 0);
    EXPECT_EQ(camera.pan, 270.0);
    camera.Rotate(100, 5, -10);
    EXPECT_NEAR(camera.pan, 10.0, 1e-12);
    EXPECT_EQ(camera.tilt, 5.0);
    EXPECT_EQ(camera.fov, 80.0);

    // A pole in view: every longitude.
    const AngleRange up = MakeCamera(0, -80, 60).ComputeVisibleRange();
    EXPECT_EQ(up.panMin, 0.0);
    EXPECT_EQ(up.tiltMin, 0.0);
    const AngleRange level = MakeCamera(0, 0, 60).ComputeVisibleRange();
    // A level 4:3 view spans latitudes 60..120, 90 plus or minus half of 60; its side edges sit
    // atan(4/3 x tan 30) ≈ 37.6 degrees from the centre longitude 180, so panMin ≈ 142.4 and
    // panMin + panMax = 360.
    EXPECT_NEAR(level.panMin, 142.4, 0.1); // the top-left corner
    EXPECT_NEAR(level.panMin + level.panMax, 360.0, 1e-9);
    EXPECT_NEAR(level.tiltMin, 60.0, 1e-9);
    EXPECT_NEAR(level.tiltMax, 120.0, 1e-9);
}

TEST(PanoTileGridTest, SizesFollowTheTileSizeAndTheGlLimitIsCapped)
{
    // 1000 x 500 in 256-pixel tiles gives 4 x 2 tiles of 250 content pixels each; without the
    // exact flag the texture is the whole tile size, 256.
    const TileGrid small = MakeTileGrid(1000, 500, 256, AngleRange::Sphere(), false);
    EXPECT_EQ(small.columns, 4);
    EXPECT_EQ(small.rows, 2);
    EXPECT_EQ(small.contentWidth, 250);
    EXPECT_EQ(small.contentHeight, 250);
    EXPECT_EQ(small.segmentsX, 32);
    EXPECT_EQ(small.segmentsY, 32);
    EXPECT_EQ(small.textureWidth, 256);

    // Tile sizes above TILE_SIZE_CAP come down to it; 1024 passes as is.
    EXPECT_EQ(ChooseTileSize(16384), TILE_SIZE_CAP);
    EXPECT_EQ(ChooseTileSize(1024), 1024);
    // With the capped size an 8000 x 4000 image needs 4 x 2 tiles of 2000 pixels; with exact set
    // each texture is the content plus 2 texels, 2002, and maxU = 2000 / 2002 is where the content
    // ends in texture coordinates.
    const TileGrid big = MakeTileGrid(8000, 4000, ChooseTileSize(16384), AngleRange::Sphere(), true);
    EXPECT_EQ(big.TileCount(), 8); // a few textures, not hundreds
    EXPECT_EQ(big.contentWidth, 2000);
    EXPECT_EQ(big.textureWidth, 2002);
    EXPECT_EQ(big.textureHeight, 2002);
    EXPECT_NEAR(big.maxU, 2000.0 / 2002.0, 1e-12);

    // An image with no width gives no tiles.
    EXPECT_EQ(MakeTileGrid(0, 100, 256, AngleRange::Sphere(), true).TileCount(), 0);
}

TEST(PanoTileGridTest, TileCopiesFillEverySampledTexelFromTheRightPixels)
{
    // Simulate the uploads: each texel records the image pixel it came from.
    for (const bool exact : {false, true})
        for (const auto& size : {std::array<int, 2>{1000, 500}, {700, 330}, {200, 100}})
        {
            const int w = size[0], h = size[1];
            const TileGrid grid = MakeTileGrid(w, h, 256, AngleRange::Sphere(), exact);
            const double stepX = static_cast<double>(w) / grid.columns;
            const double stepY = static_cast<double>(h) / grid.rows;
            for (int row = 0; row < grid.rows; ++row)
                for (int column = 0; column < grid.columns; ++column)
                {
                    // Every texel starts at -1 and gets the index y * w + x of the pixel copied
                    // into it, so a texel's value names its source pixel.
                    std::vector<int> texels(static_cast<size_t>(grid.textureWidth) * grid.textureHeight, -1);
                    for (const TexelCopy& c : TileCopies(grid, row, column))
                    {
                        // Every copy must stay within both the image and the texture.
                        ASSERT_GE(c.srcX, 0);
                        ASSERT_LE(c.srcX + c.width, w);
                        ASSERT_GE(c.srcY, 0);
                        ASSERT_LE(c.srcY + c.height, h);
                        ASSERT_LE(c.destX + c.width, grid.textureWidth);
                        ASSERT_LE(c.destY + c.height, grid.textureHeight);
                        for (int y = 0; y < c.height; ++y)
                            for (int x = 0; x < c.width; ++x)
                                texels[static_cast<size_t>(c.destY + y) * grid.textureWidth + c.destX + x] =
                                    (c.srcY + y) * w + c.srcX + x;
                    }
                    auto texel = [&](int x, int y) { return texels[static_cast<size_t>(y) * grid.textureWidth + x]; };
                    // The tile's first content pixel is the tile step times its index, truncated:
                    // with 1000 x 500 and 4 columns the step is 250 and column 3 starts at 750.
                    const int x0 = static_cast<int>(column * stepX), y0 = static_cast<int>(row * stepY);
                    const int cw = grid.contentWidth, ch = grid.contentHeight;
                    const int lastX = grid.textureWidth - 1, lastY = grid.textureHeight - 1;
                    // Past the content each texture holds a neighbour column at cw and at the last
                    // texel, and a neighbour row at ch and at the last row. Horizontally the image
                    // wraps: right of the last column is x 0, left of column 0 is w - 1;
                    // vertically it clamps to rows h - 1 and 0. For column 3 of 1000: rightX 0,
                    // leftX 2 x 250 + 250 - 1 = 749.
                    const int rightX = column == grid.columns - 1 ? 0 : x0 + cw;
                    const int belowY = row == grid.rows - 1 ? h - 1 : y0 + ch;
                    const int leftX = column == 0 ? w - 1 : static_cast<int>((column - 1) * stepX + cw - 1);
                    const int aboveY = row == 0 ? 0 : static_cast<int>((row - 1) * stepY + ch - 1);
                    for (int y = 0; y < ch; ++y)
                    {
                        EXPECT_EQ(texel(0, y), (y0 + y) * w + x0);
                        EXPECT_EQ(texel(cw - 1, y), (y0 + y) * w + x0 + cw - 1);
                        EXPECT_EQ(texel(cw, y), (y0 + y) * w + rightX) << "right neighbour";
                        EXPECT_EQ(texel(lastX, y), (y0 + y) * w + leftX) << "left neighbour";
                    }
                    for (int x = 0; x < cw; ++x)
                    {
                        EXPECT_EQ(texel(x, ch), belowY * w + x0 + x) << "lower neighbour";
                        EXPECT_EQ(texel(x, lastY), aboveY * w + x0 + x) << "upper neighbour";
                    }
                    // The four corner texels take the neighbour row and neighbour column of their
                    // own corner.
                    EXPECT_EQ(texel(cw, ch), belowY * w + rightX);
                    EXPECT_EQ(texel(lastX, lastY), aboveY * w + leftX);
                    EXPECT_EQ(texel(lastX, ch), belowY * w + leftX);
                    EXPECT_EQ(texel(cw, lastY), aboveY * w + rightX);
                }
        }
}

TEST(PanoTileGridTest, MeshPutsEveryTexelAtTheDirectionOfItsImagePixel)
{
    // A full sphere (8000 x 4000 in 4 x 2 tiles of 2000 pixels) and a 4:1 band.
    for (const auto& size : {std::array<int, 2>{8000, 4000}, {8000, 2000}})
    {
        // 8000 x 2000 is the 4:1 band, covering less than the full latitude range that 8000 x 4000
        // does.
        const AngleRange extent = ExtentOfImage(size[0], size[1]);
        const TileGrid grid = MakeTileGrid(size[0], size[1], 2048, extent, true);
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column)
            {
                const TileMesh mesh = MakeTileMesh(grid, row, column);
                // Each vertex holds five floats, read below as texture u and v followed by a
                // direction x, y, z on the unit sphere.
                ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(mesh.stripCount * mesh.verticesPerStrip * 5));
                // Steps 35 floats, so every seventh vertex is checked.
                for (size_t i = 0; i < mesh.vertices.size(); i += 5 * 7)
                {
                    const float* v = &mesh.vertices[i];
                    EXPECT_NEAR(v[2] * v[2] + v[3] * v[3] + v[4] * v[4], 1.0, 1e-5);
                    // Texture coordinates lead back to image pixels through the tile's offset,
                    // content size times tile index; the direction must then give the pixel's pan,
                    // x * 360 / width - 180, and a latitude spread linearly over the band.
                    const double imageX = column * grid.contentWidth + v[0] * grid.textureWidth;
                    const double imageY = row * grid.contentHeight + v[1] * grid.textureHeight;
                    // Mesh y is up; the sphere frame's y is down.
                    const double longitude = std::atan2(v[2], -v[4]) / DEG;
                    // Adding 90 turns the elevation above the horizon into the sphere frame's
                    // latitude, where 90 is the horizon.
                    const double latitude = std::atan2(-v[3], std::hypot(v[2], v[4])) / DEG + 90;
                    EXPECT_NEAR(AngleDifference(LongitudeToPan(longitude), imageX * 360.0 / size[0] - 180.0), 0, 1e-3);
                    const double expectedLatitude = 90 + extent.tiltMin + imageY * (extent.tiltMax - extent.tiltMin) / size[1];
                    EXPECT_NEAR(latitude, expectedLatitude, 1e-3);
                }
            }
    }
}

// For each view, every window point on a 41 x 41 grid that falls inside the image's band must lie
// in a tile VisibleTiles marks; views that stay clear of the poles with fov at most 90 must also
// leave some tiles unmarked.
TEST(PanoTileGridTest, VisibleTilesHoldEveryTileAPixelShows)
{
    struct GridCase
    {
        int width, height;
    };
    for (const GridCase g : {GridCase{2048, 1024}, GridCase{4000, 1000}})
    {
        const AngleRange extent = ExtentOfImage(g.width, g.height);
        const TileGrid grid = MakeTileGrid(g.width, g.height, 256, extent, true);
        const double columnDegrees = 360.0 / grid.columns;
        // Tiles split the whole pan turn evenly and the band's height evenly.
        const double rowDegrees = (extent.tiltMax - extent.tiltMin) / grid.rows;
        for (const ViewCase& v : VIEWS)
        {
            const PanoCamera camera = MakeCamera(v.pan, v.tilt, v.fov, v.width, v.height);
            const std::vector<unsigned char> visible = VisibleTiles(grid, extent, camera.ComputeVisibleRange());
            int marked = 0;
            for (unsigned char m : visible)
                marked += m;
            const int samples = 40;
            for (int sy = 0; sy <= samples; ++sy)
                for (int sx = 0; sx <= samples; ++sx)
                {
                    const Direction d = camera.ScreenToSphere(sx * (v.width - 1.0) / samples, sy * (v.height - 1.0) / samples);
                    // Pan -180 maps to column position 0; a pan of exactly 180 reaches position
                    // columns, which the modulo below wraps to column 0.
                    const double columnPosition = (LongitudeToPan(d.longitude) + 180.0) / columnDegrees;
                    const double rowPosition = (d.latitude - 90 - extent.tiltMin) / rowDegrees;
                    if (rowPosition < 0 || rowPosition >= grid.rows)
                        continue; // outside the band: black
                    const int column = static_cast<int>(columnPosition) % grid.columns;
                    const int row = static_cast<int>(rowPosition);
                    EXPECT_TRUE(visible[static_cast<size_t>(row) * grid.columns + column])
                        << "view " << v.pan << "/" << v.tilt << "/" << v.fov << " tile " << row << "," << column;
                }
            if (std::abs(v.tilt) + v.fov / 2 < 90 && v.fov <= 90)
            {
                EXPECT_LT(marked, grid.TileCount()) << "a narrow view draws only part of the sphere";
            }
        }
    }
}

TEST(PanoLimitTest, InsideRulesForPanAndTilt)
{
    AngleRange limits;
    // A default AngleRange lets any pan pass.
    EXPECT_TRUE(InsidePanLimits(170, limits)); // unset
    limits.panMin = -30;
    limits.panMax = 60;
    EXPECT_TRUE(InsidePanLimits(0, limits));
    // Pan bounds are strict, so -30 itself is outside.
    EXPECT_FALSE(InsidePanLimits(-30, limits)); // strict
    EXPECT_FALSE(InsidePanLimits(100, limits));
    // With min above max the range crosses the seam: 150..180 and -180..-150 are inside, 0 is not.
    limits.panMin = 150; // through +-180
    limits.panMax = -150;
    EXPECT_TRUE(InsidePanLimits(170, limits));
    EXPECT_TRUE(InsidePanLimits(-170, limits));
    EXPECT_FALSE(InsidePanLimits(0, limits));
    limits.panMin = -180;
    limits.panMax = 180;
    EXPECT_TRUE(InsidePanLimits(180, limits)); // a whole turn never blocks

    // Unlike pan, tilt bounds include their ends.
    limits.tiltMin = -45;
    EXPECT_TRUE(InsideTiltLimits(-45, limits)); // bounds included
    EXPECT_TRUE(InsideTiltLimits(80, limits));  // unset maximum
    EXPECT_FALSE(InsideTiltLimits(-46, limits));
}

// Without limits each part of a move is judged alone: a tilt step past a pole (89 + 2) or a fov
// change below what the camera allows (1.5 - 1) is dropped whole while the pan part still applies;
// 130 + 10 is refused and 130 - 10 taken.
TEST(PanoMotionTest, WithoutLimitsAMoveThatPassesAPoleOrTheFovRangeIsDroppedWhole)
{
    PanoMotion motion;
    PanoCamera camera = MakeCamera(0, 89, 90);
    motion.RotateLimited(camera, 10, 2, 0);
    EXPECT_EQ(camera.tilt, 89.0); // no partial step
    EXPECT_EQ(camera.pan, 10.0);
    camera = MakeCamera(0, -89, 90);
    motion.RotateLimited(camera, 0, -1, 0);
    EXPECT_EQ(camera.tilt, -89.0);
    camera = MakeCamera(0, 0, 1.5);
    motion.RotateLimited(camera, 0, 0, -1);
    EXPECT_EQ(camera.fov, 1.5);
    camera = MakeCamera(0, 0, 130); // 4:3: 173 wide
    motion.RotateLimited(camera, 0, 0, 10);
    EXPECT_EQ(camera.fov, 130.0);
    motion.RotateLimited(camera, 0, 0, -10);
    EXPECT_EQ(camera.fov, 120.0);
}

TEST(PanoMotionTest, EnforcedLimitsKeepEverySamplePointInsideABand)
{
    // A 4:1 panorama covers 45 degrees up and down; random moves never show beyond.
    PanoMotion motion;
    // A 4000 x 1000 image covers 45 degrees above and below the horizon; enforcing the limits
    // levels the tilt and shrinks fov 120 to the band's 90.
    motion.limits = ExtentOfImage(4000, 1000);
    PanoCamera camera = MakeCamera(0, 0, 120, 400, 300);
    motion.EnforceLimits(camera, true);
    EXPECT_EQ(camera.tilt, 0.0);
    EXPECT_EQ(camera.fov, 90.0); // the band's height
    // A fixed seed gives the same 3000 random moves on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-4, 4);
    int tiltMoves = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const double before = camera.tilt;
        motion.RotateLimited(camera, step(random), step(random), step(random) / 2);
        tiltMoves += camera.tilt != before;
        // The window's corners and the middles of its top and bottom edges are checked against the
        // band after every move.
        for (int x : {0, 199, 398})
            for (int y : {0, 299})
            {
                const Direction d = camera.ScreenToSphere(x, y);
                ASSERT_LE(std::abs(d.latitude - 90), 45.0 + 1e-9) << "move " << i;
            }
    }
    EXPECT_GT(tiltMoves, 100); // the view does move, it is not stuck at the start
}

// The allowed pan runs from 150 across the seam to -170 (190), 40 degrees wide; enforcing centres
// pan on 170, expressed as -190, and sets fov so that fov x aspect spans those 40 degrees, with
// tilt expected back at 0.
TEST(PanoMotionTest, EnforcingAPanRangeThroughTheSeamCentresOnIt)
{
    PanoMotion motion;
    motion.limits = ExtentOfImage(2000, 1000);
    motion.limits.panMin = 150;
    motion.limits.panMax = -170;
    PanoCamera camera = MakeCamera(0, 20, 90);
    motion.EnforceLimits(camera, true);
    EXPECT_EQ(camera.pan, -190.0);
    EXPECT_NEAR(camera.fov, 40.0 / camera.aspect, 1e-9);
    EXPECT_EQ(camera.tilt, 0.0);
}

TEST(PanoMotionTest, WheelTakesOneFivePercentStepPerEvent)
{
    PanoMotion motion;
    PanoCamera camera = MakeCamera(0, 0, 80);
    EXPECT_TRUE(motion.Wheel(camera, 120, 120));
    EXPECT_NEAR(camera.fov, 76.0, 1e-9);
    EXPECT_TRUE(motion.Wheel(camera, -120, 0)); // delta 0 counts as 120
    EXPECT_NEAR(camera.fov, 79.8, 1e-9);
    EXPECT_FALSE(motion.Wheel(camera, 60, 120));
    EXPECT_TRUE(motion.Wheel(camera, 60, 120));
    EXPECT_TRUE(motion.Wheel(camera, 240, 120)); // two notches: one step now...
    EXPECT_TRUE(motion.Wheel(camera, 0, 120));   // ...and the second at the next event
    EXPECT_FALSE(motion.Wheel(camera, 0, 120));
}

// Changing the aspect from 4:3 to 16:9 narrows fov 80 to 60, and going back narrows it further to
// 45 rather than restoring 80; with fovMin 50 a resize to the same size then raises it to 50.
TEST(PanoMotionTest, ResizingNeverWidensTheFieldOfView)
{
    PanoMotion motion;
    PanoCamera camera = MakeCamera(0, 0, 80, 400, 300);
    motion.Resize(camera, 640, 360);
    EXPECT_NEAR(camera.fov, 60.0, 1e-9);
    motion.Resize(camera, 400, 300);
    EXPECT_NEAR(camera.fov, 45.0, 1e-9);
    EXPECT_EQ(camera.width, 400);
    motion.limits.fovMin = 50;
    motion.Resize(camera, 400, 300);
    EXPECT_EQ(camera.fov, 50.0);
}

TEST(PanoMotionTest, KeysMoveOneTickAndDragsTurnTowardThePointer)
{
    struct KeyCase
    {
        // A pointer to member, so one loop can press each key flag in turn on a fresh motion.
        bool MotionKeys::*flag;
        double dPan, dTilt, fovFactor;
    };
    const double aspect = 4.0 / 3.0;
    // Per tick a pan key moves 2% of fov times aspect (1.6 degrees at fov 60 and 4:3), a tilt key
    // 2% of fov (1.2), and a zoom key scales fov by 0.9992 or 1.0008.
    const KeyCase cases[] = {
        {&MotionKeys::panLeft, -0.02 * 60 * aspect, 0, 1}, {&MotionKeys::panRight, 0.02 * 60 * aspect, 0, 1},
        {&MotionKeys::tiltUp, 0, -0.02 * 60, 1},           {&MotionKeys::tiltDown, 0, 0.02 * 60, 1},
        {&MotionKeys::zoomIn, 0, 0, 1 - 0.0008},           {&MotionKeys::zoomOut, 0, 0, 1 + 0.0008},
    };
    for (const KeyCase& c : cases)
    {
        PanoMotion motion;
        PanoCamera camera = MakeCamera(100, 0, 60);
        motion.keys.*c.flag = true;
        EXPECT_FALSE(motion.Tick(camera)); // no drag: the timer stops after the tick
        EXPECT_NEAR(camera.pan, 100 + c.dPan, 1e-9);
        EXPECT_NEAR(camera.tilt, c.dTilt, 1e-9);
        EXPECT_NEAR(camera.fov, 60 * c.fovFactor, 1e-9);
    }

    PanoMotion motion;
    PanoCamera camera = MakeCamera(0, 0, 60);
    // A drag 50 right and 20 up gives a positive pan and a negative tilt velocity, moves the
    // camera the same way, and keeps Tick returning true so the timer runs on.
    motion.leftDrag = true;
    motion.dragDX = 50;
    motion.dragDY = -20;
    EXPECT_TRUE(motion.Tick(camera));
    EXPECT_GT(motion.PanVelocity(), 0);
    EXPECT_LT(motion.TiltVelocity(), 0);
    EXPECT_GT(camera.pan, 0);
    EXPECT_LT(camera.tilt, 0);
    motion.hold = true; // a strip button held: the drag does not move the view
    const double pan = camera.pan;
    motion.Tick(camera);
    EXPECT_EQ(camera.pan, pan);
}

// Streaming the image in horizontal bands of any height must fill the textures exactly as
// whole-tile copies do, write each sampled texel once, keep every copy inside its band, and call a
// tile row complete exactly when RowsNeededForTileRow rows have arrived.
TEST(PanoTileGridTest, BandsInAnyCuttingWriteEachTexelOnceFromTheSamePixelAsWholeTiles)
{
    for (const bool exact : {false, true})
        for (const auto& size : {std::array<int, 2>{1000, 500}, {700, 330}, {200, 100}})
        {
            const int w = size[0], h = size[1];
            const TileGrid grid = MakeTileGrid(w, h, 256, AngleRange::Sphere(), exact);
            const size_t texelsPerTile = static_cast<size_t>(grid.textureWidth) * grid.textureHeight;
            // Writes one copy into its tile's slice of a buffer holding all tiles, counting the
            // writes per texel when counts is given.
            auto written = [&](std::vector<int>& texels, int tile, const TexelCopy& c, std::vector<int>* counts) {
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x)
                    {
                        const size_t at = tile * texelsPerTile + static_cast<size_t>(c.destY + y) * grid.textureWidth + c.destX + x;
                        texels[at] = (c.srcY + y) * w + c.srcX + x;
                        if (counts)
                            ++(*counts)[at];
                    }
            };
            // The reference: every tile filled by TileCopies at once.
            std::vector<int> whole(texelsPerTile * grid.TileCount(), -1);
            for (int tile = 0; tile < grid.TileCount(); ++tile)
                for (const TexelCopy& c : TileCopies(grid, tile / grid.columns, tile % grid.columns))
                    written(whole, tile, c, nullptr);

            for (const int bandRows : {1, 7, 16, 251, h})
            {
                std::vector<int> streamed(whole.size(), -1);
                std::vector<int> counts(whole.size(), 0);
                // The last band is cut short to the rows left: 500 rows in bands of 7 end with a
                // band of 3.
                for (int first = 0; first < h; first += bandRows)
                {
                    const int rows = std::min(bandRows, h - first);
                    for (const BandCopy& band : BandCopies(grid, first, rows))
                    {
                        ASSERT_GE(band.copy.srcY, first);
                        ASSERT_LE(band.copy.srcY + band.copy.height, first + rows) << "a copy leaves its band";
                        written(streamed, band.tile, band.copy, &counts);
                    }
                    // A tile row counts as complete only when every texel it samples is in.
                    for (int row = 0; row < grid.rows; ++row)
                    {
                        const bool complete = RowsNeededForTileRow(grid, row) <= first + rows;
                        for (int column = 0; column < grid.columns; ++column)
                        {
                            const size_t tile = static_cast<size_t>(row) * grid.columns + column;
                            const bool allIn = std::equal(whole.begin() + tile * texelsPerTile,
                                                          whole.begin() + (tile + 1) * texelsPerTile,
                                                          streamed.begin() + tile * texelsPerTile);
                            ASSERT_EQ(complete, allIn) << w << "x" << h << " band " << bandRows << " after row "
                                                       << first + rows << " tile row " << row;
                        }
                    }
                }
                EXPECT_EQ(streamed, whole) << w << "x" << h << " bands of " << bandRows;
                for (size_t i = 0; i < whole.size(); ++i)
                    ASSERT_EQ(whole[i] >= 0 ? counts[i] : 1, 1) << "a sampled texel written more than once";
            }
        }
}

// The reduction grows as the view gets shorter and as the source gets wider, e.g. 16384 at a
// 1-pixel view gives 512, leaving 32 pixels across; each result here is a power of two and keeps
// the reduced width at most MAX_DETAIL_WIDTH.
TEST(PanoTileGridTest, DetailReductionFollowsTheViewAndStaysUnderTheCap)
{
    struct Case
    {
        int sourceWidth, viewHeight, reduction;
    };
    const Case cases[] = {
        {32768, 240, 4}, // 8192 across: a 240-px preview at 10 degrees wants 8640
        {16384, 240, 2}, {11904, 240, 1}, {8000, 240, 1}, {2048, 240, 1},
        {32768, 800, 2}, // a tall window would use all of it; the cap holds it at 16384
        {32768, 100, 8}, {16384, 1, 512},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DetailReduction(c.sourceWidth, c.viewHeight), c.reduction) << c.sourceWidth << " for " << c.viewHeight;
        EXPECT_LE(c.sourceWidth / DetailReduction(c.sourceWidth, c.viewHeight), MAX_DETAIL_WIDTH);
    }
}
