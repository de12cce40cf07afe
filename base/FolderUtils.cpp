/*
 * Copies, removes and lists folder trees and writes files through a temporary name, using POSIX
 * calls directly. Every entry is classified with lstat, so links are copied or deleted as links
 * and never walked into. The recursive copy and removal log each failing entry, carry on, and
 * report at the end whether everything went. The public wrappers add guards against copying a
 * folder into itself and against removing very short paths. vctNewFile writes into a fresh
 * temporary file beside its target and, on Commit, flushes it and renames it over the target;
 * WriteNewFile and CopyToNewFile drive it.
 */
#include "base/FolderUtils.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Shorter paths are roots and similar; removing them would be a disaster.
constexpr size_t MIN_REMOVABLE_PATH_LENGTH = 6;

// Deleter for DirHandle; closedir also closes the descriptor that fdopendir took over, so
// OpenFolder's descriptor needs no separate close.
struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind
{
    Folder,
    File,
    Link,
    Other,   // fifo, socket, device
    Unknown  // vanished or not readable
};

// Classifies without following links, so a planted link is never mistaken for a folder.
EntryKind KindOf(const wxString& path)
{
    struct stat info;
    // Unknown covers both a missing entry and an lstat failure, which EnsureRealFolder and
    // CopyToNewFile read as nothing being there.
    if (lstat(path.fn_str(), &info) != 0)
        return EntryKind::Unknown;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    if (S_ISLNK(info.st_mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

wxString LastSystemError()
{
    return wxSysErrorMsgStr(errno);
}

// Opens `folder` for listing; with `followLink` false a link in its place is refused.
DirHandle OpenFolder(const wxString& folder, bool followLink)
{
    // O_DIRECTORY makes a plain file fail here, and O_NOFOLLOW makes a link in the last component
    // fail, which is how RemoveTree and HasFileInside refuse a linked folder.
    const int fd = open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return DirHandle();
    DIR* dir = fdopendir(fd);
    if (!dir)
    {
        // close may overwrite errno, and callers report the fdopendir error through errno.
        const int savedErrno = errno;
        close(fd);
        errno = savedErrno;
    }
    return DirHandle(dir);
}

// Logs that `folder` cannot be listed, keeping errno for the caller's own report.
void LogOpenError(const wxString& folder)
{
    // wxLogError may change errno; it is restored so the caller's own LastSystemError still names
    // the open failure.
    const int openError = errno;
    wxLogError("Error opening directory %s for processing", folder);
    errno = openError;
}

// Names of every entry except "." and "..", hidden ones included.
std::vector<wxString> EntryNames(DIR* dir)
{
    // All names are collected before any is acted on, so removing or creating entries during the
    // walk does not disturb readdir, whose results after such changes are unspecified.
    std::vector<wxString> names;
    while (const dirent* entry = readdir(dir))
    {
        const wxString name(entry->d_name, *wxConvFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// The absolute path `path` names once links and ".." are resolved; for a path that does
// not exist yet, its deepest existing folder is resolved and the rest appended.
wxString ResolvedPath(const wxString& path)
{
    wxFileName name = wxFileName::DirName(path);
    name.MakeAbsolute();
    wxString rest;
    wxString existing = name.GetPath();
    // Example: with only /a/b existing, "/a/b/new/sub" fails realpath twice, building rest as
    // "sub" and then "new/sub", and the result is realpath("/a/b") joined with "new/sub".
    while (!existing.empty())
    {
        char resolved[PATH_MAX];
        if (realpath(existing.fn_str(), resolved))
        {
            const wxString resolvedExisting(resolved, *wxConvFileName);
            return rest.empty() ? resolvedExisting : AppPaths::Join(resolvedExisting, rest);
        }
        const wxFileName parent(existing);
        rest = rest.empty() ? parent.GetFullName() : AppPaths::Join(parent.GetFullName(), rest);
        existing = parent.GetPath();
    }
    // Reached when not even the topmost component resolves; the absolute but unresolved path is
    // returned.
    return name.GetPath();
}

enum class CopyOutcome
{
    NotOpened,
    Partial,
    Complete
};

bool CopyLink(const wxString& source, const wxString& destination)
{
    char target[PATH_MAX];
    // readlink does not terminate the text, so one byte is kept free for the terminator set below.
    const ssize_t length = readlink(source.fn_str(), target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    const EntryKind existing = KindOf(destination);
    // symlink fails on an existing name, so a file or link already at the destination is removed
    // first; a folder there is left, and the symlink call then fails.
    if (existing != EntryKind::Unknown && existing != EntryKind::Folder && unlink(destination.fn_str()) != 0)
        return false;
    return symlink(target, destination.fn_str()) == 0;
}

bool CopyFileOverwriting(const wxString& source, const wxString& destination, wxString& error)
{
    wxLogNull quiet; // the failure is reported below in the program's own words
    if (wxCopyFile(source, destination, true))
        return true;
    // errno is read right after the failing copy, before another call can change it.
    error = LastSystemError();
    return false;
}

CopyOutcome CopyTree(const wxString& source, const wxString& destination)
{
    const DirHandle dir = OpenFolder(source, true);
    if (!dir)
    {
        LogOpenError(source);
        return CopyOutcome::NotOpened;
    }
    wxLogVerbose("Copying %s -> %s", source, destination);

    bool complete = true;
    // The destination may already exist, in which case its files are overwritten entry by entry.
    if (!wxFileName::DirExists(destination) && mkdir(destination.fn_str(), 0777) != 0)
    {
        wxLogError("Error creating directory %s: %s", destination, LastSystemError());
        complete = false;
    }

    for (const wxString& name : EntryNames(dir.get()))
    {
        const wxString sourceEntry = AppPaths::Join(source, name);
        const wxString destinationEntry = AppPaths::Join(destination, name);
        wxLogVerbose("Scandir: %s", name);
        switch (KindOf(sourceEntry))
        {
        case EntryKind::Folder:
        {
            wxLogVerbose("Copying dir %s -> %s", name, destinationEntry);
            const CopyOutcome outcome = CopyTree(sourceEntry, destinationEntry);
            // Only NotOpened is logged here; a Partial subtree has already logged each of its own
            // failures.
            if (outcome == CopyOutcome::NotOpened)
                wxLogError("Error copying directory %s -> %s: %s", sourceEntry, destinationEntry, LastSystemError());
            // One incomplete subtree makes the whole copy Partial.
            complete = complete && outcome == CopyOutcome::Complete;
            break;
        }
        case EntryKind::File:
        {
            wxLogVerbose("Copying file %s -> %s", sourceEntry, destinationEntry);
            wxString error;
            if (!CopyFileOverwriting(sourceEntry, destinationEntry, error))
            {
                wxLogError("Error copying file %s -> %s: %s", sourceEntry, destinationEntry, error);
                complete = false;
            }
            break;
        }
        case EntryKind::Link:
            // The link itself is copied; following it could pull in anything outside the tree.
            wxLogVerbose("Copying link %s -> %s", sourceEntry, destinationEntry);
            if (!CopyLink(sourceEntry, destinationEntry))
            {
                wxLogError("Error copying link %s -> %s: %s", sourceEntry, destinationEntry, LastSystemError());
                complete = false;
            }
            break;
        case EntryKind::Other:
        case EntryKind::Unknown:
            wxLogError("%s returned is not file nor directory!", sourceEntry);
            complete = false;
            break;
        }
    }
    // Complete only when the destination folder could be made and every entry was copied.
    return complete ? CopyOutcome::Complete : CopyOutcome::Partial;
}

// Copying a folder into itself would recurse without end, and a move would then delete
// the only copy.
CopyOutcome CopyTreeChecked(const wxString& source, const wxString& destination)
{
    // Both paths are resolved first, so a destination that reaches the source through a link is
    // also caught; NotOpened keeps FolderCopy and FolderMove false.
    if (IsSameOrInside(destination, source))
    {
        wxLogError("Error copying directory %s -> %s: %s", source, destination,
                   "the destination lies inside the source");
        return CopyOutcome::NotOpened;
    }
    return CopyTree(source, destination);
}

bool RemoveTree(const wxString& folder)
{
    {
        // With followLink false, a link standing in place of the folder makes the open fail, so
        // the removal never crosses into the link's target.
        const DirHandle dir = OpenFolder(folder, false);
        if (!dir)
        {
            LogOpenError(folder);
            return false;
        }
        for (const wxString& name : EntryNames(dir.get()))
        {
            const wxString path = AppPaths::Join(folder, name);
            switch (KindOf(path))
            {
            case EntryKind::Folder:
                // A failing subfolder is logged and the walk continues; whatever stays behind
                // later makes this folder's rmdir fail.
                if (!RemoveTree(path))
                    wxLogError("Error removing directory %s error %s", path, LastSystemError());
                break;
            case EntryKind::File:
            case EntryKind::Link: // the link goes, never what it points at
            case EntryKind::Other:
                if (unlink(path.fn_str()) != 0)
                    wxLogError("Error removing file %s", path);
                break;
            case EntryKind::Unknown:
                wxLogError("Error, %s returned is not file nor directory!", path);
                break;
            }
        }
    }
    // The inner scope has already closed the listing handle; the result is true only when the
    // folder is actually gone.
    return rmdir(folder.fn_str()) == 0;
}

bool HasFileInside(const wxString& folder)
{
    // Only regular files directly inside count, not files nested deeper and not links to files.
    const DirHandle dir = OpenFolder(folder, false);
    if (!dir)
        return false;
    for (const wxString& name : EntryNames(dir.get()))
        if (KindOf(AppPaths::Join(folder, name)) == EntryKind::File)
            return true;
    return false;
}
}

bool IsSameOrInside(const wxString& path, const wxString& folder)
{
    const wxString resolvedPath = ResolvedPath(path);
    const wxString resolvedFolder = ResolvedPath(folder);
    // Equal resolved paths count as inside; otherwise the resolved path must start with the
    // resolved folder joined with an empty name.
    return resolvedPath == resolvedFolder || resolvedPath.StartsWith(AppPaths::Join(resolvedFolder, wxString()));
}

bool FolderCopy(const wxString& source, const wxString& destination)
{
    return CopyTreeChecked(source, destination) == CopyOutcome::Complete;
}

bool FolderRemove(const wxString& folder)
{
    // Example: "/" or "/usr" is refused, while "/home/x" goes on to RemoveTree.
    if (folder.length() < MIN_REMOVABLE_PATH_LENGTH)
    {
        VctLogMessage(folder + "rmdir is not correct.");
        return false;
    }
    return RemoveTree(folder);
}

bool FolderMove(const wxString& source, const wxString& destination)
{
    // The source goes only once everything is safely in the destination.
    if (CopyTreeChecked(source, destination) != CopyOutcome::Complete)
        return false;
    // The source passes through the same length guard as any removal; a refused or partial removal
    // returns false even though the copy was made.
    return FolderRemove(source);
}

void FolderList(const wxString& folder, wxArrayString& list, const wxString& leaveOut, FolderListMode mode)
{
    const DirHandle dir = OpenFolder(folder, true);
    if (!dir)
        return;
    for (const wxString& name : EntryNames(dir.get()))
    {
        const wxString path = AppPaths::Join(folder, name);
        // KindOf does not follow links, so a link to a file or a folder is never listed.
        const EntryKind kind = KindOf(path);
        if (mode == FolderListMode::Files)
        {
            // Files mode compares the name without its extension, so a leaveOut of "scene" drops
            // "scene.jpg"; Folders mode compares the whole name.
            if (kind == EntryKind::File && (leaveOut.empty() || wxFileName(name).GetName() != leaveOut))
                list.Add(path);
        }
        else if (kind == EntryKind::Folder && (leaveOut.empty() || name != leaveOut) && HasFileInside(path))
        {
            list.Add(path);
        }
    }
}

namespace
{
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // write may take fewer bytes than asked, and the loop advances past what was taken; EINTR
        // is retried, and a return of 0 counts as failure so the loop cannot spin.
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Closes `fd` after flushing it to the disk, so that a full disk shows here.
bool SyncAndClose(int fd)
{
    // close is attempted even after a failed fsync so the descriptor is not left open; both must
    // succeed.
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}
}

vctNewFile::vctNewFile(const wxString& path) : m_path(path)
{
    // The extension stays last: writers that choose the format by it see the right one.
    const wxFileName name(path);
    // Example: "/out/pic.jpg" gives the pattern "/out/.pic.XXXXXX.jpg" and a four-byte suffix, so
    // mkstemps replaces only the six X before ".jpg".
    const wxString extension = name.HasExt() ? "." + name.GetExt() : wxString();
    wxCharBuffer pattern = AppPaths::Join(name.GetPath(), "." + name.GetName() + ".XXXXXX" + extension).fn_str();
    const wxCharBuffer suffix = extension.fn_str();
    // An empty buffer means the path could not be converted to the file system encoding; the
    // object then stays not IsOk.
    if (pattern.length() == 0)
        return;
    const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.length()));
    if (fd < 0)
    {
        VctLogMessage("cannot create a file beside " + path + ": " + LastSystemError());
        return;
    }
    // mkstemp makes it private; a published file is readable like any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_fd = fd;
    // pattern now holds the name that mkstemps actually created.
    m_temporary = wxString(pattern.data(), *wxConvFileName);
}

vctNewFile::~vctNewFile()
{
    if (m_fd >= 0)
        close(m_fd);
    // Commit clears m_temporary after the rename, so only an uncommitted temporary is deleted
    // here.
    if (!m_temporary.empty())
        unlink(m_temporary.fn_str());
}

bool vctNewFile::Write(const void* data, size_t size)
{
    // The failure is sticky: after one failed write every later Write returns false without
    // writing, and Commit refuses the file.
    if (m_fd < 0 || m_writeFailed || !WriteAll(m_fd, static_cast<const char*>(data), size))
        m_writeFailed = true;
    return !m_writeFailed;
}

bool vctNewFile::Commit()
{
    if (m_temporary.empty())
        return false;
    const int fd = m_fd;
    // m_fd is cleared before closing so the destructor cannot close the descriptor a second time.
    m_fd = -1;
    if (fd >= 0 && !SyncAndClose(fd))
        m_writeFailed = true;
    if (m_writeFailed)
    {
        VctLogMessage("cannot write " + m_path + ": " + LastSystemError());
        return false;
    }
    // rename replaces the entry at m_path in one step, a link included, without writing through
    // it.
    if (rename(m_temporary.fn_str(), m_path.fn_str()) != 0)
    {
        VctLogMessage("cannot put " + m_path + " in place: " + LastSystemError());
        return false;
    }
    m_temporary.clear();
    return true;
}

bool WriteNewFile(const wxString& path, const std::string& bytes)
{
    vctNewFile file(path);
    return file.IsOk() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

bool CopyToNewFile(const wxString& source, const wxString& destination, bool overwrite)
{
    // Unknown means lstat found nothing or could not look, so any other kind, a link included,
    // blocks the copy.
    if (!overwrite && KindOf(destination) != EntryKind::Unknown)
        return false;
    // O_NOFOLLOW refuses a link as the source, and fstat on the open descriptor then checks the
    // very file that will be read.
    const int in = open(source.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info;
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(in);
        return false;
    }
    vctNewFile file(destination);
    bool copied = file.IsOk();
    char buffer[65536];
    while (copied)
    {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // A read of 0 bytes is end of file and completes the copy; a negative value other than
            // EINTR fails it.
            copied = got == 0;
            break;
        }
        copied = file.Write(buffer, static_cast<size_t>(got));
    }
    close(in);
    // Without a Commit, the temporary copy is deleted when file goes out of scope.
    return copied && file.Commit();
}

bool EnsureRealFolder(const wxString& folder)
{
    switch (KindOf(folder))
    {
    case EntryKind::Folder:
        return true;
    case EntryKind::Unknown:
        // A failed mkdir is still accepted when a folder now stands there, for example one made
        // elsewhere between the two checks; mkdir makes one level only, so a missing parent fails.
        return mkdir(folder.fn_str(), 0777) == 0 || KindOf(folder) == EntryKind::Folder;
    default:
        VctLogMessage("not a folder, refused: " + folder);
        return false;
    }
}

FILE* OpenRegularFileToRead(const wxString& path, bool* notRegular)
{
    if (notRegular)
        *notRegular = false;
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; it is cleared once the file
    // is known to be regular.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat facts = {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode))
    {
        ::close(fd);
        // notRegular is also set when fstat itself fails.
        if (notRegular)
            *notRegular = true;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = ::fdopen(fd, "rb");
    // On fdopen failure the descriptor is still open, so it is closed here.
    if (!stream)
        ::close(fd);
    return stream;
}
