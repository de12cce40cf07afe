// The side panels and property panels in the main window, driven through their controls:
// one project edited from end to end, and the edits that must be refused without a trace.
#include "tests/ui/PanelTestSupport.h"

namespace
{
using AppPaths::Join;
using namespace paneltest;
}

TEST_F(PanelsTest, AProjectEditedInTheWindowIsSavedAndReopenedWithEverythingKept)
{
    // The checks that follow expect, with false, a project without a map image: no map row, Add
    // Map enabled and one path page.
    CreateProjectThroughTheMenu(false);
    vctMap* map = GetProjectMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(m_frame->GetPropertyPanelKind(), PROPERTY_KIND_MAP);
    EXPECT_EQ(MapPanel()->GetList()->GetItemCount(), 0) << "the blank sheet has no row";
    EXPECT_TRUE(MapPanel()->GetButton(MapPanelId::AddMap)->IsEnabled());
    ASSERT_EQ(PathList()->GetPageCount(), 1u);
    EXPECT_EQ(SkinPanel()->GetMarkedRow(), 1);

    // The floor plan, copied into the project.
    const wxString plan = Join(m_sources.Path(), "plan.png");
    // wxTEST_DIALOG runs the press and answers the dialogs listed, in order; here the file chooser
    // returns `plan`.
    wxTEST_DIALOG(Press(MapPanel()->GetButton(MapPanelId::AddMap)), ExpectFileChoice(plan));
    // The copy goes to the Map folder inside the project folder.
    const wxString planCopy = Join(Join(ProjectFolder(), "Map"), "plan.png");
    ASSERT_EQ(MapPanel()->GetList()->GetItemCount(), 1);
    // ListRow gives the row's cells joined by "|", with the first in brackets.
    EXPECT_EQ(ListRow(MapPanel()->GetList(), 0), "[0]|plan|plan.png|" + planCopy);
    EXPECT_TRUE(wxFileName::FileExists(planCopy));
    // With one map image present, Add Map is disabled.
    EXPECT_FALSE(MapPanel()->GetButton(MapPanelId::AddMap)->IsEnabled());
    // The map takes its size from the image.
    EXPECT_EQ(map->GetSize(), wxSize(300, 200));

    // A path from five panoramas: a new tab with five rows in name order.
    vctPath* path = AddPathOf(5);
    // Two paths: the one the new project already had plus the new one.
    ASSERT_EQ(map->GetPathCount(), 2);
    ASSERT_EQ(path->GetPointCount(), 5);
    ASSERT_EQ(PathList()->GetPageCount(), 2u);
    EXPECT_EQ(PathList()->GetNotebook()->GetPageText(1), "2");
    vctPathListPage* page = PathList()->GetPage(1);
    ASSERT_EQ(page->GetList()->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page->GetList()->GetItemText(i), wxString::Format("scene%d", i + 1));

    // Selecting a row shows its point; moving it up swaps it with the row above.
    ClickRow(page->GetList(), 2);
    auto* pointPanel = Shown<vctPointPropertyPnl>(PROPERTY_KIND_POINT);
    ASSERT_NE(pointPanel, nullptr);
    EXPECT_EQ(pointPanel->GetPoint(), path->GetPoint(2));
    EXPECT_EQ(pointPanel->GetNameField()->GetValue(), "scene3");
    // Row 2 moves up one place: scene3 goes to index 1 and scene2 to 2, in the model and the list
    // alike.
    Press(page->GetButton(PathListId::MoveUp));
    const char* order[] = {"scene1", "scene3", "scene2", "scene4", "scene5"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(path->GetPoint(i)->GetName(), order[i]);
        EXPECT_EQ(page->GetList()->GetItemText(i), order[i]);
    }
    EXPECT_TRUE(page->GetList()->IsSelected(1)) << "the selection moves with the row";

    // A click on the icon of row 3 makes its point an anchor.
    ASSERT_FALSE(path->GetPoint(3)->IsAnchor);
    // Sends the icon-on list event for row 3 as a click would; pumping lets its handlers run.
    ListReports(page->GetList(), vctEVT_LIST_ICON_ON, 3);
    vcttest::PumpEvents(50);
    EXPECT_TRUE(path->GetPoint(3)->IsAnchor);
    EXPECT_EQ(ListRow(page->GetList(), 3).substr(0, 3), "[1]");

    // Renaming the path moves its scene folder.
    const wxString oldFolder = path->GetSceneFolder();
    vctPathPropertyPnl* pathPanel = ShowPathProperties(1);
    ASSERT_NE(pathPanel, nullptr);
    EXPECT_EQ(pathPanel->GetPath(), path);
    // Surrounding spaces are trimmed: "  Garden " is stored as "Garden" and written back into the
    // field.
    TypeAndLeave(pathPanel->GetNameField(), "  Garden ");
    EXPECT_EQ(path->GetName(), "Garden");
    EXPECT_EQ(pathPanel->GetNameField()->GetValue(), "Garden");
    EXPECT_FALSE(wxFileName::DirExists(oldFolder));
    const wxString garden = Join(Join(ProjectFolder(), "Scene"), "Garden");
    EXPECT_TRUE(wxFileName::FileExists(Join(garden, "scene1.jpg")));
    // Column 4 of the list shows each point's file at its new place under Scene/Garden.
    EXPECT_EQ(page->GetList()->GetItemText(0, 4), Join(garden, "scene1.jpg"));

    // The path colour, also for the paths made later.
    wxColourPickerCtrl* picker = pathPanel->GetPathColourPicker();
    // SetColour alone sends no event, so the test sends the colour-changed event itself.
    picker->SetColour(*wxGREEN);
    wxColourPickerEvent picked(picker, picker->GetId(), *wxGREEN);
    picker->GetEventHandler()->ProcessEvent(picked);
    EXPECT_EQ(path->PathColor, *wxGREEN);
    // The map's colour changes too, which the comment above ties to paths made later.
    EXPECT_EQ(map->PathColor, *wxGREEN);

    // Another skin: the row under the cursor shows its facts, a double click chooses it.
    ListReports(SkinPanel()->GetList(), wxEVT_LIST_ITEM_SELECTED, 0);
    auto* skinPanel = Shown<vctSkinPropertyPnl>(PROPERTY_KIND_SKIN);
    ASSERT_NE(skinPanel, nullptr);
    EXPECT_EQ(skinPanel->GetNameField()->GetValue(), SkinPanel()->GetList()->GetItemText(0));
    wxSize mainWindow, viewer;
    wxString version, description;
    // Fills the out-parameters with skin 0's description, to compare the width field with it.
    GetProjectSkin()->ReadDescription(0, version, mainWindow, viewer, description);
    EXPECT_EQ(skinPanel->GetWidthField()->GetValue(), wxString::Format("%d", mainWindow.x));
    // Activating the row asks before applying; wxYES applies it, so skin 0 becomes both the
    // selected and the marked row.
    wxTEST_DIALOG(ListReports(SkinPanel()->GetList(), wxEVT_LIST_ITEM_ACTIVATED, 0),
                  ExpectMessage("Some features will be lost if applying the selected skin. Continue or not?", wxYES));
    EXPECT_EQ(GetProjectSkin()->GetSelected(), 0u);
    EXPECT_EQ(SkinPanel()->GetMarkedRow(), 0);

    // Save, close, reopen: the same file and the same rows.
    const wxString file = ProjectFile();
    // Rows are recorded before saving and compared after reopening.
    const std::vector<std::string> shown = ShownRows();
    Command(wxID_SAVE);
    EXPECT_FALSE(Current()->IsModified());
    // The saved text is kept for a byte-for-byte comparison after the second save.
    const wxString saved = vcttest::ReadTextFile(file);
    Command(wxID_CLOSE);
    ASSERT_EQ(Current(), nullptr);
    // Closing the document empties the path pages, the map list and the skin list.
    EXPECT_EQ(PathList()->GetPageCount(), 0u);
    EXPECT_EQ(MapPanel()->GetList()->GetItemCount(), 0);
    EXPECT_EQ(SkinPanel()->GetList()->GetItemCount(), 0);

    ASSERT_NE(m_manager->CreateDocument(file, wxDOC_SILENT), nullptr);
    EXPECT_EQ(ShownRows(), shown);
    EXPECT_EQ(GetProjectMap()->FindPathByName("Garden", true)->GetPoint(3)->IsAnchor, true);
    // Marks the document modified so that Save really writes the file again.
    Current()->Modify(true);
    Command(wxID_SAVE);
    // Reopening and saving unchanged must give the same text, compared as UTF-8.
    EXPECT_EQ(vcttest::ReadTextFile(file).utf8_string(), saved.utf8_string());
}

