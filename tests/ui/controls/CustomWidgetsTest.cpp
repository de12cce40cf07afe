/*
 * Tests for the program's custom controls: the bitmap button, the toggle control, the play strip,
 * the colour line, the picture box, the load window and the text entry dialog. Most tests place a
 * control in a HostFrame, feed it synthetic mouse events through SendMouse or Click, catch what it
 * sends with a Recorder, and then check its state. Pictures are plain bitmaps of distinct widths,
 * so GetShownBitmap().GetWidth() tells which state picture a control shows. Each dialog test runs
 * its steps from inside the modal loop.
 */
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"

#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/CustomToggleCtrl.h"
#include "ui/controls/PlayCtrl.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/TextEntryDialogEx.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tooltip.h>

#include <vector>

using controltest::HostFrame;
using controltest::Recorder;
using controltest::SendMouse;

namespace
{
// A plain picture whose width tells it apart from the others.
wxBitmap Picture(int width, const wxColour& colour = *wxBLUE)
{
    // All pictures are 16 pixels high, so only the width varies between them.
    wxBitmap bitmap(width, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // Deselects the bitmap from the memory DC before it is returned, so the drawing is written
    // into the bitmap.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Distinct picture widths, one per button state, so the width of the shown picture names the
// state.
constexpr int NORMAL = 10;
constexpr int HOVER = 11;
constexpr int PRESSED = 12;
constexpr int DISABLED = 13;

}

// ---- wxCustomBmpButton ----

TEST(CustomBmpButton, NormalButtonActsOnThePressAndKeepsIt)
{
    HostFrame frame;
    auto* button = new wxCustomBmpButton(frame.Get(), 6021, Picture(NORMAL));
    // The recorder listens on the frame, so it catches the button's click only after the event has
    // travelled up from the button.
    Recorder<wxCommandEvent> clicks(frame.Get(), vctEVT_BMPBUTTON_CLICKED);

    SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(3, 3));
    // One event follows the press alone, with no release sent yet.
    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    ASSERT_EQ(clicks.events.size(), 1u) << "the click is sent on the press";
    EXPECT_EQ(clicks.events[0].GetId(), 6021);
    EXPECT_EQ(clicks.events[0].GetEventObject(), button);
    // A normal button does not stay down once the press has been handled.
    EXPECT_FALSE(button->IsPressed());

    // Moving away with the button held and releasing outside cancels nothing and adds nothing.
    SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(-20, 3), true);
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(-20, 3));
    EXPECT_EQ(clicks.events.size(), 1u);
    EXPECT_FALSE(button->IsHovered());
}

TEST(CustomBmpButton, ButtonPressedFromCodeIsReleasedByTheMouse)
{
    HostFrame frame;
    auto* button = new wxCustomBmpButton(frame.Get(), wxID_ANY, Picture(NORMAL));
    Recorder<wxCommandEvent> clicks(frame.Get(), vctEVT_BMPBUTTON_CLICKED);
    // The button is forced down before any mouse input, so the press below meets a button that is
    // already down.
    button->SetPressed(true);

    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    EXPECT_TRUE(clicks.events.empty()) << "a pressed button ignores the press";
    // The release lets the button up and sends the click. Its int is 0, which is the new up state.
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(3, 3));
    ASSERT_EQ(clicks.events.size(), 1u);
    EXPECT_EQ(clicks.events[0].GetInt(), 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST(CustomBmpButton, ToggleStyleFlipsOnEachPress)
{
    HostFrame frame;
    auto* button = new wxCustomBmpButton(frame.Get(), wxID_ANY, Picture(NORMAL), wxDefaultPosition, wxDefaultSize,
                                         vctBMPBUTTON_TOGGLE);
    button->SetBitmapPressed(Picture(PRESSED));
    Recorder<wxCommandEvent> clicks(frame.Get(), vctEVT_BMPBUTTON_CLICKED);

    // The first click leaves the toggle down, and its event carries 1.
    controltest::Click(button, wxPoint(3, 3));
    ASSERT_EQ(clicks.events.size(), 1u);
    EXPECT_EQ(clicks.events[0].GetInt(), 1);
    EXPECT_TRUE(button->IsPressed()) << "the release keeps the toggle down";
    EXPECT_EQ(button->GetShownBitmap().GetWidth(), PRESSED);

    controltest::Click(button, wxPoint(3, 3));
    ASSERT_EQ(clicks.events.size(), 2u);
    EXPECT_EQ(clicks.events[1].GetInt(), 0);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetShownBitmap().GetWidth(), NORMAL);
}

