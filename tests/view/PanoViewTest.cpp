// The panorama canvases on a real GL context (Mesa under Xvfb): the generated sector
// panorama is drawn at a table of views and read back pixel by pixel; keys, mouse, wheel
// and the navigation strip move the view by the motion model's steps.
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"
#include "tools/sampledata/SampleImages.h"
#include "view/PanoInteractiveCanvas.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

using namespace PanoGLView;
using controltest::HostFrame;
using controltest::Recorder;
using controltest::SendMouse;

namespace
{
// The canvas size every test assumes; the key and strip step sizes below use its 320 / 240 aspect
// ratio, and the pixel sample points are fractions of it.
constexpr int VIEW_WIDTH = 320;
constexpr int VIEW_HEIGHT = 240;

// Each test gets a host frame whose client area the canvas fills, and SetUp waits until GL drawing
// works, so a test may call DrawFrame and read pixels straight away.
class PanoViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas = new panoInteractiveCanvas(frame.Get(), wxID_ANY, wxDefaultPosition, wxSize(VIEW_WIDTH, VIEW_HEIGHT));
        frame->SetClientSize(VIEW_WIDTH, VIEW_HEIGHT);
        frame->Layout();
        // The drawable exists only once the frame is shown and laid out, so this polls for it
        // instead of checking once; GL readiness is checked only after that.
        ASSERT_TRUE(vcttest::WaitFor([&] { return canvas->HasDrawable(); }));
        ASSERT_TRUE(canvas->IsGLReady());
    }

    // Draws a frame and reads the pixel at window point (x, y) (y down) from the back buffer.
    wxColour PixelAt(int x, int y)
    {
        // Starts black so that a read that writes nothing still gives a defined colour.
        unsigned char rgb[3] = {0, 0, 0};
        // Reads what the last DrawFrame rendered into the back buffer, so callers draw first.
        glReadBuffer(GL_BACK);
        // Byte packing, so the single 3-byte RGB pixel lands in the 3-byte array with no row
        // padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts rows from the bottom, so window row y is GL row height - 1 - y; with height
        // 240, y 0 reads GL row 239.
        glReadPixels(x, canvas->Camera().height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return wxColour(rgb[0], rgb[1], rgb[2]);
    }

    HostFrame frame{wxSize(VIEW_WIDTH, VIEW_HEIGHT)};
    panoInteractiveCanvas* canvas = nullptr;
};

// How many steps a distance covers; a whole result means the motion moved only in full steps.
double Step(double value, double step)
{
    return value / step;
}
}

TEST_F(PanoViewTest, SectorPanoramaAppearsWhereTheViewLooks)
{
    // Picks the colouring of the sample panorama; ClosestSector must be given the same variant.
    const int variant = 3;
    const wxImage panorama = vctsample::MakePanorama(2048, 1024, variant);
    ASSERT_TRUE(canvas->LoadPanorama(panorama));
    struct View
    {
        double pan, tilt, fov;
    };
    // Tilt here is the canvas's, positive down; the seam (pan 180) and both poles included.
    const View views[] = {{0, 30, 90},    {0, -30, 90},   {178, 25, 60},  {-178, -25, 60}, {90, 50, 100},
                          {-120, -70, 90}, {45, 85, 120}, {200, -35, 40}, {-60, 20, 30}};
    // Counts the points that pass the edge filter, so the test cannot pass by skipping them all.
    int checked = 0;
    for (const View& v : views)
    {
        canvas->ShowView(v.pan, v.tilt, v.fov);
        ASSERT_TRUE(canvas->DrawFrame());
        // A 7 x 7 grid of interior points at eighths of the view; gx 4, gy 4 is the centre (160,
        // 120).
        for (int gy = 1; gy < 8; ++gy)
            for (int gx = 1; gx < 8; ++gx)
            {
                const int x = gx * VIEW_WIDTH / 8, y = gy * VIEW_HEIGHT / 8;
                const Direction d = canvas->ScreenToSphere(x, y);
                const double pan = LongitudeToPan(d.longitude);
                // Latitude runs 0 to 180 over the 1024 image rows, so latitude 90 maps to row 512.
                const double imageRow = d.latitude / 180.0 * 1024;
                // Away from sector and band edges and from the marks along the horizon.
                const double sectorOffset = std::remainder(pan, 30.0) - 15.0 * (std::remainder(pan, 30.0) > 0 ? 1 : -1);
                // Distance to the nearest boundary of the six bands, each 1024 / 6 rows tall.
                const double bandOffset = std::remainder(imageRow, 1024.0 / 6);
                // Skips points near sector or band edges, within 18 degrees of the horizon, or
                // within 2 degrees of a pole, where neighbouring colours can blend.
                if (std::abs(sectorOffset) < 3 || std::abs(bandOffset) < 10
                    || std::abs(d.latitude - 90) < 18 || d.latitude < 2 || d.latitude > 178)
                    continue;
                const wxColour seen = PixelAt(x, y);
                const int sector = vctsample::SectorOfPan(pan);
                const int band = vctsample::BandOfRow(static_cast<int>(imageRow), 1024);
                EXPECT_EQ(vctsample::ClosestSector(seen, variant), sector)
                    << "view " << v.pan << "/" << v.tilt << "/" << v.fov << " at " << x << "," << y << " pan " << pan;
                EXPECT_EQ(vctsample::ClosestBand(seen), band) << "view " << v.pan << "/" << v.tilt << " at " << x << "," << y;
                ++checked;
            }
    }
    // Nine views of 49 points give at most 441 checks, so more than 150 means most views take
    // part.
    EXPECT_GT(checked, 150);
}

