// Broken and hostile projects, one made per case, run through the command-line publisher:
// each must end with an exit status and a message, never a signal, a hang or a file
// written outside the output folder.
#include "base/AppPaths.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "publish/PublishJob.h"
#include "tests/publish/PublishTestSupport.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using pubtest::SampleProject;

// lstat does not follow links, so this tells whether the path itself is a link. A missing path
// gives false.
bool IsLink(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Creates `link` pointing at `target`. It fails if `link` already exists, so callers move the
// original away first.
void Link(const wxString& target, const wxString& link)
{
    ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0) << link;
}

// Everything a case works on: the project, an output folder, a folder outside both.
struct Workspace
{
    // SampleProject({2}) gives the sample project the cases work on. A hint is set on a hotspot at
    // point 0 so that cases have a hint to alter.
    Workspace() : project({2}) { project.PathAt(0).GetPoint(0)->AddHotspotAt(10, 10)->SetHintValue("Hint"); }

    // The tour goes into output/tour because every test sets the publish name to "tour".
    wxString Out() const { return AppPaths::Join(output.Path(), "tour"); }
    wxString Scene(int i) { return project.PathAt(0).GetPoint(i)->GetFilePath(); }
    // Replaces every `from` in the written project file; the case fails when there is none.
    void Replace(const std::string& from, const std::string& to)
    {
        std::string text = pubtest::ReadBytes(project.ProjectFile());
        size_t count = 0;
        // The search resumes after the inserted text, so a replacement that contains `from` is not
        // matched again. For example, replacing "a" with "aa" in "a" gives "aa" and a count of 1.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++count)
            text.replace(at, from.size(), to);
        // When nothing matched, the ASSERT returns from this helper before the file is rewritten.
        ASSERT_GT(count, 0u) << from;
        // Writing in binary mode keeps the bytes exactly as given, including the invalid UTF-8
        // that some cases insert.
        wxFFile file(project.ProjectFile(), "wb");
        file.Write(text.data(), text.size());
    }

    SampleProject project;
    vcttest::TempDir output;
    vcttest::TempDir outside;
};

struct Case
{
    const char* what;
    // Changes the project (before it is written) ...
    std::function<void(Workspace&)> beforeWriting;
    // ... and the written file or the disk around it.
    std::function<void(Workspace&)> afterWriting;
    int exitCode;
    // wxString::Contains("") is true for any text, so an empty piece accepts whatever stderr says.
    const char* onStderr; // a piece of what stderr must say; empty: anything
    // Further checks on the result.
    std::function<void(Workspace&, const vcttest::ProcessOutcome&)> check;
};

// No-op steps for cases that change only one side, or that need no further check.
void Nothing(Workspace&) {}
void NoCheck(Workspace&, const vcttest::ProcessOutcome&) {}

const std::string OUTSIDE_CONTENT = "outside, never to be changed";