TEST(CustomBmpButton, ShownPictureFollowsTheState)
{
    struct Case
    {
        const char* name;
        bool withHover, withPressed, withDisabled;
        bool hover, pressed, enabled;
        int expectedWidth;
    };
    // Each row names the pictures that are set, the state, and the expected width. The rows trace
    // the fallback order: pressed picture, then hover picture, then normal. For example, "pressed
    // without pressed picture" is hovered and pressed and shows HOVER. A disabled button shows
    // DISABLED over any other state, or NORMAL when it has no disabled picture.
    const Case cases[] = {
        {"plain", true, true, true, false, false, true, NORMAL},
        {"hover", true, true, true, true, false, true, HOVER},
        {"hover without hover picture", false, true, true, true, false, true, NORMAL},
        {"pressed wins over hover", true, true, true, true, true, true, PRESSED},
        {"pressed without pressed picture", true, false, true, true, true, true, HOVER},
        {"disabled", true, true, true, true, true, false, DISABLED},
        {"disabled without disabled picture", true, true, false, false, false, false, NORMAL},
    };
    HostFrame frame;
    for (const Case& c : cases)
    {
        auto* button = new wxCustomBmpButton(frame.Get(), wxID_ANY, Picture(NORMAL));
        if (c.withHover)
            button->SetBitmapHover(Picture(HOVER));
        if (c.withPressed)
            button->SetBitmapPressed(Picture(PRESSED));
        if (c.withDisabled)
            button->SetBitmapDisabled(Picture(DISABLED));
        // Hover is set by a window-enter event because the test has no setter for it.
        if (c.hover)
            SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(2, 2));
        button->SetPressed(c.pressed);
        button->Enable(c.enabled);
        EXPECT_EQ(button->GetShownBitmap().GetWidth(), c.expectedWidth) << c.name;
        // Each case's button is destroyed, so the next case starts from a fresh button in the same
        // frame.
        button->Destroy();
    }
}

TEST(CustomBmpButton, DisabledButtonIgnoresTheMouseAndGreysItsLabel)
{
    HostFrame frame;
    for (long style : {0L, vctBMPBUTTON_TOGGLE})
    {
        auto* button = new wxCustomBmpButton(frame.Get(), wxID_ANY, Picture(NORMAL), wxDefaultPosition,
                                             wxDefaultSize, style | vctBMPBUTTON_BITMAP_LEFT);
        button->SetLabel("Browse");
        // Listens on the button itself, so events from the button of the earlier style cannot be
        // counted.
        Recorder<wxCommandEvent> clicks(button, vctEVT_BMPBUTTON_CLICKED);
        const wxColour enabledColour = button->GetShownLabelColour();
        button->Disable();

        SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(2, 2));
        controltest::Click(button, wxPoint(2, 2));
        EXPECT_TRUE(clicks.events.empty()) << "style " << style;
        EXPECT_FALSE(button->IsPressed());
        EXPECT_FALSE(button->IsHovered());
        // The label is drawn in the system grey text colour. The next check shows that the
        // foreground colour itself is left as it was.
        EXPECT_EQ(button->GetShownLabelColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        EXPECT_EQ(enabledColour, button->GetForegroundColour());
        button->Destroy();
    }
}

TEST(CustomBmpButton, LayoutAndBestSize)
{
    HostFrame frame;
    const wxBitmap picture = Picture(16);

    auto* pictureOnly = new wxCustomBmpButton(frame.Get(), wxID_ANY, picture);
    // A picture alone gets a 2-pixel margin on each side: 16 + 4 = 20 each way, with the picture
    // drawn at (2, 2).
    EXPECT_EQ(pictureOnly->GetBestSize(), wxSize(16 + 4, 16 + 4));
    EXPECT_EQ(pictureOnly->GetSize(), pictureOnly->GetBestSize()) << "a default size takes the best size";
    EXPECT_EQ(pictureOnly->GetBitmapPosition(), wxPoint(2, 2));

    auto* labelLeft = new wxCustomBmpButton(frame.Get(), wxID_ANY, picture, wxDefaultPosition, wxDefaultSize,
                                            vctBMPBUTTON_LABEL_LEFT);
    labelLeft->SetLabel("Add");
    const wxSize text = labelLeft->GetTextExtent("Add");
    // Label and picture side by side. The width is the text plus 8, plus the picture with its
    // margins, minus 2. The height is the text plus 8, but at least 20. For a 24 x 17 label that
    // gives 24 + 8 + 20 - 2 = 50 by max(25, 20) = 25.
    const wxSize sideBySide(text.x + 8 + 16 + 4 - 2, std::max(text.y + 8, 20));
    EXPECT_EQ(labelLeft->GetBestSize(), sideBySide);
    labelLeft->SetSize(sideBySide);
    EXPECT_LT(labelLeft->GetLabelPosition().x, labelLeft->GetBitmapPosition().x);
    EXPECT_EQ(labelLeft->GetBitmapPosition().x - labelLeft->GetLabelPosition().x, text.x + 4)
        << "label, gap of the larger horizontal margin, picture";

    auto* pictureLeft = new wxCustomBmpButton(frame.Get(), wxID_ANY, picture, wxDefaultPosition, wxDefaultSize,
                                              vctBMPBUTTON_BITMAP_LEFT);
    pictureLeft->SetLabel("Add");
    pictureLeft->SetSize(sideBySide);
    // With the picture on the left, the label starts one picture width plus 4 to the right of it.
    EXPECT_EQ(pictureLeft->GetLabelPosition().x - pictureLeft->GetBitmapPosition().x, 16 + 4);

    auto* stacked = new wxCustomBmpButton(frame.Get(), wxID_ANY, picture);
    stacked->SetLabel("Add");
    // Stacked, the default layout, the label sits under the picture. For a 24 x 17 label: max(32,
    // 20) = 32 wide and 17 + 8 + 20 - 2 = 43 high.
    EXPECT_EQ(stacked->GetBestSize(), wxSize(std::max(text.x + 8, 20), text.y + 8 + 20 - 2));
}

