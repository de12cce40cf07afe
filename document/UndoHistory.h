// The project's edits as steps that can be taken back and done again. A step holds the
// project's content before and after the edit, in parts as the project file writes them
// (the settings, each path), and the file moves the edit made in the project folder.
// Parts an edit left alone are shared by the states, so a step costs the texts of what it
// changed; the oldest steps go when the history outgrows its byte budget.
#pragma once

#include "model/FileJournal.h"
#include "model/ProjectFile.h"

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class vctUndoHistory : public vctFileJournal
{
public:
    // A step stores the texts of the parts it changed: some 60 kB for an edit of one path
    // of 20 points, so this holds about a thousand such steps (at least 20 that each
    // change every path of a project of 50 paths of 20 points).
    static constexpr size_t DEFAULT_BYTE_BUDGET = size_t(64) << 20;

    explicit vctUndoHistory(size_t byteBudget = DEFAULT_BYTE_BUDGET);
    // Deletes the files kept aside.
    ~vctUndoHistory() override;
    vctUndoHistory(const vctUndoHistory&) = delete;
    vctUndoHistory& operator=(const vctUndoHistory&) = delete;

    // A project became current with content `state`; `saved` when it is the file's.
    void Start(vctProjectState state, bool saved);
    // `state` was written to the project file.
    void MarkSaved(vctProjectState state);

    // The edit called `name` left the project at `state`. Nothing is recorded (false) when
    // the content is unchanged and no file moved. A step whose files could not be kept
    // aside cannot be taken back: it and every step before it are dropped, and
    // `notUndoable` (optional) is set.
    bool Record(const wxString& name, vctProjectState state, bool* notUndoable = nullptr);
    // The content the project holds now, as last recorded, undone or redone.
    const vctProjectState& Current() const { return m_current; }

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_steps.size(); }
    wxString UndoName() const;
    wxString RedoName() const;

    // Takes the last step back on disk and gives the content to restore; null when there
    // is nothing to undo or its files cannot be put back (`problem` then says why, and
    // the step and those before it are dropped).
    const vctProjectState* Undo(wxString* problem);
    const vctProjectState* Redo(wxString* problem);

    // The content now is the one last written to the project file.
    bool IsAtSaved() const;
    // What the texts of the steps take, each shared text once.
    size_t StoredBytes() const { return m_bytes; }
    size_t StepCount() const { return m_steps.size(); }

    bool TakeOut(const wxString& path) override;
    void BroughtIn(const wxString& path) override;
    void Moved(const wxString& from, const wxString& to) override;

private:
    using State = vctProjectState;
    struct Move
    {
        wxString from;
        wxString to;
    };
    struct Step
    {
        wxString name;
        State before;
        State after;
        std::vector<Move> moves; // in the order the edit made them
    };

    // A fresh place in the folder of kept files; empty when that folder cannot be made.
    wxString KeepPlace(const wxString& name);
    // Runs the moves (reversed when `back`); on a failure the ones made are undone and
    // `problem` names the file.
    bool RunMoves(const std::vector<Move>& moves, bool back, wxString* problem);
    // Forgets steps [first, last), deleting what they kept aside.
    void DropSteps(size_t first, size_t last);
    void DropRedo();
    void KeepWithinBudget();
    // Counts the texts of a state a step takes in / lets go of.
    void Hold(const State& state);
    void Release(const State& state);

    size_t m_budget;
    std::vector<Step> m_steps;
    size_t m_position = 0; // steps applied
    State m_current;
    State m_saved;
    bool m_started = false;
    bool m_hasSaved = false;
    // How many step states hold each text, and the bytes of the texts held.
    std::unordered_map<const std::string*, size_t> m_holders;
    size_t m_bytes = 0;
    std::vector<Move> m_pending;
    bool m_pendingLost = false; // a file of the coming step could not be kept aside
    wxString m_keepFolder;
    int m_keepCounter = 0;
};