TEST_F(PanoViewTest, EmptyOrClearedCanvasDrawsBlackAndOnlyVisibleTilesAreDrawn)
{
    // Nothing is loaded yet, so the centre of the frame stays black.
    canvas->ShowView(0, 0, 90);
    ASSERT_TRUE(canvas->DrawFrame());
    EXPECT_EQ(PixelAt(VIEW_WIDTH / 2, VIEW_HEIGHT / 2), wxColour(0, 0, 0));

    // Small textures here, so that the tile set is worth looking at.
    ASSERT_TRUE(canvas->LoadPanorama(vctsample::MakePanorama(8000, 4000)));
    canvas->ShowView(0, 0, 40);
    ASSERT_TRUE(canvas->DrawFrame());
    const TileGrid& grid = canvas->Renderer().Grid();
    // The capped texture width makes the 8000 x 4000 image split into several tiles, at most 40.
    EXPECT_LE(grid.textureWidth, TILE_SIZE_CAP);
    EXPECT_LE(grid.TileCount(), 40);
    EXPECT_GT(canvas->Renderer().DrawnTileCount(), 0);
    // At fov 40 only part of the sphere is visible, so fewer tiles are drawn than exist.
    EXPECT_LT(canvas->Renderer().DrawnTileCount(), grid.TileCount());
    // The first frame fills only the tiles it shows; the others follow while idle.
    EXPECT_EQ(canvas->Renderer().PendingTiles(), grid.TileCount() - canvas->Renderer().DrawnTileCount());
    EXPECT_TRUE(vcttest::WaitFor([&] { return canvas->Renderer().PendingTiles() == 0; }));

    canvas->ClearPanorama();
    ASSERT_TRUE(canvas->DrawFrame());
    // After ClearPanorama no tile is drawn.
    EXPECT_EQ(canvas->Renderer().DrawnTileCount(), 0);
    EXPECT_EQ(PixelAt(VIEW_WIDTH / 2, VIEW_HEIGHT / 2), wxColour(0, 0, 0));
}