// ---- wxCustomToggleCtrl ----

TEST(CustomToggleCtrl, SetValueIsSilentAndAClickReportsTheNewState)
{
    HostFrame frame;
    auto* toggle = new wxCustomToggleCtrl(frame.Get(), 6075, Picture(NORMAL), Picture(DISABLED));
    Recorder<vctCusToggleEvent> toggles(frame.Get(), vctEVT_CUS_TOGGLE);

    // Setting the value from code sends no event.
    toggle->SetValue(true);
    EXPECT_TRUE(toggle->GetValue());
    EXPECT_TRUE(toggles.events.empty());

    // Only presses are sent, and each press flips the value. From true, the first press gives 0
    // and the second gives 1.
    SendMouse(toggle, wxEVT_LEFT_DOWN, wxPoint(2, 2));
    SendMouse(toggle, wxEVT_LEFT_DOWN, wxPoint(2, 2));
    ASSERT_EQ(toggles.events.size(), 2u);
    EXPECT_EQ(toggles.events[0].GetInt(), 0);
    EXPECT_EQ(toggles.events[1].GetInt(), 1);
    EXPECT_EQ(toggles.events[1].GetId(), 6075);
    EXPECT_EQ(toggles.events[1].GetEventObject(), toggle);
    EXPECT_TRUE(toggle->GetValue());
}

TEST(CustomToggleCtrl, PicturesSizesAndTextMode)
{
    HostFrame frame;
    auto* withDisabled = new wxCustomToggleCtrl(frame.Get(), wxID_ANY, Picture(NORMAL), Picture(DISABLED));
    auto* withoutDisabled = new wxCustomToggleCtrl(frame.Get(), wxID_ANY, Picture(NORMAL));
    // The toggle takes its picture size plus 5 each way: 15 x 21.
    EXPECT_EQ(withDisabled->GetSize(), wxSize(NORMAL + 5, 16 + 5));
    withDisabled->Disable();
    withoutDisabled->Disable();
    EXPECT_EQ(withDisabled->GetShownBitmap().GetWidth(), DISABLED);
    EXPECT_EQ(withoutDisabled->GetShownBitmap().GetWidth(), NORMAL);
    SendMouse(withDisabled, wxEVT_LEFT_DOWN, wxPoint(2, 2));
    EXPECT_FALSE(withDisabled->GetValue()) << "disabled: the click changes nothing";

    // A toggle with no bitmap and a label switches to text mode. Its best size is the text extent
    // plus 8 in each direction.
    auto* text = new wxCustomToggleCtrl(frame.Get(), wxID_ANY, wxNullBitmap);
    text->SetLabel("B");
    EXPECT_TRUE(text->IsTextMode());
    EXPECT_EQ(text->GetBestSize(), text->GetTextExtent("B") + wxSize(8, 8));
}

// ---- PlayCtrl ----

