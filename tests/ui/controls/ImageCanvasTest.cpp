// The canvas base: blocks and reduced copies, the zoom step table, fit mode, pan and
// scrollbars, the window <-> image transforms and what painting puts where.
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"

#include "ui/controls/ImageCanvasCtrl.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include <cmath>
#include <memory>
#include <vector>

using Component::ImageCanvasCtrl;
using controltest::HostFrame;
using controltest::Recorder;

namespace
{
// An image whose left half is red and right half blue, with a black cross through its
// centre one pixel wide.
wxImage TwoHalves(int width, int height)
{
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width / 2, height), 255, 0, 0);
    image.SetRGB(wxRect(width / 2, 0, width - width / 2, height), 0, 0, 255);
    image.SetRGB(wxRect(width / 2, 0, 1, height), 0, 0, 0);
    image.SetRGB(wxRect(0, height / 2, width, 1), 0, 0, 0);
    return image;
}

std::string Html(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// A canvas of a fixed client size in a shown frame.
class CanvasFixture : public testing::Test
{
protected:
    void MakeCanvas(const wxSize& client, bool blockMode = true)
    {
        m_canvas = new ImageCanvasCtrl(m_frame.Get(), 6016, blockMode, 1000, 1000);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_canvas, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->SetClientSize(client);
        m_frame->Layout();
        ASSERT_TRUE(vcttest::WaitFor([&] { return m_canvas->GetCanvasClientSize() == client; }))
            << m_canvas->GetClientSize().x << "x" << m_canvas->GetClientSize().y;
    }

    // Renders the canvas as it paints into a bitmap of its client size.
    wxImage Rendered()
    {
        wxBitmap bitmap(m_canvas->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            m_canvas->Render(dc);
        }
        return bitmap.ConvertToImage();
    }

    HostFrame m_frame{wxSize(400, 300)};
    ImageCanvasCtrl* m_canvas = nullptr;
};

std::string PixelAt(const wxImage& image, const wxPoint2DDouble& at)
{
    const int x = static_cast<int>(std::floor(at.m_x));
    const int y = static_cast<int>(std::floor(at.m_y));
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
    {
        ADD_FAILURE() << "pixel " << x << ", " << y << " lies outside the window";
        return std::string();
    }
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}
}