TEST_F(PanelsTest, RefusedEditsChangeNothingInTheModelOrOnDisk)
{
    CreateProjectThroughTheMenu();
    // Saved first, so the project's files exist on disk before the refused edits are tried.
    Command(wxID_SAVE);
    vctPath* second = AddPathOf(3);
    ASSERT_NE(second, nullptr);
    const wxString secondName = second->GetName();
    // A file where a renamed scene folder would go.
    vcttest::WriteTextFile(Join(Join(ProjectFolder(), "Scene"), "Blocked"), "in the way");

    const struct
    {
        const char* what;
        std::function<void()> refuse;
    } cases[] = {
        {"empty path name",
         [&] {
             // A name of spaces only trims to nothing and is refused.
             wxTEST_DIALOG(TypeAndLeave(ShowPathProperties(1)->GetNameField(), "   "),
                           ExpectMessage("Invalid path name!", wxOK));
         }},
        {"duplicate path name",
         [&] {
             // "Path1" is already taken by another path in the project.
             wxTEST_DIALOG(TypeAndLeave(ShowPathProperties(1)->GetNameField(), "Path1"),
                           ExpectMessage("Path1 has already exist,Please rename it.", wxOK));
         }},
        {"scene folder that cannot move",
         [&] {
             vctPathPropertyPnl* panel = ShowPathProperties(1);
             wxTEST_DIALOG(TypeAndLeave(panel->GetNameField(), "Blocked"),
                           ExpectMessage("The scene folder of " + secondName +
                                             " could not be renamed to Blocked. The path keeps its name.",
                                         wxOK));
             // The field returns to the old name once the folder could not be moved.
             EXPECT_EQ(panel->GetNameField()->GetValue(), secondName);
         }},
        {"duplicate point name",
         [&] {
             ClickRow(PathList()->GetPage(0)->GetList(), 1);
             auto* panel = Shown<vctPointPropertyPnl>(PROPERTY_KIND_POINT);
             // Row 1 is scene2; "scene1" is row 0's name.
             wxTEST_DIALOG(TypeAndLeave(panel->GetNameField(), "scene1"),
                           ExpectMessage("scene1 has already exist,Please rename it.", wxOK));
             EXPECT_EQ(panel->GetNameField()->GetValue(), "scene2");
         }},
        {"point name refused in the list",
         [&] { EXPECT_FALSE(PathList()->GetPage(0)->RenamePoint(1, "scene3")); }},
        {"map name with a colon",
         [&] {
             wxTEST_DIALOG(MapPanel()->RenameMap("a:b"), ExpectMessage("Invalid file name or path!", wxOK));
             EXPECT_EQ(MapPanel()->GetList()->GetItemText(0), "plan");
         }},
        {"deleting a path answered No",
         [&] {
             vctMapPropertyPnl* panel = ShowMapProperties();
             ClickRow(panel->GetPathList(), 1);
             // The path list row must be selected before Delete Path asks.
             wxTEST_DIALOG(PressButton(panel, MapPropertyId::DeletePath),
                           ExpectMessage("The path will be deleted, continue or not?", wxNO));
         }},
        {"deleting a point answered No",
         [&] {
             vctPathListPage* page = PathList()->GetPage(0);
             ClickRow(page->GetList(), 1);
             wxTEST_DIALOG(Press(page->GetButton(PathListId::DeletePoint)),
                           ExpectMessage("Are you sure to delete selected item?", wxNO));
         }},
        {"deleting all but one point, then No to deleting the path",
         [&] {
             vctPathListPage* page = PathList()->GetPage(0);
             ClickRow(page->GetList(), 0);
             // Row 1 joins the selection between the two SetSuppressSelection calls, after the
             // click on row 0.
             page->GetList()->SetSuppressSelection(true);
             page->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             page->GetList()->SetSuppressSelection(false);
             // Even after Yes to deleting the points, No to deleting the path must leave the model
             // and the disk as they were; the loop's checks cover this.
             wxTEST_DIALOG(Press(page->GetButton(PathListId::DeletePoint)),
                           ExpectMessage("Are you sure to delete selected item?", wxYES),
                           ExpectMessage("The path will be deleted, Continue or not?", wxNO));
             vcttest::PumpEvents(50);
             EXPECT_EQ(PathList()->GetPageCount(), 2u);
         }},
        {"replacing the map answered No",
         [&] {
             wxTEST_DIALOG(Press(MapPanel()->GetButton(MapPanelId::ReplaceMap)),
                           ExpectMessage("Are you sure to replace selected item?", wxNO));
         }},
    };

    // The scratch file lies outside the project folder, so writing it does not change
    // FilesUnder(ProjectFolder()).
    const wxString scratch = m_work.File("model.vct");
    // Writes the current skin and map to the scratch file and reads it back, so the whole model is
    // compared as text.
    const auto modelText = [&] {
        EXPECT_TRUE(WriteProjectFile(scratch, *GetProjectSkin(), *GetProjectMap()));
        return vcttest::ReadTextFile(scratch);
    };
    for (const auto& c : cases)
    {
        // Every failure within the case is labelled with its name.
        SCOPED_TRACE(c.what);
        const wxString before = modelText();
        const std::vector<wxString> files = FilesUnder(ProjectFolder());
        c.refuse();
        // Lets any deferred handlers run before the after-state is read.
        vcttest::PumpEvents(50);
        EXPECT_EQ(modelText(), before);
        EXPECT_EQ(FilesUnder(ProjectFolder()), files);
    }
}

