// What a hotspot's links may hold: the addresses a published page may open, the transition
// time, the hotspot's direction and the link preview's size.
#include "model/LinkRules.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(LinkAddressTest, OnlyWebMailAndTourAddressesAreAllowed)
{
    vcttest::TempDir project;
    vcttest::WriteTextFile(project.File("page.html"), "<p>hi</p>");
    struct Case
    {
        wxString address;
        bool allowed;
    };
    // Allowed: web and mail schemes in any letter case, relative paths, and a file inside the
    // project. Refused: script, data and file schemes (even with a leading space or mixed case),
    // paths that climb out of the project, absolute and protocol-relative paths, a scheme with
    // nothing after it, and the empty string.
    for (const Case& c : {Case{"http://example.org/a", true}, Case{"HTTPS://example.org", true},
                          Case{"mailto:someone@example.org", true}, Case{"pages/info.html", true},
                          Case{"tour-link.invalid/welcome.html", true}, Case{project.File("page.html"), true},
                          Case{"javascript:alert(1)", false}, Case{" JavaScript:alert(1)", false},
                          Case{"data:text/html,<script>", false}, Case{"file:///etc/passwd", false},
                          Case{"../outside.html", false}, Case{"pages/../../x.html", false}, Case{"/etc/passwd", false},
                          Case{"//evil.example", false}, Case{"http:", false}, Case{"", false}})
        EXPECT_EQ(IsAllowedLinkAddress(c.address, project.Path()), c.allowed) << c.address;
}

TEST(LinkAddressTest, PagesOfTheTourAreToldFromWebAddressesWithoutScheme)
{
    struct Case
    {
        wxString address;
        bool tourPage;
    };
    // These count as tour pages: bare names and relative paths, even with backslashes, an
    // upper-case extension or a fragment. These do not: host names with or without a path, schemed
    // addresses, absolute or protocol-relative paths, and the empty string.
    for (const Case& c : {Case{"pages/info.html", true}, Case{"info.html", true}, Case{"./help/", true},
                          Case{"Pages\\Info.HTM#top", true}, Case{"about", true},
                          Case{"www.example.com/tour", false}, Case{"a.example", false},
                          Case{"example.com/pages/info.html", false}, Case{"http://example.com/info.html", false},
                          Case{"mailto:desk@example.com", false}, Case{"/var/www/info.html", false},
                          Case{"//evil.example/x.html", false}, Case{"", false}})
        EXPECT_EQ(IsTourPageAddress(c.address), c.tourPage) << c.address;
}

TEST(LinkToPanoRulesTest, DurationDirectionAndPreviewSize)
{
    struct DurationCase
    {
        const char* text;
        DurationCheck check;
        int seconds;
    };
    // Each case starts `seconds` at -7. Valid text sets it, and out-of-range text is clamped (11
    // gives 10, -1 gives 0). Invalid text, such as a decimal, letters or a number too long to
    // parse, leaves it at -7.
    for (const DurationCase c : {DurationCase{"10", DurationCheck::Valid, 10}, DurationCase{"", DurationCheck::Valid, 0},
                                 DurationCase{"+3", DurationCheck::Valid, 3}, DurationCase{"11", DurationCheck::OutOfRange, 10},
                                 DurationCase{"-1", DurationCheck::OutOfRange, 0}, DurationCase{"1.5", DurationCheck::Invalid, -7},
                                 DurationCase{"abc", DurationCheck::Invalid, -7}, DurationCase{"99999999999999999999", DurationCheck::Invalid, -7}})
    {
        int seconds = -7;
        EXPECT_EQ(ParseTransitionTime(c.text, seconds), c.check) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
    // With width 40 and panorama 512, the centre x + 20 is measured against 256, and each 128 is
    // 90 degrees. So 236 gives 0, 364 gives 90 and -20 gives -180.
    EXPECT_EQ(HotspotDirection(236, 40, 512), 0.0);
    EXPECT_EQ(HotspotDirection(-20, 40, 512), -180.0);
    EXPECT_EQ(HotspotDirection(364, 40, 512), 90.0);
    // 760 x 414 gives a quarter of each side, rounded down (103.5 becomes 103). An empty size
    // falls back to 190 x 138.
    EXPECT_EQ(LinkPreviewSize(wxSize(760, 414)), wxSize(190, 103));
    EXPECT_EQ(LinkPreviewSize(wxSize()), wxSize(190, 138));
}