TEST(ImagePyramid, BlocksCoverTheImageRowByRowAndAreMadeOnlyWhenDrawn)
{
    const wxImage image = TwoHalves(2500, 1200);
    ImagePyramid pyramid;
    ASSERT_TRUE(pyramid.Build(image, wxSize(1000, 1000)));
    const std::vector<wxRect> expected = {wxRect(0, 0, 1000, 1000),   wxRect(1000, 0, 1000, 1000),
                                          wxRect(2000, 0, 500, 1000),  wxRect(0, 1000, 1000, 200),
                                          wxRect(1000, 1000, 1000, 200), wxRect(2000, 1000, 500, 200)};
    EXPECT_EQ(pyramid.BlockRects(0), expected);
    EXPECT_EQ(ImagePyramid::BlockArea(expected[4], image.GetSize()), wxRect(999, 999, 1002, 201));

    // Reduced copies halve (rounding up) until the longer side is at most 256 pixels.
    std::vector<wxSize> sizes;
    for (const ImageLevel& level : pyramid.Levels())
        sizes.push_back(level.size);
    EXPECT_EQ(sizes, (std::vector<wxSize>{wxSize(2500, 1200), wxSize(1250, 600), wxSize(625, 300),
                                          wxSize(313, 150), wxSize(157, 75)}));
    // Nothing is copied or reduced up front.
    EXPECT_EQ(pyramid.BlockCount(), 0u);
    EXPECT_EQ(pyramid.ByteSize(), 0u);

    // The level that serves a zoom is the smallest one that still has enough pixels.
    EXPECT_EQ(pyramid.LevelFor(1.0), 0u);
    EXPECT_EQ(pyramid.LevelFor(0.75), 0u);
    EXPECT_EQ(pyramid.LevelFor(0.5), 1u);
    EXPECT_EQ(pyramid.LevelFor(0.12), 3u);
    EXPECT_EQ(pyramid.LevelFor(0.03), 4u);

    // Drawing makes the blocks in view only: a 400 x 300 corner at 100 % needs one.
    wxBitmap window(400, 300);
    wxMemoryDC dc(window);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    EXPECT_TRUE(pyramid.Draw(*gc, 1.0, wxPoint2DDouble(0, 0), wxRect(0, 0, 400, 300)));
    EXPECT_EQ(pyramid.BlockCount(), 1u);
    EXPECT_TRUE(pyramid.Draw(*gc, 1.0, wxPoint2DDouble(800, 800), wxRect(0, 0, 400, 300)));
    EXPECT_EQ(pyramid.BlockCount(), 4u) << "the view meets the corner of four blocks, one made before";
    EXPECT_TRUE(pyramid.Draw(*gc, 0.12, wxPoint2DDouble(0, 0), wxRect(0, 0, 400, 300)));
    EXPECT_EQ(pyramid.BlockCount(), 5u) << "the whole of level 3 is one block";
    // Only the reduced copy drawn was made, straight from the full size.
    EXPECT_FALSE(pyramid.Levels()[1].pixels.IsOk());
    EXPECT_FALSE(pyramid.Levels()[2].pixels.IsOk());
    ASSERT_TRUE(pyramid.Levels()[3].pixels.IsOk());
    EXPECT_EQ(pyramid.Levels()[3].pixels.GetRed(10, 10), 255) << "red on the left";
    EXPECT_EQ(pyramid.Levels()[3].pixels.GetBlue(300, 10), 255) << "blue on the right";
}

TEST(ImagePyramid, BlocksBeyondTheBoundAreGivenBackLeastRecentlyUsedFirst)
{
    const wxImage image = TwoHalves(3000, 3000);
    constexpr std::size_t BLOCK_BYTES = 1002u * 1002u * 4u; // a middle block with its border
    ImagePyramid pyramid(3 * BLOCK_BYTES);
    ASSERT_TRUE(pyramid.Build(image, wxSize(1000, 1000)));
    wxBitmap window(200, 200);
    wxMemoryDC dc(window);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    const auto drawAt = [&](int x, int y) {
        return pyramid.Draw(*gc, 1.0, wxPoint2DDouble(x, y), wxRect(0, 0, 200, 200));
    };
    // Nine blocks visited one after another; never more than the bound is held.
    for (int y = 0; y < 3000; y += 1000)
        for (int x = 0; x < 3000; x += 1000)
        {
            ASSERT_TRUE(drawAt(x + 400, y + 400));
            EXPECT_LE(pyramid.BlockCount(), 3u);
        }
    // A view across four blocks keeps all four while it is drawn, even past the bound.
    ASSERT_TRUE(drawAt(900, 900));
    EXPECT_EQ(pyramid.BlockCount(), 4u);
    // The next drawing gives back the ones used longest ago.
    ASSERT_TRUE(drawAt(2400, 2400));
    EXPECT_LE(pyramid.BlockCount(), 3u);
}