std::vector<Case> Cases()
{
    return {
        {"hint font size 100000", Nothing,
         [](Workspace& w) { w.Replace("<Size>10</Size>", "<Size>100000</Size>"); }, 0, "", NoCheck},
        {"hint of 200,000 characters",
         [](Workspace& w) {
             // Builds 200000 'W' characters; the case expects a plain success.
             w.project.PathAt(0).GetPoint(0)->GetHotspots()[0]->SetHintValue(wxString('W', 200000));
         },
         Nothing, 0, "", NoCheck},
        {"huge TiltMin and TiltMax",
         [](Workspace& w) {
             // Extreme values with the minimum above the maximum. The check expects the published
             // tilts to stay within -90 to 90.
             w.project.PathAt(0).TiltMin = 2000000000;
             w.project.PathAt(0).TiltMax = -2000000000;
         },
         Nothing,
         0, "",
         [](Workspace& w, const vcttest::ProcessOutcome&) {
             XmlDocument document;
             // config.bin is written scrambled, so it is unscrambled before it is parsed as XML.
             document.Parse(pubtest::UnscrambleConfig(w.Out() + "/config.bin"));
             long minTilt = 0, maxTilt = 0;
             pubtest::TextAt(document.Root("Root"), "WalkLineSet/WalkLine/minTilt").ToLong(&minTilt);
             pubtest::TextAt(document.Root("Root"), "WalkLineSet/WalkLine/maxTilt").ToLong(&maxTilt);
             EXPECT_GE(minTilt, -90);
             EXPECT_LE(maxTilt, 90);
         }},
        {"huge scene size", Nothing,
         [](Workspace& w) { w.Replace("ProjectSceneWidth=\"256\"", "ProjectSceneWidth=\"2147483647\""); }, 1, "",
         NoCheck},
        {"scene size read as one pixel", Nothing,
         [](Workspace& w) { w.Replace("ProjectSceneWidth=\"256\"", "ProjectSceneWidth=\"1e309\""); }, 1, "",
         NoCheck},
        {"pop-up window of 100000 pixels",
         [](Workspace& w) {
             LinkDetail& link = w.project.PathAt(0).GetPoint(0)->GetHotspots()[0]->GetLinkDetail();
             link.LinkToType = LINK_TO_POPUP_IMAGE;
             link.ImageName = w.project.AddProjectImage("DImage/pop.png", wxImage(8, 8));
             // SizeType 1 makes the 100000 x 100000 window count. The run ends with status 3 and
             // names that size on stderr.
             link.SizeType = 1;
             link.WindowWidth = 100000;
             link.WindowHeight = 100000;
         },
         Nothing, 3, "100000 x 100000", NoCheck},
        // What the project asks for and the tour goes without is said, and is no plain success.
        {"map picture gone", Nothing, [](Workspace& w) { wxRemoveFile(w.project.Map().GetFilePath()); }, 3,
         "floorplan.png\" was left out", NoCheck},
        {"pop-up picture gone",
         [](Workspace& w) {
             LinkDetail& link = w.project.PathAt(0).GetPoint(0)->GetHotspots()[0]->GetLinkDetail();
             link.LinkToType = LINK_TO_POPUP_IMAGE;
             link.ImageName = w.project.AddProjectImage("DImage/gone.png", wxImage(8, 8));
         },
         [](Workspace& w) { wxRemoveFile(w.project.ProjectFolder() + "/DImage/gone.png"); }, 3,
         "gone.png does not exist", NoCheck},
        {"hotspot picture that cannot be read",
         [](Workspace& w) {
             // The file holds text, so it cannot be decoded. The run ends with status 3, and the
             // check makes sure no "over" entry reaches the archive.
             const wxString file = w.project.AddProjectFile("Scene/Hotspot/over.png", "not a picture");
             w.project.PathAt(0).GetPoint(0)->GetHotspots()[0]->SetAppearanceImage(IMAGE_MOUSE_OVER, file);
         },
         Nothing, 3, "over.png",
         [](Workspace& w, const vcttest::ProcessOutcome&) {
             for (const pubtest::ArchiveEntry& entry : pubtest::ReadArchive(w.Out() + "/images.bin"))
                 EXPECT_FALSE(entry.name.Contains("over")) << entry.name;
         }},
        {"paths without scenes",
         [](Workspace& w) {
             vctPath& path = w.project.PathAt(0);
             // Deleting both points leaves the only path with no scenes. Publishing stops with
             // status 1 before config.bin is written.
             ASSERT_TRUE(path.DeletePoints({path.GetPoint(0)->GetIndex(), path.GetPoint(1)->GetIndex()}));
         },
         Nothing, 1, "hold no scenes",
         [](Workspace& w, const vcttest::ProcessOutcome& run) {
             EXPECT_FALSE(run.out.Contains("Published")) << run.out;
             EXPECT_FALSE(wxFileExists(w.Out() + "/config.bin"));
         }},
        {"picture archive that cannot be written", Nothing,
         [](Workspace& w) { ASSERT_TRUE(wxFileName::Mkdir(w.Out() + "/images.bin", 0777, wxPATH_MKDIR_FULL)); }, 1,
         "images.bin cannot be written", NoCheck},
        {"path name refused at load", Nothing, [](Workspace& w) { w.Replace("Name=\"Path1\"", "Name=\"..\""); }, 1,
         "the path \"..\" was left out", NoCheck},
        // The path is kept under a name with replacement characters; its scenes then lie in
        // no folder of that name.
        {"path name of invalid UTF-8", Nothing,
         [](Workspace& w) { w.Replace("Name=\"Path1\"", "Name=\"P\xff\xfe\""); }, 1, "does not exist", NoCheck},
        {"error quoting invalid UTF-8", Nothing,
         [](Workspace& w) { w.Replace("<Map ", "<M\xff\xfe "); }, 1, "cannot read the project",
         [](Workspace&, const vcttest::ProcessOutcome& run) {
             // The invalid bytes come back as U+FFFD replacement characters in the error message.
             EXPECT_TRUE(run.err.Contains(wxString(wxUniChar(0xFFFD)))) << run.err;
         }},
        {"publish order naming no path",
         [](Workspace& w) { w.project.Map().GetPublishSettings().PublishPathOrder = {77}; }, Nothing,
         1, "names no path",
         [](Workspace& w, const vcttest::ProcessOutcome&) { EXPECT_FALSE(wxFileExists(w.Out() + "/config.bin")); }},
        {"scene declaring 30000 x 15000 pixels", [](Workspace& w) {
             // PngDeclaring's bytes replace a valid 4 x 4 PNG, and the refusal quotes their
             // declared 30000 x 15000 size.
             ASSERT_TRUE(wxImage(4, 4).SaveFile(w.Scene(1), wxBITMAP_TYPE_PNG));
             vcttest::WriteBytes(w.Scene(1), vcttest::PngDeclaring(30000, 15000));
         },
         Nothing, 1, "declares 30000 x 15000 pixels", NoCheck},
        {"scene that cannot be decoded",
         [](Workspace& w) { vcttest::WriteTextFile(w.Scene(1), "not a picture"); }, Nothing, 1,
         "cannot be read as a picture", NoCheck},
        {"scene file that is a link to a picture outside",
         [](Workspace& w) {
             const wxString elsewhere = w.outside.File("scene.png");
             // The scene is moved outside and linked back, so its path inside the project resolves
             // outside it.
             ASSERT_TRUE(wxRenameFile(w.Scene(1), elsewhere));
             Link(elsewhere, w.Scene(1));
         },
         Nothing, 1, "is not a file inside the project folder", NoCheck},
        {"scene folder that is a link to a folder outside",
         [](Workspace& w) {
             // Here the whole scene folder is moved out and replaced by a link.
             const wxString folder = wxFileName(w.Scene(0)).GetPath();
             const wxString elsewhere = w.outside.File("scenes");
             ASSERT_TRUE(wxRenameFile(folder, elsewhere));
             Link(elsewhere, folder);
         },
         Nothing, 1, "is not a file inside the project folder", NoCheck},
        {"links planted in the output folder", Nothing,
         [](Workspace& w) {
             // Links named like the publisher's outputs are placed in the output folder. The run
             // must succeed, leave every outside file unchanged and leave no link behind under
             // those names.
             ASSERT_TRUE(wxFileName::Mkdir(w.Out(), 0777, wxPATH_MKDIR_FULL));
             for (const char* name : {"images.bin", "tour.html", "config.bin", "swfObject.js"})
             {
                 vcttest::WriteTextFile(w.outside.File(name), OUTSIDE_CONTENT);
                 Link(w.outside.File(name), AppPaths::Join(w.Out(), name));
             }
         },
         0, "",
         [](Workspace& w, const vcttest::ProcessOutcome&) {
             for (const char* name : {"images.bin", "tour.html", "config.bin", "swfObject.js"})
             {
                 EXPECT_EQ(vcttest::ReadTextFile(w.outside.File(name)), OUTSIDE_CONTENT) << name;
                 EXPECT_FALSE(IsLink(AppPaths::Join(w.Out(), name))) << name;
             }
         }},
        {"video folder planted as a link", Nothing,
         [](Workspace& w) {
             ASSERT_TRUE(wxFileName::Mkdir(w.Out(), 0777, wxPATH_MKDIR_FULL));
             // A link named Path1 in the output points outside. The run ends with status 1, and no
             // Path1.flv may appear outside.
             Link(w.outside.Path(), AppPaths::Join(w.Out(), "Path1"));
         },
         1, "",
         [](Workspace& w, const vcttest::ProcessOutcome&) {
             EXPECT_FALSE(wxFileExists(w.outside.File("Path1.flv")));
         }},
        {"temporary folder planted as a link", Nothing,
         [](Workspace& w) {
             // Each run works in a fresh folder inside the user's private one: that one is
             // what someone could plant.
             const wxString temp = AppPaths::GetPrivateTempFolder();
             // The private temporary folder is removed and replaced by a link to the outside
             // folder. The run must refuse it and write nothing there.
             wxFileName::Rmdir(temp, wxPATH_RMDIR_RECURSIVE);
             Link(w.outside.Path(), temp);
         },
         1, "The temporary folder cannot be used.",
         [](Workspace& w, const vcttest::ProcessOutcome&) {
             EXPECT_TRUE(pubtest::ListTree(w.outside.Path()).empty());
             // unlink removes a link or file at this path without touching what a link points at.
             unlink(AppPaths::Join(AppPaths::GetSystemTempFolder(), "vistacraft-" + wxGetUserId()).fn_str());
         }},
    };
}
}