TEST_F(PanelsTest, MakingAPathKeepsTheReadablePanoramasAndCancelLeavesTheProjectAsItWas)
{
    CreateProjectThroughTheMenu();
    vcttest::TempDir folder;
    wxArrayString panoramas = WritePanoramas(folder.Path(), 3);
    const wxString broken = Join(folder.Path(), "a-broken.jpg");
    vcttest::WriteTextFile(broken, "not a picture");
    // Put first, so the broken file is the first one reported.
    panoramas.Insert(broken, 0);
    vctMapPropertyPnl* panel = ShowMapProperties();
    vctMap* map = GetProjectMap();
    const int pathsBefore = map->GetPathCount();

    // Cancel pressed while the first file is reported: nothing of the new path stays.
    std::vector<wxString> told;
    // Replaces the message box: it records the text, presses Cancel on any open progress window
    // and answers OK; the previous handler is kept to be restored.
    const UserMessageHandler previous = SetUserMessageHandler([&](const wxString& text, const wxString&, long) {
        told.push_back(text);
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* progress = dynamic_cast<Component::vctProgressDialog*>(window))
                PressButton(progress, wxID_CANCEL);
        return wxOK;
    });
    const std::vector<wxString> scene = FilesUnder(Join(ProjectFolder(), "Scene"));
    wxTEST_DIALOG(PressButton(panel, MapPropertyId::AddPath), ExpectFileChoices(panoramas));
    // Exactly one message: Cancel during the first report means no other file is reported.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "a-broken.jpg loading failed. Please check the image.");
    EXPECT_EQ(map->GetPathCount(), pathsBefore);
    EXPECT_EQ(PathList()->GetPageCount(), static_cast<size_t>(pathsBefore));
    // Cancelling leaves no path, no page and no new file in the Scene folder.
    EXPECT_EQ(FilesUnder(Join(ProjectFolder(), "Scene")), scene);

    // Without Cancel the readable ones make the path; the broken one is named.
    told.clear();
    SetUserMessageHandler([&](const wxString& text, const wxString&, long) {
        told.push_back(text);
        return wxOK;
    });
    wxTEST_DIALOG(PressButton(panel, MapPropertyId::AddPath), ExpectFileChoices(panoramas));
    // The handler saved at the first call is restored, not the one set just above.
    SetUserMessageHandler(previous);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "a-broken.jpg loading failed. Please check the image.");
    ASSERT_EQ(map->GetPathCount(), pathsBefore + 1);
    // The three readable panoramas make the path; the broken one is left out.
    EXPECT_EQ(map->GetPaths().back()->GetPointCount(), 3);
    EXPECT_EQ(PathList()->GetPageCount(), static_cast<size_t>(pathsBefore + 1));
}