TEST(PlayCtrl, SevenButtonsSideBySide)
{
    HostFrame frame;
    auto* strip = new PlayCtrl(frame.Get(), wxID_ANY, wxDefaultPosition, wxSize(200, 18));
    EXPECT_EQ(strip->GetName(), "panel");
    const struct
    {
        int id;
        const char* tip;
    } expected[] = {{6019, "Left"},   {6020, "Right"},   {6021, "Up"},   {6022, "Down"},
                    {6023, "Zoomin"}, {6024, "Zoomout"}, {6026, "Reset"}};
    // Seven buttons with ids 6019 to 6026. Id 6025 is left out, as the last check confirms.
    ASSERT_EQ(strip->GetChildren().size(), 7u);
    int k = 0;
    for (const auto& e : expected)
    {
        vctCustomBitmapButton* button = strip->GetButton(e.id);
        ASSERT_NE(button, nullptr) << e.id;
        // Each button is 18 x 18 and placed 18 * k from the left, so Reset, the seventh, sits at x
        // = 108.
        EXPECT_EQ(button->GetPosition(), wxPoint(18 * k, 0)) << e.id;
        EXPECT_EQ(button->GetSize(), wxSize(18, 18)) << e.id;
        ASSERT_NE(button->GetToolTip(), nullptr);
        EXPECT_EQ(button->GetToolTip()->GetTip(), e.tip);
        EXPECT_EQ(button->GetName(), "button");
        ++k;
    }
    EXPECT_EQ(strip->GetButton(6025), nullptr);
}

TEST(PlayCtrl, EachPressAndReleaseGivesOneStripEvent)
{
    HostFrame frame;
    auto* strip = new PlayCtrl(frame.Get(), 6070, wxDefaultPosition, wxSize(200, 18));
    // The second recorder shows whether each button's own event reaches the frame.
    Recorder<vctPlayCtrlCustomButtonEvent> stripEvents(frame.Get(), vctEVT_PLAYCTRL_BUTTON);
    Recorder<vctCustomBitmapButtonEvent> buttonEvents(frame.Get(), vctEVT_CUSTOM_BITMAP_BUTTON);

    for (int id : {6023, 6019})
    {
        vctCustomBitmapButton* button = strip->GetButton(id);
        // Only the strip events are cleared on each pass. The button events must stay empty across
        // both buttons.
        stripEvents.events.clear();
        SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(4, 4));
        SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(4, 4));
        ASSERT_EQ(stripEvents.events.size(), 1u);
        EXPECT_EQ(button->GetLastState(), vctBUTTON_STATE_PRESSED);
        SendMouse(button, wxEVT_LEFT_UP, wxPoint(4, 4));
        SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(40, 4));
        // The release adds one strip event and leaving the button adds none, so there are two
        // events in all.
        ASSERT_EQ(stripEvents.events.size(), 2u);

        EXPECT_EQ(stripEvents.events[0].GetButtonId(), id);
        EXPECT_EQ(stripEvents.events[0].GetState(), vctBUTTON_STATE_PRESSED);
        EXPECT_EQ(stripEvents.events[1].GetButtonId(), id);
        EXPECT_EQ(stripEvents.events[1].GetState(), vctBUTTON_STATE_RELEASED);
        // The strip event carries the strip's id and object. The pressed button is named only by
        // GetButtonId.
        EXPECT_EQ(stripEvents.events[1].GetId(), 6070);
        EXPECT_EQ(stripEvents.events[1].GetEventObject(), strip);
        EXPECT_EQ(button->GetLastButtonId(), id);
        EXPECT_EQ(button->GetLastState(), vctBUTTON_STATE_RELEASED);
    }
    EXPECT_TRUE(buttonEvents.events.empty()) << "the strip answers its buttons' events itself";
}

// ---- simple controls ----

TEST(CustomColorLine, DefaultSizesAndFilledRectangle)
{
    HostFrame frame;
    // The final true makes the line vertical. The default size is 2 x 100 vertically and 100 x 2
    // horizontally.
    auto* vertical = new wxCustomColorLine(frame.Get(), wxID_ANY, wxColour(192, 192, 192), wxDefaultPosition,
                                           wxDefaultSize, true);
    auto* horizontal = new wxCustomColorLine(frame.Get(), wxID_ANY, wxColour(192, 192, 192));
    EXPECT_EQ(vertical->GetSize(), wxSize(2, 100));
    EXPECT_EQ(horizontal->GetSize(), wxSize(100, 2));
    EXPECT_EQ(horizontal->GetLineRect(), wxRect(0, 0, 100, 2));

    // A sizer that stretches the line gets a line as long as the window.
    horizontal->SetSize(250, 2);
    // The filled rectangle is the whole window, so it follows each resize.
    EXPECT_EQ(horizontal->GetLineRect(), wxRect(0, 0, 250, 2));
}

