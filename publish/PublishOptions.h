// What a publishing run is asked to do, and where it writes.
#pragma once

#include "model/Map.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class vctSkin;

// The arguments of a run.
struct vctPublishOptions
{
    wxString resourceFolder;                 // the program's "Resource" folder
    wxString archiveName = "images.bin";
    // Each scene also as a set of tiles at several sizes (see docs/tiles.md), from which the
    // player shows it at rest; the walk video carries the walk.
    bool sceneTiles = true;
    int walkVideoMaxWidth = WALK_VIDEO_WIDTH_DEFAULT; // WalkVideoWidth
    wxString skinMovie;                      // full path of the selected skin's movie
    bool createAutoRun = false;              // CreateAutoRunInf
    bool initAutoPlay = false;
    bool initShowMap = false;
    wxString waitingMovie;                   // resource folder's waiting movie; empty for the preview
    wxString loadingWindowFile;              // LwFile
    bool hasMap = false;
    bool fullScreen = false;
    int fps = 1;
    int playSpeed = 3;
    int panoType = 3;
    bool localView = true;
    std::vector<int> pathOrder;              // PublishPathOrder
    wxSize pageSize;                         // the selected skin's main window
    bool fillWindow = false;                 // PlayerSize: the player fills the browser window
    bool embedSnippet = false;               // EmbedSnippet (never for the preview)
};

// The options for publishing `map` (`preview`: for the preview) from its stored publish
// settings and the selected skin, with the program's resource folder.
vctPublishOptions MakePublishOptions(const vctMap& map, const vctSkin& skin, bool preview);

// "<documents folder>/Vistacraft Tours": where a tour goes when no usable folder is known.
wxString DefaultPublishFolder();

// The folder a run publishes into when the author has not chosen one for this run. A
// project someone sent must not choose where files are written on this machine: the
// stored `PublishDir` is used only when it is a full path and neither the project folder
// nor inside or above it (links resolved); otherwise `defaultFolder`. `refusal`
// (optional) receives why the stored folder was not used, empty when it was.
wxString ResolvePublishOutputFolder(const wxString& storedFolder, const wxString& projectFolder,
                                    const wxString& defaultFolder, wxString* refusal = nullptr);

// Output folder of a run: `folder` joined with `name`, ending with a separator.
wxString PublishOutputFolder(const wxString& folder, const wxString& name);
