/*
 * Reads, writes and snapshots whole projects. BuildProjectDocument writes the frame, then the
 * skin, then the map; WriteProjectFile and the readers turn an XmlError into false plus a reason.
 * CaptureProjectState writes the skin and map settings as one text and each path as a text of its
 * own, reusing the previous state's shared pointers wherever the text is unchanged, so that
 * SameText and RestoreProjectState can often compare by pointer alone. RestoreProjectState rereads
 * the settings only when they differ and hands RestorePaths only the path texts that changed.
 * ReadProjectForOpening checks the file and its folder first, then reads with user messages
 * diverted into a list that is logged and dropped when reading fails.
 */
#include "model/ProjectFile.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "base/Xml.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Skin.h"


#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <unordered_map>

const char* const PROJECT_FILE_VERSION = "2.00.111102";

// For a file tour.vct in folder F, the result is F joined with tour; the extension is dropped.
wxString ProjectFolderOf(const wxString& projectFile)
{
    const wxFileName file(projectFile);
    return AppPaths::Join(file.GetPath(), file.GetName());
}

bool WriteProjectFile(const wxString& path, const vctSkin& skin, const vctMap& map, wxString* error)
{
    try
    {
        XmlDocument document;
        BuildProjectDocument(document, skin, map);
        document.SaveFile(path);
        return true;
    }
    catch (const XmlError& failure)
    {
        // The reason is the XmlError's text, converted from UTF-8 with unreadable bytes tolerated;
        // `error` may be null.
        if (error)
            *error = FromUTF8Lossy(failure.what());
        return false;
    }
}

void BuildProjectDocument(XmlDocument& document, const vctSkin& skin, const vctMap& map)
{
    document.AddDeclaration("xml version=\"1.0\" encoding=\"Utf-8\"");
    document.AddComment("Created By Vistacraft 2.0");
    XmlElement root = document.CreateRoot("Vistacraft");
    root.SetAttribute("Version", PROJECT_FILE_VERSION);
    root.SetAttribute("Type", "pro");
    root.SetAttribute("Language", "English");
    root.SetAttribute("other", "other information");

    // The skin's files are named relative to the program folder, not the project folder.
    skin.Save(root, AppPaths::GetProgramFolder());
    // Files are named relative to the folder they are in now, which a Save As has just
    // copied beside the file written.
    map.Save(root, map.GetProjectDir());
}

namespace
{
// Equal when both pointers are the same (two nulls included) or both are set with equal content; a
// null text never equals a set one.
bool SameText(const vctProjectState::Text& a, const vctProjectState::Text& b)
{
    return a == b || (a && b && *a == *b);
}

// Each path is written alone under a throwaway `Map` root, so its text depends only on that path
// and can be compared across states.
vctProjectState::Text PathText(const vctPath& path, const wxString& folder)
{
    XmlDocument document;
    XmlElement root = document.CreateRoot("Map");
    path.Save(root, folder);
    return std::make_shared<const std::string>(document.ToString());
}
}

// Order counts: the same paths in a different order make states unequal.
bool vctProjectState::operator==(const vctProjectState& other) const
{
    if (!SameText(settings, other.settings) || paths.size() != other.paths.size())
        return false;
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i].first != other.paths[i].first || !SameText(paths[i].second, other.paths[i].second))
            return false;
    return true;
}

vctProjectState CaptureProjectState(const vctSkin& skin, const vctMap& map, const wxString& folder,
                                    const vctProjectState* previous, const std::set<int>* changedPaths)
{
    vctProjectState state;
    {
        XmlDocument document;
        XmlElement root = document.CreateRoot("Vistacraft");
        skin.Save(root, AppPaths::GetProgramFolder());
        map.SaveSettings(root, folder);
        state.settings = std::make_shared<const std::string>(document.ToString());
    }
    std::unordered_map<int, vctProjectState::Text> before;
    if (previous)
    {
        // Taking the previous pointer when the content matches lets the next comparison succeed on
        // the pointer test alone.
        if (SameText(previous->settings, state.settings))
            state.settings = previous->settings;
        for (const auto& [index, text] : previous->paths)
            before.emplace(index, text);
    }
    state.paths.reserve(map.GetPaths().size());
    for (const auto& path : map.GetPaths())
    {
        const auto old = before.find(path->GetIndex());
        const bool known = old != before.end();
        // A path is skipped only when the previous state had its Index and a change set is given
        // without it. For example, with previous paths 1 and 2 and changedPaths {2}, path 1 keeps
        // its old text, path 2 is rewritten, and a new path 3 is written although it is not in the
        // set.
        if (known && changedPaths && !changedPaths->count(path->GetIndex()))
        {
            state.paths.emplace_back(path->GetIndex(), old->second);
            continue;
        }
        vctProjectState::Text text = PathText(*path, folder);
        state.paths.emplace_back(path->GetIndex(), known && SameText(old->second, text) ? old->second : text);
    }
    return state;
}

