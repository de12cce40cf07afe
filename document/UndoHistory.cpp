/*
 * Keeps an undo and redo list of project states together with the file moves each edit made. While
 * an edit runs, the file journal callbacks collect moves in m_pending; Record then seals them into
 * a step together with the states before and after. Files an edit takes out are moved into a
 * private temporary folder instead of being deleted, so Undo can run a step's moves backwards and
 * Redo forwards. Texts shared between states are counted once through m_holders, and the oldest
 * steps are dropped while that count is over the budget.
 */
#include "document/UndoHistory.h"

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <stdlib.h>

namespace
{
bool Exists(const wxString& path)
{
    // NO_FOLLOW makes a dangling link count as present, so a move never lands on top of it.
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

bool Remove(const wxString& path)
{
    return wxFileName::DirExists(path) ? FolderRemove(path) : wxRemoveFile(path);
}

// One rename where the file system allows it, else a copy and a removal.
bool MovePath(const wxString& from, const wxString& to)
{
    const wxString parent = wxFileName(to).GetPath();
    // The target's parent is made first, because a keep place is a fresh numbered subfolder that
    // does not exist yet.
    if (!wxFileName::DirExists(parent) && !wxFileName::Mkdir(parent, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    if (wxRename(from, to) == 0)
        return true;
    if (wxFileName::DirExists(from))
        return FolderMove(from, to);
    // A copy and then a removal for a file that a rename cannot move, such as one across file
    // systems; if the copy fails, the source stays.
    return CopyToNewFile(from, to, false) && wxRemoveFile(from);
}
}

vctUndoHistory::vctUndoHistory(size_t byteBudget) : m_budget(byteBudget) {}

vctUndoHistory::~vctUndoHistory()
{
    // Dropping every step deletes what the steps kept aside before the folder itself goes.
    DropSteps(0, m_steps.size());
    if (!m_keepFolder.empty())
        FolderRemove(m_keepFolder);
}

void vctUndoHistory::Start(vctProjectState state, bool saved)
{
    // Start forgets everything, including moves collected for an edit not yet recorded.
    DropSteps(0, m_steps.size());
    m_pending.clear();
    m_pendingLost = false;
    m_current = std::move(state);
    m_started = true;
    m_saved = m_current;
    m_hasSaved = saved;
}

void vctUndoHistory::MarkSaved(vctProjectState state)
{
    // An edit nobody recorded is a step of its own, so the saved content is reached again.
    Record(_("Edit"), std::move(state));
    m_saved = m_current;
    m_hasSaved = true;
}

bool vctUndoHistory::Record(const wxString& name, vctProjectState state, bool* notUndoable)
{
    if (m_started && m_current == state && m_pending.empty() && !m_pendingLost)
        return false;
    // The first record only sets the base content; after a lost file the earlier steps go, because
    // undoing past this edit would need that file.
    if (!m_started || m_pendingLost)
    {
        // Nothing before this content can be reached again.
        DropSteps(0, m_steps.size());
        m_pending.clear();
        if (m_pendingLost && notUndoable)
            *notUndoable = true;
        m_pendingLost = false;
        m_current = std::move(state);
        m_started = true;
        return true;
    }
    // A new edit makes the undone steps unreachable, so they and their kept files go first.
    DropRedo();
    m_steps.push_back(Step{name, m_current, state, std::move(m_pending)});
    Hold(m_steps.back().before);
    Hold(m_steps.back().after);
    m_pending.clear();
    m_position = m_steps.size();
    m_current = std::move(state);
    // Trimming runs after the push and keeps at least one step, so the new step stays even when it
    // alone is over budget.
    KeepWithinBudget();
    return true;
}

wxString vctUndoHistory::UndoName() const
{
    // With 3 steps and 2 applied, undo names index 1 and redo names index 2.
    return CanUndo() ? m_steps[m_position - 1].name : wxString();
}

wxString vctUndoHistory::RedoName() const
{
    return CanRedo() ? m_steps[m_position].name : wxString();
}

const vctProjectState* vctUndoHistory::Undo(wxString* problem)
{
    if (!CanUndo())
        return nullptr;
    const Step& step = m_steps[m_position - 1];
    // Moves run in reverse order and direction; if its files cannot be put back, this step and all
    // earlier ones are dropped, since they could only be reached through it.
    if (!RunMoves(step.moves, true, problem))
    {
        DropSteps(0, m_position);
        return nullptr;
    }
    --m_position;
    m_current = step.before;
    return &m_current;
}

const vctProjectState* vctUndoHistory::Redo(wxString* problem)
{
    if (!CanRedo())
        return nullptr;
    const Step& step = m_steps[m_position];
    if (!RunMoves(step.moves, false, problem))
    {
        // A failed redo leaves this step and all later ones unreachable, so they go; undo stays
        // possible.
        DropRedo();
        return nullptr;
    }
    ++m_position;
    m_current = step.after;
    return &m_current;
}

bool vctUndoHistory::IsAtSaved() const
{
    return m_hasSaved && m_started && m_saved == m_current;
}

void vctUndoHistory::Hold(const State& state)
{
    const auto hold = [this](const vctProjectState::Text& text) {
        // The first holder of a text adds its size and later holders only raise the count; two
        // steps sharing one 5 kB text add 5 kB once.
        if (text && m_holders[text.get()]++ == 0)
            m_bytes += text->size();
    };
    hold(state.settings);
    for (const auto& path : state.paths)
        hold(path.second);
}

void vctUndoHistory::Release(const State& state)
{
    const auto release = [this](const vctProjectState::Text& text) {
        if (!text)
            return;
        const auto holder = m_holders.find(text.get());
        if (holder != m_holders.end() && --holder->second == 0)
        {
            m_bytes -= text->size();
            m_holders.erase(holder);
        }
    };
    release(state.settings);
    for (const auto& path : state.paths)
        release(path.second);
}

bool vctUndoHistory::TakeOut(const wxString& path)
{
    // The file moves to a fresh keep place and the move is recorded; without a place, or if the
    // move fails, the file is deleted and the coming step is marked lost.
    const wxString place = KeepPlace(wxFileName(path).GetFullName());
    if (!place.empty() && MovePath(path, place))
    {
        m_pending.push_back(Move{path, place});
        return true;
    }
    VctLogMessage("could not keep aside for undo, removed: " + path);
    m_pendingLost = true;
    return Remove(path);
}

void vctUndoHistory::BroughtIn(const wxString& path)
{
    // Nothing moves now: the new file is recorded as if it came in from a keep place, so undo
    // moves it out there and redo moves it back.
    const wxString place = KeepPlace(wxFileName(path).GetFullName());
    if (place.empty())
        m_pendingLost = true;
    else
        m_pending.push_back(Move{place, path});
}

void vctUndoHistory::Moved(const wxString& from, const wxString& to)
{
    m_pending.push_back(Move{from, to});
}

wxString vctUndoHistory::KeepPlace(const wxString& name)
{
    if (m_keepFolder.empty())
    {
        // mkdtemp replaces the trailing Xs and makes the folder for its owner only; it is made
        // once and reused for the object's life.
        wxCharBuffer pattern = AppPaths::Join(wxFileName::GetTempDir(), "vistacraft-undo-XXXXXX").fn_str();
        if (!mkdtemp(pattern.data()))
        {
            VctLogMessage("no folder for the files of undo");
            return wxString();
        }
        m_keepFolder = wxString(pattern.data(), *wxConvFileName);
    }
    // A counter subfolder keeps files of the same name apart: keep/0/a.png and keep/1/a.png.
    return AppPaths::Join(AppPaths::Join(m_keepFolder, wxString::Format("%d", m_keepCounter++)), name);
}

bool vctUndoHistory::RunMoves(const std::vector<Move>& moves, bool back, wxString* problem)
{
    std::vector<Move> done;
    const auto run = [&](const wxString& from, const wxString& to) {
        // A move fails when its source is gone, its target is taken or the move itself fails; the
        // moves already made are then reversed, newest first.
        if (!Exists(from) || Exists(to) || !MovePath(from, to))
        {
            if (problem)
                *problem = Exists(from) ? to : from;
            for (auto made = done.rbegin(); made != done.rend(); ++made)
                MovePath(made->to, made->from);
            return false;
        }
        done.push_back(Move{from, to});
        return true;
    };
    if (back)
    {
        for (auto move = moves.rbegin(); move != moves.rend(); ++move)
            if (!run(move->to, move->from))
                return false;
        return true;
    }
    for (const Move& move : moves)
        if (!run(move.from, move.to))
            return false;
    return true;
}

void vctUndoHistory::DropSteps(size_t first, size_t last)
{
    if (first >= last)
        return;
    // What a step kept aside lies at the end its files are at now.
    for (size_t index = first; index < last; ++index)
        for (const Move& move : m_steps[index].moves)
        {
            // For applied steps the kept files sit at each move's target, for undone steps at its
            // source; only paths inside the keep folder are deleted.
            const wxString& now = index < m_position ? move.to : move.from;
            if (!m_keepFolder.empty() && now.StartsWith(m_keepFolder + "/") && Exists(now))
                Remove(now);
        }
    for (size_t index = first; index < last; ++index)
    {
        Release(m_steps[index].before);
        Release(m_steps[index].after);
    }
    m_steps.erase(m_steps.begin() + first, m_steps.begin() + last);
    // The position keeps pointing past the same applied steps: dropping [0,2) at position 5 gives
    // 3, and dropping [3,6) at position 4 gives 3.
    if (m_position >= last)
        m_position -= last - first;
    else if (m_position > first)
        m_position = first;
}

void vctUndoHistory::DropRedo()
{
    DropSteps(m_position, m_steps.size());
}

void vctUndoHistory::KeepWithinBudget()
{
    // The oldest step goes first, one at a time.
    while (m_steps.size() > 1 && StoredBytes() > m_budget)
        DropSteps(0, 1);
}
