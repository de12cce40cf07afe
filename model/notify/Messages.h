// Change messages: every change to the project is announced as one of these value types,
// and every observer receives its own copy.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// What happened. One numbering is shared by every message class; the gaps are kinds that
// nobody sends.
namespace MsgKind
{
enum : std::int32_t
{
    NewProject = 0,             // vctMsgProject: a new project is current
    ProjectOpened = 1,          // vctMsgProject: a project file has been loaded
    ProjectClosing = 2,         // vctMsgProject: the project data is about to be deleted
    EditPathDefault = 3,        // kind of a fresh vctMsgEditPath; never sent
    MapReplaced = 4,            // map image replaced and the map reloaded
    PathAdded = 6,
    PathDeleted = 7,            // path id
    PathLocked = 8,             // path id
    PathUnlocked = 9,           // path id
    PointsDeleted = 11,         // point set: the deleted points
    SkinChanged = 15,           // vctMsgSkinChange
    MapRowSelected = 16,
    MapImageChanged = 17,       // vctMsgMapChange: the four sizes
    MapNameChanged = 18,        // vctMsgMapChange: text is the new name
    PathPointsChanged = 19,     // path id, point index where one point is concerned
    PointAnchorChanged = 20,    // path id, point index, flag
    CanvasSelection = 21,       // point set: the selection after a pick or a move
    CanvasPointSelected = 22,   // path id, point index, flag, name
    CanvasPointsSelected = 23,  // point set
    ListPointSelected = 24,     // path id, point index
    ListPointsSelected = 25,    // path id
    PathEditChosen = 26,        // path id
    ListAllPointsSelected = 27, // path id
    PointRenamed = 28,          // path id, point index, name
    PathRenamed = 29,           // vctMsgPathNameChange
    CanvasSelectionCleared = 30,
    PointHotspotsEdited = 31,   // path id, point index, name, hotspot count
    ProjectTitleChanged = 32,   // vctMsgProject: Title is the project's name as the user reads it
    ProjectRestored = 33,       // vctMsgProject: an edit was taken back or done again; the map's
                                // paths and points are new objects
    PathSettingChanged = 34,    // path id; StepName says which setting
};
}

// Sender values that are not window identifiers.
constexpr std::int32_t MSG_SENDER_DOCUMENT = 0;
constexpr std::int32_t MSG_SENDER_UNSET = -1;

class vctMsgbase
{
public:
    vctMsgbase() = default;
    vctMsgbase(std::int32_t sender, std::int32_t kind) : m_sender(sender), m_kind(kind) {}
    virtual ~vctMsgbase() = default;

    virtual std::int32_t GetKind() const { return m_kind; }
    virtual void SetKind(std::int32_t kind) { m_kind = kind; }
    virtual std::int32_t GetSender() const { return m_sender; }
    virtual void SetSender(std::int32_t sender) { m_sender = sender; }

protected:
    vctMsgbase(const vctMsgbase&) = default;
    vctMsgbase& operator=(const vctMsgbase&) = default;

private:
    std::int32_t m_sender = MSG_SENDER_UNSET;
    std::int32_t m_kind = MsgKind::EditPathDefault;
};

// Sent by the project document only.
class vctMsgProject : public vctMsgbase
{
public:
    explicit vctMsgProject(std::int32_t kind, const wxString& title = wxString())
        : vctMsgbase(MSG_SENDER_DOCUMENT, kind), Title(title)
    {
    }

    wxString Title; // for ProjectTitleChanged
};

class vctMsgMapChange : public vctMsgbase
{
public:
    vctMsgMapChange(std::int32_t sender, std::int32_t kind) : vctMsgbase(sender, kind) {}

    std::int32_t NewWidth = 0;
    std::int32_t NewHeight = 0;
    std::int32_t OldWidth = 0;
    std::int32_t OldHeight = 0;
    wxString Text; // the new map name for MapNameChanged
};

class vctMsgPathNameChange : public vctMsgbase
{
public:
    vctMsgPathNameChange(std::int32_t sender, std::int32_t kind) : vctMsgbase(sender, kind) {}

    wxString OldName;
    wxString NewName;
    std::int32_t PathIndex = -1; // Index of the renamed path
};

class vctMsgSkinChange : public vctMsgbase
{
public:
    vctMsgSkinChange(std::int32_t sender, std::int32_t kind) : vctMsgbase(sender, kind) {}

    wxString SkinName;
    wxString Description;
    wxString Version;
    std::int32_t MainWidth = 0;
    std::int32_t MainHeight = 0;
    std::int32_t ViewerWidth = 0;
    std::int32_t ViewerHeight = 0;
};

// Point indexes grouped by the Index of their path.
using PointSet = std::unordered_map<std::int32_t, std::vector<std::int32_t>>;

class vctMsgEditPath : public vctMsgbase
{
public:
    vctMsgEditPath() = default;
    vctMsgEditPath(std::int32_t sender, std::int32_t kind) : vctMsgbase(sender, kind) {}

    double X = 0; // carried, set by no sender
    double Y = 0;
    bool Flag = false; // the point's anchor setting
    std::int32_t PathId = -1;
    std::int32_t PointIndex = -1;
    PointSet Points;
    wxString Name;
    wxString SecondName; // the old name, where one is needed
    std::int32_t HotspotCount = 0;
    wxString StepName; // what Undo calls the edit, where the kind alone does not say
};
