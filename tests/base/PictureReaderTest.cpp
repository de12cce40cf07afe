#include "base/AppPaths.h"
#include "base/PictureReader.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <sys/stat.h>

namespace
{
class PictureReaderTest : public testing::Test
{
protected:
    wxString Write(const wxString& name, const std::string& bytes)
    {
        const wxString path = AppPaths::Join(m_dir.Path(), name);
        vcttest::WriteBytes(path, bytes);
        return path;
    }

    vcttest::TempDir m_dir;
};

TEST_F(PictureReaderTest, ReadsEachFormatTheProgramUsesWithItsColours)
{
    const struct
    {
        int type;
        const char* name;
        PictureFormat format;
    } formats[] = {{wxBITMAP_TYPE_JPEG, "a.jpg", PictureFormat::Jpeg},
                   {wxBITMAP_TYPE_PNG, "a.png", PictureFormat::Png},
                   {wxBITMAP_TYPE_GIF, "a.gif", PictureFormat::Gif}};
    for (const auto& format : formats)
    {
        SCOPED_TRACE(format.name);
        const wxString path = Write(format.name, vcttest::EncodedPicture(format.type, 40, 20));
        PictureFacts facts;
        ASSERT_TRUE(ReadPictureFacts(path, facts));
        EXPECT_EQ(facts.format, format.format);
        EXPECT_EQ(facts.size, wxSize(40, 20));
        PictureProblem problem;
        const wxImage image = ReadPicture(path, &problem);
        ASSERT_TRUE(image.IsOk()) << problem.text;
        EXPECT_EQ(problem.kind, PictureProblem::None);
        EXPECT_EQ(image.GetSize(), wxSize(40, 20));
        if (format.type != wxBITMAP_TYPE_GIF) // a GIF here is black and white
        {
            EXPECT_GT(image.GetRed(2, 2), 200);
            EXPECT_GT(image.GetBlue(2, 18), 200);
        }
    }
}

// Each is refused from its headers: decoding any of them would take gigabytes or minutes.
TEST_F(PictureReaderTest, HostilePicturesAreRefusedBeforeTheirPixelsExist)
{
    for (const vcttest::HostilePicture& hostile : vcttest::HostilePictures())
    {
        SCOPED_TRACE(hostile.what);
        const wxString path = Write("hostile.png", hostile.bytes());
        PictureProblem problem;
        EXPECT_FALSE(ReadPicture(path, &problem).IsOk());
        EXPECT_FALSE(IsPictureAcceptable(path));
        EXPECT_EQ(problem.kind, hostile.refusedForSize ? PictureProblem::TooLarge : PictureProblem::OtherFormat)
            << problem.text;
        EXPECT_TRUE(problem.text.Contains(path)) << problem.text;
    }
}

TEST_F(PictureReaderTest, OnlyRegularFilesAreOpened)
{
    const wxString fifo = AppPaths::Join(m_dir.Path(), "scene.jpg");
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    const wxString folder = AppPaths::Join(m_dir.Path(), "folder.png");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const struct
    {
        wxString path;
        PictureProblem::Kind kind;
    } cases[] = {{fifo, PictureProblem::NotRegular},
                 {folder, PictureProblem::NotRegular},
                 {"/dev/zero", PictureProblem::NotRegular},
                 {AppPaths::Join(m_dir.Path(), "missing.png"), PictureProblem::NotOpened}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        PictureProblem problem;
        EXPECT_FALSE(ReadPicture(c.path, &problem).IsOk()); // a FIFO would block here for good
        EXPECT_EQ(problem.kind, c.kind) << problem.text;
    }
}

TEST_F(PictureReaderTest, DamagedDataIsRefusedAsDamaged)
{
    std::string truncated = vcttest::EncodedPicture(wxBITMAP_TYPE_PNG, 64, 64);
    truncated.resize(40);
    std::string badJpeg = "\xFF\xD8\xFF\xE0";
    badJpeg += std::string(30, '\x01');
    for (const std::string& bytes : {truncated, badJpeg})
    {
        PictureProblem problem;
        EXPECT_FALSE(ReadPicture(Write("damaged", bytes), &problem).IsOk());
        EXPECT_EQ(problem.kind, PictureProblem::Damaged) << problem.text;
    }
}
}
