// The German catalogue, found beside the executable as in an installed tree, turns the
// main window's menus German.
#include "base/Config.h"
#include "base/Translations.h"
#include "document/VistacraftDocManager.h"
#include "model/ProjectGlobals.h"
#include "tests/support/TestSupport.h"
#include "ui/frame/VistacraftFrm.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
class TranslationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // LANGUAGE must be set before SetUpTranslations so that the German catalogue is the one
        // chosen and loaded.
        setenv("LANGUAGE", "de", 1);
        SetUpTranslations();
    }

    void TearDown() override
    {
        // Dropping the translations and the variable keeps later tests in English; ReleaseConfig
        // discards the settings the frame wrote.
        wxTranslations::Set(nullptr);
        unsetenv("LANGUAGE");
        ReleaseConfig();
    }
};

TEST_F(TranslationTest, CatalogueLiesWhereAnInstalledTreeKeepsIt)
{
    // Built from the program's locale folder, so the test fails if the catalogue is not installed
    // beside the executable.
    const wxString catalogue = GetProgramLocaleFolder() + "/de/LC_MESSAGES/vistacraft.mo";
    EXPECT_TRUE(wxFileName::FileExists(catalogue)) << catalogue;
    ASSERT_NE(wxTranslations::Get(), nullptr);
    EXPECT_TRUE(wxTranslations::Get()->IsLoaded("vistacraft"));
}

TEST_F(TranslationTest, MainWindowShowsGermanMenusAndTips)
{
    VistacraftDocManager manager;
    manager.RegisterProjectTemplate();
    auto* frame = new VistacraftFrm(&manager, nullptr, wxID_ANY, "Vistacraft");
    // Registered as the main frame for the test's duration and unregistered before the delete, so
    // nothing keeps pointing at a destroyed frame.
    SetMainFrame(frame);

    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->GetMenuLabelText(0), "Datei");
    EXPECT_EQ(menus->GetMenuLabelText(2), "Ansicht");
    EXPECT_EQ(menus->GetMenuLabelText(3), "Hilfe");
    EXPECT_EQ(menus->GetLabel(FrameId::BestFit), "&Einpassen");
    // Built from UTF-8 explicitly so the umlaut compares the same whatever the default
    // narrow-string conversion is.
    EXPECT_EQ(frame->GetToolBar()->GetToolShortHelp(FrameId::Publish), wxString::FromUTF8("Veröffentlichen"));

    SetMainFrame(nullptr);
    delete frame;
}
}
