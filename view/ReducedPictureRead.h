// A picture decoded reduced (ReadPictureReduced) on a thread of its own, so that a scene of
// hundreds of megabytes, whose decoder takes seconds to go through it, never holds up the
// window; the window polls for the result. Several views of one file share one read (hold
// it by shared_ptr). Everything but the thread itself runs on the window's thread. Knows
// nothing about windows.
#pragma once

#include "base/PictureReader.h"

#include <memory>

namespace PanoGLView
{
class ReducedPictureRead
{
public:
    // Starts reading `path` reduced to at least `minHeight` rows.
    ReducedPictureRead(const wxString& path, int minHeight);
    ReducedPictureRead(const ReducedPictureRead&) = delete;
    ReducedPictureRead& operator=(const ReducedPictureRead&) = delete;
    // A thread still running finishes on its own; its picture is dropped.
    ~ReducedPictureRead() = default;

    bool IsDone() const;
    // The picture once IsDone (empty, with `problem` set, when it cannot be read), as
    // often as asked.
    wxImage Result(PictureProblem* problem = nullptr);

private:
    struct Job;
    std::shared_ptr<Job> m_job; // shared with its thread until the result is taken
    wxImage m_result;
    PictureProblem m_problem;
};
}
