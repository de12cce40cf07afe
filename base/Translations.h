// The program's message catalogues.
#pragma once

#include <wx/string.h>

// Installs the toolkit's translations for the user's language (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) with the program's catalogue "vistacraft" and the toolkit's own.
// Catalogues are looked up in <executable>/../share/locale (an installed tree and the
// build tree alike), then in the system's folders.
void SetUpTranslations();

// The folder searched first for the program's catalogues.
wxString GetProgramLocaleFolder();
