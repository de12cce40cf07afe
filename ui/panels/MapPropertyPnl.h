// The properties of the project's map: its name, its size and the list of its paths with
// their locks, and the commands that add, delete and open a path.
#pragma once

#include "model/ProjectContext.h"
#include "ui/panels/PropertyPnlBase.h"

#include <memory>

class vctMapListCtrl;
class wxButton;
class wxImageList;
class wxListEvent;

namespace MapPropertyId
{
enum : int
{
    Name = 6033,
    PathList = 6048,
    AddPath = 6049,
    DeletePath = 6050,
    EditPath = 32510
};
}

class vctMapPropertyPnl : public vctPropertyPnlBase
{
public:
    static constexpr int LOCKED_IMAGE = 0;
    static constexpr int UNLOCKED_IMAGE = 1;

    vctMapPropertyPnl(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY);
    ~vctMapPropertyPnl() override;

    void CreateControls() override;
    void OnKillFocus(wxFocusEvent& event) override;
    virtual bool SetDataObject(const wxString& name, const wxSize& size, bool nameEditable);

    // The name field's text, trimmed, becomes the map's name (kind 18); an empty text puts
    // the current name back.
    void CommitName();
    void FillPathList();
    // Icon click on `row`: locks or unlocks its path (kinds 8, 9).
    void SetRowLocked(long row, bool locked);
    // Asks for panoramas (again while fewer than two are chosen) and makes a path of them
    // under a progress window with Cancel; true when a path was made (kind 6).
    bool AddPath();
    // The selected rows' paths, each after a question; stops at a locked one.
    void DeleteSelectedPaths();
    // Opens `row`'s path for editing (kind 26) unless it is locked; -1: the selected row.
    void EditPath(long row = -1);

    wxTextCtrl* GetNameField() const { return m_name; }
    wxTextCtrl* GetWidthField() const { return m_size.width; }
    wxTextCtrl* GetHeightField() const { return m_size.height; }
    vctMapListCtrl* GetPathList() const { return m_paths; }

    void Update(vctMsgMapChange message) override;
    using Observer::Update;

private:
    void SendPathMessage(std::int32_t kind, int pathIndex);
    void OnIconOn(wxListEvent& event);
    void OnIconOff(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnButton(wxCommandEvent& event);

    vctProjectContext m_context;
    wxTextCtrl* m_name = nullptr;
    SizeRows m_size{};
    vctMapListCtrl* m_paths = nullptr;
    std::unique_ptr<wxImageList> m_images;
};
