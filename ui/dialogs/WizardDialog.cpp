/*
 * New-project wizard of four pages: project file and skin, map image, panorama files, and a
 * summary. The pages are panels linked both ways by Chain. The dialog keeps them all in one sizer
 * and shows one at a time through ShowPage, which enables Previous and Next from those links and
 * refreshes the summary when the last page is entered. Finished closes the dialog only once the
 * project file has a full path. vctWizardProjectSource::Ask runs the wizard modally and copies the
 * answers into the request.
 */
#include "ui/dialogs/WizardDialog.h"

#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Skin.h"
#include "ui/art/Palette.h"
#include "ui/art/Paint.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/ProgressDialog.h"
#include "ui/controls/SimpleControls.h"

#include <wx/brush.h>
#include <wx/button.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/pen.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The banner's size in pixels; PaintBanner draws in this coordinate space and CreatePicture paints
// a bitmap of this size.
constexpr int PICTURE_WIDTH = 120;
constexpr int PICTURE_HEIGHT = 224;
constexpr int SKIN_COLUMN_WIDTH = 200;
constexpr int SKIN_ICON_SIZE = 16;
constexpr int PAGE_MARGIN = 8;

const char* const PROJECT_EXTENSION = "vct";

// Forces the project extension but keeps empty text empty, so a missing choice can still be told
// apart. "C:/Tours/Tour.txt" and "C:/Tours/Tour" both become "C:/Tours/Tour.vct", and "Tour.VCT"
// is rewritten to "Tour.vct" because the comparison is case-sensitive.
wxString WithProjectExtension(const wxString& path)
{
    if (path.empty())
        return path;
    wxFileName name(path);
    if (name.GetExt() != PROJECT_EXTENSION)
        name.SetExt(PROJECT_EXTENSION);
    return name.GetFullPath();
}

// "<folder>/Project<n>.vct" with the smallest n from 1 that names no file yet.
wxString ProposeProjectFile(const wxString& folder)
{
    for (int number = 1;; ++number)
    {
        const wxString candidate = wxFileName(folder, wxString::Format("Project%d.vct", number)).GetFullPath();
        if (!wxFileName::Exists(candidate))
            return candidate;
    }
}

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}

void PaintBanner(wxGraphicsContext& gc)
{
    const double width = PICTURE_WIDTH, height = PICTURE_HEIGHT;
    gc.SetPen(*wxTRANSPARENT_PEN);
    // A vertical gradient fills the whole banner from top to bottom before the drawing goes on
    // top.
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, height, Palette::NIGHT, Palette::SKY));
    gc.DrawRectangle(0, 0, width, height);

    // A floor plan seen from above, with a walk through its rooms.
    gc.SetBrush(wxBrush(Palette::PAPER));
    gc.SetPen(wxPen(Palette::OUTLINE, 2));
    gc.DrawRectangle(14, 70, 92, 110);
    gc.StrokeLine(14, 120, 56, 120);
    gc.StrokeLine(72, 120, 106, 120);
    gc.StrokeLine(60, 70, 60, 100);
    const wxPoint2DDouble walk[] = {{30, 160}, {40, 132}, {64, 120}, {84, 96}, {92, 82}};
    gc.SetPen(wxPen(Palette::ROUTE, 3));
    gc.StrokeLines(5, walk);
    gc.SetPen(wxPen(Palette::OUTLINE, 1.5));
    gc.SetBrush(*wxWHITE_BRUSH);
    // Each point of the walk gets an 8-pixel circle centred on it, drawn after the route so the
    // circles cover its joints.
    for (const wxPoint2DDouble& point : walk)
        gc.DrawEllipse(point.m_x - 4, point.m_y - 4, 8, 8);

    // A panorama ring above it.
    gc.SetPen(wxPen(wxColour(255, 255, 255, 160), 2));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawEllipse(20, 22, 80, 26);
    gc.SetBrush(wxBrush(Palette::SUN));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawEllipse(55, 16, 10, 10);

    gc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Bold(), *wxWHITE);
    gc.DrawText("Vistacraft", 16, height - 30);
}

