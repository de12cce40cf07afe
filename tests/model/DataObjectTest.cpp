/*
 * Tests the base behaviour shared by data objects and the file-name and folder checks that go with
 * them. A bare subclass shows the base defaults and how a sync name sets the name. The free
 * functions decide which names and paths a project folder may use, and the link test builds real
 * folders and symbolic links in a temporary directory.
 */
#include "model/DataObject.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <unistd.h>

namespace
{
// The smallest concrete data object: only what the base itself does.
class PlainObject : public DataObjectBase
{
public:
    // Each override does nothing, so the tests see only the base class: no child ids, and loading
    // and saving always report failure.
    int NextChildId() override { return 0; }
    bool Load(const XmlElement&, const wxString&) override { return false; }
    bool Save(XmlElement&, const wxString&) const override { return false; }
};

TEST(DataObjectTest, FreshObjectHasNoSizeAndTheDefaultView)
{
    PlainObject object;
    EXPECT_EQ(object.GetWidth(), -1);
    EXPECT_EQ(object.GetHeight(), -1);
    EXPECT_EQ(object.GetSize(), wxSize(-1, -1));
    const ViewAngles view = object.GetInitView();
    EXPECT_EQ(view.pan, 0.0);
    EXPECT_EQ(view.tilt, 0.0);
    EXPECT_EQ(view.fov, 90.0);
    EXPECT_TRUE(object.MakeChildName().empty());
    EXPECT_EQ(object.NextChildIndex(), 0);
}

TEST(DataObjectTest, SetSyncNameTakesTheNameBeforeTheLastDot)
{
    struct Case
    {
        const char* syncName;
        bool alsoName;
        const char* expectedName;
    };
    // Each case takes the name from everything before the last dot. "a.b.jpg" gives "a.b", and a
    // name with no dot or only an extension gives an empty name. With alsoName false the name
    // stays "old", but the sync name is still stored.
    const Case cases[] = {
        {"scene01.jpg", true, "scene01"}, {"scene01", true, ""},    {"scene01.jpg", false, "old"},
        {"a.b.jpg", true, "a.b"},         {".jpg", true, ""},
    };
    for (const Case& c : cases)
    {
        PlainObject object;
        object.SetName("old");
        object.SetSyncName(c.syncName, c.alsoName);
        EXPECT_EQ(object.GetName(), c.expectedName) << c.syncName;
        EXPECT_EQ(object.GetSyncName(), c.syncName);
    }
}

TEST(DataObjectTest, SafeFileNamesCannotLeaveTheirFolder)
{
    for (const char* good : {"scene01.jpg", "Path1", "my scene", ".hidden", "a.b.c"})
        EXPECT_TRUE(IsSafeFileName(good)) << good;
    // Empty and dot-only names, separators of either kind, a doubled dot anywhere and characters
    // such as colon, star or pipe are all refused.
    for (const char* bad : {"", ".", "..", "../evil.jpg", "a/b.jpg", "a\\b.jpg", "/etc/passwd", "x..y", "a:b",
                            "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
    EXPECT_TRUE(HasForbiddenNameCharacter("x|y"));
    EXPECT_FALSE(HasForbiddenNameCharacter("x.y"));
}

TEST(DataObjectTest, PathInsideFolderIsJudgedAfterResolvingLinks)
{
    vcttest::TempDir temp;
    const wxString project = temp.File("Proj");
    const wxString outside = temp.File("Outside");
    ASSERT_TRUE(wxFileName::Mkdir(project + "/Scene/Path1", 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(outside, 0777));
    // Out leads outside the project and Alias leads back inside it, so only a check that follows
    // links judges both correctly.
    ASSERT_EQ(symlink(outside.fn_str(), (project + "/Scene/Out").fn_str()), 0);
    ASSERT_EQ(symlink((project + "/Scene/Path1").fn_str(), (project + "/Scene/Alias").fn_str()), 0);

    EXPECT_TRUE(IsPathInsideFolder(project + "/Scene/Path1/a.jpg", project));
    EXPECT_TRUE(IsPathInsideFolder(project + "/Scene/New/deeper/a.jpg", project)); // not made yet
    EXPECT_TRUE(IsPathInsideFolder(project + "/Scene/Alias/a.jpg", project));
    EXPECT_FALSE(IsPathInsideFolder(project + "/Scene/Out/a.jpg", project));
    // The dot-dot steps are resolved before the check, so this path lands in Outside.
    EXPECT_FALSE(IsPathInsideFolder(project + "/Scene/../../Outside/a.jpg", project));
    EXPECT_FALSE(IsPathInsideFolder(project + "/Scene/Missing/../../../Outside", project));
    EXPECT_FALSE(IsPathInsideFolder(project + "Other/a.jpg", project)); // same prefix, other folder
    EXPECT_FALSE(IsPathInsideFolder(project, project));
}
}