// Panoramas of another size are named in one question before any progress window: No
// leaves them out, Yes brings them to the path's size.
TEST_F(PanelsTest, PanoramasOfAnotherSizeAreNamedInOneQuestionAndResampledOrLeftOut)
{
    CreateProjectThroughTheMenu();
    vctMap* map = GetProjectMap();
    vcttest::TempDir folder;
    wxArrayString panoramas = WritePanoramas(folder.Path(), 3); // 400 x 200, as the project's
    const wxString wide = Join(folder.Path(), "wide.jpg");
    const wxString tall = Join(folder.Path(), "tall.jpg");
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(600, 300, 4), wide, nullptr));
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(300, 400, 5), tall, nullptr));
    // The 600 x 300 file goes in second and the 300 x 400 file last.
    panoramas.Insert(wide, 1);
    panoramas.Add(tall);

    std::vector<wxString> told;
    std::vector<long> styles;
    int answer = wxNO;
    bool progressShown = false;
    // Records each question and its style, notes whether a progress window already exists at that
    // moment, and answers with `answer`, which the test changes between rounds.
    const UserMessageHandler previous = SetUserMessageHandler([&](const wxString& text, const wxString&, long style) {
        told.push_back(text);
        styles.push_back(style);
        for (wxWindow* window : wxTopLevelWindows)
            progressShown = progressShown || dynamic_cast<Component::vctProgressDialog*>(window) != nullptr;
        return answer;
    });
    const int pathsBefore = map->GetPathCount();
    wxTEST_DIALOG(PressButton(ShowMapProperties(), MapPropertyId::AddPath), ExpectFileChoices(panoramas));
    ASSERT_EQ(told.size(), 1u);
    // In the order the file chooser gives.
    EXPECT_TRUE(told[0].StartsWith("Every panorama of a path must be 400 x 200 pixels, since its walk video has one "
                                   "size. These are not:\n"
                                   + tall + ": 300 x 400\n" + wide + ": 600 x 300\n\nYes: bring them to 400 x 200"))
        << told[0];
    // The question offers Yes, No and Cancel.
    EXPECT_EQ(styles[0] & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
    EXPECT_FALSE(progressShown) << "the question comes before the progress window";
    ASSERT_EQ(map->GetPathCount(), pathsBefore + 1);
    vctPath* path = map->GetPaths().back().get();
    // Answered No: the two odd-sized files are left out and the three 400 x 200 ones make the
    // path.
    EXPECT_EQ(path->GetPointCount(), 3);

    // Adding scenes to the path, answered Yes: the one of another size is resampled.
    told.clear();
    answer = wxYES;
    // emplace_back gives a new folder that the fixture keeps alive.
    const wxString addFolder = m_moreSources.emplace_back().Path();
    wxArrayString adding;
    adding.Add(Join(addFolder, "extra.jpg"));
    adding.Add(Join(addFolder, "narrow.jpg"));
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(400, 200, 6), adding[0], nullptr));
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(300, 400, 5), adding[1], nullptr));
    vctPathListPage* page = PathList()->GetPage(PathList()->GetPageCount() - 1);
    wxTEST_DIALOG(Press(page->GetButton(PathListId::AddPoint)), ExpectFileChoices(adding));
    SetUserMessageHandler(previous);
    // One question, naming only narrow.jpg, since extra.jpg is already 400 x 200.
    ASSERT_EQ(told.size(), 1u) << told.back();
    EXPECT_TRUE(told[0].Contains("These are not:\n" + adding[1] + ": 300 x 400\n")) << told[0];
    // The path had 3 points, the two added make 5.
    ASSERT_EQ(path->GetPointCount(), 5);
    for (const auto& point : path->GetPoints())
        EXPECT_EQ(wxImage(point->GetFilePath()).GetSize(), wxSize(400, 200)) << point->GetFilePath();
}