wxBitmap SkinIcon()
{
    // The skin header art is scaled to 16 by 16 to fit the image list it goes into.
    wxImage picture = PanelArt::HeaderPicture(PanelArt::Header::Skin).ConvertToImage();
    return wxBitmap(picture.Scale(SKIN_ICON_SIZE, SKIN_ICON_SIZE, wxIMAGE_QUALITY_HIGH));
}
}

// ---- vctWizardPanel ----

vctWizardPanel::vctWizardPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
}

void vctWizardPanel::Chain(vctWizardPanel* next)
{
    // Links both directions, so `next` must not be null; each page's GetPrevPage and GetNextPage
    // read these links.
    m_next = next;
    next->m_prev = this;
}

// ---- vctWizardPanelSkin ----

vctWizardPanelSkin::vctWizardPanelSkin(wxWindow* parent, const wxString& skinDir, const wxString& lastProjectDir)
    : vctWizardPanel(parent), m_lastProjectDir(lastProjectDir)
{
    m_projectFile = new wxTextCtrl(this, wxID_ANY);
    auto* browse = new wxButton(this, wxID_ANY, _("Browse..."));
    m_skinList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(SKIN_COLUMN_WIDTH + 6, -1),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_skinList->AppendColumn(_("Column1"), wxLIST_FORMAT_LEFT, SKIN_COLUMN_WIDTH);
    auto* icons = new wxImageList(SKIN_ICON_SIZE, SKIN_ICON_SIZE);
    icons->Add(SkinIcon());
    // AssignImageList gives the list ownership of the image list, so it is not deleted here.
    m_skinList->AssignImageList(icons, wxIMAGE_LIST_SMALL);
    m_preview = new Component::vctStaticPictureBox(this, wxID_ANY, wxDefaultPosition, wxSize(150, 90),
                                                   wxBORDER_SIMPLE);
    // Descriptions can be longer than the room under the preview: they scroll.
    m_description = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1),
                                   wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
    m_description->SetBackgroundColour(GetBackgroundColour());

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(m_projectFile, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    auto* previewColumn = new wxBoxSizer(wxVERTICAL);
    previewColumn->Add(m_preview, 0, wxEXPAND | wxBOTTOM, 4);
    previewColumn->Add(m_description, 1, wxEXPAND);
    auto* skinRow = new wxBoxSizer(wxHORIZONTAL);
    skinRow->Add(m_skinList, 0, wxEXPAND | wxRIGHT, 8);
    skinRow->Add(previewColumn, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Label(this, _("Project Name:")), 0, wxBOTTOM, 3);
    sizer->Add(fileRow, 0, wxEXPAND | wxBOTTOM, 8);
    sizer->Add(Label(this, _("Select a skin")), 0, wxBOTTOM, 3);
    sizer->Add(skinRow, 1, wxEXPAND);
    SetSizer(sizer);

    // Handlers are bound before the folder checks below, so the page reacts to clicks even when
    // those checks return early.
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseProjectFile(); });
    m_skinList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { SelectSkin(event.GetIndex()); });

    // Without the skin folder, or with a project folder that cannot be made, m_skins stays null:
    // the list stays empty, the file field stays blank and GetSkinName gives empty text.
    if (!wxFileName::DirExists(skinDir))
    {
        VctLogMessage("skin dir not exist!");
        return;
    }
    if (!wxFileName::DirExists(lastProjectDir) &&
        !wxFileName::Mkdir(lastProjectDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        VctLogMessage("create project dir fail!");
        return;
    }
    m_skins = std::make_unique<vctSkin>(skinDir);
    FillSkins();
    // Proposes the first free ProjectN.vct in the last project folder, for example Project3.vct
    // when Project1.vct and Project2.vct exist.
    m_projectFile->ChangeValue(ProposeProjectFile(lastProjectDir));
}

