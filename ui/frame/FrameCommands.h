// The frame's own commands: Preview (6001) and Publish (6002). Each runs on the
// user-interface thread and blocks the frame while it publishes; the progress window
// keeps it responsive and offers Cancel.
#pragma once

#include <wx/string.h>

#include <functional>

class VistacraftFrm;
class vctMap;
class vctSkin;
class wxWindow;

// Binds the commands to `frame`'s menu and toolbar.
void BindFrameCommands(VistacraftFrm& frame);

// Preview of the open project; "Please add a path first!" without a path.
void PreviewCommand(wxWindow* parent, vctMap& map, const vctSkin& skin);

// How a publish command ended.
enum class PublishCommandResult
{
    Cancelled,  // the dialog was cancelled, or a question answered No
    Applied,    // the settings were stored without publishing
    Refused,    // a message told the author why nothing was published
    Failed,     // the run failed or was cancelled
    Published
};

// The publish settings dialog and, on OK, the run. `markModified` is called whenever the
// map's publish settings were replaced.
PublishCommandResult PublishCommand(wxWindow* parent, vctMap& map, const vctSkin& skin,
                                    const std::function<void()>& markModified);

// Where the dialog starts when the project names no output folder: the folder that holds
// the project file.
wxString DefaultPublishDir(const vctMap& map);
