// The frame of a project file (".vct"): declaration, comment and the root element
// `Vistacraft` with its attributes; inside it the skin's and the map's own elements.
// Used by the project document and the command-line publisher; shows no messages and
// sends no notifications.
#pragma once

#include <wx/string.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class XmlDocument;
class vctMap;
class vctSkin;

// Root attribute values written into every project file.
extern const char* const PROJECT_FILE_VERSION; // "2.00.111102"

// The project folder of a project file: its folder joined with its name without extension.
wxString ProjectFolderOf(const wxString& projectFile);

// Writes the frame, then the skin (given the program folder) and the map (given its own
// project folder) into it, and saves the file through a temporary file that replaces `path`
// only when complete. False when writing fails; `error` (optional) then holds the reason.
bool WriteProjectFile(const wxString& path, const vctSkin& skin, const vctMap& map, wxString* error = nullptr);
// The document WriteProjectFile saves, for a copy kept elsewhere. Throws XmlError.
void BuildProjectDocument(XmlDocument& document, const vctSkin& skin, const vctMap& map);

// The project's content as the history of edits keeps it: the skin with the map's own
// settings and publish settings as one text, and each path as a text of its own, so that
// states share the texts of the paths an edit left alone.
struct vctProjectState
{
    using Text = std::shared_ptr<const std::string>;
    Text settings;
    std::vector<std::pair<int, Text>> paths; // each path's Index and text, in the map's order

    bool operator==(const vctProjectState& other) const;
    bool operator!=(const vctProjectState& other) const { return !(*this == other); }
};

// The content of the project whose file lies in `folder`. With `previous`, a path whose
// Index is not in `changedPaths` keeps the text `previous` has for it, unwritten; without
// `changedPaths` every path is written. A text equal to the one `previous` has is shared.
vctProjectState CaptureProjectState(const vctSkin& skin, const vctMap& map, const wxString& folder,
                                    const vctProjectState* previous = nullptr,
                                    const std::set<int>* changedPaths = nullptr);

// Puts `target` into the open project's skin and map, which hold `current`: only the texts
// that differ are read; pictures of unchanged files are not decoded again. False when a
// text does not read.
bool RestoreProjectState(const vctProjectState& target, const vctProjectState& current, vctSkin& skin, vctMap& map);

// Parses `path` (UTF-8), requires the root `Vistacraft`, writes "project file verison is:"
// and its `Version` attribute (empty when missing) to the runtime log, stores `path` as
// the map's project file, then lets the skin read itself (given the program folder; its
// errors are contained and logged by the skin) and the map (given the project folder of
// `path`). False on a file that cannot be read or parsed, a missing root, or an error the
// map's reading does not contain; `error` (optional) then holds the reason. `version`
// (optional) receives the version text. Objects read before a failure keep what they read.
bool ReadProjectFile(const wxString& path, vctSkin& skin, vctMap& map, wxString* version,
                     wxString* error = nullptr);
// As ReadProjectFile for the project file `path`, its content taken from `contentPath`
// (a copy of it kept elsewhere).
bool ReadProjectFileFrom(const wxString& contentPath, const wxString& path, vctSkin& skin, vctMap& map,
                         wxString* version, wxString* error = nullptr);

// What reading a project would have told the user (text and style), held until the project
// is the open one.
using vctHeldMessages = std::vector<std::pair<wxString, long>>;

// Reads `path` for opening into `skin` and `map`, objects of their own so that the open
// project is left alone until the new one takes its place: the file must exist, its
// project folder too, and the file must read. What the reading tells the user goes into
// `held` instead (a question gets the answer that changes nothing). False with `error`, a
// sentence for the author, when it does not open.
bool ReadProjectForOpening(const wxString& path, vctSkin& skin, vctMap& map, vctHeldMessages& held,
                           wxString* error);
