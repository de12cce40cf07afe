// Walk videos already encoded, kept per project so that publishing or previewing again a
// project whose scenes did not change reuses them. An entry is found by the bytes of its
// scene files and the encoding settings, so a reused video is the one a new encoding
// would write. The cache lives in the user's cache folder, is trimmed to a size cap
// (least recently used first) and may be deleted at any time.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

class ProgbarSetter;

class vctWalkVideoCache
{
public:
    static constexpr std::uint64_t DEFAULT_CAP_BYTES = 2ull << 30;

    // The cache of the project saved as `projectFile` inside `root` (the user's cache
    // folder for walk videos when empty). Unusable (every lookup misses, nothing is
    // stored) when its folder cannot be made private to the user.
    explicit vctWalkVideoCache(const wxString& projectFile, const wxString& root = wxString(),
                               std::uint64_t capBytes = DEFAULT_CAP_BYTES);

    // "<user cache folder>/vistacraft/walk-videos".
    static wxString DefaultRoot();

    bool IsUsable() const { return !m_folder.empty(); }
    const wxString& GetFolder() const { return m_folder; }

    // The entry name of a video of `sceneFiles` at width x height, at most `maxWidth` wide;
    // empty when a scene cannot be read.
    static wxString Key(const wxArrayString& sceneFiles, int width, int height, int maxWidth);

    // Writes the video stored for `key` to `videoPath` (its folder made when missing) and
    // appends its time stamps; false when there is none or it cannot be written.
    bool Fetch(const wxString& key, const wxString& videoPath, wxString& timeStamps);
    // Keeps a copy of the finished `videoPath` with its time stamps, then trims the cache.
    void Store(const wxString& key, const wxString& videoPath, const wxString& timeStamps);

    int GetHits() const { return m_hits; }
    int GetMisses() const { return m_misses; }

private:
    void Trim();

    wxString m_root;
    wxString m_folder;
    std::uint64_t m_capBytes;
    int m_hits = 0;
    int m_misses = 0;
};

// EncodeWalkVideo through `cache` (may be nullptr): a stored video is copied instead of
// encoded, and a new one is stored. Same arguments and result as EncodeWalkVideo.
bool EncodeWalkVideoCached(vctWalkVideoCache* cache, ProgbarSetter* progress, const wxArrayString& sceneFiles,
                           const wxString& videoPath, int width, int height, int maxWidth, wxString& timeStamps);