// A picture shown from a copy at a quarter of its size, its full-size parts handed out by
// a source that counts what it is asked for and can be made to fail.
TEST(ImagePyramid, FullSizeBlocksOfASlowSourceAreReadForTheViewAndTheReducedCopyShowsMeanwhile)
{
    wxImage image(4000, 2000, false);
    image.SetRGB(wxRect(0, 0, 4000, 2000), 200, 40, 40);
    image.SetRGB(wxRect(2001, 1001, 1, 1), 0, 0, 255); // one pixel only the full size shows
    std::vector<wxRect> asked;
    bool failing = false;
    ImagePyramid pyramid;
    ASSERT_TRUE(pyramid.Build(image.GetSize(), ImagePyramid::Halve(ImagePyramid::Halve(image)), 2,
                              [&](const wxRect& area) {
                                  asked.push_back(area);
                                  return failing ? wxImage() : image.GetSubImage(area);
                              },
                              wxSize(1000, 1000)));
    ASSERT_EQ(pyramid.Levels().size(), 4u) << "full size, 1000 x 500, 500 x 250, 250 x 125";
    EXPECT_EQ(pyramid.Levels()[1].size, wxSize(1000, 500));

    wxBitmap window(300, 200);
    wxMemoryDC dc(window);
    const auto draw = [&](double zoom, const wxPoint2DDouble& origin) {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        return pyramid.Draw(*gc, zoom, origin, wxRect(0, 0, 300, 200));
    };
    const auto shownAt = [&](int x, int y) {
        dc.SelectObject(wxNullBitmap);
        const wxImage shown = window.ConvertToImage();
        dc.SelectObject(window);
        return wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
    };

    // Up to a quarter, the reduced copies serve and nothing is read.
    EXPECT_FALSE(pyramid.NeedsReading(0.25, wxPoint2DDouble(0, 0), wxRect(0, 0, 300, 200)));
    EXPECT_TRUE(draw(0.25, wxPoint2DDouble(0, 0)));
    EXPECT_TRUE(asked.empty());

    // At 100 % the drawing is incomplete and shows the reduced copy: the pixel is not there.
    const wxPoint2DDouble origin(1900, 950);
    EXPECT_TRUE(pyramid.NeedsReading(1.0, origin, wxRect(0, 0, 300, 200)));
    EXPECT_FALSE(draw(1.0, origin));
    EXPECT_TRUE(asked.empty()) << "drawing never reads from a slow source";
    EXPECT_LT(shownAt(101, 51).Blue(), 100);

    // A failed read changes nothing.
    failing = true;
    EXPECT_FALSE(pyramid.ReadBlocks(1.0, origin, wxRect(0, 0, 300, 200)));
    EXPECT_TRUE(pyramid.NeedsReading(1.0, origin, wxRect(0, 0, 300, 200)));

    // One read fetches the view's four blocks (with their borders) in one part.
    failing = false;
    asked.clear();
    const unsigned long generation = pyramid.Generation();
    EXPECT_TRUE(pyramid.ReadBlocks(1.0, origin, wxRect(0, 0, 300, 200)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], wxRect(999, 0, 2002, 2000));
    EXPECT_NE(pyramid.Generation(), generation);
    EXPECT_FALSE(pyramid.NeedsReading(1.0, origin, wxRect(0, 0, 300, 200)));
    EXPECT_TRUE(draw(1.0, origin));
    EXPECT_EQ(shownAt(101, 51), wxColour(0, 0, 255));
    EXPECT_EQ(shownAt(100, 51), wxColour(200, 40, 40));
    EXPECT_EQ(asked.size(), 1u);
}