TEST_F(PanelsTest, AFloorPlanThatCannotBeReadMovesNoPointAndIsNamed)
{
    CreateProjectThroughTheMenu();
    vctMap* map = GetProjectMap();
    const vctPath* path = map->GetPaths().front().get();
    // Positions and size are recorded before, to prove the failed replace moved nothing.
    std::vector<wxRealPoint> points;
    for (const auto& point : path->GetPoints())
        points.emplace_back(point->X, point->Y);
    const wxSize size = map->GetSize();

    // A file with a .png name whose contents the floor-plan reader cannot read.
    const wxString damaged = Join(m_sources.Path(), "damaged.png");
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string(64, '\x01');
    vcttest::WriteBytes(damaged, bytes);
    std::vector<wxString> told;
    const UserMessageHandler previous = SetUserMessageHandler([&](const wxString& text, const wxString&, long) {
        told.push_back(text);
        // Answers Yes to everything, so the replace question goes ahead and the read error is then
        // reported.
        return wxYES;
    });
    wxTEST_DIALOG(Press(MapPanel()->GetButton(MapPanelId::ReplaceMap)), ExpectFileChoice(damaged));
    SetUserMessageHandler(previous);
    // Two messages: the replace question first, then the read error.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].StartsWith("The floor plan cannot be read: ")) << told[1];
    EXPECT_TRUE(told[1].Contains("damaged.png")) << told[1];
    EXPECT_EQ(map->GetSize(), size);
    EXPECT_EQ(map->GetSyncName(), "plan.png");
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Exact comparisons: the points must be left untouched, not recomputed.
        EXPECT_EQ(path->GetPoint(static_cast<int>(i))->X, points[i].x) << i;
        EXPECT_EQ(path->GetPoint(static_cast<int>(i))->Y, points[i].y) << i;
    }
}