TEST_F(PanoViewTest, KeysMoveOneStepAndTellTheDialog)
{
    // Records each update-text event reaching the frame; it carries the view that is reported to
    // the dialog.
    Recorder<vctUpdataTextEvent> views(frame.Get(), vctEVT_UPDATA_TEXT);
    canvas->ShowView(-90, 10, 60);
    ASSERT_TRUE(vcttest::WaitFor([&] { return !views.events.empty(); }));
    // The report arrives as an event, so the test waits for it before reading it.
    EXPECT_NEAR(views.events.back().pan, -90, 1e-9);
    EXPECT_NEAR(views.events.back().tilt, -10, 1e-9); // reported positive up
    EXPECT_NEAR(views.events.back().fov, 60, 1e-9);

    // Pan steps scale with fov and aspect: 0.02 * 60 * 4 / 3 = 1.6 degrees. Tilt steps use fov
    // only, 1.2 degrees. A zoom key scales fov by 1 ∓ 0.0008, so '+' gives 59.952.
    const double aspect = static_cast<double>(VIEW_WIDTH) / VIEW_HEIGHT;
    struct KeyCase
    {
        int code;
        double dPan, dTilt, fovFactor;
    };
    // Up lowers the canvas tilt, because the canvas counts tilt positive downward.
    const KeyCase keys[] = {{WXK_RIGHT, 0.02 * 60 * aspect, 0, 1}, {WXK_NUMPAD_LEFT, -0.02 * 60 * aspect, 0, 1},
                            {WXK_UP, 0, -0.02 * 60, 1},             {WXK_DOWN, 0, 0.02 * 60, 1},
                            {'+', 0, 0, 1 - 0.0008},                {WXK_NUMPAD_SUBTRACT, 0, 0, 1 + 0.0008}};
    for (const KeyCase& k : keys)
    {
        // Resets the view before each key, so every case starts from 10 / 10 / 60.
        canvas->ShowView(10, 10, 60);
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = k.code;
        canvas->GetEventHandler()->ProcessEvent(down);
        // One tick, then the timer stops by itself: a key press is one step.
        ASSERT_TRUE(vcttest::WaitFor([&] { return !canvas->IsMotionTimerRunning(); }));
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = k.code;
        // Cleared just before key-up, so the wait below sees only a report sent on or after
        // release.
        views.events.clear();
        canvas->GetEventHandler()->ProcessEvent(up);
        EXPECT_NEAR(canvas->Camera().pan, 10 + k.dPan, 1e-9) << k.code;
        EXPECT_NEAR(canvas->Camera().tilt, 10 + k.dTilt, 1e-9) << k.code;
        EXPECT_NEAR(canvas->Camera().fov, 60 * k.fovFactor, 1e-9) << k.code;
        ASSERT_TRUE(vcttest::WaitFor([&] { return !views.events.empty(); }));
        EXPECT_NEAR(views.events.back().fov, canvas->Camera().fov, 1e-9);
    }

    // A display-only preview ignores keys.
    canvas->SetInputEnabled(false);
    canvas->ShowView(10, 10, 60);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_RIGHT;
    canvas->GetEventHandler()->ProcessEvent(down);
    vcttest::PumpEvents(60);
    EXPECT_EQ(canvas->Camera().pan, 10.0);
}

TEST_F(PanoViewTest, StripButtonsMoveInWholeStepsUntilReleasedAndResetGoesHome)
{
    canvas->ShowView(20, 0, 60);
    // One pan step at fov 60 on this canvas: 1.6 degrees.
    const double step = 0.02 * 60 * VIEW_WIDTH / VIEW_HEIGHT;
    canvas->StripMotionPressed(StripMotion::PanRight);
    // More than 2.5 steps means the held button has ticked at least three times.
    ASSERT_TRUE(vcttest::WaitFor([&] { return canvas->Camera().pan > 20 + 2.5 * step; }));
    EXPECT_TRUE(canvas->IsMotionTimerRunning());
    canvas->StripMotionReleased();
    EXPECT_FALSE(canvas->IsMotionTimerRunning());
    // Release stops between ticks, so pan is a whole number of steps from 20; four steps give
    // 26.4.
    const double steps = Step(canvas->Camera().pan - 20, step);
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
    const double stopped = canvas->Camera().pan;
    // Pumping events after release must not move the view further.
    vcttest::PumpEvents(60);
    EXPECT_EQ(canvas->Camera().pan, stopped);

    canvas->StripMotionPressed(StripMotion::ZoomIn);
    ASSERT_TRUE(vcttest::WaitFor([&] { return canvas->Camera().fov < 59.9; }));
    canvas->StripMotionReleased();

    // Reset acts on press: the view is home (0, 0, 90) before the release.
    canvas->StripResetPressed();
    EXPECT_EQ(canvas->Camera().pan, 0.0);
    EXPECT_EQ(canvas->Camera().tilt, 0.0);
    EXPECT_EQ(canvas->Camera().fov, 90.0);
    canvas->StripResetReleased();
    EXPECT_FALSE(canvas->IsMotionTimerRunning());
}

