/*
 * Tests for FolderCopy, FolderRemove, FolderMove, FolderList, WriteNewFile, CopyToNewFile and
 * EnsureRealFolder on real trees in a temporary folder. The fixture turns off wxLog time stamps so
 * captured log lines can be compared whole, and restores the setting when the test ends. Each test
 * gets its own TempDir and log capture, and tests with several cases clear the log between them.
 * Cases cover symbolic links that must not be followed, partial failures that keep going, verbose
 * progress logging and the runtime log file. The tests use POSIX calls (mkfifo, chmod, geteuid) to
 * provoke failures.
 */
#include "base/FolderUtils.h"

#include "base/RuntimeLog.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <functional>

#include <wx/datetime.h>
#include <wx/log.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vcttest::CapturedLog;
using vcttest::ReadTextFile;
using vcttest::TempDir;
using vcttest::WriteTextFile;

namespace
{
fs::path P(const wxString& path)
{
    // std::filesystem is given the UTF-8 form of the wxString, so non-ASCII paths keep their
    // bytes.
    return fs::path(path.utf8_string());
}

std::vector<std::string> Sorted(const wxArrayString& list)
{
    std::vector<std::string> items;
    for (const wxString& item : list)
        items.push_back(item.utf8_string());
    // Sorting makes the comparison independent of the order in which a folder listing returns its
    // entries.
    std::sort(items.begin(), items.end());
    return items;
}

// Turns verbose logging on for one scope.
class VerboseLog
{
public:
    // Saving the previous setting and restoring it in the destructor keeps verbose logging from
    // leaking into later tests.
    VerboseLog() : m_previous(wxLog::GetVerbose()) { wxLog::SetVerbose(true); }
    ~VerboseLog() { wxLog::SetVerbose(m_previous); }

private:
    bool m_previous;
};

class FolderUtilsTest : public testing::Test
{
protected:
    // Whole lines are compared, so without the time stamp.
    FolderUtilsTest() : m_timestamp(wxLog::GetTimestamp()) { wxLog::DisableTimestamp(); }
    ~FolderUtilsTest() override { wxLog::SetTimestamp(m_timestamp); }

    // A small tree: a.txt, .hidden, sub/inner/deep.txt and an empty folder.
    wxString MakeSourceTree()
    {
        const wxString source = m_dir.File("source");
        fs::create_directories(P(source + "/sub/inner"));
        fs::create_directories(P(source + "/empty"));
        WriteTextFile(source + "/a.txt", "alpha");
        WriteTextFile(source + "/.hidden", "secret");
        WriteTextFile(source + "/sub/inner/deep.txt", "deep");
        return source;
    }

    // A folder outside every tree under test, holding one file.
    wxString MakeOutsideFolder()
    {
        const wxString outside = m_dir.File("outside");
        fs::create_directories(P(outside));
        WriteTextFile(outside + "/keep.txt", "keep");
        return outside;
    }

