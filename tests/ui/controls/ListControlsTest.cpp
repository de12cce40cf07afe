/*
 * Tests for the list controls and the icon picker. Each list gets a three-icon image list and rows
 * carrying item data 100 + row. Clicks are sent to the rows' child window at points found with the
 * list's own hit test, and the events that reach the host frame are recorded. The list tests check
 * icon toggles, activation, selection reported again or held back, swallowed list events, F2
 * editing, row swaps and the row helpers. The picker tests check the grid's layout and the event
 * sent when a row is clicked.
 */
#include "tests/support/TestSupport.h"
#include "tests/ui/ControlTestHelpers.h"

#include "model/IconLib.h"
#include "ui/controls/IconPicker.h"
#include "ui/controls/ListCtrls.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include <memory>
#include <vector>

using controltest::Centre;
using controltest::HostFrame;
using controltest::Recorder;
using controltest::SendMouse;
using controltest::Settle;

namespace
{
wxBitmap Square(const wxColour& colour)
{
    // Clearing a memory DC with a brush of the colour fills the whole bitmap, so each image-list
    // entry is one solid colour.
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap is taken out of the DC before it is returned, so the returned copy is no longer
    // selected into a device context.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Three 16 x 16 icons: 0, 1 and 2 (the hotspot mark).
void GiveImages(wxListCtrl* list)
{
    // The unique_ptr owns the list until release hands it to AssignImageList, which makes the list
    // control its owner. Adding in this order gives red index 0, green 1 and blue 2.
    auto images = std::make_unique<wxImageList>(16, 16);
    images->Add(Square(*wxRED));
    images->Add(Square(*wxGREEN));
    images->Add(Square(*wxBLUE));
    list->AssignImageList(images.release(), wxIMAGE_LIST_SMALL);
}

// Rows "Row 0", "Row 1", ... with icon 1 and item data 100 + row.
void FillRows(wxListCtrl* list, int count)
{
    for (int row = 0; row < count; ++row)
    {
        // Every row starts with icon 1, so a test that wants another icon on a row sets it
        // afterwards.
        list->InsertItem(row, wxString::Format("Row %d", row), 1);
        list->SetItemData(row, 100 + row);
    }
}

// The window of the rows: it gets the mouse input and hands it to the list first.
wxWindow* RowsWindow(wxListCtrl* list)
{
    // The helpers below send all mouse input to this first child, so it must be the window whose
    // coordinates RowRect produces.
    return list->GetChildren().GetFirst()->GetData();
}

// The row's rectangle in the coordinates of the rows' window (the list's rectangles
// include the header, its hit test and its mouse input do not).
wxRect RowRect(wxListCtrl* list, long row)
{
    wxRect rect;
    EXPECT_TRUE(list->GetItemRect(row, rect));
    // Subtracting the rows window's position moves the rectangle into that window's coordinates.
    // For example, with the rows window at (0, 20) under a header, a row reported at y = 20 lands
    // at y = 0.
    rect.Offset(-RowsWindow(list)->GetPosition());
    return rect;
}

// The middle one of the row's points where the list's own hit test reports `flag`.
wxPoint PointOn(wxListCtrl* list, long row, int flag)
{
    const wxRect rect = RowRect(list, row);
    std::vector<wxPoint> found;
    // Every pixel of the row is tried, and a point counts only if the hit test names this row and
    // its flags include the wanted part.
    for (int y = rect.y; y <= rect.GetBottom(); ++y)
    {
        for (int x = rect.x; x <= rect.GetRight(); ++x)
        {
            int flags = 0;
            if (list->HitTest(wxPoint(x, y), flags) == row && (flags & flag))
                found.emplace_back(x, y);
        }
    }
    // When the part is missing, the test fails but still gets a point, so it can run on and report
    // further failures.
    if (found.empty())
    {
        ADD_FAILURE() << "no part " << flag << " on row " << row;
        return rect.GetTopLeft();
    }
    // The points were collected row by row, left to right, so the middle one lies inside the part
    // rather than on its edge. With 30 points found, index 15 is returned.
    return found[found.size() / 2];
}

wxPoint IconOf(wxListCtrl* list, long row)
{
    return PointOn(list, row, wxLIST_HITTEST_ONITEMICON);
}

wxPoint LabelOf(wxListCtrl* list, long row)
{
    return PointOn(list, row, wxLIST_HITTEST_ONITEMLABEL);
}

// A press and release on the list's rows, then the queued events.
void ClickRow(wxListCtrl* list, const wxPoint& at)
{
    // Settle runs after the click so that events the list posts, instead of sending at once, reach
    // the recorders before the caller checks them.
    controltest::Click(RowsWindow(list), at);
    Settle();
}

// What the toolkit sees of a double click: press, release, double click, release.
void DoubleClickRow(wxListCtrl* list, const wxPoint& at)
{
    // The first press and release come from ClickRow; the double click and second release follow
    // in the order the toolkit delivers them.
    ClickRow(list, at);
    SendMouse(RowsWindow(list), wxEVT_LEFT_DCLICK, at);
    SendMouse(RowsWindow(list), wxEVT_LEFT_UP, at);
    Settle();
}

std::vector<long> Indices(const std::vector<wxListEvent>& events)
{
    std::vector<long> indices;
    for (const wxListEvent& event : events)
        indices.push_back(event.GetIndex());
    return indices;
}

// The event types that reach the parent, in order, among ON, OFF and item selected.
class ToggleLog
{
public:
    explicit ToggleLog(wxWindow* parent)
    {
        // Handlers are bound on the parent, so only toggle events that propagate up from the list
        // are logged, each as a copy.
        parent->Bind(vctEVT_LIST_ICON_ON, &ToggleLog::OnEvent, this);
        parent->Bind(vctEVT_LIST_ICON_OFF, &ToggleLog::OnEvent, this);
    }
    std::vector<wxListEvent> events;
    // at() throws when the index is past the log's end, so a missing event fails the test instead
    // of reading out of range.
    bool IsOn(size_t index) const { return events.at(index).GetEventType() == vctEVT_LIST_ICON_ON; }

private:
    void OnEvent(wxListEvent& event) { events.push_back(event); }
};
}

// ---- vctMapListCtrl ----

TEST(MapListCtrl, IconClicksAlternateOnOffOnAcrossRows)
{
    HostFrame frame;
    auto* list = new vctMapListCtrl(frame.Get(), 6048, wxPoint(0, 0), wxSize(250, 100),
                                    wxLC_SMALL_ICON | wxLC_SINGLE_SEL);
    GiveImages(list);
    FillRows(list, 3);
    // The log is made after the rows exist, and Settle clears any queued events before the clicks
    // begin.
    ToggleLog toggles(frame.Get());
    Settle();

    ClickRow(list, IconOf(list, 0));
    ClickRow(list, IconOf(list, 2));
    ClickRow(list, IconOf(list, 0));
    // The toggle state is not kept per row: row 0, row 2, then row 0 again give ON, OFF, ON.
    ASSERT_EQ(toggles.events.size(), 3u);
    EXPECT_TRUE(toggles.IsOn(0));
    EXPECT_FALSE(toggles.IsOn(1));
    EXPECT_TRUE(toggles.IsOn(2));
    EXPECT_EQ(Indices(toggles.events), (std::vector<long>{0, 2, 0}));
    // Row 2's data is 100 + 2, set by FillRows, and the event also carries its text and icon.
    EXPECT_EQ(toggles.events[1].GetData(), 102u) << "the map list carries the row's item";
    EXPECT_EQ(toggles.events[1].GetText(), "Row 2");
    EXPECT_EQ(toggles.events[1].GetImage(), 1);
    EXPECT_EQ(toggles.events[1].GetId(), 6048);
    EXPECT_EQ(toggles.events[1].GetEventObject(), list);

    // A click on the label toggles nothing.
    ClickRow(list, LabelOf(list, 1));
    EXPECT_EQ(toggles.events.size(), 3u);
    EXPECT_FALSE(list->GetIconToggle());
}

TEST(MapListCtrl, DoubleClickOnlyOnALabelActivates)
{
    HostFrame frame;
    auto* list = new vctMapListCtrl(frame.Get(), wxID_ANY, wxPoint(0, 0), wxSize(250, 100),
                                    wxLC_SMALL_ICON | wxLC_SINGLE_SEL);
    GiveImages(list);
    FillRows(list, 2);
    Recorder<wxListEvent> activated(frame.Get(), wxEVT_LIST_ITEM_ACTIVATED);
    Settle();

    DoubleClickRow(list, IconOf(list, 0));
    // A double click on the icon gives no activation; only the toggle clicks act there.
    EXPECT_TRUE(activated.events.empty()) << "on the icon: swallowed";

    // The suppression flag is set right before a lone double click to show that the double click
    // itself clears it.
    list->SetSuppressSelection(true);
    SendMouse(RowsWindow(list), wxEVT_LEFT_DCLICK, IconOf(list, 0));
    EXPECT_FALSE(list->IsSelectionSuppressed()) << "a double click clears the flag";

    DoubleClickRow(list, LabelOf(list, 1));
    ASSERT_EQ(activated.events.size(), 1u);
    EXPECT_EQ(activated.events[0].GetIndex(), 1);
}

// ---- selection reported again, and suppressed ----

TEST(ListCtrls, ClickOnTheSelectedRowReportsItAgain)
{
    HostFrame frame;
    // Row 1 is already selected on both lists, so a plain list control would report nothing for a
    // click on it. These controls are expected to report it once more.
    auto* custom = new vctCustomListCtrl(frame.Get(), 6060, wxPoint(0, 0), wxSize(250, 120), wxLC_REPORT);
    auto* points = new vctListCtrl(frame.Get(), 6024, wxPoint(260, 0), wxSize(250, 120), wxLC_REPORT);
    for (vctListCtrlBase* list : std::initializer_list<vctListCtrlBase*>{custom, points})
    {
        list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 120);
        GiveImages(list);
        FillRows(list, 3);
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    Recorder<wxListEvent> selected(frame.Get(), wxEVT_LIST_ITEM_SELECTED);
    Settle();

    for (vctListCtrlBase* list : std::initializer_list<vctListCtrlBase*>{custom, points})
    {
        selected.events.clear();
        ClickRow(list, LabelOf(list, 1));
        ASSERT_EQ(selected.events.size(), 1u) << list->GetId();
        EXPECT_EQ(selected.events[0].GetIndex(), 1);
        // The event object and data show the event came from the clicked list and its row 1 (data
        // 101).
        EXPECT_EQ(selected.events[0].GetEventObject(), list);
        EXPECT_EQ(selected.events[0].GetText(), "Row 1");
        EXPECT_EQ(selected.events[0].GetData(), 101u);
    }
}

TEST(ListCtrls, SuppressedSelectionReportsNothingUntilTheNextPress)
{
    HostFrame frame;
    auto* map = new vctMapListCtrl(frame.Get(), wxID_ANY, wxPoint(0, 0), wxSize(250, 100), wxLC_SMALL_ICON);
    auto* points = new vctListCtrl(frame.Get(), wxID_ANY, wxPoint(0, 110), wxSize(250, 120), wxLC_REPORT);
    auto* wizard = new vctSmallTextListCtrl(frame.Get(), wxID_ANY, wxPoint(260, 0), wxSize(250, 120), wxLC_REPORT);
    for (vctListCtrlBase* list : std::initializer_list<vctListCtrlBase*>{map, points, wizard})
    {
        // The map list is in small-icon view and gets no column; only the report-view lists need
        // one.
        if (list->InReportView())
            list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 120);
        GiveImages(list);
        FillRows(list, 3);
    }
    Recorder<wxListEvent> selected(frame.Get(), wxEVT_LIST_ITEM_SELECTED);
    Settle();