vctWizardPanelSkin::~vctWizardPanelSkin() = default;

void vctWizardPanelSkin::FillSkins()
{
    const std::vector<wxString> names = m_skins->GetSkinNames();
    for (size_t row = 0; row < names.size(); ++row)
        m_skinList->InsertItem(static_cast<long>(row), names[row], 0);
    if (names.empty())
        return;
    // The first skin is marked selected and focused in the list and is also loaded directly
    // through SelectSkin, so its description and preview show without a click.
    m_skinList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    SelectSkin(0);
}

void vctWizardPanelSkin::SelectSkin(long row)
{
    // Rows outside the loaded skins are ignored, which also covers a list event arriving without
    // any skins.
    if (!m_skins || row < 0 || static_cast<unsigned long>(row) >= m_skins->GetSkinCount())
        return;
    m_skinIndex = static_cast<unsigned int>(row);
    m_skins->SelectSkin(m_skinIndex);
    m_description->ChangeValue(m_skins->GetDescription());
    wxImage preview;
    // A failed load is only logged; the preview box still receives the image as LoadPreview left
    // it.
    if (!m_skins->LoadPreview(m_skinIndex, preview))
        VctLogMessage("load preimage fail!");
    m_preview->SetImage(preview);
}

wxString vctWizardPanelSkin::GetSkinName() const
{
    return m_skins ? m_skins->GetSkinEntry(m_skinIndex, SKIN_ENTRY_NAME) : wxString();
}

wxString vctWizardPanelSkin::GetProjectFile() const
{
    // Surrounding spaces are removed before the extension is forced, so a field holding only
    // spaces yields empty text.
    return WithProjectExtension(m_projectFile->GetValue().Strip(wxString::both));
}

void vctWizardPanelSkin::ChooseProjectFile()
{
    // wxFD_OVERWRITE_PROMPT makes the file dialog ask before an existing file is chosen.
    wxFileDialog dialog(this, _("Open"), m_lastProjectDir, wxString(), _("VCT File (*.vct)|*.vct"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = WithProjectExtension(dialog.GetPath());
    // Reserves the name. A file that is there already keeps its content until the new
    // project is saved over it: the wizard may still be cancelled.
    if (!wxFileName::Exists(path))
    {
        wxFile file;
        // With overwrite off, Create makes only a new file; a failure is logged and the path is
        // still put in the field.
        if (!file.Create(path, false, wxS_DEFAULT))
            VctLogMessage("create project file fail: " + path);
    }
    // ChangeValue sets the text without sending a text-changed event.
    m_projectFile->ChangeValue(path);
}

// ---- vctWizardPanelMap ----

vctWizardPanelMap::vctWizardPanelMap(wxWindow* parent, const wxString& lastMapDir)
    : vctWizardPanel(parent), m_lastMapDir(lastMapDir)
{
    m_mapFile = new wxTextCtrl(this, wxID_ANY);
    auto* browse = new wxButton(this, wxID_ANY, _("Browse..."));
    m_preview = new Component::vctStaticPictureBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 120),
                                                   wxBORDER_SIMPLE);

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(m_mapFile, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Label(this, _("Import a Map:")), 0, wxBOTTOM, 3);
    sizer->Add(fileRow, 0, wxEXPAND | wxBOTTOM, 8);
    sizer->Add(m_preview, 1, wxEXPAND);
    SetSizer(sizer);

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseMapImage(); });
}

wxString vctWizardPanelMap::GetMapImage() const
{
    // The map path is only trimmed and nothing else is checked, so an empty map field is passed on
    // as empty text.
    return m_mapFile->GetValue().Strip(wxString::both);
}

