/*
 * Writes, finds, checks and reads recovery copies of projects. A copy is a project document with
 * two extra root attributes, the project path and a UTC write time, stored under a name hashed
 * from the project path so that each project has one slot. FindRecoveryCopy scans the folder for
 * names of that shape, describes each one from its attributes, judges it by a trial read into
 * throwaway objects, and keeps the newest whose file name matches the project it names. Every
 * other candidate is logged and reported as rejected.
 */
#include "document/RecoveryCopy.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>

namespace
{
const char* const COPY_PREFIX = "recovery-";
const char* const COPY_EXTENSION = ".vct";
const char* const PROJECT_ATTRIBUTE = "RecoveryOf";
const char* const WRITTEN_ATTRIBUTE = "RecoveryWritten";
const char* const WRITTEN_FORMAT = "%Y-%m-%dT%H:%M:%SZ";

// FNV-1a: the same name for the same project in every run.
wxString NameFor(const wxString& projectFile)
{
    // Hashing the UTF-8 bytes rather than wide characters keeps the name the same whatever the
    // width of wxChar.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : projectFile.utf8_string())
    {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    // Sixteen zero-padded hex digits, so every copy name has the same shape: "recovery-" plus 16
    // digits plus ".vct".
    return wxString::Format("%s%016llx%s", COPY_PREFIX, static_cast<unsigned long long>(hash), COPY_EXTENSION);
}

bool MakeFolder(const wxString& folder)
{
    const wxString parent = wxFileName(folder).GetPath();
    // Missing parents are made, each with mode 0700; the folder itself is left to
    // EnsurePrivateFolder, whose result decides success.
    if (!wxFileName::DirExists(parent) && !wxFileName::Mkdir(parent, 0700, wxPATH_MKDIR_FULL))
        return false;
    return AppPaths::EnsurePrivateFolder(folder);
}

// What the copy says about itself; throws XmlError when it says nothing usable.
vctRecoveryCopy Describe(const wxString& path)
{
    XmlDocument document;
    document.LoadFile(path);
    const XmlElement root = document.Root("Vistacraft");
    vctRecoveryCopy copy;
    copy.Path = path;
    // A missing attribute gives an empty path, which Judge then rejects.
    copy.ProjectFile = root.AttributeOr(PROJECT_ATTRIBUTE, wxString());
    const wxString written = root.AttributeOr(WRITTEN_ATTRIBUTE, wxString());
    wxString::const_iterator end;
    // The whole text must match the format; anything left after the final Z leaves end short of
    // the string's end, and Written is made invalid.
    if (!copy.Written.ParseFormat(written, WRITTEN_FORMAT, &end) || end != written.end())
        copy.Written = wxDateTime();
    else
        copy.Written.MakeFromTimezone(wxDateTime::UTC);
    return copy;
}

// Empty when `copy` can be restored, else why not.
wxString Judge(const vctRecoveryCopy& copy)
{
    const wxFileName project(copy.ProjectFile);
    // Rejects an empty, relative or non-.vct path, or one that holds a parent-folder step followed
    // by a separator.
    if (copy.ProjectFile.empty() || !project.IsAbsolute() || project.GetExt() != "vct" ||
        copy.ProjectFile.Contains(".." + wxString(wxFILE_SEP_PATH)))
        return "it names no project file";
    if (!copy.Written.IsValid())
        return "it does not say when it was written";
    if (!wxFileName::DirExists(ProjectFolderOf(copy.ProjectFile)))
        return "the project folder " + ProjectFolderOf(copy.ProjectFile) + " is missing";
    // The trial reads into a fresh skin from the program folder and an empty map, so nothing the
    // open project holds is touched.
    vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
    vctMap map;
    wxString reason;
    // A trial, as for a project file: what the reading would say goes to the log only.
    const vctQuietMessages quiet;
    if (!ReadRecoveryCopy(copy, skin, map, &reason))
        return reason.empty() ? wxString("its content cannot be read") : reason;
    return wxString();
}
}

wxString RecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // An unset or empty variable falls back to the home folder, just as a relative one does.
    wxString base = state && *state ? wxString::FromUTF8(state) : wxString();
    // A relative value is ignored, as for the other XDG folders.
    if (base.empty() || !wxIsAbsolutePath(base))
        base = AppPaths::Join(AppPaths::Join(wxGetHomeDir(), ".local"), "state");
    return AppPaths::Join(base, "vistacraft");
}

