#include "view/ReducedPictureRead.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace PanoGLView
{
// The thread holds the lock for the whole read, so the image's reference count is never
// touched from both sides at once; the window takes the image after `done`.
struct ReducedPictureRead::Job
{
    std::mutex lock;
    std::atomic<bool> done{false};
    wxImage image;
    PictureProblem problem;
};

ReducedPictureRead::ReducedPictureRead(const wxString& path, int minHeight) : m_job(std::make_shared<Job>())
{
    std::thread([job = m_job, path = path.Clone(), minHeight] {
        std::lock_guard<std::mutex> hold(job->lock);
        job->image = ReadPictureReduced(path, minHeight, &job->problem);
        job->done = true;
    }).detach();
}

bool ReducedPictureRead::IsDone() const
{
    return !m_job || m_job->done;
}

wxImage ReducedPictureRead::Result(PictureProblem* problem)
{
    if (!IsDone())
        return wxImage();
    if (m_job)
    {
        std::lock_guard<std::mutex> hold(m_job->lock);
        m_result = m_job->image;
        m_job->image = wxImage();
        m_problem = m_job->problem;
    }
    m_job.reset();
    if (problem)
        *problem = m_problem;
    return m_result;
}
}