void vctWizardPanelMap::ChooseMapImage()
{
    wxFileDialog dialog(this, _("Select a map"), m_lastMapDir, wxString(),
                        _("Image Files(*.gif;*.jpeg;*.jpg;*.png)|*.gif;*.jpeg;*.jpg;*.png"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        SetMapImage(dialog.GetPath());
}

void vctWizardPanelMap::SetMapImage(const wxString& path)
{
    m_preview->SetImageFile(path);
    m_mapFile->ChangeValue(path);
}

// ---- vctWizardPanelPanoImage ----

vctWizardPanelPanoImage::vctWizardPanelPanoImage(wxWindow* parent, const wxString& lastPanoramaDir)
    : vctWizardPanel(parent), m_lastPanoramaDir(lastPanoramaDir)
{
    auto* browse = new wxButton(this, wxID_ANY, _("Browse..."));
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN);
    m_list->AppendColumn(_("File Name"), wxLIST_FORMAT_LEFT, 120);
    m_list->AppendColumn(_("File Path"), wxLIST_FORMAT_LEFT, 300);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(Label(this, _("Import Panoramic Images:")), 1, wxALIGN_CENTER_VERTICAL);
    top->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxBOTTOM, 6);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChoosePanoramas(); });
}

void vctWizardPanelPanoImage::ChoosePanoramas()
{
    wxArrayString paths;
    // Repeats the file dialog until at least two files are picked; Cancel or a No answer return
    // with the list unchanged. Example: picking one file and answering Yes opens the dialog again,
    // while picking three files fills the list with three rows.
    for (;;)
    {
        wxFileDialog dialog(this, _("Open Images"), m_lastPanoramaDir, wxString(),
                            _("JPEG Image Format (*.jpeg;*.jpg)|*.jpeg;*.jpg|Portable Network Graphics "
                              "(*.png)|*.png|All Image Format|*.jpeg;*.jpg;*.png"),
                            wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
        dialog.Centre();
        if (dialog.ShowModal() != wxID_OK)
            return;
        dialog.GetPaths(paths);
        if (paths.size() >= 2)
            break;
        if (ShowUserMessage(_("At least two panoramic images are required for one path. Add path again or not?"),
                            wxYES_NO | wxICON_QUESTION) != wxYES)
            return;
    }
    SetPanoramaFiles(paths);
}

void vctWizardPanelPanoImage::SetPanoramaFiles(const wxArrayString& paths)
{
    // The list is replaced, not extended: column 0 holds the file name with extension, and column
    // 1 the full path of the same file.
    m_list->DeleteAllItems();
    for (size_t row = 0; row < paths.size(); ++row)
    {
        const long item = m_list->InsertItem(static_cast<long>(row), wxFileName(paths[row]).GetFullName());
        m_list->SetItem(item, 1, paths[row]);
    }
}

wxArrayString vctWizardPanelPanoImage::ListColumn(int column) const
{
    wxArrayString values;
    // Values come in row order, so GetPanoramaFiles and GetPanoramaNames are parallel arrays with
    // the same index for each image.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        values.Add(m_list->GetItemText(row, column));
    return values;
}

wxArrayString vctWizardPanelPanoImage::GetPanoramaFiles() const
{
    return ListColumn(1);
}

wxArrayString vctWizardPanelPanoImage::GetPanoramaNames() const
{
    return ListColumn(0);
}

// ---- vctWizardPanelFinish ----

vctWizardPanelFinish::vctWizardPanelFinish(wxWindow* parent) : vctWizardPanel(parent)
{
    // The labels' order must match the SummaryRow values, since SetSummary and GetSummary index
    // m_values by row.
    const wxString labels[SUMMARY_ROW_COUNT] = {_("Project Name:"), _("Import Panoramic Images:"),
                                                _("Project File Path:"), _("Skin Name:")};
    auto* grid = new wxFlexGridSizer(2, 10, 12);
    grid->AddGrowableCol(1);
    for (int row = 0; row < SUMMARY_ROW_COUNT; ++row)
    {
        auto* label = Label(this, labels[row]);
        label->SetFont(label->GetFont().Bold());
        grid->Add(label, 0, wxALIGN_TOP);
        // Long values are shortened in the middle; SetSummary also puts the full text in the
        // tooltip.
        m_values[row] = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                         wxST_ELLIPSIZE_MIDDLE);
        grid->Add(m_values[row], 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxTOP, 10);
    SetSizer(sizer);
}

void vctWizardPanelFinish::SetSummary(SummaryRow row, const wxString& value)
{
    m_values[row]->SetLabel(value);
    m_values[row]->SetToolTip(value);
}

wxString vctWizardPanelFinish::GetSummary(SummaryRow row) const
{
    return m_values[row]->GetLabel();
}

// ---- vctWizardDialog ----

vctWizardDialog::vctWizardDialog(wxWindow* parent, const wxBitmap& picture, const wxString& skinDir,
                                 const wxString& lastProjectDir, const wxString& lastMapDir,
                                 const wxString& lastPanoramaDir, wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long, const wxString&)
    : wxDialog(parent, id, title, pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    // Without a Cancel button the toolkit would let the close box and Escape press
    // "Finished"; both cancel instead.
    SetEscapeId(wxID_CANCEL);
    // The char hook sees Escape before the focused control does and turns it into Close.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Close();
        else
            event.Skip();
    });

    auto* pictureBox = new wxStaticBitmap(this, wxID_ANY, picture);
    m_skinPage = new vctWizardPanelSkin(this, skinDir, lastProjectDir);
    m_mapPage = new vctWizardPanelMap(this, lastMapDir);
    m_panoramaPage = new vctWizardPanelPanoImage(this, lastPanoramaDir);
    m_finishPage = new vctWizardPanelFinish(this);
    m_skinPage->Chain(m_mapPage);
    m_mapPage->Chain(m_panoramaPage);
    m_panoramaPage->Chain(m_finishPage);

    m_previous = new wxButton(this, WizardId::Previous, _("Previous"));
    m_next = new wxButton(this, WizardId::Next, _("Next"));
    // Finished has wxID_OK but its own handler, which checks the project file before ending the
    // dialog.
    auto* finished = new wxButton(this, wxID_OK, _("Finished"));

    auto* pages = new wxBoxSizer(wxVERTICAL);
    // All four pages go into one sizer and start hidden; ShowPage shows one of them at a time, so
    // only that page takes the space.
    for (vctWizardPanel* page : {static_cast<vctWizardPanel*>(m_skinPage), static_cast<vctWizardPanel*>(m_mapPage),
                                 static_cast<vctWizardPanel*>(m_panoramaPage),
                                 static_cast<vctWizardPanel*>(m_finishPage)})
    {
        pages->Add(page, 1, wxEXPAND);
        page->Hide();
    }
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(pictureBox, 0, wxALIGN_TOP | wxRIGHT, PAGE_MARGIN);
    body->Add(pages, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, PAGE_MARGIN);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_previous, 0, wxRIGHT, 5);
    buttons->Add(m_next, 0, wxRIGHT, 12);
    buttons->Add(finished, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, PAGE_MARGIN);
    SetSizer(sizer);

    m_previous->Bind(wxEVT_BUTTON, &vctWizardDialog::OnPrevious, this);
    m_next->Bind(wxEVT_BUTTON, &vctWizardDialog::OnNext, this);
    finished->Bind(wxEVT_BUTTON, &vctWizardDialog::OnFinished, this);
    // Enter presses Next.
    SetDefaultItem(m_next);

    // Shows the first page and sets the button states from its links.
    ShowPage(m_skinPage);
}