TEST(ImagePyramid, ReducingAveragesTheSquaresAndTurnsTheMaskIntoTransparency)
{
    // A 3 x 2 image: a black and white checker on the left two columns, grey on the right.
    wxImage image(3, 2, false);
    image.SetRGB(0, 0, 0, 0, 0);
    image.SetRGB(1, 0, 255, 255, 255);
    image.SetRGB(0, 1, 255, 255, 255);
    image.SetRGB(1, 1, 0, 0, 0);
    image.SetRGB(2, 0, 100, 100, 100);
    image.SetRGB(2, 1, 100, 100, 100);
    const wxImage half = ImagePyramid::Halve(image);
    ASSERT_EQ(half.GetSize(), wxSize(2, 1));
    EXPECT_EQ(half.GetRed(0, 0), 128) << "the checker averages to mid grey instead of aliasing";
    EXPECT_EQ(half.GetRed(1, 0), 100) << "the odd last column is averaged with itself";
    EXPECT_FALSE(half.HasAlpha());

    // Reducing further in one pass averages each square, cut at the edges: red = 20 x + y.
    wxImage ramp(5, 3, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ramp.SetRGB(x, y, 20 * x + y, 0, 0);
    const wxImage quarter = ImagePyramid::Reduce(ramp, 2);
    ASSERT_EQ(quarter.GetSize(), wxSize(2, 1));
    EXPECT_EQ(quarter.GetRed(0, 0), 31);
    EXPECT_EQ(quarter.GetRed(1, 0), 81);
    EXPECT_EQ(ImagePyramid::ReducedCopy(ramp, 2).GetSize(), wxSize(2, 1));

    image.SetMaskColour(0, 0, 0);
    const wxImage masked = ImagePyramid::Halve(image);
    ASSERT_TRUE(masked.HasAlpha());
    EXPECT_EQ(masked.GetAlpha(0, 0), 128) << "two of the four pixels were masked";
    EXPECT_EQ(masked.GetRed(0, 0), 255) << "masked pixels lend no colour";
    EXPECT_EQ(masked.GetAlpha(1, 0), 255);
}

TEST_F(CanvasFixture, InvalidImagesAreRefusedAndAFittedImageIsCentred)
{
    MakeCanvas(wxSize(400, 300));
    EXPECT_FALSE(m_canvas->SetImage(nullptr));
    const wxImage invalid;
    EXPECT_FALSE(m_canvas->SetImage(&invalid));
    EXPECT_FALSE(m_canvas->IsLoaded());

    Recorder<vctZoomEvent> zooms(m_frame.Get(), vctEVT_ZOOM);
    const wxImage image = TwoHalves(800, 400);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    EXPECT_TRUE(m_canvas->IsLoaded());
    EXPECT_TRUE(m_canvas->IsFitMode());
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 0.5) << "min(400 / 800, 300 / 400)";
    // 400 x 200 in a 400 x 300 window: centred vertically.
    EXPECT_NEAR(m_canvas->ImageToWindow(0, 0).m_y, 50, 1e-9);
    EXPECT_NEAR(m_canvas->ImageToWindow(800, 400).m_x, 400, 1e-9);

    EXPECT_TRUE(zooms.events.empty()) << "the zoom event is queued, not sent";
    controltest::Settle();
    ASSERT_EQ(zooms.events.size(), 1u);
    EXPECT_EQ(zooms.events[0].GetPercent(), -1);
    EXPECT_EQ(zooms.events[0].GetId(), 6016);
    EXPECT_EQ(zooms.events[0].GetEventObject(), m_canvas);

    m_canvas->ClearImage();
    EXPECT_FALSE(m_canvas->IsLoaded());
    const wxImage cleared = Rendered();
    EXPECT_EQ(PixelAt(cleared, {200, 150}), Html(ImageCanvasCtrl::BackgroundColour())) << "only the background is left";
}

TEST_F(CanvasFixture, ZoomingStepsThroughTheTableAndStopsAtItsEnds)
{
    MakeCanvas(wxSize(400, 300));
    const wxImage image = TwoHalves(2000, 1500);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    ASSERT_DOUBLE_EQ(m_canvas->GetZoom(), 0.2);

    EXPECT_DOUBLE_EQ(m_canvas->ZoomIn(), 25) << "a fitted zoom steps to the neighbouring table value";
    EXPECT_FALSE(m_canvas->IsFitMode());
    m_canvas->SetZoomPercent(100);
    std::vector<double> in;
    for (int i = 0; i < 6; ++i)
        in.push_back(m_canvas->ZoomIn() / 100);
    EXPECT_EQ(in, (std::vector<double>{1.5, 2.0, 3.0, 4.0, 8.0, 8.0}));
    EXPECT_TRUE(m_canvas->CanZoomIn()) << "at 8.0 the comparison with the tolerance still passes";

    m_canvas->SetZoomPercent(100);
    std::vector<double> out;
    for (int i = 0; i < 7; ++i)
        out.push_back(m_canvas->ZoomOut() / 100);
    EXPECT_EQ(out, (std::vector<double>{0.75, 0.5, 0.25, 0.12, 0.06, 0.03, 0.03}));
    EXPECT_FALSE(m_canvas->CanZoomOut());
    EXPECT_DOUBLE_EQ(m_canvas->GetPreviousZoom(), 0.06);
}

