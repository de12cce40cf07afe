/*
 * Gives the project objects' base class its default behaviour and stored fields, plus the naming
 * and path rules shared by those objects. ResolveProjectPath is the path check: it splits a
 * relative path read from a project file, vets each part with IsSafeFileName, and joins the parts.
 * It then asks IsPathInsideFolder, which resolves both paths through ResolvePath (links followed,
 * with missing trailing parts appended), to confirm that the result still lies under the project
 * folder.
 */
#include "model/DataObject.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <sys/stat.h>

// The default view is pan 0, tilt 0, fov 90, as set in ViewAngles.
ViewAngles DataObjectBase::GetInitView() const
{
    return ViewAngles();
}

wxString DataObjectBase::MakeChildName() const
{
    return wxString();
}

int DataObjectBase::GetIndex() const
{
    return Index;
}

void DataObjectBase::SetIndex(int index)
{
    Index = index;
}

int DataObjectBase::GetParentIndex() const
{
    return ParentIndex;
}

void DataObjectBase::SetParentIndex(int index)
{
    ParentIndex = index;
}

int DataObjectBase::NextChildIndex()
{
    return 0;
}

wxString DataObjectBase::GetName() const
{
    return Name;
}

void DataObjectBase::SetName(const wxString& name)
{
    Name = name;
}

wxString DataObjectBase::GetFilePath() const
{
    return FilePath;
}

void DataObjectBase::SetFilePath(const wxString& path)
{
    FilePath = path;
}

wxString DataObjectBase::GetSyncName() const
{
    return SyncName;
}

void DataObjectBase::SetSyncName(const wxString& name, bool alsoName)
{
    // Example: "scene01.jpg" gives Name "scene01" and SyncName "scene01.jpg"; "scene01" gives an
    // empty Name.
    if (alsoName)
        Name = NameBeforeLastDot(name);
    SyncName = name;
}

wxString DataObjectBase::GetProjectDir() const
{
    return wxString();
}

int DataObjectBase::GetWidth() const
{
    return Width;
}

int DataObjectBase::GetHeight() const
{
    return Height;
}

wxSize DataObjectBase::GetSize() const
{
    return wxSize(Width, Height);
}

void DataObjectBase::SetWidth(int width)
{
    Width = width;
}

void DataObjectBase::SetHeight(int height)
{
    Height = height;
}

void DataObjectBase::SetSize(const wxSize& size)
{
    // Goes through the virtual two-int overload, so a subclass that overrides it covers both
    // forms.
    SetSize(size.x, size.y);
}

void DataObjectBase::SetSize(int width, int height)
{
    Width = width;
    Height = height;
}

const wxString FORBIDDEN_NAME_CHARACTERS = "*?\\/:\"<>|";

bool HasForbiddenNameCharacter(const wxString& name)
{
    for (wxUniChar c : FORBIDDEN_NAME_CHARACTERS)
        if (name.Find(c) != wxNOT_FOUND)
            return true;
    return false;
}

bool IsSafeFileName(const wxString& name)
{
    // Rejects any "..", even inside a name such as "a..b". A NUL is refused because it would cut
    // the name short in the C path calls.
    return !name.empty() && !HasForbiddenNameCharacter(name) && name != "." && !name.Contains("..")
           && name.Find(wxUniChar(0)) == wxNOT_FOUND;
}

wxString NameBeforeLastDot(const wxString& fileName)
{
    const int dot = fileName.Find('.', true);
    // A dot at position 0 gives Left(0), which is empty, as ".jpg" does.
    return dot == wxNOT_FOUND ? wxString() : fileName.Left(dot);
}

namespace
{
// The real path of `path`: its nearest existing ancestor resolved with links followed,
// the missing rest appended as it is. Fails on a ".." in the missing rest and on an
// entry that exists but cannot be resolved (a dangling link).
bool ResolvePath(const wxString& path, wxString& resolved)
{
    // A relative path is made absolute against the working folder. Trailing separators are
    // stripped, but a lone root separator is kept.
    wxString existing = wxIsAbsolutePath(path) ? path : wxGetCwd() + wxFILE_SEP_PATH + path;
    while (existing.length() > 1 && existing.EndsWith(wxFILE_SEP_PATH))
        existing.RemoveLast();
    wxString missing;
    struct stat info;
    // Walks up until lstat finds an entry. Example: with only "/a" existing, "/a/b/c" leaves
    // missing "b/c" and existing "/a".
    while (lstat(existing.fn_str(), &info) != 0)
    {
        const wxFileName part(existing);
        const wxString component = part.GetFullName();
        // A ".." in the missing part cannot be settled without the folder existing, so the path is
        // refused.
        if (component.empty() || component == "..")
            return false;
        missing = missing.empty() ? component : component + wxFILE_SEP_PATH + missing;
        existing = part.GetPath(wxPATH_GET_VOLUME);
        if (existing.empty())
            return false;
    }
    // realpath with a null buffer allocates the result, which is freed right after conversion.
    char* real = realpath(existing.fn_str(), nullptr);
    if (real == nullptr)
        return false;
    resolved = wxString(real, *wxConvFileName);
    std::free(real);
    if (!missing.empty())
        resolved = (resolved.EndsWith(wxFILE_SEP_PATH) ? resolved : resolved + wxFILE_SEP_PATH) + missing;
    return true;
}
}

bool IsPathInsideFolder(const wxString& path, const wxString& folder)
{
    wxString resolvedPath;
    wxString resolvedFolder;
    if (path.empty() || folder.empty() || !ResolvePath(path, resolvedPath) || !ResolvePath(folder, resolvedFolder))
        return false;
    // The trailing separator keeps "/p/proj2/x" from counting as inside "/p/proj", and makes the
    // folder not inside itself.
    if (!resolvedFolder.EndsWith(wxFILE_SEP_PATH))
        resolvedFolder += wxFILE_SEP_PATH;
    return resolvedPath.StartsWith(resolvedFolder);
}

wxString ResolveProjectPath(const wxString& projectFolder, const wxString& relative)
{
    wxString resolved = projectFolder;
    // wxTOKEN_STRTOK drops empty parts, so "/Map//a.jpg" yields Map and a.jpg, while "" and "/"
    // yield none and give an empty result.
    wxStringTokenizer parts(relative, "\\/", wxTOKEN_STRTOK);
    if (projectFolder.empty() || !parts.HasMoreTokens())
        return wxString();
    while (parts.HasMoreTokens())
    {
        const wxString part = parts.GetNextToken();
        if (!IsSafeFileName(part))
            return wxString();
        resolved += wxFILE_SEP_PATH + part;
    }
    // The final check catches parts that pass the name rules but lead outside through a link.
    return IsPathInsideFolder(resolved, projectFolder) ? resolved : wxString();
}

wxString FirstFreeName(const wxString& prefix, const std::function<bool(const wxString&)>& taken)
{
    // Counts from 1. If "Path1" and "Path2" are taken, the result is "Path3".
    for (int n = 1;; ++n)
    {
        const wxString candidate = prefix + wxString::Format("%d", n);
        if (!taken(candidate))
            return candidate;
    }
}
