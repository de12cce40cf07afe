// A publishing run from the window: the progress window with Cancel follows the run.
#pragma once

class vctPublishJob;
struct vctPublishOptions;

// Runs `job` (for a web server when `web`) with a progress window that offers Cancel;
// true when the whole folder was written.
bool RunWithProgressWindow(vctPublishJob& job, bool web, const vctPublishOptions& options);