// The order matters: beforeWriting changes the model, the project file is written, and
// afterWriting then edits that file or the disk around it. The published program is then run as a
// separate process, so a crash shows up as a signal rather than ending the test.
TEST(MutatedProject, EachEndsWithAnExitStatusAndAMessage)
{
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.what);
        Workspace w;
        w.project.Map().GetPublishSettings().PublishName = "tour";
        c.beforeWriting(w);
        vctSkin skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"));
        wxString error;
        ASSERT_TRUE(WriteProjectFile(w.project.ProjectFile(), skin, w.project.Map(), &error)) << error;
        c.afterWriting(w);

        const vcttest::ProcessOutcome run = vcttest::RunProcess(
            AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"),
            {"--publish", w.project.ProjectFile(), "--output", w.output.Path()}, {"DISPLAY", "WAYLAND_DISPLAY"});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.signal, 0) << vcttest::Describe(run);
        EXPECT_EQ(run.exitCode, c.exitCode) << vcttest::Describe(run);
        EXPECT_TRUE(run.err.Contains(c.onStderr)) << run.err;
        // Toolkit assertions are reported on stderr without ending the process; so is
        // undefined behaviour in a sanitizer build run by hand.
        EXPECT_FALSE(run.err.Contains("assert")) << run.err;
        EXPECT_FALSE(run.err.Contains("runtime error:")) << run.err;
        c.check(w, run);
    }
}

