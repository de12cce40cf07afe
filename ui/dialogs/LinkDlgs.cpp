/*
 * Implements two hotspot link dialogs and the file import they share. vctLinkToPopImgDlg chooses a
 * picture and a pop-up window size, and vctLinkToUrlDlg chooses an address and a browser target.
 * Each loads a link through SetValues and reads it back through GetValues. Each copies a browsed
 * file into the project's Scene/Hotspot folder with ImportHotspotFile, which reports the copy to
 * the vctMap given by SetProject, if any. The folder a file came from is saved in the shared
 * vctConfig, and the next file dialog starts there through StartFolder. wxEVT_UPDATE_UI handlers
 * enable OK only while the required fields hold something.
 */
#include "ui/dialogs/LinkDlgs.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/DataObject.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/LinkRules.h"
#include "ui/art/DialogArt.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/SimpleControls.h"
#include "ui/dialogs/RangeValidator.h"
#include "ui/panels/PanelFiles.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

namespace
{
// The hotspot panel shows this label for a link without a value.
const char* const PLACEHOLDER = "Settings";

// Maps the placeholder label to an empty string, so the dialog shows an empty field instead of
// "Settings".
wxString WithoutPlaceholder(const wxString& value)
{
    return value == PLACEHOLDER ? wxString() : value;
}

// Compares two files in 8 KB chunks. Returns false when either file cannot be opened, the lengths
// differ, a read fails, or any chunk differs. Two empty files match on the first read, which
// returns 0.
bool SameContent(const wxString& first, const wxString& second)
{
    wxFile a(first), b(second);
    if (!a.IsOpened() || !b.IsOpened() || a.Length() != b.Length())
        return false;
    char bufferA[8192], bufferB[8192];
    for (;;)
    {
        const ssize_t readA = a.Read(bufferA, sizeof bufferA);
        const ssize_t readB = b.Read(bufferB, sizeof bufferB);
        // A negative count is a read error. Since the lengths are equal, matching files return
        // equal counts until both reach 0 at the end.
        if (readA != readB || readA < 0)
            return false;
        if (readA == 0)
            return true;
        if (std::memcmp(bufferA, bufferB, static_cast<size_t>(readA)) != 0)
            return false;
    }
}
}

// The project folder joined with "Scene" and then "Hotspot". An empty project folder is refused by
// ImportHotspotFile before this path is used.
wxString HotspotFilesFolder(const wxString& projectFolder)
{
    return AppPaths::Join(AppPaths::Join(projectFolder, "Scene"), "Hotspot");
}

wxString ImportHotspotFile(const wxString& file, const wxString& projectFolder, const wxString& failure,
                           vctMap* project)
{
    const wxString folder = HotspotFilesFolder(projectFolder);
    const wxFileName source(file);
    // Silences wx's own reports for the whole import, including the Mkdir and the copy; failures
    // go to VctLogMessage with `failure`.
    wxLogNull quiet; // reported below
    if (projectFolder.empty() || !source.FileExists()
        || (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)))
    {
        VctLogMessage(failure);
        return wxString();
    }
    wxString destination = AppPaths::Join(folder, source.GetFullName());
    // For example, if "sun.png" already exists with other content, "sun-2.png" is tried next, then
    // "sun-3.png", until a free name or a file with the same content turns up.
    for (int n = 2; wxFileName::FileExists(destination); ++n)
    {
        // A file picked from inside the Hotspot folder itself, or one with the same bytes, is
        // returned as it is. Nothing is copied and the project is not told.
        if (destination == file || SameContent(file, destination))
            return destination;
        // A source without an extension gets no dot, so "map" becomes "map-2".
        const wxString extension = source.HasExt() ? "." + source.GetExt() : wxString();
        destination = AppPaths::Join(folder, wxString::Format("%s-%d%s", source.GetName(), n, extension));
    }
    // The false argument means an existing file is never overwritten.
    if (!wxCopyFile(file, destination, false))
    {
        VctLogMessage(failure);
        return wxString();
    }
    // Taking back the edit that uses the copy takes the copy out of the project again.
    if (project)
        project->NoteBroughtIn(destination);
    return destination;
}

