// What the publisher's caches (walk videos, scene tiles) share: a SHA-256 over settings and
// file contents that names an entry, and the private folders the entries live in.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

struct AVSHA;

class vctSha256
{
public:
    vctSha256();
    bool IsOk() const { return m_context != nullptr; }
    void Add(const void* data, std::size_t size);
    // With the terminator, so texts cannot run together.
    void Add(const wxString& text);
    // The length, then the bytes of a file; false when it cannot be read.
    bool AddFileBytes(const wxString& path);
    // The digest in lowercase hex; ends the hash.
    wxString Hex();

private:
    struct Free
    {
        void operator()(AVSHA* context) const;
    };
    std::unique_ptr<AVSHA, Free> m_context;
};

// Creates `folder` and its missing parents, each level private to the user.
bool MakePrivateFolders(const wxString& folder);

// "<user cache folder>/vistacraft/<name>"; empty when the user has no cache folder.
wxString UserCacheFolder(const wxString& name);

// One entry of a cache: what `remove` takes, when it was last used and what it holds.
struct vctCacheEntry
{
    wxString name;
    time_t used;
    std::uint64_t bytes;
};

// Removes the least recently used entries until the rest hold at most `capBytes`.
void TrimLeastRecentlyUsed(std::vector<vctCacheEntry> entries, std::uint64_t capBytes,
                           const std::function<void(const wxString& name)>& remove);
