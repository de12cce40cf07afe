// The side pane with the points of every path, one tab per path (a vctPathListPage
// each), kept in step with the stage and the property panels through the change messages.
#pragma once

#include "model/ProjectContext.h"
#include "model/notify/Observer.h"
#include "ui/panels/PathListPage.h"
#include "ui/panels/PathPageEvent.h"

#include <wx/panel.h>

#include <vector>

class wxAuiNotebook;

class vctPathListPanel : public wxPanel, public Observer
{
public:
    vctPathListPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY);

    vctPathListPage* AddPage(const vctPath& path);
    vctPathListPage* FindPage(int pathIndex) const;
    vctPathListPage* GetPage(size_t position) const;
    size_t GetPageCount() const;
    wxAuiNotebook* GetNotebook() const { return m_notebook; }

    void Update(vctMsgProject message) override;
    void Update(vctMsgPathNameChange message) override;
    void Update(vctMsgEditPath message) override;
    using Observer::Update;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

private:
    void RemoveAllPages();
    // Destroys the page, removes its tab and selects the one before.
    void RemovePage(vctPathListPage* page);
    void RenumberTabs();
    void SelectTabOf(vctPathListPage* page);
    void AddLastPath();
    // The reactions to a message about one page's points; `page` is null when the
    // message's path has none.
    void ShowPointChange(vctPathListPage* page, const vctMsgEditPath& message);
    void SelectWholePath(vctPathListPage& page);
    void ClearAllSelections();
    // Runs `action` with each page the message's point map names, and its rows.
    template <typename Action>
    void ForEachNamedPage(const vctMsgEditPath& message, Action action);
    void OnRemovePage(vctPathPageEvent& event);
    void OnListItem(vctPathPageEvent& event);
    void OnChangeAnchor(vctPathPageEvent& event);

    vctProjectContext m_context;
    wxAuiNotebook* m_notebook = nullptr;
};
