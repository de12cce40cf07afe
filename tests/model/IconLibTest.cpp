/*
 * Checks how the icon library is listed from a temporary folder. Each subfolder that holds
 * pictures becomes one icon record, and the records come in ascending folder-name order. An icon's
 * first three pictures, sorted by name, are its normal, over and down states, each scaled to 30 x
 * 30 for the picker. Empty or missing folders give no record. A missing state leaves an empty path
 * and a null image, and writes a log line.
 */
#include "model/IconLib.h"

#include "base/AppPaths.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace
{
class IconLibTest : public ::testing::Test
{
protected:
    // An icon folder holding a 64 x 48 picture for every name in `pictures`.
    wxString MakeIcon(const wxString& name, std::initializer_list<const char*> pictures)
    {
        // Full-path mode creates any missing parent folders too. Files are written straight into
        // the returned folder.
        const wxString folder = m_temp.File(name);
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        for (const char* picture : pictures)
            EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakeColourBars(64, 48), folder + "/" + picture, nullptr));
        return folder;
    }

    vcttest::TempDir m_temp;
};

TEST_F(IconLibTest, IconsAreTheNonEmptyFoldersInAscendingOrder)
{
    MakeIcon("Stars", {"0.png"});
    MakeIcon("Arrows", {"0.png", "1.png", "2.png"});
    MakeIcon("Empty", {});
    const auto icons = ListIconLibrary(m_temp.Path());
    // Three folders are made but only two icons are expected, because "Empty" holds no picture.
    // "Arrows" sorts before "Stars" whatever order they were created in.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->GetNormalPath(), m_temp.File("Arrows") + "/0.png");
    EXPECT_EQ(icons[1]->GetNormalPath(), m_temp.File("Stars") + "/0.png");
    // A library folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListIconLibrary(m_temp.File("missing")).empty());
}

TEST_F(IconLibTest, TheFirstThreePicturesAreNormalOverAndDownScaledForThePicker)
{
    // Written out of order: the state order is the name order whatever the directory says.
    const wxString folder = MakeIcon("Icon", {"d.png", "b.png", "c.png", "a.png"});
    const auto icons = ListIconLibrary(m_temp.Path());
    ASSERT_EQ(icons.size(), 1u);
    const vctIconLibData& icon = *icons[0];
    EXPECT_EQ(icon.GetNormalPath(), folder + "/a.png");
    EXPECT_EQ(icon.GetOverPath(), folder + "/b.png");
    EXPECT_EQ(icon.GetDownPath(), folder + "/c.png");
    for (const wxImage* image : {icon.GetNormalImage(), icon.GetOverImage(), icon.GetDownImage()})
    {
        ASSERT_NE(image, nullptr);
        // The sources are 64 x 48, so the 30 x 30 result shows that the picker size does not keep
        // the pictures' proportions.
        EXPECT_EQ(image->GetSize(), wxSize(30, 30));
    }
}

TEST_F(IconLibTest, MissingPicturesLeaveEmptySlotsAndALogLineEach)
{
    const wxString folder = MakeIcon("Single", {"0.png"});
    // A plain file at the library's top level sits beside the icon folders. The single record
    // below shows it is not taken as an icon.
    vcttest::WriteTextFile(m_temp.File("notapicture.txt"), "text");
    vcttest::CapturedLog log;
    const auto icons = ListIconLibrary(m_temp.Path());
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NE(icons[0]->GetNormalImage(), nullptr);
    EXPECT_TRUE(icons[0]->GetOverPath().empty());
    EXPECT_EQ(icons[0]->GetOverImage(), nullptr);
    EXPECT_EQ(icons[0]->GetDownImage(), nullptr);
    int notExist = 0;
    for (const wxString& line : log.Lines())
        notExist += line.EndsWith("Vistacraft LogMessage: not exist.") ? 1 : 0;
    // The one picture fills only the normal state, so the over and down states are missing and
    // give one log line each.
    EXPECT_EQ(notExist, 2);

    log.Clear();
    // The normal picture given here is a text file, so it cannot be read.
    const vctIconLibData unreadable(m_temp.File("notapicture.txt"), folder + "/0.png", "", false, wxSize(30, 30),
                                    wxIMAGE_QUALITY_NORMAL);
    // An unreadable picture's path is cleared, and its log line joins the path directly to the
    // message text.
    EXPECT_TRUE(unreadable.GetNormalPath().empty());
    EXPECT_TRUE(log.Contains(m_temp.File("notapicture.txt") + "not exist."));
    ASSERT_NE(unreadable.GetOverImage(), nullptr);
    EXPECT_EQ(unreadable.GetOverImage()->GetSize(), wxSize(64, 48)); // not scaled
    // The shipped icon library sits under the program folder, in Libraries/Image/Hotspot.
    EXPECT_EQ(GetIconLibraryFolder(), AppPaths::GetProgramFolder() + "/Libraries/Image/Hotspot");
}
}