TEST(StaticPictureBox, ScalesToFitCentredAndClearsOnMissingFile)
{
    vcttest::TempDir dir;
    const wxString path = dir.File("wide.png");
    ASSERT_TRUE(wxImage(200, 100).SaveFile(path, wxBITMAP_TYPE_PNG));

    HostFrame frame;
    auto* box = new Component::vctStaticPictureBox(frame.Get(), wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    EXPECT_EQ(box->GetName(), "staticPicture");
    box->SetImageFile(path);
    ASSERT_TRUE(box->GetBitmap().IsOk());
    // A 200 x 100 image in a 100 x 100 box is scaled by the smaller ratio, min(0.5, 1) = 0.5, to
    // 100 x 50. It is then centred vertically: (100 - 50) / 2 = 25.
    EXPECT_DOUBLE_EQ(box->GetScale(), 0.5);
    EXPECT_EQ(box->GetOffset(), wxPoint(0, 25));

    box->SetSize(400, 100);
    // The box recomputes the scale in its size handler, which runs later, hence the wait. At 400 x
    // 100 the ratio is min(2, 1) = 1, and the image is centred at (400 - 200) / 2 = 100.
    ASSERT_TRUE(vcttest::WaitFor([&] { return box->GetScale() == 1.0; }, 2000)) << "a size event recomputes";
    EXPECT_EQ(box->GetOffset(), wxPoint(100, 0));

    // A file that cannot be loaded clears the bitmap but keeps the path that was given.
    box->SetImageFile(dir.File("missing.png"));
    EXPECT_FALSE(box->GetBitmap().IsOk());
    EXPECT_EQ(box->GetImageFile(), dir.File("missing.png"));

    box->SetImage(wxImage(50, 50));
    EXPECT_TRUE(box->GetBitmap().IsOk());
    box->SetImage(wxImage());
    EXPECT_FALSE(box->GetBitmap().IsOk());
}

TEST(LoadWindow, VirtualSizeFollowsTheBitmapAndSmallPicturesAreCentred)
{
    HostFrame frame;
    auto* window = new vctLoadWindow(frame.Get(), wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    EXPECT_EQ(window->GetName(), "vctLoadWindow");

    window->SetBitmap(wxBitmap(wxImage(800, 50)));
    EXPECT_EQ(window->GetVirtualSize().x, 800);
    const wxSize client = window->GetClientSize();
    // The 800-pixel-wide bitmap is wider than the client area, so it starts at x = 0. At 50 pixels
    // high it is centred vertically.
    EXPECT_EQ(window->GetBitmapPosition(), wxPoint(0, (client.y - 50) / 2)) << "too wide: left edge; short: centred";

    window->SetBitmap(wxNullBitmap);
    EXPECT_FALSE(window->GetBitmap().IsOk());
}

// ---- wxTextEntryDialogEx ----

TEST(TextEntryDialogEx, OkOnlyWithText)
{
    wxTextEntryDialogEx dialog(nullptr, "Icon name:", "Sightway Vistacraft", "");
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(dialog.GetTextCtrl(), nullptr);
    // The text field has the fixed id 3000.
    EXPECT_EQ(dialog.GetTextCtrl()->GetId(), 3000);

    // Safety net: a test that goes wrong must not leave the dialog up.
    wxTimer guard;
    // Ending the dialog with wxID_ABORT makes ShowModal return, and then the result check fails.
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    guard.StartOnce(20000);

    bool okEnabledWhileEmpty = true;
    bool stillOpenAfterOkWhileEmpty = false;
    bool okEnabledWithText = false;
    // Runs once ShowModal's loop has started, so the dialog is modal while its buttons are driven.
    dialog.CallAfter([&] {
        // Runs the update-UI handlers, which set whether OK is enabled from the current text.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        okEnabledWhileEmpty = ok->IsEnabled();

        // Emptied after the last interface update, OK still enabled: Enter must not confirm.
        dialog.GetTextCtrl()->ChangeValue("x");
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        dialog.GetTextCtrl()->ChangeValue("");
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(press);
        // With the field empty, the OK handler must leave the dialog open even though the button
        // is enabled.
        stillOpenAfterOkWhileEmpty = dialog.IsModal();
        // If the empty press closed the dialog, there is nothing left to drive.
        if (!stillOpenAfterOkWhileEmpty)
            return;

        dialog.GetTextCtrl()->ChangeValue("Arrow");
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        okEnabledWithText = ok->IsEnabled();
        // The same press, now with text, ends the dialog with wxID_OK.
        ok->GetEventHandler()->ProcessEvent(press);
    });
    const int result = dialog.ShowModal();

    EXPECT_FALSE(okEnabledWhileEmpty);
    EXPECT_TRUE(stillOpenAfterOkWhileEmpty);
    EXPECT_TRUE(okEnabledWithText);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetValue(), "Arrow");
}
