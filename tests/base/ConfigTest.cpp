/*
 * Tests for vctConfig: loading from a folder with no file writes the defaults, values round-trip
 * through Save and Load, empty or unreadable entries keep their defaults, broken sections fail
 * with specific log lines, and GetConfig and ReleaseConfig share one instance. Most tests start
 * from a file written by Save with default values and change one piece of its text through Replace
 * and WriteEditedConfig, so each case differs from a valid file by a single edit. Every test works
 * in its own temporary folder, except the accessor test, which uses the shared instance.
 */
#include "base/Config.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Replaces the first occurrence; in the file the text section comes before the hint section.
void Replace(wxString& text, const wxString& from, const wxString& to)
{
    // Passing false replaces only the first match. Requiring exactly one replacement makes the
    // test stop when the expected default text is absent, instead of quietly loading an unedited
    // file.
    ASSERT_EQ(text.Replace(from, to, false), 1u) << from;
}

// A configuration file written with the defaults, changed by `edit`.
wxString WriteEditedConfig(const vcttest::TempDir& dir, const std::function<void(wxString&)>& edit)
{
    const wxString path = dir.File(CONFIG_FILE_NAME);
    // Saving a default-built config first means the text holds every element, so an edit only has
    // to touch the part under test.
    vctConfig().Save(path);
    wxString text = vcttest::ReadTextFile(path);
    edit(text);
    vcttest::WriteTextFile(path, text);
    return path;
}
}

// Load returns true here even though the folder starts empty, and sets FilePath to the folder plus
// CONFIG_FILE_NAME.
TEST(Config, MissingFileIsWrittenWithDefaultsInFileOrder)
{
    vcttest::TempDir dir;
    vctConfig config;
    ASSERT_TRUE(config.Load(dir.Path()));
    EXPECT_EQ(config.FilePath, dir.File(CONFIG_FILE_NAME));

    const wxString text = vcttest::ReadTextFile(config.FilePath);
    EXPECT_TRUE(text.StartsWith("<?xml version=\"1.0\" encoding=\"Utf-8\"?>\n<Vistacraft Version=\"2.00.111102\">\n"
                                "    <Pre_UserPath>\n        <Stage>"));
    const char* const order[] = {"<Stage>", "<SkinDir>", "<Output>", "<Scene>", "<MapFile>", "<ImportSound>",
                                 "<LoadingWindowFile>", "<IconLibrary>", "<PopupImg>", "<LinkToURL>", "<Text>",
                                 "<Font-FaceName>Times New Roman</Font-FaceName>", "<Size>10</Size>",
                                 "<Color>black</Color>", "<Bold>0</Bold>", "<Italic>0</Italic>", "<Align>3</Align>",
                                 "<IsWrap>1</IsWrap>", "<Hint>", "<BorderColor>black</BorderColor>",
                                 "<BgColor>white</BgColor>"};
    // Each search starts at the previous match, so every item must occur at or after the one
    // before it. For example, "<Hint>" is only searched for from where "<IsWrap>1</IsWrap>" was
    // found.
    size_t at = 0;
    for (const char* item : order)
    {
        const size_t found = text.find(item, at);
        ASSERT_NE(found, wxString::npos) << item << " missing or out of order";
        at = found;
    }
}

TEST(Config, ValuesSurviveSaveAndRead)
{
    vcttest::TempDir dir;
    vctConfig written;
    // The bytes are a UTF-8 non-ASCII letter, so the path checks that non-ASCII text survives the
    // write and the read.
    written.StageDir = wxString::FromUTF8("/tours/\xC3\x84 project");
    // A face name that no system has shows that the name is kept as written.
    written.TextFont = vctFontInfo{"Some Face Nobody Has", 14, true, false};
    written.TextColor = wxColour(1, 2, 3);
    written.TextAlign = 1;
    written.TextIsWrap = false;
    written.HintFont.Italic = true;
    written.HintBgColor = wxColour(250, 240, 10);
    ASSERT_TRUE(written.Save(dir.File(CONFIG_FILE_NAME)));
    // A colour with no name is written as rgb(r, g, b) text.
    EXPECT_TRUE(vcttest::ReadTextFile(dir.File(CONFIG_FILE_NAME)).Contains("<Color>rgb(1, 2, 3)</Color>"));

    vctConfig read;
    ASSERT_TRUE(read.Load(dir.Path()));
    EXPECT_EQ(read.StageDir, written.StageDir);
    EXPECT_EQ(read.TextFont, written.TextFont);
    EXPECT_EQ(read.TextColor, written.TextColor);
    EXPECT_EQ(read.TextAlign, 1);
    EXPECT_FALSE(read.TextIsWrap);
    EXPECT_TRUE(read.HintFont.Italic);
    EXPECT_EQ(read.HintBgColor, written.HintBgColor);
}