wxBitmap vctWizardDialog::CreatePicture()
{
    return Art::Paint(PICTURE_WIDTH, PICTURE_HEIGHT, PaintBanner);
}

void vctWizardDialog::ShowPage(vctWizardPanel* page)
{
    if (m_current)
        m_current->Hide();
    m_current = page;
    // The summary is filled on each entry to the last page, so edits made on earlier pages appear
    // there.
    if (page == m_finishPage)
        FillSummary();
    page->Show();
    // The first page has no previous page and the last has no next, so the matching button is
    // disabled at each end.
    m_previous->Enable(page->GetPrevPage() != nullptr);
    m_next->Enable(page->GetNextPage() != nullptr);
    // Layout is needed because the visible page changed.
    Layout();
}

void vctWizardDialog::FillSummary()
{
    // Example: "C:/Tours/Project2.vct" shows the name "Project2" and the full path; the panorama
    // row shows the number of files, such as "3".
    const wxFileName project(GetProjectFile());
    m_finishPage->SetSummary(vctWizardPanelFinish::SUMMARY_PROJECT_NAME, project.GetName());
    m_finishPage->SetSummary(vctWizardPanelFinish::SUMMARY_PANORAMAS,
                             wxString::Format("%zu", GetPanoramaFiles().size()));
    m_finishPage->SetSummary(vctWizardPanelFinish::SUMMARY_PROJECT_FILE, project.GetFullPath());
    m_finishPage->SetSummary(vctWizardPanelFinish::SUMMARY_SKIN_NAME, m_skinPage->GetSkinName());
}

