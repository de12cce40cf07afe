#include "base/UserMessage.h"

#include <gtest/gtest.h>

TEST(UserMessage, QuotedTextsAreCutInTheMiddleAndShortOnesKept)
{
    EXPECT_EQ(QuoteForMessage("short"), "short");
    const wxString longPath = "/start/" + wxString('a', 1000) + "/end.wav";
    const wxString quoted = QuoteForMessage(longPath);
    EXPECT_LE(quoted.length(), 200u);
    EXPECT_TRUE(quoted.StartsWith("/start/"));
    EXPECT_TRUE(quoted.EndsWith("/end.wav"));
    EXPECT_TRUE(quoted.Contains("..."));
}

// A project may name a sound file by a path of megabytes; the message box gets a text it can
// lay out, with the words around the path whole.
TEST(UserMessage, AMessageQuotingAHugePathReachesTheUserCut)
{
    wxString shown;
    const UserMessageHandler previous = SetUserMessageHandler([&](const wxString& text, const wxString&, long) {
        shown = text;
        return wxOK;
    });
    const wxString path = "/sounds/" + wxString('x', 10000000) + ".wav";
    ShowUserMessage(path + " does not exist! Please check!");
    SetUserMessageHandler(previous);

    EXPECT_LT(shown.length(), 400u);
    EXPECT_TRUE(shown.StartsWith("/sounds/"));
    EXPECT_TRUE(shown.EndsWith(".wav does not exist! Please check!")) << shown;
}
