/*
 * Checks what the runtime log file holds after one set-up and tear-down: each line has a date and
 * a level prefix, message text is written literally, and only some levels are kept. A log whose
 * folder cannot be opened writes nothing and does not stop the program.
 */
#include "base/RuntimeLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

TEST(RuntimeLog, LinesCarryDateLevelPrefixAndLiteralText)
{
    vcttest::TempDir dir;
    // The regex below is anchored at the start, so this earlier content must be gone after SetUp.
    vcttest::WriteTextFile(dir.File(RUNTIME_LOG_FILE_NAME), "from an earlier run\n");
    {
        vctRuntimeLog log(dir.Path());
        log.SetUp();
        // "%s" appears literally in the expected line, so the text is not formatted. Per the
        // expected text, a second argument of 2 is written and 8 and −1 are not.
        VctLogMessage("100% done %s", 2);
        VctLogMessage("never written", 8);
        VctLogMessage("never written either", -1);
        VctLogErrorCode(-42);
        wxLogError("Error opening directory %s for processing\n", "/x");
        wxLogWarning("careful");
        log.TearDown();
        // Logged after TearDown, so it must not reach the file.
        wxLogMessage("after tear-down");
    }
    const wxString text = vcttest::ReadTextFile(dir.File(RUNTIME_LOG_FILE_NAME));
    const wxString date = "[0-9]{2}/[0-9]{2}/[0-9]{4}: ";
    wxRegEx expected("^" + date + "Vistacraft LogMessage: 100% done %s\n" + date + "Vistacraft Error code: -42\n" +
                     date + "Error: Error opening directory /x for processing\n" + date + "Warning: careful\n$");
    EXPECT_TRUE(expected.Matches(text)) << text;
}

TEST(RuntimeLog, UnopenableFileWritesNothingAndRunsOn)
{
    vctRuntimeLog log("/nonexistent/folder");
    log.SetUp();
    VctLogMessage("goes nowhere");
    log.TearDown();
    EXPECT_FALSE(wxFileExists("/nonexistent/folder/vct200_runtime.log"));
}