TEST_F(CanvasFixture, ZoomKeepsTheCentrePointAndPanStaysWithinTheEdges)
{
    MakeCanvas(wxSize(400, 300));
    const wxImage image = TwoHalves(2000, 1500);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    m_canvas->SetZoomPercent(100);
    m_canvas->CenterOn(1300, 1000);
    const wxPoint2DDouble centre = m_canvas->WindowToImage(200, 150);
    EXPECT_NEAR(centre.m_x, 1300, 1e-9);
    EXPECT_NEAR(centre.m_y, 1000, 1e-9);
    const wxPoint2DDouble pan = m_canvas->GetPan();

    m_canvas->ZoomIn();
    m_canvas->ZoomIn();
    ASSERT_DOUBLE_EQ(m_canvas->GetZoom(), 2.0);
    EXPECT_NEAR(m_canvas->GetPan().m_x, 2 * pan.m_x, 1e-9) << "pan doubles with the zoom";
    const wxPoint2DDouble stillCentre = m_canvas->WindowToImage(200, 150);
    EXPECT_NEAR(stillCentre.m_x, 1300, 1e-9);
    EXPECT_NEAR(stillCentre.m_y, 1000, 1e-9);

    // Near the corner the clamp wins: the image edge stays at the window edge.
    m_canvas->CenterOn(1990, 1490);
    EXPECT_NEAR(m_canvas->ImageToWindow(2000, 1500).m_x, 400, 1.0);
    EXPECT_NEAR(m_canvas->ImageToWindow(2000, 1500).m_y, 300, 1.0);

    // A visible point does not move the view.
    const wxPoint2DDouble before = m_canvas->GetOrigin();
    m_canvas->CenterOn(m_canvas->WindowToImage(10, 10).m_x, m_canvas->WindowToImage(10, 10).m_y);
    EXPECT_EQ(m_canvas->GetOrigin(), before);
}

TEST_F(CanvasFixture, TransformsRoundTripAtEveryStepAndScrollPosition)
{
    MakeCanvas(wxSize(400, 300));
    const wxImage image = TwoHalves(3001, 2003);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    for (double percent : {3.0, 12.0, 33.3, 75.0, 100.0, 150.0, 250.0, 800.0})
    {
        m_canvas->SetZoomPercent(percent);
        for (const wxPoint2DDouble& target : {wxPoint2DDouble(0, 0), wxPoint2DDouble(1500.5, 1001.25),
                                             wxPoint2DDouble(2999.75, 2002)})
        {
            m_canvas->CenterOn(target.m_x, target.m_y);
            for (const wxPoint2DDouble& window : {wxPoint2DDouble(0, 0), wxPoint2DDouble(123, 77)})
            {
                const wxPoint2DDouble image = m_canvas->WindowToImage(window.m_x, window.m_y);
                const wxPoint2DDouble back = m_canvas->ImageToWindow(image.m_x, image.m_y);
                EXPECT_NEAR(back.m_x, window.m_x, 0.5) << percent;
                EXPECT_NEAR(back.m_y, window.m_y, 0.5) << percent;
            }
            // The view is where the origin says, and the thumb stands at it.
            if (m_canvas->GetVirtualSize().x > 400)
            {
                EXPECT_EQ(m_canvas->GetScrollPos(wxHORIZONTAL), static_cast<int>(m_canvas->GetOrigin().m_x));
            }
        }
    }
}

