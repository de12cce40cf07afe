/*
 * Builds the publish settings dialog and moves a PublishSettings record into and out of its
 * controls. CreateControls lays the controls out once, and SetValues fills them and rebuilds the
 * state that depends on them: the walk video widths, the path indices behind the order list, and
 * which controls and buttons are enabled. GetValues reads the controls back into a record.
 * m_pathIndices stays parallel to the order list's items because SwapItems swaps both together.
 * The event bindings in the constructor keep the enabled states current while the user edits, and
 * a chosen loading-window file is copied into the project folder.
 */
#include "ui/publish/PublishSettingDlg.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "model/Map.h"
#include "publish/TourPage.h"
#include "ui/controls/CustomBmpButton.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <iterator>

namespace
{
// Range and starting value of the speed slider; SetValues then sets the stored speed.
constexpr int SPEED_MIN = 1;
constexpr int SPEED_MAX = 10;
constexpr int SPEED_INITIAL = 3;
// Folder under the project directory that receives copies of chosen loading-window files.
const char* const LOADING_WINDOW_FOLDER = "DImage";
// Must stay in ascending order: WalkVideoWidthChoices inserts with upper_bound, which needs a
// sorted range.
const int USUAL_WALK_VIDEO_WIDTHS[] = {2048, WALK_VIDEO_WIDTH_DEFAULT, WALK_VIDEO_WIDTH_MAX};

// A 16 x 16 art-provider bitmap button with a tooltip; the parent window owns it.
wxCustomBmpButton* PictureButton(wxWindow* parent, int id, const wxArtID& art, const wxString& tip)
{
    return new wxCustomBmpButton(parent, id, wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16)),
                                 wxDefaultPosition, wxDefaultSize, 0, tip);
}
}

// Adds the stored width at its sorted place only when it is missing, so the result always contains
// it. For example, a stored 1024 goes in front of 2048, while a stored 2048 leaves the list as it
// is.
std::vector<int> WalkVideoWidthChoices(int stored)
{
    std::vector<int> widths(std::begin(USUAL_WALK_VIDEO_WIDTHS), std::end(USUAL_WALK_VIDEO_WIDTHS));
    if (std::find(widths.begin(), widths.end(), stored) == widths.end())
        widths.insert(std::upper_bound(widths.begin(), widths.end(), stored), stored);
    return widths;
}

wxString WalkVideoWidthLabel(int width)
{
    // Only the default width gets the note about playing in every browser.
    if (width == WALK_VIDEO_WIDTH_DEFAULT)
        return wxString::Format(_("%d pixels (plays in every browser)"), width);
    return wxString::Format(_("%d pixels"), width);
}

vctPublishSettingDlg::vctPublishSettingDlg(wxWindow* parent, const vctMap& map, vctConfig& config, wxWindowID id,
                                           const wxString& title, const wxPoint& pos, const wxSize& size, long style,
                                           const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name), m_map(map), m_config(config)
{
    CreateControls();
    // The bitmap buttons send vctEVT_BMPBUTTON_CLICKED rather than wxEVT_BUTTON, so each one is
    // bound by its id.
    Bind(vctEVT_BMPBUTTON_CLICKED, [this](wxCommandEvent&) { MoveUp(); }, PublishDlgId::MoveUp);
    Bind(vctEVT_BMPBUTTON_CLICKED, [this](wxCommandEvent&) { MoveDown(); }, PublishDlgId::MoveDown);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctPublishSettingDlg::OnBrowseLoadingWindow, this,
         PublishDlgId::BrowseLoadingWindow);
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctPublishSettingDlg::OnBrowseOutputFolder, this,
         PublishDlgId::BrowseOutputFolder);
    // Both radio buttons are bound because only the button being selected sends the event.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateFullScreen(); }, PublishDlgId::Web);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateFullScreen(); }, PublishDlgId::Local);
    // OK and Cancel are left to wxDialog's default handling; only Apply needs its own handler.
    Bind(wxEVT_BUTTON, &vctPublishSettingDlg::OnApply, this, wxID_APPLY);
    Bind(wxEVT_TEXT, &vctPublishSettingDlg::OnFileNameChanged, this, PublishDlgId::FileName);
    // A change of selection can select the first or last item, which turns Up or Down off.
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOrderButtons(); }, PublishDlgId::PathOrder);
}