    for (vctListCtrlBase* list : std::initializer_list<vctListCtrlBase*>{map, points, wizard})
    {
        selected.events.clear();
        list->SetSuppressSelection(true);
        // Selecting rows from code while the flag is set must report nothing to the parent.
        list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Settle();
        EXPECT_TRUE(selected.events.empty()) << list->GetId();
        list->SetSuppressSelection(false);
        // Once the flag is cleared, the same kind of selection change reaches the parent again.
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Settle();
        EXPECT_FALSE(selected.events.empty()) << list->GetId() << ": reported once the flag is off";
    }

    // A press clears the flag of the map and point lists, not of the wizard's list.
    for (vctListCtrlBase* list : std::initializer_list<vctListCtrlBase*>{map, points, wizard})
    {
        // The flag is set on each list, then a press on its row 0 label shows which kinds clear it
        // on a mouse press.
        list->SetSuppressSelection(true);
        ClickRow(list, LabelOf(list, 0));
    }
    EXPECT_FALSE(map->IsSelectionSuppressed());
    EXPECT_FALSE(points->IsSelectionSuppressed());
    EXPECT_TRUE(wizard->IsSelectionSuppressed());
}

// ---- vctListCtrl ----

namespace
{
// The point list of a path: label, hotspot icon column, then texts.
vctListCtrl* MakePointList(wxWindow* parent, long style = wxLC_REPORT | wxLC_EDIT_LABELS)
{
    auto* list = new vctListCtrl(parent, 6024, wxPoint(0, 0), wxSize(400, 150), style);
    // The point list's layout: the right-aligned label column, a narrow column 1 for the hotspot
    // image, then the type and name texts.
    list->InsertColumn(0, "Point Name", wxLIST_FORMAT_RIGHT, 100);
    list->InsertColumn(1, "", wxLIST_FORMAT_LEFT, 20);
    list->InsertColumn(2, "Image Type", wxLIST_FORMAT_LEFT, 80);
    list->InsertColumn(3, "Image Name", wxLIST_FORMAT_LEFT, 80);
    GiveImages(list);
    FillRows(list, 3);
    for (long row = 0; row < 3; ++row)
    {
        list->SetItem(row, 2, "Spherical");
        list->SetItem(row, 3, wxString::Format("scene%ld.jpg", row));
        // -1 leaves column 1 without an image on every row; SwapRows later checks that a hotspot
        // image there moves with its row.
        list->SetItemColumnImage(row, 1, -1);
    }
    return list;
}
}