TEST_F(CanvasFixture, ScrollingMovesALargeImageButNeverASmallOne)
{
    MakeCanvas(wxSize(400, 300));
    const wxImage image = TwoHalves(2000, 1500);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    m_canvas->SetZoomPercent(100);
    const wxPoint2DDouble start = m_canvas->GetOrigin();

    // Thumb tracking follows the thumb pixel for pixel.
    wxScrollWinEvent track(wxEVT_SCROLLWIN_THUMBTRACK, static_cast<int>(start.m_x) + 37, wxHORIZONTAL);
    track.SetEventObject(m_canvas);
    m_canvas->GetEventHandler()->ProcessEvent(track);
    EXPECT_NEAR(m_canvas->GetOrigin().m_x, start.m_x + 37, 1e-9);

    // A line down at zoom 1 moves by (1 + 1) * 4 = 8 pixels, a page up by 100.
    const double afterTrack = m_canvas->GetOrigin().m_y;
    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    m_canvas->GetEventHandler()->ProcessEvent(line);
    EXPECT_NEAR(m_canvas->GetOrigin().m_y, afterTrack + 8, 1e-9);
    wxScrollWinEvent page(wxEVT_SCROLLWIN_PAGEUP, 0, wxVERTICAL);
    m_canvas->GetEventHandler()->ProcessEvent(page);
    EXPECT_NEAR(m_canvas->GetOrigin().m_y, afterTrack + 8 - 100, 1e-9);

    // At 10 % the image is 200 x 150 inside 400 x 300: centred, and scrolling moves nothing.
    m_canvas->SetZoomPercent(10);
    const wxPoint2DDouble centred = m_canvas->GetOrigin();
    EXPECT_NEAR(m_canvas->ImageToWindow(0, 0).m_x, 100, 1e-9);
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_LINEUP})
    {
        wxScrollWinEvent event(type, 0, wxHORIZONTAL);
        m_canvas->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(m_canvas->GetOrigin(), centred);
    }
}

TEST_F(CanvasFixture, FitModeFollowsTheWindowSizeUntilTheUserZooms)
{
    MakeCanvas(wxSize(400, 300));
    const wxImage image = TwoHalves(800, 600);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    ASSERT_DOUBLE_EQ(m_canvas->GetZoom(), 0.5);

    m_frame->SetClientSize(200, 150);
    ASSERT_TRUE(vcttest::WaitFor([&] { return m_canvas->GetCanvasClientSize() == wxSize(200, 150); }));
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), 0.25);

    m_canvas->ZoomIn();
    const double zoomed = m_canvas->GetZoom();
    m_frame->SetClientSize(400, 300);
    ASSERT_TRUE(vcttest::WaitFor([&] { return m_canvas->GetCanvasClientSize().x > 300; }));
    EXPECT_DOUBLE_EQ(m_canvas->GetZoom(), zoomed);
}

TEST_F(CanvasFixture, PaintingPutsImagePixelsWhereTheTransformSays)
{
    MakeCanvas(wxSize(400, 300));
    const wxImage image = TwoHalves(6000, 4000);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    for (double percent : {3.0, 25.0, 100.0, 800.0})
    {
        m_canvas->SetZoomPercent(percent);
        m_canvas->CenterOn(3000, 2000);
        const wxImage shown = Rendered();
        // Well inside each half the colour is the half's; the cross lies on the centre.
        const double above = 2000 - 20 / m_canvas->GetZoom();
        const wxPoint2DDouble redSpot = m_canvas->ImageToWindow(3000 - 40 / m_canvas->GetZoom(), above);
        const wxPoint2DDouble blueSpot = m_canvas->ImageToWindow(3000 + 40 / m_canvas->GetZoom(), above);
        EXPECT_EQ(PixelAt(shown, redSpot), Html(*wxRED)) << percent;
        EXPECT_EQ(PixelAt(shown, blueSpot), Html(*wxBLUE)) << percent;
        if (percent >= 100)
        {
            const wxPoint2DDouble cross = m_canvas->ImageToWindow(3000.5, above);
            // Enlarging blends neighbours a little where the image lands between pixels.
            EXPECT_LT(wxColour(PixelAt(shown, cross)).GetLuminance(), 0.1) << percent << " " << PixelAt(shown, cross);
        }
    }
    // At 3 % the whole image is 180 x 120 and centred: the grey background shows around it.
    m_canvas->SetZoomPercent(3);
    const wxImage small = Rendered();
    EXPECT_EQ(PixelAt(small, {20, 150}), Html(ImageCanvasCtrl::BackgroundColour()));
    EXPECT_EQ(PixelAt(small, {150, 130}), Html(*wxRED));
}

