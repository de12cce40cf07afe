// Where the program finds its resources and keeps its own files.
#pragma once

#include <wx/string.h>

namespace AppPaths
{
// Folder of the read-only resources (Skin/, Resource/, Libraries/, help/): the folder of
// the executable in the build tree, or <prefix>/share/vistacraft when installed.
wxString GetProgramFolder();

// Where the resources are for an executable in `executableFolder`: beside it when it has a
// Skin/ folder, else ../share/vistacraft when that has one, else beside it.
wxString FindProgramFolder(const wxString& executableFolder);

// Folder of the running executable.
wxString GetExecutableFolder();

// Replaces the folder of the executable; used by the application object when it is
// constructed for a program folder other than its own (tests).
void SetProgramFolder(const wxString& folder);

// Folder for the configuration and the runtime log: the program folder when it lies beside
// the executable and is writable, else the user's configuration folder for this program.
wxString GetDataFolder();

// The system's temporary folder: TMPDIR, TMP, TEMP, then the system's default.
wxString GetSystemTempFolder();

// Per-user working folder inside the system's temporary folder, accessible only by the
// user. Empty when it cannot be made safe (for example another user planted it).
wxString GetPrivateTempFolder();

// A new folder "<prefix>-XXXXXX" of the private temporary folder for one run, so that
// runs side by side never share one (mode 0700). Empty when it cannot be made.
wxString MakePrivateRunFolder(const wxString& prefix);

// Per-user folder for the single-instance lock and socket, accessible only by the user.
wxString GetPrivateRuntimeFolder();

// Creates `folder` (one level) with mode 0700, or accepts an existing one when it is a
// real folder (not a link) owned by this user; tightens its mode to 0700.
bool EnsurePrivateFolder(const wxString& folder);

// Joins folder and name with the native separator.
wxString Join(const wxString& folder, const wxString& name);
}