TEST(PointListCtrl, IconClickTogglesWithTheRowIndexOnly)
{
    HostFrame frame;
    vctListCtrl* list = MakePointList(frame.Get());
    // Row 1 is given icon 0 in place of the default icon 1, and the toggle clicks below land on
    // this row.
    list->SetItemImage(1, 0);
    ToggleLog toggles(frame.Get());
    Recorder<wxListEvent> selected(frame.Get(), wxEVT_LIST_ITEM_SELECTED);
    Settle();

    ClickRow(list, IconOf(list, 1));
    ClickRow(list, IconOf(list, 1));
    ASSERT_EQ(toggles.events.size(), 2u);
    EXPECT_TRUE(toggles.IsOn(0));
    EXPECT_FALSE(toggles.IsOn(1));
    EXPECT_EQ(toggles.events[0].GetIndex(), 1);
    // Unlike the map list, the point list's toggle event carries the index without the row's text.
    EXPECT_TRUE(toggles.events[0].GetText().empty()) << "only the index";

    // Below the rows: swallowed, no selection change reaches the parent.
    selected.events.clear();
    const wxRect last = RowRect(list, 2);
    // Twenty pixels below the last row's bottom hits no row at all.
    ClickRow(list, wxPoint(last.x + 10, last.GetBottom() + 20));
    EXPECT_TRUE(selected.events.empty());
}

