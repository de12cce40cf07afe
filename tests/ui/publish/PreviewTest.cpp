// The preview on the sample project: the dialog opens, the player inside draws the first
// scene (read from the player's own state in the page), and closing removes the folder.
#include "base/AppPaths.h"
#include "browser/BrowserHost.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/WindowReports.h"
#include "ui/publish/PreviewDlg.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <unistd.h>

namespace
{
// The player's root element keeps its state in data attributes.
const char* const PLAYER_STATE_SCRIPT =
    "(function(){var r=document.querySelector('.vct-player');"
    "if(!r)return 'no player: '+location.href+' '+document.body.innerText.slice(0,300);var d=r.dataset;"
    "return [d.state,d.shown,d.walk+':'+d.frame,d.decoder].join('|');})()";

vctPreviewDlg* ShownPreview()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* preview = dynamic_cast<vctPreviewDlg*>(window);
        if (preview && preview->IsModal())
            return preview;
    }
    return nullptr;
}

// The private folders of preview runs, each holding its page.
wxArrayString PreviewRunFolders()
{
    wxArrayString folders;
    const wxString root = AppPaths::GetPrivateTempFolder();
    wxDir dir(root);
    wxString name;
    for (bool found = dir.IsOpened() && dir.GetFirst(&name, "Preview-*", wxDIR_DIRS); found;
         found = dir.GetNext(&name))
    {
        if (wxFileExists(AppPaths::Join(root, name + "/Preview/Preview.html")))
            folders.Add(AppPaths::Join(root, name));
    }
    return folders;
}

// This process's open descriptors on files inside `folder`.
wxArrayString OpenFilesInside(const wxString& folder)
{
    wxArrayString open;
    wxDir fds("/proc/self/fd");
    wxString fd;
    for (bool found = fds.IsOpened() && fds.GetFirst(&fd); found; found = fds.GetNext(&fd))
    {
        char link[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + fd).fn_str(), link, sizeof link - 1);
        if (length > 0 && wxString(link, wxConvFile, length).StartsWith(folder + "/"))
            open.Add(wxString(link, wxConvFile, length));
    }
    return open;
}

wxString PlayerState(const vctPreviewDlg& dialog)
{
    wxString state;
    return dialog.GetBrowser()->RunScript(PLAYER_STATE_SCRIPT, &state) ? state : wxString("no script");
}

// What the modal preview showed, read while it was open.
struct SeenPreview
{
    bool opened = false;
    wxSize size;
    wxArrayString runFolders; // the preview's private folders while it was shown
    wxString state;
    wxArrayString openFiles; // files of the run still open once the scene was drawn
};

class PreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AppPaths::SetProgramFolder(vcttest::ProgramFolder());
        wxArrayString output, errors;
        const long code = wxExecute(vcttest::ProgramFolder() + "/vct_sampleproject " + m_dir.Path(), output, errors,
                                    wxEXEC_SYNC | wxEXEC_NODISABLE);
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(ReadProjectFile(m_dir.File("Sample.vct"), m_skin, m_map, nullptr));
    }

    vcttest::TempDir m_dir;
    vctSkin m_skin{AppPaths::Join(vcttest::ProgramFolder(), "Skin")};
    vctMap m_map;
};
}

TEST_F(PreviewTest, PlaysTheSampleTourAndRemovesItsFolderWhenClosed)
{
    SeenPreview seen;
    // One look per tick, so that the modal loop runs undisturbed between looks; the dialog
    // is closed once the scene is drawn or the time is up.
    const wxLongLong deadline = wxGetLocalTimeMillis() + 90000;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        vctPreviewDlg* dialog = ShownPreview();
        if (!dialog)
            return;
        if (!seen.opened)
        {
            seen.opened = true;
            seen.size = dialog->GetSize();
            seen.runFolders = PreviewRunFolders();
        }
        seen.state = PlayerState(*dialog);
        const wxArrayString parts = wxSplit(seen.state, '|');
        // Ready, and the scene the player is at has been drawn.
        const bool drawn = parts.size() == 4 && parts[0] == "ready" && parts[1] == parts[2];
        const bool failed = parts.size() == 4 && parts[0] == "error";
        if (drawn || failed || wxGetLocalTimeMillis() > deadline)
        {
            if (!seen.runFolders.empty())
                seen.openFiles = OpenFilesInside(seen.runFolders[0]);
            watch.Stop();
            dialog->EndModal(wxID_CANCEL);
        }
    });
    watch.Start(200);

    EXPECT_TRUE(RunPreview(nullptr, m_map, m_skin));
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.size, PreviewDialogSize(m_skin.GetMainWindowSize()));
    ASSERT_EQ(seen.runFolders.size(), 1u);
    const wxArrayString parts = wxSplit(seen.state, '|');
    ASSERT_EQ(parts.size(), 4u) << seen.state;
    EXPECT_EQ(parts[0], "ready") << seen.state;
    EXPECT_EQ(parts[1], "0:0") << "the first scene is drawn: " << seen.state;
    EXPECT_TRUE(seen.openFiles.empty()) << "every served file is closed once read: " << wxJoin(seen.openFiles, ' ');
    EXPECT_FALSE(wxDirExists(seen.runFolders[0])) << "closing removes the preview folder";
}

// The program prepares the process for the web view before the toolkit starts; so does this test.
int main(int argc, char** argv)
{
    vctBrowserHost::PrepareProcess();
    InstallWindowReports();
    return vcttest::RunTestMain(argc, argv, new wxApp);
}
