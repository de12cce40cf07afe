/*
 * Keeps finished walk videos under a per-project folder of the cache root, each entry a pair of
 * files named by its key: the video, and a stamps file whose first line is the video's byte count
 * and whose rest is the time stamps. EncodeWalkVideoCached computes the key and tries Fetch; only
 * on a miss does it encode and call Store. Fetch touches both files of a hit. Store ends with
 * Trim, which passes every video under the root, for all projects, with its modification time and
 * size, to TrimLeastRecentlyUsed against the byte cap.
 */
#include "publish/WalkVideoCache.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/Progress.h"
#include "base/RuntimeLog.h"
#include "publish/CacheSupport.h"
#include "publish/WalkVideo.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <vector>

namespace
{
// Raised whenever the way a walk video is made changes outside the encoder libraries.
const char* const CACHE_FORMAT = "vistacraft walk video 2"; // 2: BT.709 declared
const char* const VIDEO_EXTENSION = ".flv";
const char* const STAMPS_EXTENSION = ".stamps";

// Sets the file's times to now: the modification time is what Trim passes as an entry's last use.
void Touch(const wxString& path)
{
    wxFileName(path).Touch();
}
}

// The folder name is the first 32 hex digits of the digest of the absolute, dot-free project path,
// so /work/x/../Sample.vct and /work/Sample.vct share one folder. When the digest or the folder
// cannot be made, m_folder stays empty and IsUsable is false.
vctWalkVideoCache::vctWalkVideoCache(const wxString& projectFile, const wxString& root, std::uint64_t capBytes)
    : m_root(root.empty() ? DefaultRoot() : root), m_capBytes(capBytes)
{
    if (projectFile.empty() || m_root.empty())
        return;
    wxFileName project(projectFile);
    project.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    vctSha256 name;
    if (!name.IsOk())
        return;
    name.Add(project.GetFullPath());
    const wxString folder = AppPaths::Join(m_root, name.Hex().Left(32));
    if (MakePrivateFolders(folder))
        m_folder = folder;
    else
        VctLogMessage("walk video cache not usable: " + folder);
}

wxString vctWalkVideoCache::DefaultRoot()
{
    return UserCacheFolder("walk-videos");
}

// Every input that shapes the written bytes is hashed: the format marker, the size after
// WalkVideoSize, the encoder parameters, the library versions and configuration, and then each
// scene's bytes in order. Reordering the scenes therefore gives another key. An empty result makes
// Fetch miss and Store do nothing.
wxString vctWalkVideoCache::Key(const wxArrayString& sceneFiles, int width, int height, int maxWidth)
{
    vctSha256 sha;
    if (!sha.IsOk())
        return wxString();
    const wxSize video = WalkVideoSize(width, height, maxWidth);
    const FFmpegVideoParam param = WalkVideoParam(video.x, video.y);
    sha.Add(CACHE_FORMAT);
    sha.Add(wxString::Format("%d %d %d %d %d %u %u", param.width, param.height, static_cast<int>(param.pixelFormat),
                             param.bitRate, param.frameRate, avcodec_version(), avformat_version()));
    sha.Add(wxString::FromUTF8(param.videoCodecName));
    for (const auto& [option, value] : param.codecOptions)
        sha.Add(wxString::FromUTF8(option + "=" + value));
    sha.Add(wxString::FromUTF8(avcodec_configuration()));
    for (const wxString& scene : sceneFiles)
    {
        if (!sha.AddFileBytes(scene))
            return wxString();
    }
    return sha.Hex();
}