TEST(PointListCtrl, ListEventsThatAreSwallowed)
{
    HostFrame frame;
    vctListCtrl* list = MakePointList(frame.Get());
    auto* map = new vctMapListCtrl(frame.Get(), wxID_ANY, wxPoint(0, 200), wxSize(250, 100), wxLC_SMALL_ICON);
    FillRows(map, 2);
    Recorder<wxListEvent> deleted(frame.Get(), wxEVT_LIST_DELETE_ITEM);
    Recorder<wxListEvent> deletedAll(frame.Get(), wxEVT_LIST_DELETE_ALL_ITEMS);
    Recorder<wxListEvent> columnClicks(frame.Get(), wxEVT_LIST_COL_CLICK);
    Recorder<wxListEvent> beginEdit(frame.Get(), wxEVT_LIST_BEGIN_LABEL_EDIT);
    Recorder<wxListEvent> endEdit(frame.Get(), wxEVT_LIST_END_LABEL_EDIT);

    // Each swallowed event type is triggered once: single and full deletion, a column click
    // processed straight on the list, and a label edit begun and ended.
    list->DeleteItem(0);
    list->DeleteAllItems();
    map->DeleteItem(0);
    wxListEvent columnClick(wxEVT_LIST_COL_CLICK, list->GetId());
    columnClick.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(columnClick);
    FillRows(list, 1);
    list->EditLabel(0);
    list->EndEditLabel(false);
    Settle();

    EXPECT_TRUE(deleted.events.empty());
    EXPECT_TRUE(deletedAll.events.empty());
    EXPECT_TRUE(columnClicks.events.empty());
    EXPECT_TRUE(beginEdit.events.empty());
    // Of all these events, only the end of the label edit reaches the frame's recorder.
    EXPECT_EQ(endEdit.events.size(), 1u) << "the end of an edit goes on to the panel";
}