TEST_F(PanelsTest, PropertyPanelsFollowTheSelectionAndWriteTheModel)
{
    CreateProjectThroughTheMenu();
    vctMap* map = GetProjectMap();
    vctPath* path = map->GetPaths().front().get();
    vctPathListPage* page = PathList()->GetPage(0);

    // A middle point: position fields only for an anchor, digits read up to the first
    // other character.
    ClickRow(page->GetList(), 1);
    auto* point = Shown<vctPointPropertyPnl>(PROPERTY_KIND_POINT);
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->GetTypeChoice()->IsEnabled());
    EXPECT_FALSE(point->GetSyncField()->IsEnabled());
    // Type choice on and sync field off for a middle point.
    EXPECT_FALSE(point->GetHotspotButton()->IsEnabled()) << "no hotspot dialog installed";
    point->SetAnchor(true);
    EXPECT_TRUE(path->GetPoint(1)->IsAnchor);
    EXPECT_TRUE(point->GetXField()->IsEnabled());
    EXPECT_EQ(ListRow(page->GetList(), 1).substr(0, 3), "[1]") << "the list follows the anchor";
    const struct
    {
        const char* typed;
        double stored;
    } positions[] = {{"12abc", 12}, {"abc", 0}, {"250", 250}};
    for (const auto& p : positions)
    {
        TypeAndLeave(point->GetXField(), p.typed);
        EXPECT_EQ(path->GetPoint(1)->X, p.stored) << p.typed;
    }
    point->SetAnchor(false);
    EXPECT_FALSE(point->GetXField()->IsEnabled());
    // No longer an anchor, the point is placed halfway between its neighbours: Y values 100 and
    // 200 would give 150.
    EXPECT_DOUBLE_EQ(path->GetPoint(1)->Y, (path->GetPoint(0)->Y + path->GetPoint(2)->Y) / 2) << "spaced evenly";

    // A rename in the point panel shows in the list; a rename of another point in the
    // list leaves this panel alone.
    TypeAndLeave(point->GetNameField(), "Hall");
    EXPECT_EQ(page->GetList()->GetItemText(1), "Hall");
    // Renaming another point through the list leaves the bound panel's field as it was.
    EXPECT_TRUE(page->RenamePoint(2, "Garden"));
    EXPECT_EQ(point->GetNameField()->GetValue(), "Hall");

    // The ends stay anchors.
    ClickRow(page->GetList(), 0);
    point = Shown<vctPointPropertyPnl>(PROPERTY_KIND_POINT);
    EXPECT_FALSE(point->GetTypeChoice()->IsEnabled());
    // Turning the icon off is ignored for the first point: the ends stay anchors.
    ListReports(page->GetList(), vctEVT_LIST_ICON_OFF, 0);
    vcttest::PumpEvents(50);
    EXPECT_TRUE(path->GetPoint(0)->IsAnchor);

    // Locking the path in the map properties: the page and the point panel are read-only,
    // "Edit Path" refuses.
    vctMapPropertyPnl* mapPanel = ShowMapProperties();
    // The icon in the map panel's path list locks the path, which disables its page.
    ListReports(mapPanel->GetPathList(), vctEVT_LIST_ICON_ON, 0);
    EXPECT_TRUE(path->IsLocked);
    EXPECT_FALSE(page->IsEnabled());
    ClickRow(mapPanel->GetPathList(), 0);
    // The row must be selected for Edit Path to act; a locked path is refused with a message.
    wxTEST_DIALOG(PressButton(mapPanel, MapPropertyId::EditPath), ExpectMessage("The path is locked!", wxOK));
    ListReports(mapPanel->GetPathList(), vctEVT_LIST_ICON_OFF, 0);
    EXPECT_FALSE(path->IsLocked);
    EXPECT_TRUE(page->IsEnabled());

    // A map image twice as large moves every point with it.
    const double x = path->GetPoint(2)->X;
    const double y = path->GetPoint(2)->Y;
    const wxString big = Join(m_sources.Path(), "big.png");
    // 600 x 400 is twice the 300 x 200 plan in each direction, so a point at (40, 30) should move
    // to (80, 60).
    ASSERT_TRUE(vctsample::SaveSampleImage(vctsample::MakeFloorPlan(600, 400), big, nullptr));
    // Replacing asks first, then opens the file chooser.
    wxTEST_DIALOG(Press(MapPanel()->GetButton(MapPanelId::ReplaceMap)),
                  ExpectMessage("Are you sure to replace selected item?", wxYES), ExpectFileChoice(big));
    EXPECT_EQ(map->GetSize(), wxSize(600, 400));
    EXPECT_EQ(MapPanel()->GetList()->GetItemText(0), "plan") << "replacing keeps the name";
    EXPECT_DOUBLE_EQ(path->GetPoint(2)->X, 2 * x);
    EXPECT_DOUBLE_EQ(path->GetPoint(2)->Y, 2 * y);
    auto* shownMap = Shown<vctMapPropertyPnl>(PROPERTY_KIND_MAP);
    ASSERT_NE(shownMap, nullptr);
    EXPECT_EQ(shownMap->GetWidthField()->GetValue(), "600");

    // A path panel cannot be bound to a path without points.
    vctPathPropertyPnl* pathPanel = ShowPathProperties(0);
    vctPath empty(map);
    // A path with no points is refused, and the panel stays bound to the path it had.
    EXPECT_FALSE(pathPanel->SetDataObject(&empty));
    EXPECT_EQ(pathPanel->GetPath(), path);
    EXPECT_FALSE(pathPanel->GetDirectionButton()->IsEnabled()) << "no direction dialog installed";
}
