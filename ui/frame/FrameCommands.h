// The program's own commands of the main frame (the handlers are members of the frame,
// defined in FrameCommands.cpp): Preview (6001) and Publish (6002), which block the frame
// while they publish (the progress window keeps it responsive and offers Cancel), and the
// zoom commands of the View menu.
#pragma once

#include <wx/string.h>

#include <functional>

namespace Component
{
class PathEditCanvasCtrl;
}
class vctMap;
class vctSkin;
class wxWindow;

// The stage canvas when it is shown and enabled, else nullptr: the View menu's zoom
// commands act on it only then.
Component::PathEditCanvasCtrl* ShownStageCanvas();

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

// Opens a published tour: its output folder and, unless `page` is empty, its page.
using vctOpenPublishedTour = std::function<void(const wxString& folder, const wxString& page)>;
// The desktop's file manager on the folder and the default browser on the page.
void OpenPublishedTour(const wxString& folder, const wxString& page);

// The publish settings dialog and, on OK, the run. `markModified` is called whenever the
// map's publish settings were replaced; `open` opens the tour once published.
PublishCommandResult PublishCommand(wxWindow* parent, vctMap& map, const vctSkin& skin,
                                    const std::function<void()>& markModified,
                                    const vctOpenPublishedTour& open = OpenPublishedTour);

// Where the dialog starts when the project names no output folder: the folder that holds
// the project file.
wxString DefaultPublishDir(const vctMap& map);
