#include "publish/ScriptCopies.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/dir.h>

namespace
{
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

// Every byte value, and each length that leaves 0, 1 or 2 bytes after the last whole group,
// across the boundary of the pieces the file is read in.
TEST(ScriptCopies, BinaryContentOfAnyLengthIsEncodedAsBase64)
{
    vcttest::TempDir dir;
    for (const size_t length : {size_t(1), size_t(2), size_t(3), size_t(255), size_t(3 * 256 * 1024 + 2)})
    {
        SCOPED_TRACE(length);
        std::string data(length, '\0');
        for (size_t i = 0; i < length; ++i)
            data[i] = static_cast<char>(i * 7 + i / 256);
        vcttest::WriteBytes(dir.File("tour.flv"), data);
        wxArrayString written;
        ASSERT_TRUE(WriteScriptCopies(dir.Path() + "/", wxArrayString(1, "tour.flv"), written));
        EXPECT_EQ(vcttest::ReadTextFile(dir.File("tour.flv.js")).utf8_string(),
                  Head("tour.flv") + wxBase64Encode(data.data(), data.size()).utf8_string() + "\");\n");
    }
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
            vcttest::FileSizeLimit limit(room);
            copied = WriteScriptCopies(dir.Path() + "/", wxArrayString(1, "images.bin"), written);
        }
        EXPECT_FALSE(copied);
        EXPECT_TRUE(written.empty());
        wxArrayString files;
        wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(files, wxArrayString(1, dir.File("images.bin")));
    }
}