// The stored PublishDir is used only when it is a full path outside the project. Otherwise the
// default folder is used and a warning is printed. The run gets no --output and works in an empty
// folder that must stay empty, and the project tree must not change.
TEST(MutatedProject, StoredOutputFolderIsUsedOnlyWhenOutsideTheProject)
{
    const wxString defaultFolder = DefaultPublishFolder();
    struct StoredCase
    {
        const char* what;
        std::function<wxString(Workspace&)> stored;
        bool usedAsStored;
    };
    const StoredCase cases[] = {
        {"relative", [](Workspace&) { return wxString("relative/out"); }, false},
        {"leaving with ..", [](Workspace&) { return wxString("../../escape"); }, false},
        {"the project folder", [](Workspace& w) { return w.project.ProjectFolder(); }, false},
        {"inside the project folder", [](Workspace& w) { return w.project.ProjectFolder() + "/Scene"; }, false},
        {"above the project folder", [](Workspace& w) { return w.project.Root(); }, false},
        {"a full path elsewhere", [](Workspace& w) { return w.output.Path(); }, true},
    };
    for (const StoredCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Workspace w;
        const wxString stored = c.stored(w);
        PublishSettings& settings = w.project.Map().GetPublishSettings();
        settings.PublishName = "tour";
        settings.PublishDir = stored;
        vctSkin skin(AppPaths::Join(vcttest::ProgramFolder(), "Skin"));
        ASSERT_TRUE(WriteProjectFile(w.project.ProjectFile(), skin, w.project.Map()));
        const std::set<wxString> projectBefore = pubtest::ListTree(w.project.Root());

        vcttest::TempDir current;
        const vcttest::ProcessOutcome run =
            vcttest::RunProcess(AppPaths::Join(vcttest::ProgramFolder(), "vistacraft"),
                                {"--publish", w.project.ProjectFile()}, {"DISPLAY", "WAYLAND_DISPLAY"}, {},
                                current.Path());
        ASSERT_EQ(run.signal, 0) << vcttest::Describe(run);
        ASSERT_EQ(run.exitCode, 0) << vcttest::Describe(run);
        EXPECT_FALSE(run.err.Contains("runtime error:")) << run.err;
        // For example, "relative/out" is not used, so the tour is expected in the default folder's
        // tour subfolder.
        const wxString expected = AppPaths::Join(c.usedAsStored ? stored : defaultFolder, "tour");
        EXPECT_TRUE(run.out.Contains(" into " + expected + "/")) << run.out;
        EXPECT_TRUE(wxFileExists(expected + "/tour.html"));
        EXPECT_EQ(pubtest::ListTree(w.project.Root()), projectBefore) << "nothing written beside the project";
        EXPECT_TRUE(pubtest::ListTree(current.Path()).empty());
        if (!c.usedAsStored)
        {
            EXPECT_TRUE(run.err.Contains("warning: ")) << run.err;
        }
        // The default folder is shared by every refused case, so its tour folder is removed before
        // the next case.
        wxFileName::Rmdir(AppPaths::Join(defaultFolder, "tour"), wxPATH_RMDIR_RECURSIVE);
    }
}