void vctPublishSettingDlg::CreateControls()
{
    // Three columns: a label, a control, and a button or a spacer. Every row must fill exactly
    // three cells or the following rows shift, which is why emptyLabel exists and why row adds a
    // spacer when there is no button.
    auto* grid = new wxFlexGridSizer(3, wxSize(5, 5));
    // Column 1 grows, so text fields and choices stretch with the dialog.
    grid->AddGrowableCol(1);
    const auto label = [this, grid](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    const auto row = [grid](wxWindow* control, wxWindow* button = nullptr) {
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
        if (button)
            grid->Add(button, 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(0);
    };
    const auto emptyLabel = [grid] { grid->AddSpacer(0); };

    label(_("Options:"));
    row(m_autoRun = new wxCheckBox(this, wxID_ANY, _("Generate files for autoRun CD.")));
    emptyLabel();
    row(m_openAfter = new wxCheckBox(this, wxID_ANY, _("Open output folder after publish.")));
    emptyLabel();
    row(m_autoPlay = new wxCheckBox(this, wxID_ANY, _("Initial auto play")));
    m_autoPlay->SetToolTip(_("The tour starts its guided tour of every path when it opens"));
    emptyLabel();
    row(m_showMap = new wxCheckBox(this, wxID_ANY, _("Initial show map")));

    label(_("Speed:"));
    m_speed = new wxSlider(this, wxID_ANY, SPEED_INITIAL, SPEED_MIN, SPEED_MAX, wxDefaultPosition, wxSize(200, -1),
                           wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
    m_speed->SetToolTip(_("The available range is 1~10"));
    row(m_speed);

    label(_("Apply To:"));
    auto* choice = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group, so Web and Local exclude each other.
    m_web = new wxRadioButton(this, PublishDlgId::Web, _("Web"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_local = new wxRadioButton(this, PublishDlgId::Local, _("Local"));
    m_fullScreen = new wxCheckBox(this, wxID_ANY, _("Enable full screen"));
    choice->Add(m_web, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    choice->Add(m_local, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    choice->Add(m_fullScreen, 0, wxALIGN_CENTER_VERTICAL);
    // The box of radio buttons fills the control cell by hand, and the spacer fills the button
    // cell.
    grid->Add(choice, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);

    label(_("Player size:"));
    const wxString sizes[] = {_("the skin's size"), _("fill the window")};
    // The item order matters: SetValues and GetValues map index 1 to PLAYER_SIZE_FILL and every
    // other index to the skin size.
    row(m_playerSize = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, sizes));
    emptyLabel();
    row(m_embed = new wxCheckBox(this, wxID_ANY, _("Write an embed snippet (iframe) for other pages")));

    label(_("Walk video width:"));
    // Left empty here; SetValues fills it from WalkVideoWidthChoices.
    row(m_walkVideoWidth = new wxChoice(this, wxID_ANY));
    m_walkVideoWidth->SetToolTip(_("The walk from scene to scene plays from a video at most this wide; "
                                   "a scene at rest is shown at its full size from its tiles"));

    label(_("Loading Window File:"));
    m_loadingWindow = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    row(m_loadingWindow, PictureButton(this, PublishDlgId::BrowseLoadingWindow, wxART_FILE_OPEN, _("Browse")));
    emptyLabel();
    row(m_loadingWindowNote = new wxStaticText(this, wxID_ANY, _("The player shows only pictures in its loading window: "
                                                                 "this file is not shown, the tour shows its own "
                                                                 "loading picture instead.")));
    // Wrapped so that showing the note does not widen the dialog; it starts hidden until
    // UpdateLoadingWindowNote finds a file that is not a picture.
    m_loadingWindowNote->Wrap(FromDIP(320));
    m_loadingWindowNote->Hide();
    // Bound on the field itself, so typing a name re-checks the note.
    m_loadingWindow->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateLoadingWindowNote(); });

    label(_("File Name:"));
    wxTextValidator nameFilter(wxFILTER_EXCLUDE_CHAR_LIST);
    // Keeps characters that file names cannot hold out of the publish name.
    nameFilter.SetCharExcludes("*?\\/:\"<>|");
    m_fileName = new wxTextCtrl(this, PublishDlgId::FileName, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                nameFilter);
    row(m_fileName);

    label(_("Output Destination:"));
    // Read-only, so the folder changes only through the browse button.
    m_output = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
    row(m_output, PictureButton(this, PublishDlgId::BrowseOutputFolder, wxART_FOLDER_OPEN, _("Browse")));

    auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
    orderRow->Add(new wxStaticText(this, wxID_ANY, _("Default Movie Order:")), 0, wxRIGHT, 5);
    // wxLB_EXTENDED allows several selected items, which MoveUp and MoveDown move as a block.
    m_order = new wxListBox(this, PublishDlgId::PathOrder, wxDefaultPosition, wxSize(-1, 100), 0, nullptr,
                            wxLB_EXTENDED | wxLB_HSCROLL | wxLB_NEEDED_SB);
    orderRow->Add(m_order, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_up = PictureButton(this, PublishDlgId::MoveUp, wxART_GO_UP, _("Up"));
    m_down = PictureButton(this, PublishDlgId::MoveDown, wxART_GO_DOWN, _("Down"));
    buttons->Add(m_up, 0, wxBOTTOM, 5);
    buttons->Add(m_down);
    orderRow->Add(buttons, 0, wxLEFT, 5);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxEXPAND | wxALL, 10);
    outer->Add(orderRow, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    // The standard ids wxID_OK and wxID_APPLY are what UpdateNameButtons looks the buttons up by.
    outer->Add(CreateStdDialogButtonSizer(wxOK | wxAPPLY | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    // The dialog takes the minimum size its contents need; UpdateLoadingWindowNote re-fits it
    // later.
    SetSizerAndFit(outer);
}

bool vctPublishSettingDlg::SetValues(const PublishSettings& settings)
{
    m_autoRun->SetValue(settings.CreateAutoRunInf);
    m_openAfter->SetValue(settings.OpenAfterPublish);
    m_autoPlay->SetValue(settings.InitAutoPlay);
    m_showMap->SetValue(settings.InitShowMap);
    m_speed->SetValue(settings.PlaySpeed);
    (settings.PublishToWeb ? m_web : m_local)->SetValue(true);
    m_fullScreen->SetValue(settings.EnableFullScreen);
    UpdateFullScreen();
    m_playerSize->SetSelection(settings.PlayerSize == PLAYER_SIZE_FILL ? 1 : 0);
    m_embed->SetValue(settings.EmbedSnippet);
    // The list is rebuilt from the stored width, so the find below always succeeds and the
    // selection is never out of range.
    m_walkVideoWidths = WalkVideoWidthChoices(settings.WalkVideoWidth);
    m_walkVideoWidth->Clear();
    for (int width : m_walkVideoWidths)
        m_walkVideoWidth->Append(WalkVideoWidthLabel(width));
    m_walkVideoWidth->SetSelection(static_cast<int>(
        std::find(m_walkVideoWidths.begin(), m_walkVideoWidths.end(), settings.WalkVideoWidth) - m_walkVideoWidths.begin()));
    // ChangeValue sends no wxEVT_TEXT, so the note and the name buttons are updated explicitly
    // after it.
    m_loadingWindow->ChangeValue(settings.LwFile);
    UpdateLoadingWindowNote();
    m_fileName->ChangeValue(settings.PublishName);
    UpdateNameButtons();
    m_output->ChangeValue(settings.PublishDir);
    // Without a map image, show-map is both disabled and unchecked.
    m_showMap->Enable(m_map.IsHasMap);
    if (!m_map.IsHasMap)
        m_showMap->SetValue(false);

    wxArrayString names;
    m_pathIndices.clear();
    // Indices the map no longer knows are dropped, and names and m_pathIndices are appended
    // together so that they stay the same length.
    for (int index : settings.PublishPathOrder)
    {
        if (const vctPath* path = m_map.FindPathByIndex(index))
        {
            names.Add(path->GetName());
            m_pathIndices.push_back(index);
        }
    }
    m_order->Set(names);
    UpdateOrderButtons();
    return true;
}

bool vctPublishSettingDlg::GetValues(PublishSettings& settings) const
{
    settings.CreateAutoRunInf = m_autoRun->GetValue();
    settings.OpenAfterPublish = m_openAfter->GetValue();
    settings.InitAutoPlay = m_autoPlay->GetValue();
    // A disabled check box stores false whatever its check mark shows; the same holds for full
    // screen below.
    settings.InitShowMap = m_showMap->IsEnabled() && m_showMap->GetValue();
    settings.PublishToWeb = m_web->GetValue();
    settings.EnableFullScreen = m_fullScreen->IsEnabled() && m_fullScreen->GetValue();
    settings.PlaySpeed = m_speed->GetValue();
    settings.PlayerSize = m_playerSize->GetSelection() == 1 ? PLAYER_SIZE_FILL : PLAYER_SIZE_SKIN;
    settings.EmbedSnippet = m_embed->GetValue();
    // A selection of -1 (nothing chosen) leaves the record's width as it was.
    const int width = m_walkVideoWidth->GetSelection();
    if (width >= 0 && width < static_cast<int>(m_walkVideoWidths.size()))
        settings.WalkVideoWidth = m_walkVideoWidths[width];
    settings.LwFile = m_loadingWindow->GetValue();
    settings.PublishName = m_fileName->GetValue();
    settings.PublishDir = m_output->GetValue();
    // The order is appended to, not replaced.
    settings.PublishPathOrder.insert(settings.PublishPathOrder.end(), m_pathIndices.begin(), m_pathIndices.end());
    return true;
}

void vctPublishSettingDlg::UpdateOrderButtons()
{
    const int count = static_cast<int>(m_order->GetCount());
    // Up is off when fewer than two items exist or the top item is selected, matching the guard in
    // MoveUp; with nothing selected both stay on and a move does nothing.
    m_up->Enable(count >= 2 && !m_order->IsSelected(0));
    m_down->Enable(count >= 2 && !m_order->IsSelected(count - 1));
}

void vctPublishSettingDlg::SwapItems(int first, int second)
{
    const wxString text = m_order->GetString(first);
    m_order->SetString(first, m_order->GetString(second));
    m_order->SetString(second, text);
    std::swap(m_pathIndices[first], m_pathIndices[second]);
    m_order->Deselect(first);
    m_order->SetSelection(second);
}

void vctPublishSettingDlg::MoveUp()
{
    const int count = static_cast<int>(m_order->GetCount());
    if (count >= 2 && !m_order->IsSelected(0))
    {
        for (int i = 1; i < count; ++i)
        {
            if (m_order->IsSelected(i))
                SwapItems(i, i - 1);
        }
    }
    UpdateOrderButtons();
}

void vctPublishSettingDlg::MoveDown()
{
    const int count = static_cast<int>(m_order->GetCount());
    if (count >= 2 && !m_order->IsSelected(count - 1))
    {
        for (int i = count - 2; i >= 0; --i)
        {
            if (m_order->IsSelected(i))
                SwapItems(i, i + 1);
        }
    }
    UpdateOrderButtons();
}

void vctPublishSettingDlg::UpdateFullScreen()
{
    // Full screen is offered only for local output; GetValues stores false while it is disabled.
    m_fullScreen->Enable(!m_web->GetValue());
}

// The source folder is remembered for the next browse. The copy is skipped when the chosen file
// already is the target, and an existing file of that name is overwritten. The field names the
// target even if the copy failed.
void vctPublishSettingDlg::TakeLoadingWindowFile(const wxString& file)
{
    const wxFileName chosen(file);
    m_config.LoadingWindowFileDir = chosen.GetPath();
    const wxString folder = AppPaths::Join(m_map.GetProjectDir(), LOADING_WINDOW_FOLDER);
    {
        // The block limits wxLogNull to the folder creation and the copy.
        wxLogNull quiet; // a failed copy is reported when publishing misses the file
        if (!wxDirExists(folder))
            wxMkdir(folder, 0777);
        const wxString target = AppPaths::Join(folder, chosen.GetFullName());
        if (!wxFileName(target).SameAs(chosen))
            wxCopyFile(file, target, true);
        m_loadingWindow->ChangeValue(target);
    }
    // ChangeValue sent no text event, so the note is updated here.
    UpdateLoadingWindowNote();
}

void vctPublishSettingDlg::UpdateLoadingWindowNote()
{
    // Shown only for a field that is not blank and names something IsLoadingWindowPicture refuses.
    const wxString file = m_loadingWindow->GetValue().Strip(wxString::both);
    const bool show = !file.empty() && !IsLoadingWindowPicture(file);
    // Unchanged visibility returns early, which avoids a re-layout on every keystroke.
    if (show == m_loadingWindowNote->IsShown())
        return;
    m_loadingWindowNote->Show(show);
    // Re-fits the dialog so the note gains or gives up its space.
    GetSizer()->SetSizeHints(this);
}

void vctPublishSettingDlg::OnBrowseLoadingWindow(wxCommandEvent&)
{
    wxString start = m_config.LoadingWindowFileDir;
    // Falls back to the Documents folder when the remembered folder is missing or empty.
    if (!wxDirExists(start))
        start = wxStandardPaths::Get().GetDocumentsDir();
    wxFileDialog dialog(this, _("Open"), start, wxEmptyString, LoadingWindowWildcard(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        TakeLoadingWindowFile(dialog.GetPath());
}

void vctPublishSettingDlg::OnBrowseOutputFolder(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Select a Directory"), wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    if (dialog.ShowModal() == wxID_OK)
        m_output->ChangeValue(dialog.GetPath());
}

void vctPublishSettingDlg::OnApply(wxCommandEvent&)
{
    // Ends ShowModal with wxID_APPLY, which is distinct from wxID_OK.
    EndModal(wxID_APPLY);
}

void vctPublishSettingDlg::OnFileNameChanged(wxCommandEvent&)
{
    UpdateNameButtons();
}

void vctPublishSettingDlg::UpdateNameButtons()
{
    wxString name = m_fileName->GetValue();
    // Trims a copy, so the field keeps its blanks; a name made only of blanks disables both
    // buttons.
    const bool usable = !name.Trim(true).Trim(false).empty();
    for (int id : {wxID_OK, wxID_APPLY})
    {
        // FindWindow returns null while a button does not exist, so the loop simply skips it.
        if (wxWindow* button = FindWindow(id))
            button->Enable(usable);
    }
}