void vctWizardDialog::OnPrevious(wxCommandEvent&)
{
    // Checked even though the button is disabled at the ends.
    if (m_current->GetPrevPage())
        ShowPage(m_current->GetPrevPage());
}

void vctWizardDialog::OnNext(wxCommandEvent&)
{
    if (m_current->GetNextPage())
        ShowPage(m_current->GetNextPage());
}

void vctWizardDialog::OnFinished(wxCommandEvent&)
{
    // The project folder goes beside the project file, so the file needs a full path.
    const wxFileName project(GetProjectFile());
    // An empty field fails here too; "Tour" becomes "Tour.vct", which is relative, so the author
    // is sent back to the first page.
    if (!project.IsAbsolute() || project.GetName().empty())
    {
        ShowUserMessage(_("Please choose where the project file is to be saved."), wxOK | wxICON_INFORMATION);
        ShowPage(m_skinPage);
        return;
    }
    // The handler does not Skip, so this EndModal is the only way Finished closes the dialog.
    EndModal(wxID_OK);
}

// ---- vctWizardProjectSource ----

bool vctWizardProjectSource::Ask(vctNewProjectRequest& request)
{
    // The wizard has no parent and lives only for this call; Centre places it on the screen.
    vctWizardDialog wizard(nullptr, vctWizardDialog::CreatePicture(), request.SkinDir, request.LastProjectDir,
                           request.LastMapDir, request.LastPanoramaDir, wxID_ANY, _("New Project"),
                           wxDefaultPosition, wxSize(580, 300), wxDEFAULT_DIALOG_STYLE, "DialogBox");
    wizard.Centre();
    if (wizard.ShowModal() != wxID_OK)
        return false;
    // Answers are copied only on OK; on Cancel the request is left as it was and false is
    // returned.
    request.ProjectFile = wizard.GetProjectFile();
    request.SkinIndex = wizard.GetSkinIndex();
    request.MapImage = wizard.GetMapImage();
    request.PanoramaFiles = wizard.GetPanoramaFiles();
    request.PanoramaNames = wizard.GetPanoramaNames();
    return true;
}

std::unique_ptr<vctProgressSink> vctWizardProjectSource::ShowProgress(const wxString& message)
{
    // A progress dialog with a range of 100 that is modal for the whole application and hides
    // itself when it reaches the end; the caller owns it through the returned pointer.
    return std::make_unique<Component::vctProgressDialog>(UserMessageTitle(), message, 100, nullptr,
                                                          wxPD_APP_MODAL | wxPD_AUTO_HIDE);
}