TEST(PointListCtrl, F2EditsEverySelectedRowInTurn)
{
    HostFrame frame;
    vctListCtrl* list = MakePointList(frame.Get());
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The recorders are bound on the list itself, so they see edit events before the list's own
    // handling.
    Recorder<wxListEvent> begun(list, wxEVT_LIST_BEGIN_LABEL_EDIT);
    Recorder<wxListEvent> ended(list, wxEVT_LIST_END_LABEL_EDIT);
    Settle();

    auto pressF2 = [&] {
        // F2 arrives as a char event processed by the list's own handler, the way a key press
        // would reach it.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = WXK_F2;
        key.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(key);
        Settle();
    };
    list->Disable();
    pressF2();
    // While disabled, F2 begins no edit.
    EXPECT_TRUE(begun.events.empty()) << "a disabled list edits nothing";

    list->Enable();
    pressF2();
    // Each selected row gets an edit in index order, 0 then 2, and row 1 is skipped because it is
    // not selected.
    ASSERT_EQ(begun.events.size(), 2u);
    EXPECT_EQ(begun.events[0].GetIndex(), 0);
    EXPECT_EQ(begun.events[1].GetIndex(), 2);
    // One editor at a time: the first edit was cancelled when the second began.
    ASSERT_EQ(ended.events.size(), 1u);
    EXPECT_EQ(ended.events[0].GetIndex(), 0);
    EXPECT_TRUE(ended.events[0].IsEditCancelled());
    ASSERT_NE(list->GetEditControl(), nullptr);
    EXPECT_EQ(list->GetEditControl()->GetValue(), "Row 2");
    // Cancelling the open editor leaves no edit control running when the test's frame is torn
    // down.
    list->EndEditLabel(true);
}