TEST(Config, EmptyElementsKeepDefaultsAndOnlyOneMeansBold)
{
    vcttest::TempDir dir;
    vctConfig defaults;
    WriteEditedConfig(dir, [&](wxString& text) {
        // An empty Stage element must leave the default StageDir in place, not an empty string.
        Replace(text, "<Stage>" + defaults.StageDir + "</Stage>", "<Stage></Stage>");
        Replace(text, "<Align>3</Align>", "<Align/>");
        // Bold set to 2 must read as false, because only 1 counts as bold.
        Replace(text, "<Bold>0</Bold>", "<Bold>2</Bold>");
        Replace(text, "<Italic>0</Italic>", "<Italic>1</Italic>");
    });
    vctConfig read;
    // Bold starts as true before Load, so a false result proves that Load wrote false rather than
    // leaving the field untouched.
    read.TextFont.Bold = true;
    ASSERT_TRUE(read.Load(dir.Path()));
    EXPECT_EQ(read.StageDir, defaults.StageDir);
    EXPECT_EQ(read.TextAlign, 3);
    EXPECT_FALSE(read.TextFont.Bold);
    EXPECT_TRUE(read.TextFont.Italic);
}

TEST(Config, WindowAndRecoverySettingsAreKeptAndOptional)
{
    vcttest::TempDir dir;
    vctConfig written;
    // The negative x checks that a window partly off screen keeps its position.
    written.WindowRect = wxRect(-20, 35, 1100, 760);
    written.WindowMaximized = true;
    written.SideBarWidth = 310;
    written.PropertiesHeight = 240;
    written.RecoveryMinutes = 0.5;
    ASSERT_TRUE(written.Save(dir.File(CONFIG_FILE_NAME)));
    vctConfig read;
    ASSERT_TRUE(read.Load(dir.Path()));
    EXPECT_EQ(read.WindowRect, written.WindowRect);
    EXPECT_TRUE(read.WindowMaximized);
    EXPECT_EQ(read.SideBarWidth, 310);
    EXPECT_EQ(read.PropertiesHeight, 240);
    EXPECT_EQ(read.RecoveryMinutes, 0.5);

    // A file from before these settings, or with values that do not read, keeps the
    // defaults and still loads.
    const vctConfig defaults;
    for (const auto& edit : std::vector<std::function<void(wxString&)>>{
             [](wxString& text) {
                 // Cutting the text at the Window section and closing the root imitates a file
                 // with no Window section and nothing after it. Recovery minutes still come back
                 // as 5, so the Minutes element lies in the removed part.
                 text = text.Mid(0, text.find("    <Window>")) + "</Vistacraft>\n";
             },
             [](wxString& text) {
                 Replace(text, "<Width>0</Width>", "<Width>wide</Width>");
                 Replace(text, "<Minutes>5</Minutes>", "<Minutes>soon</Minutes>");
             }})
    {
        WriteEditedConfig(dir, edit);
        vctConfig old;
        ASSERT_TRUE(old.Load(dir.Path()));
        EXPECT_EQ(old.WindowRect, defaults.WindowRect);
        // 5 is the default shown by the "<Minutes>5</Minutes>" text that the second edit looks
        // for.
        EXPECT_EQ(old.RecoveryMinutes, 5);
    }
}

TEST(Config, BrokenFilesFailWithTheLineNamingTheSection)
{
    struct Case
    {
        const char* what;
        wxString from, to;
        std::vector<const char*> lines;
    };
    const vctConfig defaults;
    // An empty `to` deletes the element. Removing the closing root tag makes the document
    // malformed, and renaming the root leaves valid XML with the wrong root.
    const std::vector<Case> cases = {
        {"no LinkToURL", "<LinkToURL>" + defaults.LinkToURLDir + "</LinkToURL>", "",
         {"Load config error.Delete the vctConfig.xml first."}},
        {"not XML", "</Vistacraft>", "", {"Load config error.Delete the vctConfig.xml first."}},
        {"other root", "<Vistacraft Version", "<Other Version", {"Load config error.Delete the vctConfig.xml first."}},
        {"text size not a number", "<Size>10</Size>", "<Size>ten</Size>",
         {"Read font config fail.", "Load text config error.Delete the vctConfig.xml first."}},
        {"text without Align", "<Align>3</Align>", "", {"Read text config fail.", "Load text config error."}},
        {"hint without BgColor", "<BgColor>white</BgColor>", "",
         {"Read hint config fail.", "Load hint config error.Delete the vctConfig.xml first."}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        vcttest::TempDir dir;
        // Each case gets a fresh folder, so one case's edit never carries into the next.
        WriteEditedConfig(dir, [&](wxString& text) { Replace(text, item.from, item.to); });
        // The log is captured before Load so that every line Load writes can be checked.
        vcttest::CapturedLog log;
        vctConfig config;
        EXPECT_FALSE(config.Load(dir.Path()));
        for (const char* line : item.lines)
            EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST(Config, AccessorCreatesOnceAndReleaseStartsAgain)
{
    // GetConfig returns one shared instance. ReleaseConfig drops it, so the next call builds a new
    // one with the default TextAlign of 3 instead of the 0 set here.
    vctConfig& first = GetConfig();
    first.TextAlign = 0;
    EXPECT_EQ(&GetConfig(), &first);
    ReleaseConfig();
    EXPECT_EQ(GetConfig().TextAlign, 3);
}