    wxString m_timestamp;
    TempDir m_dir;
    // Collects every log line written during the test.
    CapturedLog m_log;
};

TEST_F(FolderUtilsTest, CopyCreatesMissingDestinationWithNestedFoldersAndHiddenFiles)
{
    const wxString source = MakeSourceTree();
    const wxString destination = m_dir.File("copy");

    ASSERT_TRUE(FolderCopy(source, destination));

    EXPECT_EQ(ReadTextFile(destination + "/a.txt"), "alpha");
    EXPECT_EQ(ReadTextFile(destination + "/.hidden"), "secret");
    EXPECT_EQ(ReadTextFile(destination + "/sub/inner/deep.txt"), "deep");
    EXPECT_TRUE(fs::is_directory(P(destination + "/empty")));
    EXPECT_EQ(ReadTextFile(source + "/a.txt"), "alpha") << "the source stays";
    // The first copy runs without verbose logging, so it must log nothing. The verbose copy
    // further down then overwrites the existing destination.
    EXPECT_TRUE(m_log.Lines().empty()) << "progress lines are written only when verbose";

    VerboseLog verbose;
    WriteTextFile(source + "/a.txt", "changed");
    ASSERT_TRUE(FolderCopy(source, destination));
    EXPECT_EQ(ReadTextFile(destination + "/a.txt"), "changed") << "existing files are overwritten";
    EXPECT_TRUE(m_log.Contains("Copying " + source + " -> " + destination));
    EXPECT_TRUE(m_log.Contains("Copying file " + source + "/a.txt -> " + destination + "/a.txt"));
    // Subfolder lines name the folder by its relative name, while file lines use full paths.
    EXPECT_TRUE(m_log.Contains("Copying dir sub -> " + destination + "/sub"));
}

TEST_F(FolderUtilsTest, CopyOfMissingSourceFailsWithErrorLineInRuntimeLog)
{
    const wxString missing = m_dir.File("missing");
    TempDir logFolder;
    // The date is taken before and after the call, so the test also passes if the day changes
    // while it runs. The log line begins with that month/day/year date.
    const wxString dayBefore = wxDateTime::Now().Format("%m/%d/%Y");
    {
        // The inner block ends the runtime log object's lifetime before its file is read.
        vctRuntimeLog runtimeLog(logFolder.Path());
        runtimeLog.SetUp();
        EXPECT_FALSE(FolderCopy(missing, m_dir.File("copy")));
    }
    const wxString dayAfter = wxDateTime::Now().Format("%m/%d/%Y");

    const wxString line = ": Error: Error opening directory " + missing + " for processing\n";
    const wxString text = ReadTextFile(logFolder.File(RUNTIME_LOG_FILE_NAME));
    // The whole file must be exactly that one line, so no other message was written.
    EXPECT_TRUE(text == dayBefore + line || text == dayAfter + line) << text;
    EXPECT_FALSE(fs::exists(P(m_dir.File("copy"))));
}

TEST_F(FolderUtilsTest, CopyCopiesLinksAsLinks)
{
    const wxString source = MakeSourceTree();
    const wxString outside = MakeOutsideFolder();
    fs::create_directory_symlink(P(outside), P(source + "/link"));
    const wxString destination = m_dir.File("copy");

    ASSERT_TRUE(FolderCopy(source, destination));

    ASSERT_TRUE(fs::is_symlink(P(destination + "/link")));
    // The link is copied as a link with the same target, not replaced by the contents of the
    // outside folder.
    EXPECT_EQ(fs::read_symlink(P(destination + "/link")), P(outside));
}

TEST_F(FolderUtilsTest, CopyWithAnEntryThatCannotBeCopiedIsNotASuccess)
{
    const wxString source = MakeSourceTree();
    // A FIFO is an entry that FolderCopy cannot copy, so the call must return false.
    ASSERT_EQ(mkfifo((source + "/pipe").fn_str(), 0600), 0);
    EXPECT_FALSE(FolderCopy(source, m_dir.File("copy")));
    // The other entries are still copied even though the call failed.
    EXPECT_EQ(ReadTextFile(m_dir.File("copy") + "/a.txt"), "alpha") << "the rest is still copied";
}

TEST_F(FolderUtilsTest, NewFilesReplaceAPlantedLinkAndNeverWriteThroughIt)
{
    const wxString outside = MakeOutsideFolder();
    const wxString source = m_dir.File("source.txt");
    WriteTextFile(source, "copied");
    struct Case
    {
        const char* what;
        std::function<bool(const wxString&)> write;
        const char* content;
    };
    const Case cases[] = {
        {"WriteNewFile", [](const wxString& path) { return WriteNewFile(path, "written"); }, "written"},
        {"CopyToNewFile", [&source](const wxString& path) { return CopyToNewFile(source, path, true); }, "copied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString planted = m_dir.File(wxString("planted-") + c.what);
        // The destination path is already a link to a file outside the test area.
        fs::create_symlink(P(outside + "/keep.txt"), P(planted));
        ASSERT_TRUE(c.write(planted));
        EXPECT_FALSE(fs::is_symlink(P(planted)));
        EXPECT_EQ(ReadTextFile(planted), c.content);
        // The link's target keeps its content, so the write replaced the link itself.
        EXPECT_EQ(ReadTextFile(outside + "/keep.txt"), "keep");
    }
    // A link as the source is refused, and without overwrite an existing entry stays.
    fs::create_symlink(P(outside + "/keep.txt"), P(m_dir.File("source-link")));
    EXPECT_FALSE(CopyToNewFile(m_dir.File("source-link"), m_dir.File("from-link"), true));
    // Without the overwrite flag, an existing destination makes the copy fail and leaves the file
    // as it was.
    EXPECT_FALSE(CopyToNewFile(source, m_dir.File("planted-WriteNewFile"), false));
    EXPECT_EQ(ReadTextFile(m_dir.File("planted-WriteNewFile")), "written");
    // A folder that is a link is not taken for a real one.
    fs::create_directory_symlink(P(outside), P(m_dir.File("folder-link")));
    // EnsureRealFolder rejects a link to a folder. For a missing path it creates a real folder.
    EXPECT_FALSE(EnsureRealFolder(m_dir.File("folder-link")));
    EXPECT_TRUE(EnsureRealFolder(m_dir.File("real")));
    EXPECT_TRUE(fs::is_directory(P(m_dir.File("real"))));
}

TEST_F(FolderUtilsTest, RemoveRefusesPathsOfFiveCharactersOrFewer)
{
    // These folders do not exist: if the guard ever broke, nothing real could be removed.
    for (const char* path : {"/zq", "/zq/x"})
    {
        m_log.Clear();
        EXPECT_FALSE(FolderRemove(path)) << path;
        ASSERT_EQ(m_log.Lines().size(), 1u) << path;
        EXPECT_EQ(m_log.Lines()[0], wxString("Vistacraft LogMessage: ") + path + "rmdir is not correct.");
    }

    m_log.Clear();
    EXPECT_FALSE(FolderRemove("/zq/xy"));
    // "/zq/xy" has 6 characters, so it passes the length guard and fails only when the folder
    // cannot be opened.
    EXPECT_TRUE(m_log.Contains("Error: Error opening directory /zq/xy for processing"))
        << "six characters pass the guard";
}

TEST_F(FolderUtilsTest, RemoveDeletesWholeTree)
{
    const wxString source = MakeSourceTree();

    EXPECT_TRUE(FolderRemove(source));

    EXPECT_FALSE(fs::exists(P(source)));
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(FolderUtilsTest, RemoveFailsAndKeepsWhatItCannotDelete)
{
    // Root ignores the folder's missing write permission, so the failure cannot be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may delete inside a read-only folder, so the failure cannot be provoked";
    const wxString source = MakeSourceTree();
    const wxString locked = source + "/sub/inner";
    // Mode 0500 leaves the folder readable and searchable but not writable, so deep.txt inside it
    // cannot be removed.
    ASSERT_EQ(chmod(locked.fn_str(), 0500), 0);

    const bool removed = FolderRemove(source);
    // Write permission is restored before any check, so the temporary folder can still be cleaned
    // up.
    chmod(locked.fn_str(), 0700);

    EXPECT_FALSE(removed);
    EXPECT_EQ(ReadTextFile(locked + "/deep.txt"), "deep");
    // Removal continues past the failure: a.txt is gone even though the call returns false.
    EXPECT_FALSE(fs::exists(P(source + "/a.txt"))) << "what could go, went";
    EXPECT_TRUE(m_log.Contains("Error: Error removing file " + locked + "/deep.txt"));
    EXPECT_TRUE(m_log.Contains("Error: Error removing directory " + locked + " error "));
}

TEST_F(FolderUtilsTest, RemoveNeverFollowsLinks)
{
    const wxString source = MakeSourceTree();
    const wxString outside = MakeOutsideFolder();
    fs::create_directory_symlink(P(outside), P(source + "/sub/folderLink"));
    fs::create_symlink(P(outside + "/keep.txt"), P(source + "/fileLink"));

    EXPECT_TRUE(FolderRemove(source));

    // symlink_status also reports a dangling link as existing, so the check proves the source path
    // itself is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(P(source))));
    EXPECT_EQ(ReadTextFile(outside + "/keep.txt"), "keep");

    // A link given as the folder itself is refused: its target is not ours to empty.
    const wxString topLink = m_dir.File("topLink");
    fs::create_directory_symlink(P(outside), P(topLink));
    EXPECT_FALSE(FolderRemove(topLink));
    EXPECT_EQ(ReadTextFile(outside + "/keep.txt"), "keep");
    // The refused link is left in place, and so is its target.
    EXPECT_TRUE(fs::is_symlink(P(topLink)));
}

TEST_F(FolderUtilsTest, MoveCopiesThenRemovesSource)
{
    const wxString source = MakeSourceTree();
    const wxString destination = m_dir.File("moved");

    EXPECT_TRUE(FolderMove(source, destination));

    // A move ends with the source gone and the whole tree, including hidden files, at the
    // destination.
    EXPECT_FALSE(fs::exists(P(source)));
    EXPECT_EQ(ReadTextFile(destination + "/sub/inner/deep.txt"), "deep");
    EXPECT_EQ(ReadTextFile(destination + "/.hidden"), "secret");
}

TEST_F(FolderUtilsTest, MoveKeepsSourceWhenCopyFails)
{
    const wxString source = MakeSourceTree();
    WriteTextFile(m_dir.File("plainFile"), "x");
    struct Case
    {
        const char* what;
        wxString destination;
    };
    // These destinations are a plain file, a path under a missing folder, the source itself and a
    // folder inside the source. Every one must fail with the source left intact.
    const Case cases[] = {
        {"destination is a file", m_dir.File("plainFile")},
        {"destination's parent is missing", m_dir.File("missing/moved")},
        {"destination is the source", source},
        {"destination is inside the source", source + "/sub/moved"},
    };
    for (const Case& c : cases)
    {
        m_log.Clear();
        EXPECT_FALSE(FolderMove(source, c.destination)) << c.what;
        EXPECT_EQ(ReadTextFile(source + "/a.txt"), "alpha") << c.what;
        EXPECT_EQ(ReadTextFile(source + "/sub/inner/deep.txt"), "deep") << c.what;
        EXPECT_FALSE(m_log.Lines().empty()) << c.what << ": the failure is logged";
        for (const wxString& line : m_log.Lines())
            EXPECT_TRUE(line.StartsWith("Error: ")) << line;
    }
    // This path would exist if the copy had recursed into its own output.
    EXPECT_FALSE(fs::exists(P(source + "/sub/moved/sub"))) << "no copy into itself";
}

TEST_F(FolderUtilsTest, ListFilesLeavesOutNameWithoutExtension)
{
    const wxString folder = m_dir.Path();
    for (const char* name : {"Thumbs.db", "Thumbs2.png", "thumbs.jpg", ".hidden", "a.png"})
        WriteTextFile(m_dir.File(name), "x");
    fs::create_directory(P(m_dir.File("Thumbs")));
    fs::create_symlink(P(m_dir.File("a.png")), P(m_dir.File("link.png")));

    wxArrayString list;
    list.Add("kept");
    // With "Thumbs" as the name, Thumbs.db is left out, while Thumbs2.png and the lowercase
    // thumbs.jpg are listed. The Thumbs folder and the link are not listed in Files mode. The list
    // is appended to, so "kept" stays.
    FolderList(folder, list, "Thumbs", FolderListMode::Files);

    const std::vector<std::string> expected = {
        P(m_dir.File(".hidden")), P(m_dir.File("Thumbs2.png")), P(m_dir.File("a.png")),
        P(m_dir.File("thumbs.jpg")), "kept"};
    EXPECT_EQ(Sorted(list), expected);

    wxArrayString all;
    FolderList(folder, all, "", FolderListMode::Files);
    // The 5 files are Thumbs.db, Thumbs2.png, thumbs.jpg, .hidden and a.png. The folder and the
    // link are still left out.
    EXPECT_EQ(all.size(), 5u) << "an empty name leaves nothing out";
}

TEST_F(FolderUtilsTest, ListFoldersTakesOnlyFoldersWithFiles)
{
    for (const char* name : {"withFile", "empty", "onlyHidden", "onlySubfolder/withFile", "Skip"})
        fs::create_directories(P(m_dir.File(name)));
    WriteTextFile(m_dir.File("withFile/a.png"), "x");
    WriteTextFile(m_dir.File("onlyHidden/.h"), "x");
    WriteTextFile(m_dir.File("onlySubfolder/withFile/a.png"), "x");
    WriteTextFile(m_dir.File("Skip/a.png"), "x");
    WriteTextFile(m_dir.File("file.png"), "x");

    wxArrayString list;
    // Only folders holding a file directly are listed. "withFile" and "onlyHidden" are listed,
    // because a hidden file counts. "empty" and "onlySubfolder" are not, since a file inside a
    // subfolder does not count. "Skip" is not listed because of its name, and file.png is not a
    // folder.
    FolderList(m_dir.Path(), list, "Skip", FolderListMode::Folders);

    const std::vector<std::string> expected = {P(m_dir.File("onlyHidden")), P(m_dir.File("withFile"))};
    EXPECT_EQ(Sorted(list), expected);
}
}
