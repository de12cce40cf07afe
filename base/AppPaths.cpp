/*
 * Resolves the program's folders from the executable's place, environment variables and the user's
 * home, and makes the per-user private folders for the lock, socket and temporary work. Every
 * private folder passes through EnsurePrivateFolder, which accepts only a real directory owned by
 * the effective user and narrows its mode to 0700. GetPrivateRuntimeFolder prefers XDG_RUNTIME_DIR
 * and falls back to the private temporary folder.
 */
#include "base/AppPaths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
wxString& ProgramFolderOverride()
{
    static wxString folder;
    return folder;
}

wxString EnvFolder(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and a set but empty one both count as absent.
    return value && *value ? wxString::FromUTF8(value) : wxString();
}

wxString UserSuffix()
{
    wxString user = wxGetUserId();
    // With no user name the numeric uid is used, so the folder name stays per user.
    if (user.empty())
        user.Printf("%lu", static_cast<unsigned long>(getuid()));
    return user;
}
}

namespace AppPaths
{
wxString GetExecutableFolder()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

wxString GetProgramFolder()
{
    if (!ProgramFolderOverride().empty())
        return ProgramFolderOverride();
    static const wxString folder = FindProgramFolder(GetExecutableFolder());
    return folder;
}

wxString FindProgramFolder(const wxString& executableFolder)
{
    if (wxFileName::DirExists(Join(executableFolder, "Skin")))
        return executableFolder;
    // From <prefix>/bin this builds <prefix>/share/vistacraft: the last directory is dropped, then
    // share and vistacraft appended.
    wxFileName installed(executableFolder, wxString());
    installed.RemoveLastDir();
    installed.AppendDir("share");
    installed.AppendDir("vistacraft");
    if (wxFileName::DirExists(Join(installed.GetPath(), "Skin")))
        return installed.GetPath();
    return executableFolder;
}

void SetProgramFolder(const wxString& folder)
{
    ProgramFolderOverride() = folder;
}

wxString GetDataFolder()
{
    // Only a program folder beside its executable (the build tree, a portable copy) keeps
    // the program's own files; an installed share/ folder never does, writable or not.
    const wxString program = GetProgramFolder();
    // An override counts as beside the executable, so a test's program folder holds the data when
    // it is writable.
    const bool besideExecutable = !ProgramFolderOverride().empty() || program == GetExecutableFolder();
    if (besideExecutable && access(program.fn_str(), W_OK) == 0)
        return program;

    wxString configHome = EnvFolder("XDG_CONFIG_HOME");
    if (configHome.empty())
        configHome = Join(wxGetHomeDir(), ".config");
    const wxString folder = Join(configHome, "vistacraft");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

wxString GetSystemTempFolder()
{
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
    {
        const wxString folder = EnvFolder(name);
        if (!folder.empty() && wxFileName::DirExists(folder))
            return folder;
    }
    return "/tmp";
}

wxString GetPrivateTempFolder()
{
    const wxString folder = Join(GetSystemTempFolder(), "vistacraft-" + UserSuffix());
    return EnsurePrivateFolder(folder) ? folder : wxString();
}

wxString MakePrivateRunFolder(const wxString& prefix)
{
    const wxString privateTemp = GetPrivateTempFolder();
    if (privateTemp.empty())
        return wxString();
    // mkdtemp replaces the six X's in the buffer in place, which then holds the new folder's name:
    // prefix "pub" gives .../vistacraft-<user>/pub- followed by six random characters.
    wxCharBuffer pattern = Join(privateTemp, prefix + "-XXXXXX").fn_str();
    if (!pattern || !mkdtemp(pattern.data()))
        return wxString();
    return wxString(pattern.data(), *wxConvFileName);
}

wxString GetPrivateRuntimeFolder()
{
    const wxString runtime = EnvFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty() && wxFileName::DirExists(runtime))
    {
        const wxString folder = Join(runtime, "vistacraft");
        if (EnsurePrivateFolder(folder))
            return folder;
    }
    return GetPrivateTempFolder();
}

bool EnsurePrivateFolder(const wxString& folder)
{
    const wxCharBuffer path = folder.fn_str();
    // An existing entry passes this step; the checks below decide whether it is acceptable.
    if (mkdir(path, 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    // lstat, not stat, so a symbolic link to a folder is refused rather than followed; so is a
    // folder owned by anyone else.
    if (lstat(path, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    // Group or other bits, as in mode 0755, are cleared to 0700; a failed chmod rejects the
    // folder.
    if ((info.st_mode & 077) != 0 && chmod(path, 0700) != 0)
        return false;
    return true;
}

wxString Join(const wxString& folder, const wxString& name)
{
    // An empty folder gives the name alone, and an existing trailing separator is not doubled.
    if (folder.empty() || folder.EndsWith(wxFILE_SEP_PATH))
        return folder + name;
    return folder + wxFILE_SEP_PATH + name;
}
}
