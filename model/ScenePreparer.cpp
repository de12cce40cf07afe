/*
 * Prepares scene files on two worker threads while the caller takes the results in order. Each
 * worker claims the next index, reads the source, resizes it when allowed, writes a staged copy
 * and a thumbnail, then publishes the result under the mutex and wakes waiters. WaitFor and Take
 * are the caller's side; Stop joins the workers and deletes every staged file nobody took.
 */
#include "model/ScenePreparer.h"

#include "base/FolderUtils.h"
#include "model/Point.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>

vctStagedFile::vctStagedFile(const wxString& file)
    : m_file(file)
{
}

vctStagedFile::~vctStagedFile()
{
    if (!m_file.empty() && wxFileName::FileExists(m_file))
        wxRemoveFile(m_file);
}

vctScenePreparer::vctScenePreparer(const vctPath& path, const wxArrayString& sources, const wxArrayString& names,
                                   const wxSize& expected, bool resample)
    : m_path(path), m_sources(sources), m_names(names), m_expected(expected), m_resample(resample)
{
    // Only as many scenes as there are both sources and names are prepared.
    const size_t count = std::min(sources.size(), names.size());
    m_prepared.resize(count);
    m_ready.assign(count, 0);
    m_taken.assign(count, 0);
    // Made here, once: two threads making it at once could each find the other's.
    const wxString folder = path.GetSceneFolder();
    if (!path.GetProjectDir().empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    // The workers start last, once every member they read has been set up.
    for (int i = 0; i < 2; ++i)
        m_threads.emplace_back([this] { Work(); });
}

vctScenePreparer::~vctScenePreparer()
{
    Stop();
}

void vctScenePreparer::Stop()
{
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    // Once the workers are joined, the flags can be read without the lock; a temporary
    // vctStagedFile deletes each staged file that was never taken.
    for (size_t i = 0; i < m_prepared.size(); ++i)
        if (m_ready[i] && !m_taken[i])
        {
            const vctStagedFile staged(m_prepared[i].staged);
            m_taken[i] = 1;
        }
}

void vctScenePreparer::Work()
{
    for (;;)
    {
        // The post-increment gives each index to exactly one worker.
        const int index = m_next++;
        if (m_stop || index >= static_cast<int>(m_prepared.size()))
            return;
        vctPreparedScene prepared;
        // Preparation runs outside the lock so the two workers overlap; only publishing the result
        // is locked.
        Prepare(index, prepared);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_prepared[index] = std::move(prepared);
            m_ready[index] = 1;
        }
        m_done.notify_all();
    }
}

void vctScenePreparer::Prepare(int index, vctPreparedScene& prepared) const
{
    prepared.source = m_sources[index];
    const wxString& name = m_names[index];
    if (!IsSafeFileName(name))
        return; // the taker says so
    vctSceneSource& scene = prepared.scene;
    prepared.read = ReadSceneSource(prepared.source, scene);
    if (!prepared.read)
        return;
    wxSize size = EvenSceneSize(scene.size);
    // A resample is tried only when it is allowed, the expected size is positive and the sizes
    // differ; the file is staged only if the final size matches the expected one.
    if (size != m_expected && m_resample && m_expected.x > 0 && m_expected.y > 0
        && ResampleSceneSource(scene, m_expected))
        size = scene.size;
    if (size == m_expected)
    {
        prepared.staged = m_path.WriteScene(scene, size, ".new-" + name, SCENE_QUALITY);
        if (!prepared.staged.empty())
            prepared.thumbnail = vctPoint::MakeThumbnail(scene.picture);
    }
    // Held by the taker only as far as it needs: a scene not staged is read again there.
    scene.picture = wxImage();
}

bool vctScenePreparer::WaitFor(int index)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns false when the scene is not ready within 100 ms, so the caller can wait in short
    // steps.
    return m_done.wait_for(lock, std::chrono::milliseconds(100), [&] { return m_ready[index] != 0; });
}

vctPreparedScene vctScenePreparer::Take(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A taken slot is skipped by Stop, so the staged file now belongs to the caller.
    m_taken[index] = 1;
    return std::move(m_prepared[index]);
}
