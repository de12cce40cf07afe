#include "publish/ScriptCopies.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/dir.h>

#include <csignal>

#include <sys/resource.h>

namespace
{
// Files larger than `bytes` cannot be written while it lives, as on a disk that fills up.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

std::string Head(const wxString& name)
{
    return "vctTourFile(\"" + name.utf8_string() + "\",\"";
}
}

TEST(ScriptCopies, ACopyHoldsTheFileAsBase64)
{
    vcttest::TempDir dir;
    const std::string data(1000, 'x');
    vcttest::WriteBytes(dir.File("config.bin"), data);
    wxArrayString written;
    ASSERT_TRUE(WriteScriptCopies(dir.Path() + "/", wxArrayString(1, "config.bin"), written));
    EXPECT_EQ(written, wxArrayString(1, "config.bin.js"));
    EXPECT_EQ(vcttest::ReadTextFile(dir.File("config.bin.js")).utf8_string(),
              Head("config.bin") + wxBase64Encode(data.data(), data.size()).utf8_string() + "\");\n");
}

// The disk fills while a copy is written, at each step of the copy: the call fails, nothing
// of the copy is left, and the process is not brought down.
TEST(ScriptCopies, ADiskThatFillsUpFailsTheCopyAndLeavesNothing)
{
    vcttest::TempDir dir;
    const std::string data(300000, 'y');
    vcttest::WriteBytes(dir.File("images.bin"), data);
    const size_t full = Head("images.bin").size() + wxBase64Encode(data.data(), data.size()).length() + 4;
    for (const size_t room : {size_t(10), full / 2, full - 2})
    {
        SCOPED_TRACE(room);
        wxArrayString written;
        bool copied = true;
        {
            FileSizeLimit limit(room);
            copied = WriteScriptCopies(dir.Path() + "/", wxArrayString(1, "images.bin"), written);
        }
        EXPECT_FALSE(copied);
        EXPECT_TRUE(written.empty());
        wxArrayString files;
        wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(files, wxArrayString(1, dir.File("images.bin")));
    }
}
