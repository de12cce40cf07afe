// Whole-folder operations. Problems are reported in the runtime log only.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdio>
#include <string>

// `path` opened for reading, only when it is a regular file: a FIFO or a device would block
// or never end. Null otherwise; `notRegular` (when given) says whether the file was there
// but not a regular file.
FILE* OpenRegularFileToRead(const wxString& path, bool* notRegular = nullptr);

// Copies the tree under `source` into `destination` (created when missing), overwriting
// files; links are copied as links, never followed. True only when every entry was
// copied; false when `source` cannot be opened, `destination` lies inside it or any
// entry failed (each failure is logged).
bool FolderCopy(const wxString& source, const wxString& destination);

// `path` is `folder` or lies inside it, links resolved; parts that do not exist yet are
// taken as written.
bool IsSameOrInside(const wxString& path, const wxString& folder);

// Removes `folder` and everything in it; a link inside goes as a link, its target stays.
// Refuses paths of five characters or fewer and a `folder` that is itself a link.
// True when the folder itself is gone.
bool FolderRemove(const wxString& folder);

// Copies `source` to `destination`, then removes `source`, but only when every entry
// was copied. True when the whole move succeeded.
bool FolderMove(const wxString& source, const wxString& destination);

enum class FolderListMode
{
    Files,
    Folders
};

// Appends the full paths of the regular files (or of the folders holding at least one
// file) directly inside `folder` to `list`, hidden ones included, leaving out the entry
// whose name (without extension for files) is `leaveOut`; an empty `leaveOut` keeps all.
void FolderList(const wxString& folder, wxArrayString& list, const wxString& leaveOut, FolderListMode mode);

// A file written under a fresh temporary name beside `path` (made exclusively, so never a
// file or link someone planted) and renamed over `path` on Commit: whatever stood at
// `path`, a link included, is replaced and never written through. Without a Commit the
// temporary file goes when the object does.
class vctNewFile
{
public:
    explicit vctNewFile(const wxString& path);
    ~vctNewFile();
    vctNewFile(const vctNewFile&) = delete;
    vctNewFile& operator=(const vctNewFile&) = delete;

    bool IsOk() const { return !m_temporary.empty(); }
    // Where a writer of its own may write meanwhile (instead of Write).
    const wxString& TemporaryPath() const { return m_temporary; }
    // Appends to the temporary file; false (and Commit fails) when not all is written.
    bool Write(const void* data, size_t size);
    // Puts the written file in place after flushing it to the disk; false (logged) when
    // any write, the flush or the move fails, a full disk included.
    bool Commit();

private:
    wxString m_path;
    wxString m_temporary;
    int m_fd = -1; // the temporary file, open until Commit
    bool m_writeFailed = false;
};

// Writes `bytes` as a new file at `path` (see vctNewFile); false when any step fails,
// a full disk included.
bool WriteNewFile(const wxString& path, const std::string& bytes);

// Copies the regular file `source` (a link in its place is refused) as a new file to
// `destination`; with `overwrite` false an existing entry at `destination` is kept and
// the copy fails.
bool CopyToNewFile(const wxString& source, const wxString& destination, bool overwrite);

// `folder` as a real folder: made (one level) when missing; false when something else,
// a link included, stands in its place.
bool EnsureRealFolder(const wxString& folder);