TEST_F(PanoViewTest, MouseDragTurnsTowardThePointerAndWheelZooms)
{
    canvas->ShowView(0, 0, 60);
    // Dragging right and up from the press point keeps turning while the button is held: pan grows
    // and canvas tilt goes negative, which is up.
    SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(100, 100));
    SendMouse(canvas, wxEVT_MOTION, wxPoint(180, 60), true);
    ASSERT_TRUE(vcttest::WaitFor([&] { return canvas->Camera().pan > 1 && canvas->Camera().tilt < -1; }));
    SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(180, 60));
    // After release the motion timer stops by itself.
    ASSERT_TRUE(vcttest::WaitFor([&] { return !canvas->IsMotionTimerRunning(); }));

    canvas->ShowView(0, 0, 60);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One notch forward zooms in by 5%: 60 * 0.95 = 57.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(canvas->Camera().fov, 57.0, 1e-9);
    // One notch back multiplies fov by 1.05, and 57 * 1.05 = 59.85, so the two notches do not
    // cancel.
    wheel.m_wheelRotation = -120;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(canvas->Camera().fov, 59.85, 1e-9);
}

TEST_F(PanoViewTest, LoadingABandSetsItsLimitsAndEnforcingThemKeepsTheViewInside)
{
    // A 4000 x 1000 picture spans 90 * 2 * 1000 / 4000 = 45 degrees up and down.
    ASSERT_TRUE(canvas->LoadPanorama(vctsample::MakePanorama(4000, 1000)));
    EXPECT_NEAR(canvas->Extent().tiltMin, -45, 1e-4);
    EXPECT_NEAR(canvas->Limits().tiltMax, 45, 1e-4);
    canvas->ShowView(0, 0, 120);
    canvas->EnforceLimits(true);
    // A fov of 120 cannot fit in the 90-degree band, so enforcing the limits cuts it to 90.
    EXPECT_EQ(canvas->Camera().fov, 90.0);
    for (int i = 0; i < 200; ++i)
        canvas->RotateLimited(1, 1, 0.5);
    for (int y : {0, VIEW_HEIGHT - 1})
        EXPECT_LE(std::abs(canvas->ScreenToSphere(0, y).latitude - 90), 45.0 + 1e-9);
    EXPECT_FALSE(canvas->LoadPanorama(wxImage()));

    // A band of rows of a picture (shared, not cut out) is shown as a band around the
    // horizon, 90 * 2 * rows / width degrees up and down.
    const wxImage sphere = vctsample::MakePanorama(2048, 1024, 2);
    // Rows 900 to 1100 run past row 1024 of the picture.
    EXPECT_FALSE(canvas->LoadPanorama(sphere, 900, 200)); // leaves the picture
    ASSERT_TRUE(canvas->LoadPanorama(sphere, 100, 400));
    // 400 rows of a 2048-wide picture give 90 * 2 * 400 / 2048 = 35.156 degrees.
    const double half = 90.0 * 2 * 400 / 2048;
    EXPECT_NEAR(canvas->Extent().tiltMax, half, 1e-4);
    for (const double tilt : {20.0, -20.0})
    {
        canvas->ShowView(0, tilt, 40);
        ASSERT_TRUE(canvas->DrawFrame());
        // Tilt 20 gives (55.156 / 70.3125) * 400 = 313.8, so row 413; tilt -20 gives row 186.
        // Positive canvas tilt is down, so it reads a lower row.
        const int pictureRow = 100 + static_cast<int>((tilt + half) / (2 * half) * 400);
        const wxColour seen = PixelAt(VIEW_WIDTH / 2, VIEW_HEIGHT / 2);
        EXPECT_EQ(vctsample::ClosestBand(seen), vctsample::BandOfRow(pictureRow, 1024)) << tilt;
        EXPECT_EQ(vctsample::ClosestSector(seen, 2), vctsample::SectorOfPan(0)) << tilt;
    }
}
