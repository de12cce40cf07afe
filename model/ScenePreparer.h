// Reading and writing the scenes of a new path on two threads: each panorama is read (a
// copy needs only a reduced decode for its thumbnail, any other a whole decode) and, when
// it has the size the path expects, written under a temporary name beside its place, while
// the path takes the scenes already prepared one after the other, in order.
#pragma once

#include "model/Path.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The JPEG quality of a scene that is encoded again.
constexpr int SCENE_QUALITY = 90;

// A panorama read ahead of the point it becomes.
struct vctPreparedScene
{
    wxString source;
    vctSceneSource scene; // its picture dropped once staged
    bool read = false;
    wxString staged;   // written in the scene folder under a temporary name, or empty
    wxImage thumbnail; // made before the picture was dropped
};

// Removes, when it ends, a staged file that was not moved into its place.
class vctStagedFile
{
public:
    explicit vctStagedFile(const wxString& file);
    ~vctStagedFile();
    vctStagedFile(const vctStagedFile&) = delete;
    vctStagedFile& operator=(const vctStagedFile&) = delete;

private:
    wxString m_file;
};

class vctScenePreparer
{
public:
    // Starts preparing `sources` (stored as `names`) for `path`, whose scenes are expected
    // to be `expected`; with `resample` a panorama of another size is brought to it. The
    // scene folder is made first.
    vctScenePreparer(const vctPath& path, const wxArrayString& sources, const wxArrayString& names,
                     const wxSize& expected, bool resample);
    ~vctScenePreparer();
    // Stops the threads (the scenes in hand are finished) and removes what was staged and
    // not taken.
    void Stop();
    vctScenePreparer(const vctScenePreparer&) = delete;
    vctScenePreparer& operator=(const vctScenePreparer&) = delete;

    // True when scene `index` is prepared; else false after waiting a tenth of a second.
    bool WaitFor(int index);
    // Scene `index`, once WaitFor said so; its staged file is then the taker's.
    vctPreparedScene Take(int index);

private:
    void Work();
    void Prepare(int index, vctPreparedScene& prepared) const;

    const vctPath& m_path;
    wxArrayString m_sources;
    wxArrayString m_names;
    wxSize m_expected;
    bool m_resample;
    std::vector<vctPreparedScene> m_prepared;
    std::vector<char> m_ready;
    std::vector<char> m_taken;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