TEST(PointListCtrl, SwapRowsMovesEverythingButTheRowPositions)
{
    HostFrame frame;
    vctListCtrl* list = MakePointList(frame.Get());
    // Row 0 gets the hotspot image in column 1, icon 1 and the selection, and row 1 gets icon 0,
    // so every swapped property is different between the two rows.
    list->SetItemColumnImage(0, 1, vctListCtrl::HOTSPOT_IMAGE);
    list->SetItemImage(0, 1);
    list->SetItemImage(1, 0);
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

    auto columnImage = [&](long row, int column) {
        wxListItem item;
        item.SetId(row);
        item.SetColumn(column);
        item.SetMask(wxLIST_MASK_IMAGE);
        list->GetItem(item);
        return item.GetImage();
    };

    ASSERT_TRUE(list->SwapRows(0, 1));
    EXPECT_EQ(list->GetCellText(0, 0), "Row 1");
    EXPECT_EQ(list->GetCellText(1, 0), "Row 0");
    EXPECT_EQ(list->GetItemData(0), 101u);
    EXPECT_EQ(list->GetItemData(1), 100u);
    EXPECT_EQ(columnImage(0, 0), 0);
    EXPECT_EQ(columnImage(1, 0), 1);
    EXPECT_EQ(list->GetCellText(0, 3), "scene1.jpg");
    EXPECT_EQ(list->GetCellText(1, 3), "scene0.jpg");
    EXPECT_EQ(columnImage(1, 1), vctListCtrl::HOTSPOT_IMAGE) << "the hotspot mark goes with its row";
    EXPECT_EQ(columnImage(0, 1), -1);
    // The selection follows the contents, not the position: the selected row 0 content is now row
    // 1.
    EXPECT_TRUE(list->IsSelected(1));
    EXPECT_FALSE(list->IsSelected(0));

    // Index 3 is one past the three rows and -1 lies below them; both swaps must fail.
    EXPECT_FALSE(list->SwapRows(0, 3));
    EXPECT_FALSE(list->SwapRows(-1, 0));
    EXPECT_EQ(list->GetCellText(0, 0), "Row 1") << "a refused swap changes nothing";
}

TEST(PointListCtrl, RowHelpers)
{
    HostFrame frame;
    vctListCtrl* list = MakePointList(frame.Get(), wxLC_REPORT);
    for (long row = 0; row < 3; ++row)
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->DeselectAllBut(1);
    EXPECT_FALSE(list->IsSelected(0));
    EXPECT_TRUE(list->IsSelected(1));
    EXPECT_FALSE(list->IsSelected(2));
    list->DeselectAll();
    EXPECT_FALSE(list->IsSelected(1));
    EXPECT_TRUE(list->IsValidRow(2));
    EXPECT_FALSE(list->IsValidRow(3));
    EXPECT_FALSE(list->IsValidRow(-1));
    EXPECT_EQ(list->GetCellText(2, 2), "Spherical");
    // Asking for row 7, which does not exist, gives an empty string and no failure.
    EXPECT_EQ(list->GetCellText(7, 2), "");
}

// ---- icon picker ----

namespace
{
// One icon folder's three pictures, each of its own colour.
std::unique_ptr<vctIconLibData> MakeIcon(const vcttest::TempDir& dir, const wxString& name)
{
    wxString paths[3];
    const wxString states[3] = {"normal", "over", "down"};
    for (int k = 0; k < 3; ++k)
    {
        paths[k] = dir.File(name + "_" + states[k] + ".png");
        wxImage image(40, 40);
        // Red is 0, 60 and 120 for normal, over and down, so each state's picture has its own
        // colour.
        image.SetRGB(wxRect(0, 0, 40, 40), 60 * k, 100, 200);
        EXPECT_TRUE(image.SaveFile(paths[k], wxBITMAP_TYPE_PNG));
    }
    return std::make_unique<vctIconLibData>(paths[0], paths[1], paths[2], true,
                                            wxSize(ICON_PICKER_SIZE, ICON_PICKER_SIZE), wxIMAGE_QUALITY_NORMAL);
}
}