namespace
{
// Marks image pixel (100, 50) with a green 4 x 4 square and window pixel (5, 5) in black.
class MarkingCanvas : public ImageCanvasCtrl
{
public:
    using ImageCanvasCtrl::ImageCanvasCtrl;

protected:
    void DrawImageOverlay(wxGraphicsContext& gc) override
    {
        gc.SetBrush(*wxGREEN_BRUSH);
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.DrawRectangle(98, 48, 4, 4);
    }
    void DrawWindowOverlay(wxDC& dc) override
    {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(4, 4, 3, 3);
    }
};
}

TEST_F(CanvasFixture, BlockEdgesShowNoSeamsAndOverlaysLandInTheirOwnCoordinates)
{
    m_canvas = new MarkingCanvas(m_frame.Get(), wxID_ANY, true, 1000, 1000);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->SetClientSize(400, 300);
    m_frame->Layout();
    ASSERT_TRUE(vcttest::WaitFor([&] { return m_canvas->GetCanvasClientSize() == wxSize(400, 300); }));

    wxImage image(2500, 1200, false);
    image.SetRGB(wxRect(0, 0, 2500, 1200), 40, 160, 80);
    ASSERT_TRUE(m_canvas->SetImage(&image));
    for (double percent : {75.0, 150.0, 800.0})
    {
        m_canvas->SetZoomPercent(percent);
        m_canvas->CenterOn(1000, 1000);
        const wxImage shown = Rendered();
        // Across the corner where four blocks meet, every pixel is the image's colour.
        const wxPoint2DDouble corner = m_canvas->ImageToWindow(1000, 1000);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                EXPECT_EQ(PixelAt(shown, {corner.m_x + dx, corner.m_y + dy}), "#28A050")
                    << percent << " at " << dx << ", " << dy;
    }

    m_canvas->SetZoomPercent(400);
    m_canvas->CenterOn(100, 50);
    const wxImage shown = Rendered();
    EXPECT_EQ(PixelAt(shown, m_canvas->ImageToWindow(100, 50)), Html(*wxGREEN));
    EXPECT_EQ(PixelAt(shown, m_canvas->ImageToWindow(101.9, 51.9)), Html(*wxGREEN)) << "the overlay scales with the zoom";
    EXPECT_EQ(PixelAt(shown, m_canvas->ImageToWindow(102.5, 50)), "#28A050");
    EXPECT_EQ(PixelAt(shown, {5, 5}), Html(*wxBLACK));
}

