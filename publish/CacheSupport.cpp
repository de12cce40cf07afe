/*
 * Computes SHA-256 names for cache entries through libavutil, creates private folder chains, and
 * trims caches by last use. A hash is fed with Add and AddFileBytes in a fixed order and read once
 * with Hex, after which the context is finished.
 */
#include "publish/CacheSupport.h"

#include "base/AppPaths.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/sha.h>
}

#include <algorithm>
#include <cstdint>
#include <vector>

vctSha256::vctSha256() : m_context(av_sha_alloc())
{
    // A failed allocation leaves the context null, which IsOk reports.
    if (m_context)
        av_sha_init(m_context.get(), 256);
}

void vctSha256::Free::operator()(AVSHA* context) const
{
    av_free(context);
}

void vctSha256::Add(const void* data, std::size_t size)
{
    av_sha_update(m_context.get(), static_cast<const uint8_t*>(data), static_cast<unsigned int>(size));
}

void vctSha256::Add(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    Add(utf8.data(), utf8.length() + 1);
}

bool vctSha256::AddFileBytes(const wxString& path)
{
    wxLogNull quiet; // a file that cannot be read is reported where it is used
    wxFile file;
    if (!file.Open(path))
        return false;
    // The length goes in as decimal text with its terminator before the bytes: a 5-byte file adds
    // "5" and a zero byte, then its 5 bytes.
    Add(wxString::Format("%lld", static_cast<long long>(file.Length())));
    std::vector<char> buffer(1 << 20);
    for (;;)
    {
        const ssize_t read = file.Read(buffer.data(), buffer.size());
        if (read == wxInvalidOffset)
            return false;
        if (read == 0)
            return true;
        Add(buffer.data(), static_cast<std::size_t>(read));
    }
}

wxString vctSha256::Hex()
{
    uint8_t digest[32];
    av_sha_final(m_context.get(), digest);
    wxString hex;
    for (uint8_t byte : digest)
        hex += wxString::Format("%02x", byte);
    return hex;
}

bool MakePrivateFolders(const wxString& folder)
{
    const wxFileName name = wxFileName::DirName(folder);
    // Starts at the volume's root and adds one folder per step, so on "/a/b/c" with "/a" present
    // only "/a/b" and "/a/b/c" are created, each made private.
    wxFileName level(name.GetVolume() + wxFILE_SEP_PATH, wxEmptyString);
    for (const wxString& part : name.GetDirs())
    {
        level.AppendDir(part);
        if (!wxDirExists(level.GetPath()) && !AppPaths::EnsurePrivateFolder(level.GetPath()))
            return false;
    }
    return AppPaths::EnsurePrivateFolder(folder);
}

wxString UserCacheFolder(const wxString& name)
{
    const wxString cache = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache);
    return cache.empty() ? wxString() : AppPaths::Join(AppPaths::Join(cache, "vistacraft"), name);
}

void TrimLeastRecentlyUsed(std::vector<vctCacheEntry> entries, std::uint64_t capBytes,
                           const std::function<void(const wxString& name)>& remove)
{
    std::uint64_t total = 0;
    for (const vctCacheEntry& entry : entries)
        total += entry.bytes;
    // Oldest first; entries is a copy, so the caller's order is kept. Example with 60 as cap:
    // sizes 30, 50 and 40 used at 1, 2 and 3 total 120; removing the first two leaves 40.
    std::sort(entries.begin(), entries.end(),
              [](const vctCacheEntry& a, const vctCacheEntry& b) { return a.used < b.used; });
    for (const vctCacheEntry& entry : entries)
    {
        if (total <= capBytes)
            break;
        remove(entry.name);
        total -= entry.bytes;
    }
}
