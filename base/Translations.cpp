/*
 * Finds the locale folder next to the executable's parent and installs a translations object that
 * loads both catalogues from there.
 */
#include "base/Translations.h"

#include "base/AppPaths.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

wxString GetProgramLocaleFolder()
{
    wxFileName folder(AppPaths::GetExecutableFolder(), wxString());
    // RemoveLastDir drops the executable's own folder, e.g. /opt/app/bin becomes /opt/app, before
    // share/locale is appended.
    folder.RemoveLastDir();
    folder.AppendDir("share");
    folder.AppendDir("locale");
    return folder.GetPath();
}

void SetUpTranslations()
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(GetProgramLocaleFolder());
    auto translations = new wxTranslations; // owned by the toolkit from Set() on
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    translations->AddStdCatalog();
    translations->AddCatalog("vistacraft");
}
