// The side panels and property panels in the main window, for tests that drive them
// through their controls: clicks on rows and buttons, typed fields, answered dialogs.
#pragma once

#include "base/FolderUtils.h"
#include "base/UserMessage.h"
#include "document/ProjectGlobals.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/ProgressDialog.h"
#include "ui/panels/MapPanel.h"
#include "ui/panels/MapPropertyPnl.h"
#include "ui/panels/PathListPanel.h"
#include "ui/panels/PathPropertyPnl.h"
#include "ui/panels/PointPropertyPnl.h"
#include "ui/panels/SkinPanel.h"
#include "ui/panels/SkinPropertyPnl.h"

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <functional>
#include <list>
#include <vector>

namespace paneltest
{
using AppPaths::Join;
using namespace frametest;

// Answers a message box with wxYES, wxNO, wxOK or wxCANCEL after checking its text.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    ExpectMessage(const wxString& text, int answer) : m_text(text), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), m_text);
        switch (m_answer)
        {
        case wxYES:
            return wxID_YES;
        case wxNO:
            return wxID_NO;
        case wxCANCEL:
            return wxID_CANCEL;
        default:
            return wxID_OK;
        }
    }

private:
    wxString m_text;
    int m_answer;
};

// Answers a file chooser for several files with all of `paths`, which must be every file
// of their folder: the toolkit offers no call that selects several files, so the
// chooser's own "select all" is used.
class ExpectFileChoices : public wxExpectModal<wxFileDialog>
{
public:
    explicit ExpectFileChoices(const wxArrayString& paths) : wxExpectModal<wxFileDialog>(paths[0], wxID_OK), m_paths(paths) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        using SelectAll = void (*)(void* chooser);
        const auto selectAll = reinterpret_cast<SelectAll>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_select_all"));
        EXPECT_NE(selectAll, nullptr);
        EXPECT_TRUE(dialog->HasFlag(wxFD_MULTIPLE));
        const auto chosenCount = [dialog] {
            wxArrayString chosen;
            dialog->GetPaths(chosen);
            return chosen.size();
        };
        // The folder is loaded once the first file is taken.
        dialog->SetPath(m_paths[0]);
        vcttest::WaitFor([&] { return chosenCount() == 1; }, 5000);
        const bool taken = vcttest::WaitFor(
            [&] {
                selectAll(dialog->GetHandle());
                return chosenCount() == m_paths.size();
            },
            5000);
        EXPECT_TRUE(taken) << "the file chooser did not take all files";
        return wxID_OK;
    }

private:
    wxArrayString m_paths;
};

inline void Press(wxCustomBmpButton* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << button->GetId();
    wxCommandEvent click(vctEVT_BMPBUTTON_CLICKED, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// What a list reports: `type` for `row`.
inline void ListReports(wxListCtrl* list, wxEventType type, long row)
{
    wxListEvent event(type, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = row;
    list->GetEventHandler()->ProcessEvent(event);
}

// A click on `row` as the list reports it: the row alone selected, then the event.
inline void ClickRow(vctListCtrlBase* list, long row)
{
    list->SetSuppressSelection(true);
    for (long other = 0; other < list->GetItemCount(); ++other)
        list->SetItemState(other, other == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    list->SetSuppressSelection(false);
    ListReports(list, wxEVT_LIST_ITEM_SELECTED, row);
}

// Typing into a field and leaving it.
inline void TypeAndLeave(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
    wxFocusEvent leave(wxEVT_KILL_FOCUS, field->GetId());
    leave.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(leave);
}

inline std::string ListRow(const wxListCtrl* list, long row)
{
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetItem(item);
    wxString text = wxString::Format("[%d]", item.GetImage());
    for (int column = 0; column < list->GetColumnCount(); ++column)
        text += "|" + list->GetItemText(row, column);
    return text.utf8_string();
}

// Every file under `folder`, relative to it.
inline std::vector<wxString> FilesUnder(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<wxString> relative;
    for (const wxString& file : files)
        relative.push_back(file.Mid(folder.length()));
    std::sort(relative.begin(), relative.end());
    return relative;
}

class PanelsTest : public FrameTest
{
protected:
    vctPathListPanel* PathList() const { return m_frame->GetPathListPanel(); }
    vctMapPanel* MapPanel() const { return m_frame->GetMapPanel(); }
    vctSkinPanel* SkinPanel() const { return m_frame->GetSkinPanel(); }

    template <typename Panel>
    Panel* Shown(vctPropertyKind kind) const
    {
        EXPECT_EQ(m_frame->GetPropertyPanelKind(), kind);
        return dynamic_cast<Panel*>(m_frame->GetPropertyPanel());
    }

    // The map property panel, as a click on the map row shows it.
    vctMapPropertyPnl* ShowMapProperties()
    {
        ClickRow(MapPanel()->GetList(), 0);
        return Shown<vctMapPropertyPnl>(PROPERTY_KIND_MAP);
    }

    // The path property panel of the map's path at `position`, through "Edit Path".
    vctPathPropertyPnl* ShowPathProperties(int position)
    {
        vctMapPropertyPnl* map = ShowMapProperties();
        ClickRow(map->GetPathList(), position);
        PressButton(map, MapPropertyId::EditPath);
        return Shown<vctPathPropertyPnl>(PROPERTY_KIND_PATH);
    }

    // A path made through "Add Path" from `count` panoramas in a folder of their own.
    vctPath* AddPathOf(int count)
    {
        vcttest::TempDir& folder = m_moreSources.emplace_back();
        const wxArrayString panoramas = WritePanoramas(folder.Path(), count);
        vctMapPropertyPnl* map = ShowMapProperties();
        wxTEST_DIALOG(PressButton(map, MapPropertyId::AddPath), ExpectFileChoices(panoramas));
        vcttest::PumpEvents(50);
        return GetProjectMap()->GetPaths().back().get();
    }

    // What the window shows of the project: the map row, every tab with its rows, the
    // marked skin.
    std::vector<std::string> ShownRows() const
    {
        std::vector<std::string> rows;
        for (long row = 0; row < MapPanel()->GetList()->GetItemCount(); ++row)
            rows.push_back("map " + ListRow(MapPanel()->GetList(), row));
        for (size_t position = 0; position < PathList()->GetPageCount(); ++position)
        {
            rows.push_back("tab " + PathList()->GetNotebook()->GetPageText(position).utf8_string());
            const vctListCtrl* list = PathList()->GetPage(position)->GetList();
            for (long row = 0; row < list->GetItemCount(); ++row)
                rows.push_back(ListRow(list, row));
        }
        for (long row = 0; row < SkinPanel()->GetList()->GetItemCount(); ++row)
            rows.push_back("skin " + ListRow(SkinPanel()->GetList(), row));
        return rows;
    }

    wxString ProjectFile() const { return Current()->GetFilename(); }
    wxString ProjectFolder() const { return ProjectFolderOf(ProjectFile()); }

    std::list<vcttest::TempDir> m_moreSources;
};
}