bool RestoreProjectState(const vctProjectState& target, const vctProjectState& current, vctSkin& skin, vctMap& map)
{
    try
    {
        // A null target settings text leaves the skin and map as they are.
        if (!SameText(target.settings, current.settings) && target.settings)
        {
            XmlDocument document;
            document.Parse(*target.settings);
            const XmlElement root = document.Root("Vistacraft");
            skin.Load(root, AppPaths::GetProgramFolder());
            map.RestoreSettings(root, map.GetProjectDir());
        }
    }
    catch (const XmlError& failure)
    {
        VctLogMessage("restoring the project failed: " + FromUTF8Lossy(failure.what()));
        return false;
    }
    // Pair equality compares the shared pointers themselves, so this shortcut catches only states
    // that share every text; equal texts held in distinct pointers fall through to the per-path
    // step below.
    if (target.paths.size() == current.paths.size()
        && std::equal(target.paths.begin(), target.paths.end(), current.paths.begin(),
                      [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; }))
        return true;
    // Current texts are looked up by Index, so a path that moved in the order still counts as
    // unchanged.
    std::unordered_map<int, vctProjectState::Text> now(current.paths.begin(), current.paths.end());
    std::vector<std::pair<int, const std::string*>> paths;
    paths.reserve(target.paths.size());
    for (const auto& [index, text] : target.paths)
    {
        const auto held = now.find(index);
        const bool unchanged = held != now.end() && SameText(held->second, text);
        // A null text marks a path whose current text already matches, so RestorePaths gets the
        // target's order but reads only the texts that differ.
        paths.emplace_back(index, unchanged ? nullptr : text.get());
    }
    return map.RestorePaths(paths, map.GetProjectDir());
}

bool ReadProjectFile(const wxString& path, vctSkin& skin, vctMap& map, wxString* version, wxString* error)
{
    return ReadProjectFileFrom(path, path, skin, map, version, error);
}

bool ReadProjectFileFrom(const wxString& contentPath, const wxString& path, vctSkin& skin, vctMap& map,
                         wxString* version, wxString* error)
{
    try
    {
        XmlDocument document;
        // The content may come from a copy while `path` stays the project file, so the project
        // folder is still derived from `path`.
        document.LoadFile(contentPath);
        const XmlElement root = document.Root("Vistacraft");
        const wxString versionText = root.AttributeOr("Version", wxString());
        VctLogMessage("project file verison is:" + versionText);
        if (version)
            *version = versionText;

        // The project file is stored before any reading and stays set even when the reading below
        // fails.
        map.SetProjectFile(path);
        skin.Load(root, AppPaths::GetProgramFolder());
        return map.Load(root, ProjectFolderOf(path));
    }
    catch (const XmlError& failure)
    {
        if (error)
            *error = FromUTF8Lossy(failure.what());
        return false;
    }
}

namespace
{
// While it lives, what would be told to the user goes into `held`.
class MessagesHeld
{
public:
    explicit MessagesHeld(vctHeldMessages& held)
        : m_previous(SetUserMessageHandler([&held](const wxString& text, const wxString&, long style) {
              held.emplace_back(text, style);
              if (style & wxCANCEL)
                  return static_cast<int>(wxCANCEL);
              return static_cast<int>(style & wxYES_NO ? wxNO : wxOK);
          }))
    {
    }
    // The previous handler is put back however the scope ends, an exception included.
    ~MessagesHeld() { SetUserMessageHandler(std::move(m_previous)); }
    MessagesHeld(const MessagesHeld&) = delete;
    MessagesHeld& operator=(const MessagesHeld&) = delete;

private:
    UserMessageHandler m_previous;
};
}

bool ReadProjectForOpening(const wxString& path, vctSkin& skin, vctMap& map, vctHeldMessages& held,
                           wxString* error)
{
    wxString problem;
    // The folder is checked only once the file exists, so the error names the first problem found.
    if (!wxFileName::FileExists(path))
        problem = _("the file does not exist");
    else if (!wxFileName::DirExists(ProjectFolderOf(path)))
        problem = wxString::Format(_("its project folder %s is missing"), ProjectFolderOf(path));
    if (!problem.empty())
    {
        if (error)
            *error = problem;
        return false;
    }
    wxString reason;
    bool read = false;
    {
        // Told once the project opens; a project that does not open only says why.
        const MessagesHeld holding(held);
        // The holding scope closes before the result is examined, so the normal handler is back in
        // place whatever happens next.
        read = ReadProjectFile(path, skin, map, nullptr, &reason);
    }
    if (read)
        return true;
    // A project that did not open drops its held messages into the log, so the caller shows only
    // the error.
    for (const auto& message : held)
        VctLogMessage("Message not shown: " + message.first);
    held.clear();
    if (error)
        *error = wxString::Format(_("it is damaged or is no project file (%s)"),
                                  reason.empty() ? wxString("no reason given") : reason);
    return false;
}
