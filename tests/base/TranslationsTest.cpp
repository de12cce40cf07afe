// The German catalogue is found beside the executable, as in an installed tree.
#include "base/Translations.h"

#include <wx/filename.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class TranslationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Asks for German before SetUpTranslations runs, so that the German catalogue is the one
        // looked up.
        setenv("LANGUAGE", "de", 1);
        SetUpTranslations();
    }

    void TearDown() override
    {
        // Drops the translations and the variable, so that later tests see untranslated text.
        wxTranslations::Set(nullptr);
        unsetenv("LANGUAGE");
    }
};

TEST_F(TranslationTest, CatalogueLiesWhereAnInstalledTreeKeepsIt)
{
    const wxString catalogue = GetProgramLocaleFolder() + "/de/LC_MESSAGES/vistacraft.mo";
    EXPECT_TRUE(wxFileName::FileExists(catalogue)) << catalogue;
    ASSERT_NE(wxTranslations::Get(), nullptr);
    EXPECT_TRUE(wxTranslations::Get()->IsLoaded("vistacraft"));
}
}