TEST(IconPicker, GridShowsEveryIconInItsOwnRow)
{
    vcttest::TempDir dir;
    std::vector<std::unique_ptr<vctIconLibData>> icons;
    icons.push_back(MakeIcon(dir, "arrow"));
    icons.push_back(MakeIcon(dir, "info"));
    HostFrame frame;
    auto* picker = new vctSimpleTransientPopup(frame.Get(), icons, wxSize(170, 200));

    vctBitmapGrid* grid = picker->GetGrid();
    // The grid has one row per icon, two here, and one column per state, with no row labels and
    // whole-row selection.
    EXPECT_EQ(grid->GetId(), 30212);
    EXPECT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetNumberCols(), 3);
    EXPECT_EQ(grid->GetColLabelValue(0), "Normal");
    EXPECT_EQ(grid->GetColLabelValue(1), "Over");
    EXPECT_EQ(grid->GetColLabelValue(2), "Down");
    EXPECT_EQ(grid->GetRowLabelSize(), 0);
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_TRUE(grid->GetSelectionMode() == wxGrid::wxGridSelectRows);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->GetColSize(column), 50);
    EXPECT_EQ(grid->GetRowSize(1), 50);
    EXPECT_EQ(grid->GetSize().x, 170);
    const wxBitmap* over = grid->GetCellBitmap(1, 1);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetSize(), wxSize(ICON_PICKER_SIZE, ICON_PICKER_SIZE));
    // Row 2 is past the two icons' rows, so no bitmap is stored for it.
    EXPECT_EQ(grid->GetCellBitmap(2, 0), nullptr);
    picker->Destroy();
}

TEST(IconPicker, ClickOnARowSendsItsPathsAndCloses)
{
    vcttest::TempDir dir;
    std::vector<std::unique_ptr<vctIconLibData>> icons;
    icons.push_back(MakeIcon(dir, "arrow"));
    icons.push_back(MakeIcon(dir, "info"));
    const wxString infoPaths[3] = {icons[1]->GetNormalPath(), icons[1]->GetOverPath(), icons[1]->GetDownPath()};

    HostFrame frame;
    auto* picker = new vctSimpleTransientPopup(frame.Get(), icons, wxSize(170, 200));
    // The icon list is emptied before the picker is used, so the paths in the event must come from
    // the picker's own data; infoPaths were taken beforehand for comparison.
    icons.clear(); // the picker keeps its own copy
    Recorder<vctIconSelectedEvent> chosen(frame.Get(), vctEVT_ICON_SELECTED);
    picker->Position(frame->GetScreenPosition(), wxSize(0, 0));
    picker->Popup();
    // Popup shows the window asynchronously, so the test waits up to 3000 ms for it to appear.
    ASSERT_TRUE(vcttest::WaitFor([&] { return picker->IsShown(); }, 3000));

    vctBitmapGrid* grid = picker->GetGrid();
    // The click lands in column 2, the down picture of row 1, yet the event reports the row and
    // all three of its paths.
    const wxPoint cell = Centre(grid->CellToRect(1, 2));
    SendMouse(grid->GetGridWindow(), wxEVT_LEFT_DOWN, cell);
    // The press alone sends nothing; the event is posted after the release and arrives while
    // WaitFor pumps events.
    EXPECT_TRUE(chosen.events.empty()) << "queued, not sent";
    SendMouse(grid->GetGridWindow(), wxEVT_LEFT_UP, cell);
    ASSERT_TRUE(vcttest::WaitFor([&] { return !chosen.events.empty(); }, 3000));

    ASSERT_EQ(chosen.events.size(), 1u);
    const vctIconSelectedEvent& event = chosen.events[0];
    EXPECT_EQ(event.GetRow(), 1);
    ASSERT_EQ(event.GetImagePaths().size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(event.GetImagePaths()[k], infoPaths[k]);
    EXPECT_EQ(event.GetEventObject(), picker);
    // The picker only hides itself after choosing, so the test still destroys it explicitly.
    EXPECT_FALSE(picker->IsShown()) << "the picker closes itself";
    picker->Destroy();
}