vctMap* ProjectOf(const vctPoint* point)
{
    // Walks from the point to its path and then to the path's map, giving null as soon as a step
    // is missing.
    return point && point->GetPath() ? point->GetPath()->GetMap() : nullptr;
}

vctLinkToPopImgDlg::vctLinkToPopImgDlg(wxWindow* parent, const wxString& projectFolder, vctConfig& config,
                                       wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_projectFolder(projectFolder), m_config(config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_picture = new vctLoadWindow(this, wxID_ANY, wxDefaultPosition, wxSize(320, 200));
    top->Add(m_picture, 1, wxEXPAND | wxALL, 8);

    auto* imageRow = new wxBoxSizer(wxHORIZONTAL);
    imageRow->Add(new wxStaticText(this, wxID_ANY, _("Image:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // Read-only, so the path changes only through SetValues and ImportImage.
    m_path = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(240, -1), wxTE_READONLY | wxTE_RIGHT);
    imageRow->Add(m_path, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    imageRow->Add(new wxCustomBmpButton(this, ID_BROWSE, DialogArt::Make(DialogArt::Picture::Browse)), 0,
                  wxALIGN_CENTER_VERTICAL);
    top->Add(imageRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("Popup Window Settings"));
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, _("Window Size:")), 0, wxALIGN_CENTER_VERTICAL);
    const wxString sizeTypes[] = {_("Image Size"), _("Customized")};
    m_sizeType = new wxChoice(group->GetStaticBox(), ID_SIZE_TYPE, wxDefaultPosition, wxDefaultSize, 2, sizeTypes);
    grid->Add(m_sizeType);
    grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, _("Width:")), 0, wxALIGN_CENTER_VERTICAL);
    // Both size fields start at "1" and are given RangeValidator bounds of 1 to 4000 and 1 to
    // 2000, bound to m_widthText and m_heightText.
    m_width = new wxTextCtrl(group->GetStaticBox(), wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, 0,
                             RangeValidator(1, 4000, &m_widthText));
    grid->Add(m_width);
    grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, _("Height:")), 0, wxALIGN_CENTER_VERTICAL);
    m_height = new wxTextCtrl(group->GetStaticBox(), wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, 0,
                              RangeValidator(1, 2000, &m_heightText));
    grid->Add(m_height);
    grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, _("Location:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, _("Center")));
    group->Add(grid, 0, wxALL, 6);
    top->Add(group, 0, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(vctEVT_BMPBUTTON_CLICKED, &vctLinkToPopImgDlg::OnBrowse, this, ID_BROWSE);
    m_sizeType->Bind(wxEVT_CHOICE, &vctLinkToPopImgDlg::OnSizeType, this);
    Bind(wxEVT_UPDATE_UI, &vctLinkToPopImgDlg::OnUpdateOk, this, wxID_OK);
    // Starts in "Image Size" mode; with no picture yet, the disabled fields show 1.
    SelectSizeType(0);
}

void vctLinkToPopImgDlg::ShowImage(const wxString& path)
{
    // An empty path clears the picture without trying to read a file.
    ShowPicture(path.empty() ? wxImage() : ReadPicture(path)); // an unreadable picture shows nothing
}

void vctLinkToPopImgDlg::ShowPicture(const wxImage& image)
{
    // m_image is what SelectSizeType and GetValues take the image-size dimensions from.
    m_image = image;
    m_picture->SetBitmap(m_image.IsOk() ? wxBitmap(m_image) : wxNullBitmap);
}

// Any sizeType other than 1 is treated as 0. The width and height arguments are used only for
// "Customized"; in image-size mode the fields show the picture's own size.
void vctLinkToPopImgDlg::SetValues(const wxString& imageName, int sizeType, int width, int height)
{
    const wxString path = WithoutPlaceholder(imageName);
    m_path->ChangeValue(path);
    // The picture must be loaded before SelectSizeType, so that image-size mode writes its real
    // dimensions into the fields.
    ShowImage(path);
    SelectSizeType(sizeType == 1 ? 1 : 0);
    if (sizeType == 1)
    {
        m_width->ChangeValue(wxString::Format("%d", width));
        m_height->ChangeValue(wxString::Format("%d", height));
    }
}

// Index 0 is "Image Size" and 1 is "Customized", as in the choice. The fields are editable only
// when customized. In image-size mode they show the picture's dimensions, or 1 without a picture.
// Switching to customized leaves their current values, so editing starts from the image size.
void vctLinkToPopImgDlg::SelectSizeType(int sizeType)
{
    m_sizeType->SetSelection(sizeType);
    const bool customized = sizeType == 1;
    m_width->Enable(customized);
    m_height->Enable(customized);
    if (!customized)
    {
        m_width->ChangeValue(wxString::Format("%d", m_image.IsOk() ? m_image.GetWidth() : 1));
        m_height->ChangeValue(wxString::Format("%d", m_image.IsOk() ? m_image.GetHeight() : 1));
    }
}

// In image-size mode the picture's size is returned, and 0 without a picture, unlike the 1 the
// fields show. In customized mode each field is parsed, and text that is not a number gives 0.
void vctLinkToPopImgDlg::GetValues(wxString& imageName, int& sizeType, int& width, int& height) const
{
    imageName = m_path->GetValue();
    sizeType = m_sizeType->GetSelection() == 1 ? 1 : 0;
    if (sizeType == 0)
    {
        width = m_image.IsOk() ? m_image.GetWidth() : 0;
        height = m_image.IsOk() ? m_image.GetHeight() : 0;
        return;
    }
    long number = 0;
    width = m_width->GetValue().ToLong(&number) ? static_cast<int>(number) : 0;
    height = m_height->GetValue().ToLong(&number) ? static_cast<int>(number) : 0;
}

bool vctLinkToPopImgDlg::ImportImage(const wxString& file)
{
    // The picture is decoded before anything is copied, so a file that cannot be read leaves the
    // project folder untouched.
    const wxImage probe = ReadPicture(file);
    if (!probe.IsOk())
    {
        ShowUserMessage(_("The picture cannot be read: ") + QuoteForMessage(file), wxOK | wxICON_INFORMATION);
        return false;
    }
    // m_project may be null, in which case the copy is made but no project is told of it.
    const wxString copy = ImportHotspotFile(file, m_projectFolder, "Fail to copy pop up image", m_project);
    if (copy.empty())
    {
        ShowUserMessage(_("The picture cannot be copied into the project folder."), wxOK | wxICON_ERROR);
        return false;
    }
    m_config.PopupImgDir = wxFileName(file).GetPath();
    m_path->ChangeValue(copy);
    ShowPicture(probe); // the copy holds the same bytes
    // Only in image-size mode do the fields follow the new picture's dimensions; customized values
    // are kept.
    if (m_sizeType->GetSelection() == 0)
        SelectSizeType(0);
    return true;
}

void vctLinkToPopImgDlg::OnBrowse(wxCommandEvent&)
{
    // Starts in the folder of the last imported picture; cancelling changes nothing.
    wxFileDialog chooser(this, _("Open"), StartFolder(m_config.PopupImgDir), wxString(),
                         "Image Files(*.jpeg;*.jpg;*.png)|*.jpeg;*.jpg;*.png", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() == wxID_OK)
        ImportImage(chooser.GetPath());
}

void vctLinkToPopImgDlg::OnSizeType(wxCommandEvent&)
{
    SelectSizeType(m_sizeType->GetSelection());
}

void vctLinkToPopImgDlg::OnUpdateOk(wxUpdateUIEvent& event)
{
    // OK stays disabled until a picture path is set.
    event.Enable(!m_path->GetValue().empty());
}

vctLinkToUrlDlg::vctLinkToUrlDlg(wxWindow* parent, const wxString& projectFolder, vctConfig& config, wxWindowID id,
                                 const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_projectFolder(projectFolder), m_config(config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns with the second growing, so the address and frame fields stretch with the
    // dialog.
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, _("URL:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* addressRow = new wxBoxSizer(wxHORIZONTAL);
    m_address = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, -1));
    addressRow->Add(m_address, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    addressRow->Add(new wxCustomBmpButton(this, ID_PICK_PAGE, DialogArt::Make(DialogArt::Picture::Browse)), 0,
                    wxALIGN_CENTER_VERTICAL);
    grid->Add(addressRow, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Destination:")), 0, wxALIGN_CENTER_VERTICAL);
    // GetValues returns the selected index, so the frame entry must stay at index TARGET_FRAME
    // (4).
    const wxString targets[] = {"_blank", "_parent", "_self", "_top", "_frame/iframe name"};
    m_target = new wxChoice(this, ID_TARGET, wxDefaultPosition, wxDefaultSize, 5, targets);
    grid->Add(m_target);
    // The empty first cell puts m_frame under the target choice, in the second column.
    grid->AddSpacer(0);
    m_frame = new wxTextCtrl(this, wxID_ANY);
    grid->Add(m_frame, 0, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(vctEVT_BMPBUTTON_CLICKED, &vctLinkToUrlDlg::OnPickPage, this, ID_PICK_PAGE);
    m_target->Bind(wxEVT_CHOICE, &vctLinkToUrlDlg::OnTarget, this);
    // Bound ahead of the dialog's default OK handling, so AcceptAddress can keep the dialog open.
    Bind(wxEVT_BUTTON, &vctLinkToUrlDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &vctLinkToUrlDlg::OnUpdateOk, this, wxID_OK);
    // Starts on "_blank" with the frame field hidden.
    SelectTarget(0);
}

void vctLinkToUrlDlg::SetValues(const wxString& address, int target, const wxString& frameName)
{
    m_address->ChangeValue(WithoutPlaceholder(address));
    // A target outside 0 to TARGET_FRAME becomes 0, so 7 selects "_blank" and the frame name is
    // ignored.
    SelectTarget(target >= 0 && target <= TARGET_FRAME ? target : 0);
    if (target == TARGET_FRAME)
        m_frame->ChangeValue(frameName);
}

void vctLinkToUrlDlg::GetValues(wxString& address, int& target, wxString& frameName) const
{
    // The address is trimmed at both ends; the frame name is returned untrimmed and only for the
    // frame target.
    address = wxString(m_address->GetValue()).Trim(true).Trim(false);
    target = m_target->GetSelection();
    frameName = target == TARGET_FRAME ? m_frame->GetValue() : wxString();
}

void vctLinkToUrlDlg::SelectTarget(int target)
{
    m_target->SetSelection(target);
    // The frame field is shown only for the frame target. Layout is needed so the sizer gives its
    // space back when it is hidden or takes it when shown.
    m_frame->Show(target == TARGET_FRAME);
    Layout();
    Refresh();
}

void vctLinkToUrlDlg::ImportPage(const wxString& file)
{
    // The source folder is remembered even if the copy then fails.
    m_config.LinkToURLDir = wxFileName(file).GetPath();
    const wxString copy = ImportHotspotFile(file, m_projectFolder, "Fail to copy url", m_project);
    // When the copy fails, the field still gets a path in HotspotFilesFolder with the picked
    // file's name.
    m_address->ChangeValue(copy.empty() ? AppPaths::Join(HotspotFilesFolder(m_projectFolder),
                                                         wxFileName(file).GetFullName())
                                        : copy);
}

bool vctLinkToUrlDlg::AcceptAddress()
{
    // On refusal, a message explains which addresses are accepted.
    if (IsAllowedLinkAddress(m_address->GetValue(), m_projectFolder))
        return true;
    ShowUserMessage(_("This address cannot be used. Enter an http, https or mailto address, or a page inside the tour."),
                    wxOK | wxICON_INFORMATION);
    return false;
}

void vctLinkToUrlDlg::OnPickPage(wxCommandEvent&)
{
    wxFileDialog chooser(this, _("Open"), StartFolder(m_config.LinkToURLDir), wxString(),
                         "WebPage Files (*.html;*.htm;*.mht)|*.html;*.htm;*.mht", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() == wxID_OK)
        ImportPage(chooser.GetPath());
}

void vctLinkToUrlDlg::OnTarget(wxCommandEvent&)
{
    SelectTarget(m_target->GetSelection());
}

void vctLinkToUrlDlg::OnOk(wxCommandEvent& event)
{
    if (AcceptAddress())
        event.Skip(); // the dialog's own handler closes it
}

void vctLinkToUrlDlg::OnUpdateOk(wxUpdateUIEvent& event)
{
    // With the frame target chosen, OK stays disabled until a frame name is typed, even if the
    // address is filled in.
    const bool frameMissing = m_target->GetSelection() == TARGET_FRAME && m_frame->GetValue().empty();
    event.Enable(!m_address->GetValue().empty() && !frameMissing);
}
