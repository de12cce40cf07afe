/*
 * Keeps scene tile sets in a private cache folder, each named by a hash of the picture's bytes and
 * the tiling settings, and copies them into a run's target folder. On a hit, Publish copies the
 * set and touches its folder so that it counts as recently used. On a miss, it cuts the set into a
 * fresh hidden folder, renames that folder to the key, copies the set out and trims the cache to
 * its cap. When the cache is unusable or the key is empty, the tiles are cut straight into the
 * target and nothing is kept.
 */
#include "publish/SceneTileCache.h"

#include "base/FolderUtils.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "publish/CacheSupport.h"
#include "publish/SceneTiles.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// Raised whenever the way tiles are cut changes.
const char* const CACHE_FORMAT = "vistacraft scene tiles 1";

wxString WithSeparator(const wxString& folder)
{
    // Only a forward slash is appended, so every path in this file is joined with "/".
    return folder.EndsWith("/") ? folder : folder + "/";
}

// A fresh private folder inside `root` for a set being cut; empty when none can be made.
wxString MakeCuttingFolder(const wxString& root)
{
    // mkdtemp replaces the trailing XXXXXX inside the buffer, which then names the folder it made.
    // Trim lists folders without wxDIR_HIDDEN, so a dot-named folder that is still being cut is
    // neither counted nor removed.
    std::string pattern = (WithSeparator(root) + ".cut-XXXXXX").utf8_string();
    return mkdtemp(pattern.data()) ? wxString::FromUTF8(pattern) : wxString();
}

std::uint64_t FolderBytes(const wxString& folder)
{
    wxArrayString files;
    // Files in every subfolder are counted; the folders themselves add no bytes.
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    std::uint64_t bytes = 0;
    for (const wxString& file : files)
        bytes += wxFileName::GetSize(file).GetValue();
    return bytes;
}
}

vctSceneTileCache::vctSceneTileCache(const wxString& root, std::uint64_t capBytes) : m_capBytes(capBytes)
{
    // An empty root selects the default. m_root is set only when the folder could be made private;
    // otherwise it stays empty and IsUsable is false.
    const wxString folder = root.empty() ? DefaultRoot() : root;
    if (!folder.empty() && MakePrivateFolders(folder))
        m_root = folder;
    else
        VctLogMessage("scene tile cache not usable: " + folder);
}

wxString vctSceneTileCache::DefaultRoot()
{
    return UserCacheFolder("scene-tiles");
}

wxString vctSceneTileCache::Key(const wxString& picture, int tileSize)
{
    vctSha256 sha;
    if (!sha.IsOk())
        return wxString();
    sha.Add(CACHE_FORMAT);
    // The tile size and the tile and preview settings are part of the hash, so changing any of
    // them, or CACHE_FORMAT, gives new keys. The old sets are then left for Trim to remove.
    sha.Add(wxString::Format("%d %d %d %d", tileSize, SCENE_TILE_QUALITY, SCENE_PREVIEW_WIDTH,
                             static_cast<int>(SCENE_PREVIEW_MAX_BYTES)));
    // The key is empty when hashing is unavailable or the file cannot be read; Publish then cuts
    // the tiles without the cache.
    return sha.AddFileBytes(picture) ? sha.Hex() : wxString();
}

bool vctSceneTileCache::CopySet(const wxString& set, const wxString& picture, int tileSize, const wxString& target)
{
    PictureFacts facts;
    if (!ReadPictureFacts(picture, facts))
        return false;
    // The layout is recomputed from the picture's size, so the list of files copied matches what
    // WriteSceneTiles writes for that picture and tile size.
    const vctTileLayout layout{facts.size.x, facts.size.y, tileSize};
    const wxString from = WithSeparator(set);
    const wxString to = WithSeparator(target);
    if (!EnsureRealFolder(to))
        return false;
    for (int level = 0; level < layout.LevelCount(); ++level)
        if (!EnsureRealFolder(to + wxString::Format("%d", level)))
            return false;
    // Any missing or unreadable file makes the copy fail, and Publish then treats the set as a
    // miss.
    wxLogNull quiet; // a set that cannot be copied is cut again
    for (const wxString& file : SceneTileFiles(layout))
        if (!CopyToNewFile(from + file, to + file, true))
            return false;
    return true;
}

bool vctSceneTileCache::Publish(const wxString& picture, const wxString& key, int tileSize, const wxString& target,
                                const std::function<bool(double)>& progress, wxString& failure)
{
    failure.clear();
    if (!IsUsable() || key.empty())
        return WriteSceneTiles(picture, target, tileSize, progress, failure);
    const wxString set = WithSeparator(m_root) + key;
    if (wxDirExists(set) && CopySet(set, picture, tileSize, target))
    {
        // Touching the folder updates its modification time, which Trim reads as the set's last
        // use.
        wxFileName::DirName(set).Touch();
        ++m_hits;
        // A hit reports full progress at once; when progress returns false, the result is false
        // with `failure` left empty.
        return !progress || progress(1.0);
    }
    ++m_misses;
    const wxString cutting = MakeCuttingFolder(m_root);
    // Without a cutting folder, the set is cut into the target and not kept.
    if (cutting.empty())
        return WriteSceneTiles(picture, target, tileSize, progress, failure);
    const bool cut = WriteSceneTiles(picture, cutting, tileSize, progress, failure);
    if (cut)
    {
        wxLogNull quiet; // a set another run kept first is as good
        // An existing set under this key, such as one whose copy just failed, is removed so that
        // the rename can take its name.
        if (wxDirExists(set))
            FolderRemove(set);
        std::rename(cutting.fn_str(), set.fn_str());
    }
    // The cutting folder is still there only when the cut failed or the rename did not happen, and
    // it is removed in either case.
    if (wxDirExists(cutting))
        FolderRemove(cutting);
    if (!cut)
        return false;
    // The copy is made from the key folder, so when another run's set holds that name, that set is
    // the one used.
    if (!CopySet(set, picture, tileSize, target))
    {
        failure = wxString::Format("the tiles of %s cannot be written into %s", picture, target);
        return false;
    }
    // Trim runs only after a new set has been kept, never on a hit.
    Trim();
    return true;
}

void vctSceneTileCache::Trim()
{
    std::vector<vctCacheEntry> entries;
    wxLogNull quiet; // a set another run removed first is gone all the same
    wxDir root(m_root);
    wxString name;
    for (bool found = root.IsOpened() && root.GetFirst(&name, wxEmptyString, wxDIR_DIRS); found;
         found = root.GetNext(&name))
    {
        const wxString folder = WithSeparator(m_root) + name;
        // A set's age is its folder's modification time in seconds, and its size is the bytes of
        // all its files.
        entries.push_back({folder, wxFileName::DirName(folder).GetModificationTime().GetTicks(), FolderBytes(folder)});
    }
    // The entries and the cap go to TrimLeastRecentlyUsed; the callback removes a whole set
    // folder.
    TrimLeastRecentlyUsed(std::move(entries), m_capBytes, [](const wxString& folder) { FolderRemove(folder); });
}

bool PublishSceneTiles(vctSceneTileCache* cache, const wxString& picture, const wxString& key, int tileSize,
                       const wxString& target, const std::function<bool(double)>& progress, wxString& failure)
{
    // Without a cache, the tiles are cut into the target and the key is not used.
    if (!cache)
        return WriteSceneTiles(picture, target, tileSize, progress, failure);
    return cache->Publish(picture, key, tileSize, target, progress, failure);
}