TEST(ZoomedTiles, TilesAreKeptForTheZoomAndTheirNumberStaysBounded)
{
    const wxImage image = TwoHalves(6000, 4000);
    ImagePyramid pyramid;
    ASSERT_TRUE(pyramid.Build(image, wxSize(1000, 1000)));
    ZoomedTiles tiles;
    wxBitmap window(800, 600);
    wxMemoryDC dc(window);
    const wxColour grey = ImageCanvasCtrl::BackgroundColour();

    tiles.Draw(dc, pyramid, image.GetSize(), 1.0, wxPoint2DDouble(0, 0), window.GetSize(), grey);
    EXPECT_EQ(tiles.TileCount(), 1u) << "800 x 600 at the corner lies in one 1024 tile";
    tiles.Draw(dc, pyramid, image.GetSize(), 1.0, wxPoint2DDouble(500.4, 700.6), window.GetSize(), grey);
    EXPECT_EQ(tiles.TileCount(), 4u) << "tiles already made are kept";
    // Scrolling across the whole image never keeps more than the bound.
    for (int x = 0; x < 6000; x += 700)
        for (int y = 0; y < 4000; y += 700)
        {
            tiles.Draw(dc, pyramid, image.GetSize(), 1.0, wxPoint2DDouble(x, y), window.GetSize(), grey);
            EXPECT_LE(tiles.TileCount(), ZoomedTiles::MAX_TILES);
        }
    // A new zoom starts afresh, and tiles cover the image only.
    dc.SetBackground(*wxGREEN_BRUSH);
    dc.Clear();
    tiles.Draw(dc, pyramid, image.GetSize(), 0.1, wxPoint2DDouble(-100, -100), window.GetSize(), grey);
    EXPECT_EQ(tiles.TileCount(), 1u);
    dc.SelectObject(wxNullBitmap);
    const wxImage shown = window.ConvertToImage();
    // At 10 % the image is 600 x 400, drawn from (100, 100): red left, blue right.
    EXPECT_EQ(PixelAt(shown, {100 + 100, 100 + 50}), Html(*wxRED));
    EXPECT_EQ(PixelAt(shown, {100 + 450, 100 + 50}), Html(*wxBLUE));
    EXPECT_EQ(PixelAt(shown, {50, 50}), Html(*wxGREEN));
}

namespace
{
// A canvas whose picture's full-size parts come from a source the test holds.
class SourcedCanvas : public ImageCanvasCtrl
{
public:
    using ImageCanvasCtrl::AcceptPicture;
    using ImageCanvasCtrl::ImageCanvasCtrl;
};
}

TEST(SourcedCanvas, FullSizePartsAreReadAfterAPaintAndAFailedViewIsNotAskedAgain)
{
    HostFrame frame(wxSize(400, 300));
    auto* canvas = new SourcedCanvas(frame.Get(), wxID_ANY, false, 0, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->SetClientSize(400, 300);
    frame->Layout();
    ASSERT_TRUE(vcttest::WaitFor([&] { return canvas->GetCanvasClientSize() == wxSize(400, 300); }));

    wxImage image(4000, 2000, false);
    image.SetRGB(wxRect(0, 0, 4000, 2000), 200, 40, 40);
    image.SetRGB(wxRect(2000, 1000, 2, 2), 0, 0, 255);
    int asked = 0;
    bool failing = true;
    ASSERT_TRUE(canvas->AcceptPicture(image.GetSize(), ImagePyramid::Reduce(image, 2), 2, [&](const wxRect& area) {
        ++asked;
        return failing ? wxImage() : image.GetSubImage(area);
    }));
    EXPECT_EQ(canvas->GetImageSize(), wxSize(4000, 2000));
    canvas->SetZoomPercent(100);
    canvas->CenterOn(2001, 1001);
    canvas->Refresh();
    vcttest::PumpEvents(300);
    EXPECT_EQ(asked, 1) << "read once the reduced copy was painted";
    canvas->Refresh();
    vcttest::PumpEvents(300);
    EXPECT_EQ(asked, 1) << "a view whose reading failed is not read again";

    // Another view is read again; then the full size shows.
    failing = false;
    canvas->SetZoomPercent(200);
    canvas->Refresh();
    ASSERT_TRUE(vcttest::WaitFor([&] {
        return !canvas->GetPyramid().NeedsReading(canvas->GetZoom(), canvas->GetOrigin(),
                                                  wxRect(canvas->GetCanvasClientSize()));
    }));
    EXPECT_EQ(asked, 2);
    wxBitmap bitmap(canvas->GetClientSize());
    {
        wxMemoryDC dc(bitmap);
        canvas->Render(dc);
    }
    const wxImage shown = bitmap.ConvertToImage();
    EXPECT_EQ(PixelAt(shown, canvas->ImageToWindow(2001, 1001)), "#0000FF");
}