bool vctWalkVideoCache::Fetch(const wxString& key, const wxString& videoPath, wxString& timeStamps)
{
    if (!IsUsable() || key.empty())
        return false;
    const wxString video = AppPaths::Join(m_folder, key + VIDEO_EXTENSION);
    const wxString stamps = AppPaths::Join(m_folder, key + STAMPS_EXTENSION);
    wxString stored;
    bool found = false;
    // Both files must exist, so a video without its stamps is a miss. A Store whose stamps write
    // failed leaves exactly that.
    if (wxFileExists(video) && wxFileExists(stamps))
    {
        wxLogNull quiet; // a broken entry is a miss
        wxFile file(stamps);
        // The first line is the video's size: a damaged entry is not used.
        found = file.IsOpened() && file.ReadAll(&stored, wxConvUTF8)
                && stored.BeforeFirst('\n') == wxString::Format("%llu", wxFileName::GetSize(video).GetValue());
    }
    const wxString folder = wxFileName(videoPath).GetPath();
    if (found && !wxDirExists(folder))
    {
        wxLogNull quiet; // judged below
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    if (!found || !CopyToNewFile(video, videoPath, true))
    {
        ++m_misses;
        return false;
    }
    Touch(video);
    Touch(stamps);
    // For example, a stamps file of "52340\n1200,3400," appends "1200,3400," to `timeStamps`.
    timeStamps += stored.AfterFirst('\n');
    ++m_hits;
    return true;
}

void vctWalkVideoCache::Store(const wxString& key, const wxString& videoPath, const wxString& timeStamps)
{
    if (!IsUsable() || key.empty())
        return;
    const wxString video = AppPaths::Join(m_folder, key + VIDEO_EXTENSION);
    const wxString stamps = AppPaths::Join(m_folder, key + STAMPS_EXTENSION);
    // The byte count is read from the finished video before copying. Fetch compares it with the
    // stored copy's size.
    const wxString size = wxString::Format("%llu", wxFileName::GetSize(videoPath).GetValue());
    // New files put in place whole, never written through a link planted on the way.
    if (!CopyToNewFile(videoPath, video, true) || !WriteNewFile(stamps, (size + "\n" + timeStamps).utf8_string()))
    {
        VctLogMessage("walk video not kept in the cache: " + videoPath);
        return;
    }
    Trim();
}

void vctWalkVideoCache::Trim()
{
    std::vector<vctCacheEntry> entries;
    wxArrayString videos;
    // Searches m_root with its subfolders, so the cap covers the videos of all projects together;
    // stamps files are not counted.
    wxDir::GetAllFiles(m_root, &videos, wxString("*") + VIDEO_EXTENSION, wxDIR_FILES | wxDIR_DIRS);
    for (const wxString& video : videos)
        entries.push_back({video, wxFileName(video).GetModificationTime().GetTicks(),
                           static_cast<std::uint64_t>(wxFileName::GetSize(video).GetValue())});
    wxLogNull quiet; // an entry another run removed first is gone all the same
    // Each removed video takes its stamps file with it, the name built from the video's folder and
    // base name.
    TrimLeastRecentlyUsed(std::move(entries), m_capBytes, [](const wxString& video) {
        wxRemoveFile(video);
        wxRemoveFile(wxFileName(video).GetPathWithSep() + wxFileName(video).GetName() + STAMPS_EXTENSION);
    });
}

bool EncodeWalkVideoCached(vctWalkVideoCache* cache, ProgbarSetter* progress, const wxArrayString& sceneFiles,
                           const wxString& videoPath, int width, int height, int maxWidth, wxString& timeStamps)
{
    // The key is computed only when there is a cache. On a hit nothing is encoded, and the result
    // is what SetPos(100) returns.
    const wxString key = cache ? vctWalkVideoCache::Key(sceneFiles, width, height, maxWidth) : wxString();
    if (cache && cache->Fetch(key, videoPath, timeStamps))
        return !progress || progress->SetPos(100);
    // New stamps go to `made` first, so Store keeps only this video's stamps even when
    // `timeStamps` already held text. Nothing is stored after a failed encoding.
    wxString made;
    if (!EncodeWalkVideo(progress, sceneFiles, videoPath, width, height, maxWidth, made))
        return false;
    timeStamps += made;
    if (cache)
        cache->Store(key, videoPath, made);
    return true;
}