wxString RecoveryCopyPath(const wxString& folder, const wxString& projectFile)
{
    return AppPaths::Join(folder, NameFor(projectFile));
}

bool WriteRecoveryCopy(const wxString& folder, const wxString& projectFile, const vctSkin& skin, const vctMap& map,
                       const wxDateTime& written, wxString* error)
{
    // Each failure fills error when one is given, is logged, and makes the caller return false.
    const auto fail = [error](const wxString& reason) {
        if (error)
            *error = reason;
        VctLogMessage("recovery copy not written: " + reason);
        return false;
    };
    if (!MakeFolder(folder))
        return fail("cannot make the folder " + folder);
    // The document is turned into bytes in memory first, so an XML failure writes nothing to disk.
    std::string bytes;
    try
    {
        XmlDocument document;
        BuildProjectDocument(document, skin, map);
        XmlElement root = document.Root("Vistacraft");
        root.SetAttribute(PROJECT_ATTRIBUTE, projectFile);
        root.SetAttribute(WRITTEN_ATTRIBUTE, written.Format(WRITTEN_FORMAT, wxDateTime::UTC));
        bytes = document.ToString();
    }
    catch (const XmlError& failure)
    {
        return fail(FromUTF8Lossy(failure.what()));
    }
    const wxString path = RecoveryCopyPath(folder, projectFile);
    vctNewFile file(path);
    // The steps short-circuit: a write is tried only on a file that opened, and a commit only
    // after a full write.
    if (!file.IsOk() || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return fail("cannot write " + path);
    return true;
}

void RemoveRecoveryCopy(const wxString& folder, const wxString& projectFile)
{
    const wxString path = RecoveryCopyPath(folder, projectFile);
    // A link at the copy's name is also found, without following it, and removed.
    if (wxFileName::Exists(path, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW))
        wxRemoveFile(path);
}

std::optional<vctRecoveryCopy> FindRecoveryCopy(const wxString& folder, std::vector<vctRejectedRecoveryCopy>* rejected)
{
    wxArrayString files;
    // A missing folder means there is no copy; nothing is rejected.
    if (!wxFileName::DirExists(folder))
        return std::nullopt;
    FolderList(folder, files, wxString(), FolderListMode::Files);
    std::optional<vctRecoveryCopy> newest;
    for (const wxString& path : files)
    {
        const wxString name = wxFileName(path).GetFullName();
        // Only names shaped like recovery-*.vct are considered; other files are neither used nor
        // listed as rejected.
        if (!name.StartsWith(COPY_PREFIX) || !name.EndsWith(COPY_EXTENSION))
            continue;
        vctRecoveryCopy copy;
        wxString reason;
        try
        {
            // When Describe throws, copy stays empty; the reason is then already set, so the name
            // check below is skipped.
            copy = Describe(path);
            reason = Judge(copy);
        }
        catch (const XmlError& failure)
        {
            reason = FromUTF8Lossy(failure.what());
        }
        // A copy moved or renamed into another project's slot is refused: its name must be the
        // hash of the project path it holds.
        if (reason.empty() && name != NameFor(copy.ProjectFile))
            reason = "it is not the copy of the project it names";
        if (!reason.empty())
        {
            VctLogMessage("recovery copy " + path + " not usable: " + reason);
            if (rejected)
                rejected->push_back({path, reason});
            continue;
        }
        // Only a strictly newer time wins, so of two copies with equal times the one listed first
        // is kept.
        if (!newest || copy.Written > newest->Written)
            newest = copy;
    }
    return newest;
}

bool ReadRecoveryCopy(const vctRecoveryCopy& copy, vctSkin& skin, vctMap& map, wxString* error)
{
    // Judge ran this same read as its trial, so a copy that was found reads the same way here
    // unless its files changed in between.
    return ReadProjectFileFrom(copy.Path, copy.ProjectFile, skin, map, nullptr, error);
}
