// Tile sets already cut, kept by the content of their picture and the tiling settings, so
// that publishing or previewing again (a caption changed, another path added) copies them
// instead of cutting again. The cache lives in the user's cache folder, is trimmed to a
// size cap (least recently used sets first) and may be deleted at any time.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

class vctSceneTileCache
{
public:
    static constexpr std::uint64_t DEFAULT_CAP_BYTES = 4ull << 30;

    // The cache inside `root` (the user's cache folder for scene tiles when empty).
    // Unusable (every set is cut, nothing kept) when its folder cannot be made private.
    explicit vctSceneTileCache(const wxString& root = wxString(), std::uint64_t capBytes = DEFAULT_CAP_BYTES);

    // "<user cache folder>/vistacraft/scene-tiles".
    static wxString DefaultRoot();
    bool IsUsable() const { return !m_root.empty(); }

    // The name of the set of `picture` cut into tiles of `tileSize`; empty when the picture
    // cannot be read.
    static wxString Key(const wxString& picture, int tileSize);

    int GetHits() const { return m_hits; }
    int GetMisses() const { return m_misses; }

    // The set of `picture` (named `key`) in the folder `target`: copied from the cache,
    // or cut into the cache first. False, with `failure` set unless `progress` stopped it.
    bool Publish(const wxString& picture, const wxString& key, int tileSize, const wxString& target,
                 const std::function<bool(double)>& progress, wxString& failure);

private:
    bool CopySet(const wxString& set, const wxString& picture, int tileSize, const wxString& target);
    void Trim();

    wxString m_root;
    std::uint64_t m_capBytes;
    int m_hits = 0;
    int m_misses = 0;
};

// The set of `picture` (named `key` by Key) in `target`: through `cache` when there is
// one, else cut there.
bool PublishSceneTiles(vctSceneTileCache* cache, const wxString& picture, const wxString& key, int tileSize,
                       const wxString& target, const std::function<bool(double)>& progress, wxString& failure);
