/*
 * Tests the splash and about window: in splash mode it ends its modal loop by itself with wxID_OK
 * after about three seconds or at once on a mouse click, while in about mode it stays up until
 * closed. ShowAndTime times ShowModal and queues an optional callback to run inside the modal
 * loop.
 */
#include "tests/support/TestSupport.h"
#include "ui/frame/AboutSplashWnd.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Shows the window modally; `whileShown` runs inside the modal loop. Returns the seconds it stayed.
double ShowAndTime(AboutSplashWnd& window, std::function<void()> whileShown, int* result)
{
    const auto start = std::chrono::steady_clock::now();
    // CallAfter queues the callback so that it runs only once ShowModal is pumping events; a
    // direct call would run before the window is shown.
    if (whileShown)
        window.CallAfter(whileShown);
    *result = window.ShowModal();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

TEST(Splash, ClosesItselfAfterAboutThreeSeconds)
{
    // The second argument true selects splash mode, with the timer; the about test passes false.
    AboutSplashWnd splash(nullptr, true, wxID_ANY, "Vistacraft");
    int result = 0;
    const double seconds = ShowAndTime(splash, nullptr, &result);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_GE(seconds, 2.9);
    EXPECT_LT(seconds, 30.0); // far from the three seconds only on a starved machine
}

TEST(Splash, ClosesAtOnceOnLeftOrRightClick)
{
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN})
    {
        AboutSplashWnd splash(nullptr, true, wxID_ANY, "Vistacraft");
        int result = 0;
        // The click is delivered from inside the modal loop, so a closing splash returns well
        // before the 2.5 second bound.
        const double seconds = ShowAndTime(splash, [&] {
            wxMouseEvent click(type);
            click.SetEventObject(&splash);
            splash.GetEventHandler()->ProcessEvent(click);
        }, &result);
        EXPECT_EQ(result, wxID_OK);
        EXPECT_LT(seconds, 2.5);
    }
}

TEST(Splash, AboutModeHasNoTimerAndPictureHasItsSize)
{
    AboutSplashWnd about(nullptr, false, wxID_ANY, "Vistacraft");
    int result = 0;
    const double seconds = ShowAndTime(about, [&] {
        // 3.5 seconds of events is longer than the splash time, so a timer in about mode would
        // already have closed the window.
        vcttest::PumpEvents(3500);
        EXPECT_TRUE(about.IsModal()); // still up after the splash time
        about.EndModal(wxID_CANCEL);
    }, &result);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_GE(seconds, 3.4);
    EXPECT_EQ(AboutSplashWnd::CreatePicture().GetSize(), wxSize(570, 327));
    // The window is 2 pixels wider and 3 taller than its picture.
    EXPECT_EQ(about.GetSize(), wxSize(572, 330));
}
