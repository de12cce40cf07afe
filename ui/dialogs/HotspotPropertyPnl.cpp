/*
 * Shows and edits the properties of the hotspots selected in the hotspot dialog: name, rectangle,
 * appearance pictures, text, hint and link. SetDataObject binds a point and a non-empty list of
 * hotspots, and the fields show the first hotspot's values. Fields commit when they lose focus
 * through OnKillFocus. Most edits apply to every bound hotspot, but the name, the position and the
 * link apply only to the first. Each edit that changes what the canvas draws sends a
 * HOTSPOT_REDRAW vctHotspotEvent. Chosen text and hint styles are also stored in the config as its
 * defaults. SetSceneSize should run before SetDataObject so that the geometry fields check against
 * the scene's size.
 */
#include "ui/dialogs/HotspotPropertyPnl.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/UserMessage.h"
#include "model/Hotspot.h"
#include "model/IconLib.h"
#include "model/Path.h"
#include "model/Point.h"
#include "ui/art/DialogArt.h"
#include "ui/controls/CustomBmpButton.h"
#include "ui/controls/HotspotCanvasCtrl.h"
#include "ui/controls/IconPicker.h"
#include "ui/controls/SimpleControls.h"
#include "ui/dialogs/HotspotLinkRows.h"
#include "ui/dialogs/LinkDlgs.h"
#include "ui/dialogs/RangeValidator.h"
#include "ui/dialogs/TextHintSetDlg.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
wxString CopyHotspotFile(const wxString& file, const wxString& projectFolder, vctMap* project)
{
    return ImportHotspotFile(file, projectFolder, file + " copy fail.", project);
}

void Inform(const wxString& text)
{
    ShowUserMessage(text, wxOK | wxICON_INFORMATION | wxCENTRE);
}

// The int cast truncates toward zero: 12.7 shows "12" and -0.5 shows "0".
wxString WholeNumber(double value)
{
    return wxString::Format("%d", static_cast<int>(value));
}
}

// m_links is built before Create, so it already exists when CreateControls calls its Create to add
// the link rows.
vctHotspotPropertyPnl::vctHotspotPropertyPnl(wxWindow* parent, vctConfig& config, const vctSkin* skin, wxWindowID id)
    : m_config(config), m_links(std::make_unique<vctHotspotLinkRows>(this, config, skin))
{
    Create(parent, id);
}

vctHotspotPropertyPnl::~vctHotspotPropertyPnl()
{
    // Destroys an icon picker that is still open before the panel goes away.
    CloseIconPicker();
}

void vctHotspotPropertyPnl::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_POINT, _("Component:"), ID_NAME);
    ConnectField(header.nameField);
    top->Add(header.sizer, 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    top->Add(CreateGeometryRows(), 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    top->Add(CreateAppearanceRows(), 0, wxEXPAND);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    top->Add(CreateCaptionRows(), 0, wxEXPAND | wxALL, 4);
    top->Add(CreateSeparatorLine(), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    top->Add(new wxStaticText(this, wxID_ANY, _("Link to:")), 0, wxALL, 4);
    top->Add(m_links->Create(), 0, wxALL, 4);
    SetSizer(top);

    // This range covers only ID_IMAGES and ID_NONE (30127 and 30128); the link radio buttons, with
    // ids 6085 to 6088, are bound by the link rows instead.
    Bind(wxEVT_RADIOBUTTON, &vctHotspotPropertyPnl::OnAppearance, this, ID_IMAGES, ID_NONE);
    // Catches every bitmap button of the panel; OnImageButton passes on the ids it does not
    // handle.
    Bind(vctEVT_BMPBUTTON_CLICKED, &vctHotspotPropertyPnl::OnImageButton, this);
    Bind(vctEVT_ICON_SELECTED, &vctHotspotPropertyPnl::OnIconSelected, this);
}

wxSizer* vctHotspotPropertyPnl::CreateGeometryRows()
{
    // Four columns hold label, field, label, field. The order W, X, H, Y therefore puts W beside X
    // on the first row and H beside Y on the second.
    auto* geometry = new wxFlexGridSizer(4, 4, 4);
    geometry->AddGrowableCol(1);
    geometry->AddGrowableCol(3);
    const std::pair<int, const char*> fields[] = {{ID_W, "W:"}, {ID_X, "X:"}, {ID_H, "H:"}, {ID_Y, "Y:"}};
    for (const auto& [id, label] : fields)
    {
        geometry->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(50, -1), 0,
                                     RangeValidator(1, GEOMETRY_LIMIT, &m_geometryText));
        ConnectField(field);
        geometry->Add(field, 1, wxEXPAND);
    }
    return geometry;
}

wxSizer* vctHotspotPropertyPnl::CreateAppearanceRows()
{
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* appearance = new wxBoxSizer(wxHORIZONTAL);
    appearance->Add(new wxRadioButton(this, ID_NONE, _("None"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    appearance->Add(new wxRadioButton(this, ID_IMAGES, _("Images")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    appearance->Add(new wxCustomBmpButton(this, ID_ICON_LIBRARY, DialogArt::Make(DialogArt::Picture::IconLibrary),
                                          wxDefaultPosition, wxDefaultSize, 0, _("Choose an icon of the library")),
                    0, wxALIGN_CENTER_VERTICAL);
    rows->Add(appearance, 0, wxALL, 4);
    const std::pair<int, int> images[] = {
        {ID_FIELD_NORMAL, ID_IMAGE_NORMAL}, {ID_FIELD_OVER, ID_IMAGE_OVER}, {ID_FIELD_DOWN, ID_IMAGE_DOWN}};
    const wxString imageTips[] = {_("Normal picture"), _("Mouse over picture"), _("Mouse down picture")};
    // Slots run in the order normal, over, down, matching the entries of `images` and `imageTips`.
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* field = new wxTextCtrl(this, images[slot].first, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY);
        field->SetToolTip(imageTips[slot]);
        ConnectField(field);
        row->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        row->Add(new wxCustomBmpButton(this, images[slot].second, DialogArt::Make(DialogArt::Picture::Browse),
                                       wxDefaultPosition, wxDefaultSize, 0, imageTips[slot]),
                 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    }
    return rows;
}

wxSizer* vctHotspotPropertyPnl::CreateCaptionRows()
{
    auto* captions = new wxFlexGridSizer(3, 4, 4);
    captions->AddGrowableCol(1);
    const std::tuple<int, int, const char*, DialogArt::Picture, const char*> rows[] = {
        {ID_TEXT, ID_TEXT_SETTINGS, "Text:", DialogArt::Picture::TextStyle, "Text Settings"},
        {ID_HINT, ID_HINT_SETTINGS, "Hint:", DialogArt::Picture::HintStyle, "Hint Settings"}};
    for (const auto& [fieldId, buttonId, label, picture, tip] : rows)
    {
        captions->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(this, fieldId);
        ConnectField(field);
        captions->Add(field, 1, wxEXPAND);
        captions->Add(new wxCustomBmpButton(this, buttonId, DialogArt::Make(picture), wxDefaultPosition,
                                            wxDefaultSize, 0, wxGetTranslation(tip)),
                      0, wxALIGN_CENTER_VERTICAL);
    }
    return captions;
}

wxTextCtrl* vctHotspotPropertyPnl::GetField(int id) const
{
    return wxDynamicCast(FindWindow(id), wxTextCtrl);
}

wxRadioButton* vctHotspotPropertyPnl::GetRadio(int id) const
{
    return wxDynamicCast(FindWindow(id), wxRadioButton);
}

void vctHotspotPropertyPnl::SetSceneSize(const wxSize& size)
{
    m_sceneSize = size;
    // A size with either side zero or negative counts as unknown, and every field then takes
    // values up to GEOMETRY_LIMIT.
    const bool known = size.x > 0 && size.y > 0;
    // For a 1000×500 scene, X takes 0–999, Y takes 0–499, W takes 1–1000 and H takes 1–500.
    const std::pair<int, std::pair<double, double>> ranges[] = {
        {ID_X, {0, known ? size.x - 1 : GEOMETRY_LIMIT}},
        {ID_Y, {0, known ? size.y - 1 : GEOMETRY_LIMIT}},
        {ID_W, {1, known ? size.x : GEOMETRY_LIMIT}},
        {ID_H, {1, known ? size.y : GEOMETRY_LIMIT}}};
    for (const auto& [id, range] : ranges)
        if (auto* validator = dynamic_cast<RangeValidator*>(GetField(id)->GetValidator()))
            validator->SetRange(range.first, range.second);
}

wxString vctHotspotPropertyPnl::ProjectFolder() const
{
    // Empty when no point is bound or the point has no path.
    return m_point && m_point->GetPath() ? m_point->GetPath()->GetProjectDir() : wxString();
}

bool vctHotspotPropertyPnl::SetDataObject(vctPoint* point, const std::vector<vctHotspot*>& hotspots)
{
    // An empty list returns before any member is touched, so the previous binding stays in force.
    if (hotspots.empty())
        return false;
    m_point = point;
    m_hotspots = hotspots;
    const bool single = hotspots.size() == 1;
    const vctHotspot& first = *hotspots.front();

    GetField(ID_NAME)->ChangeValue(first.GetName());
    // With several hotspots, the name, the position and the link rows are disabled. W, H, the
    // appearance, the text and the hint stay editable and apply to all of them.
    GetField(ID_NAME)->Enable(single);
    ShowGeometry(first.GetRect());
    GetField(ID_X)->Enable(single);
    GetField(ID_Y)->Enable(single);

    const bool images = first.GetAppearanceStyle() == APPEARANCE_IMAGES;
    GetRadio(images ? ID_IMAGES : ID_NONE)->SetValue(true);
    EnablePictureButtons(images);
    ShowImageFields();

    GetField(ID_TEXT)->ChangeValue(first.GetTextValue());
    GetField(ID_HINT)->ChangeValue(first.GetHintValue());
    m_links->Show(point, hotspots.front(), single, ProjectFolder());
    return true;
}

void vctHotspotPropertyPnl::ShowGeometry(const wxRect2DDouble& rect)
{
    GetField(ID_X)->ChangeValue(WholeNumber(rect.m_x));
    GetField(ID_Y)->ChangeValue(WholeNumber(rect.m_y));
    GetField(ID_W)->ChangeValue(WholeNumber(rect.m_width));
    GetField(ID_H)->ChangeValue(WholeNumber(rect.m_height));
}

void vctHotspotPropertyPnl::ShowImageFields()
{
    const vctHotspot& first = *m_hotspots.front();
    const bool images = first.GetAppearanceStyle() == APPEARANCE_IMAGES;
    const int fields[] = {ID_FIELD_NORMAL, ID_FIELD_OVER, ID_FIELD_DOWN};
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
    {
        const wxString path = first.GetAppearanceImage(slot);
        // A slot shows its path only while the style is images and the file exists; otherwise it
        // shows empty, whatever the hotspot stores.
        GetField(fields[slot])->ChangeValue(images && wxFileName::FileExists(path) ? path : wxString());
    }
}

void vctHotspotPropertyPnl::EnablePictureButtons(bool enable)
{
    for (int id : {ID_IMAGE_NORMAL, ID_IMAGE_OVER, ID_IMAGE_DOWN, ID_ICON_LIBRARY})
        FindWindow(id)->Enable(enable);
}

void vctHotspotPropertyPnl::SendRedraw()
{
    vctHotspotEvent event(vctEVT_HOTSPOT, GetId(), HOTSPOT_REDRAW);
    event.SetEventObject(this);
    // The event is handled before SendRedraw returns.
    GetEventHandler()->ProcessEvent(event);
}

bool vctHotspotPropertyPnl::CommitName()
{
    if (m_hotspots.empty())
        return false;
    vctHotspot& first = *m_hotspots.front();
    wxTextCtrl* field = GetField(ID_NAME);
    // Trims both ends, so "  Door " is compared and stored as "Door".
    const wxString name = wxString(field->GetValue()).Trim(true).Trim(false);
    // An unchanged name returns false without any message.
    if (name == first.GetName())
        return false;
    if (name.empty())
    {
        field->ChangeValue(first.GetName());
        Inform(_("Invalid hotspot name!"));
        return false;
    }
    // Checks against every hotspot of the point, not only the bound ones, but skips the hotspot
    // being renamed.
    for (const auto& other : m_point->GetHotspots())
        if (other.get() != &first && other->GetName() == name)
        {
            field->ChangeValue(first.GetName());
            Inform(name + _(" has already exist,Please rename it."));
            return false;
        }
    first.SetName(name);
    field->ChangeValue(name);
    return true;
}

bool vctHotspotPropertyPnl::CommitGeometry(int fieldId)
{
    if (m_hotspots.empty())
        return false;
    vctHotspot& first = *m_hotspots.front();
    wxTextCtrl* field = GetField(fieldId);
    long value = 0;
    const bool number = field->GetValue().ToLong(&value);
    const auto* validator = dynamic_cast<const RangeValidator*>(field->GetValidator());
    // A non-number, or a field without a RangeValidator, counts as outside the range.
    const bool inside = number && validator && validator->GetRange().Contains(value);
    if (!inside)
    {
        // On refusal, every geometry field is reset to the first hotspot's rectangle.
        ShowGeometry(first.GetRect());
        // The message tells a value beyond ±32767 (or no number) from one that only lies outside
        // the scene. In a 1000-wide scene, X = 1200 gets the second message and X = 40000 gets the
        // first.
        if (!number || value < -32767 || value > 32767)
            ShowUserMessage(_("Out of range!"), wxOK | wxCENTRE);
        else
            ShowUserMessage(_("The hotspot must stay inside the panorama."), wxOK | wxCENTRE);
        return false;
    }
    for (vctHotspot* hotspot : m_hotspots)
    {
        wxRect2DDouble r = hotspot->GetRect();
        switch (fieldId)
        {
        case ID_X:
            r.m_x = value;
            break;
        case ID_Y:
            r.m_y = value;
            break;
        case ID_W:
            r.m_width = value;
            break;
        case ID_H:
            r.m_height = value;
            break;
        default:
            // A non-geometry id returns here with nothing redrawn; only the first hotspot can have
            // been reached by this point.
            return false;
        }
        const bool move = fieldId == ID_X || fieldId == ID_Y;
        // KeepInScene is told whether this edit moves the rectangle (X or Y) or resizes it (W or
        // H).
        hotspot->SetRect(KeepInScene(r, m_sceneSize, move));
        if (move)
            break; // the position is the first hotspot's alone
    }
    // Shows the first hotspot's rectangle as stored after KeepInScene, which can differ from what
    // was typed.
    ShowGeometry(first.GetRect());
    SendRedraw();
    return true;
}

void vctHotspotPropertyPnl::CommitText()
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetTextValue(GetField(ID_TEXT)->GetValue());
    SendRedraw();
}

void vctHotspotPropertyPnl::CommitHint()
{
    // Unlike CommitText, this sends no redraw.
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetHintValue(GetField(ID_HINT)->GetValue());
}

void vctHotspotPropertyPnl::OnKillFocus(wxFocusEvent& event)
{
    switch (event.GetId())
    {
    case ID_NAME:
        CommitName();
        break;
    case ID_X:
    case ID_Y:
    case ID_W:
    case ID_H:
        CommitGeometry(event.GetId());
        break;
    case ID_TEXT:
        CommitText();
        break;
    case ID_HINT:
        CommitHint();
        break;
    default:
        break;
    }
    // Skip lets the focus change carry on after the commit.
    event.Skip();
}

void vctHotspotPropertyPnl::OnChar(wxKeyEvent& event)
{
    const int fields[] = {ID_FIELD_NORMAL, ID_FIELD_OVER, ID_FIELD_DOWN};
    const int* field = std::find(std::begin(fields), std::end(fields), event.GetId());
    if (field != std::end(fields) && (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK))
    {
        // The field's position in the array (normal, over, down) is passed as the slot. The key is
        // swallowed, so the read-only field's text is not edited.
        SetImage(static_cast<int>(field - fields), wxString());
        return;
    }
    event.Skip();
}

void vctHotspotPropertyPnl::SetAppearanceStyle(int style)
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetAppearanceStyle(style);
    // Any style other than APPEARANCE_IMAGES selects the "None" radio button.
    GetRadio(style == APPEARANCE_IMAGES ? ID_IMAGES : ID_NONE)->SetValue(true);
    EnablePictureButtons(style == APPEARANCE_IMAGES);
    // Only a switch to none clears the picture fields and redraws; a switch to images waits until
    // a picture is chosen.
    if (style == APPEARANCE_NONE)
    {
        ShowImageFields();
        SendRedraw();
    }
}

void vctHotspotPropertyPnl::SetImage(int slot, const wxString& path)
{
    const int fields[] = {ID_FIELD_NORMAL, ID_FIELD_OVER, ID_FIELD_DOWN};
    // Slots outside 0 to IMAGE_SLOT_COUNT − 1 are ignored.
    if (slot < 0 || slot >= IMAGE_SLOT_COUNT)
        return;
    wxString stored;
    if (!path.empty())
    {
        stored = CopyHotspotFile(path, ProjectFolder(), ProjectOf(m_point));
        if (stored.empty())
        {
            // A failed copy leaves every hotspot and the field as they were.
            ShowUserMessage(_("The picture cannot be copied into the project folder."), wxOK | wxICON_ERROR);
            return;
        }
    }
    // An empty `path` skips the copy and clears this slot on every bound hotspot.
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetAppearanceImage(slot, stored);
    GetField(fields[slot])->ChangeValue(stored);
    SendRedraw();
}

void vctHotspotPropertyPnl::ApplyIcon(const wxArrayString& paths)
{
    wxArrayString copies;
    for (const wxString& path : paths)
        copies.Add(path.empty() ? wxString() : CopyHotspotFile(path, ProjectFolder(), ProjectOf(m_point)));
    for (vctHotspot* hotspot : m_hotspots)
    {
        // Picking an icon always switches every bound hotspot to the images style.
        hotspot->SetAppearanceStyle(APPEARANCE_IMAGES);
        hotspot->SetAppearanceImages(copies);
    }
    GetRadio(ID_IMAGES)->SetValue(true);
    EnablePictureButtons(true);
    ShowImageFields();
    SendRedraw();
}

void vctHotspotPropertyPnl::ApplyTextStyle(const vctFontInfo& font, const wxColour& colour, int align, bool wrap)
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetTextStyle(font, colour, align, wrap);
    // The chosen style also becomes the config's default text style.
    m_config.TextFont = font;
    m_config.TextColor = colour;
    m_config.TextAlign = align;
    m_config.TextIsWrap = wrap;
    SendRedraw();
}

void vctHotspotPropertyPnl::ApplyHintStyle(const vctFontInfo& font, const wxColour& textColour,
                                           const wxColour& borderColour, const wxColour& backgroundColour)
{
    for (vctHotspot* hotspot : m_hotspots)
        hotspot->SetHintStyle(font, textColour, borderColour, backgroundColour);
    // The chosen style also becomes the config's default hint style.
    m_config.HintFont = font;
    m_config.HintTextColor = textColour;
    m_config.HintBorderColor = borderColour;
    m_config.HintBgColor = backgroundColour;
    SendRedraw();
}

void vctHotspotPropertyPnl::EditTextStyle()
{
    // The dialog starts from the first hotspot's style, and its result is applied to every bound
    // hotspot.
    const vctHotspot& first = *m_hotspots.front();
    vctTextSetDlg dialog(this, wxID_ANY, _("Text Settings"));
    dialog.SetValues(first.GetTextFont(), first.GetTextColor(), first.GetAlign(), first.GetIsWrap());
    // Cancel changes neither the hotspots nor the config.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The first hotspot's font is passed in for GetValues to fill.
    vctFontInfo font = first.GetTextFont();
    wxColour colour;
    int align = 0;
    bool wrap = false;
    dialog.GetValues(font, colour, align, wrap);
    ApplyTextStyle(font, colour, align, wrap);
}

void vctHotspotPropertyPnl::EditHintStyle()
{
    const vctHotspot& first = *m_hotspots.front();
    vctHintSetDlg dialog(this, wxID_ANY, _("Hint Settings"));
    dialog.SetValues(first.GetHintFont(), first.GetHintTextColor(), first.GetBorderColor(), first.GetBgColor());
    if (dialog.ShowModal() != wxID_OK)
        return;
    vctFontInfo font = first.GetHintFont();
    wxColour text, border, background;
    dialog.GetValues(font, text, border, background);
    ApplyHintStyle(font, text, border, background);
}

void vctHotspotPropertyPnl::CloseIconPicker()
{
    if (m_iconPicker)
    {
        // The pointer is reset after Destroy, so a second call, and the destructor's call, do
        // nothing.
        m_iconPicker->Destroy();
        m_iconPicker = nullptr;
    }
}

void vctHotspotPropertyPnl::ShowIconPicker()
{
    // Any picker already open is closed first, so at most one is open at a time.
    CloseIconPicker();
    const auto icons = ListIconLibrary(vctIconLibrary::Installed());
    const wxPoint mouse = wxGetMousePosition();
    const int display = wxDisplay::GetFromPoint(mouse);
    // Uses the work area of the display under the mouse, falling back to display 0 when the mouse
    // is on no display.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    m_iconPicker = new vctSimpleTransientPopup(this, icons, screen.GetSize());
    // Asks for a spot 150 pixels left of and 200 pixels above the mouse; PlaceInside then fits the
    // popup's size into the work area.
    m_iconPicker->Move(PlaceInside(screen, wxPoint(mouse.x - 150, mouse.y - 200), m_iconPicker->GetSize()),
                       wxSIZE_NO_ADJUSTMENTS);
    m_iconPicker->Popup();
}

wxString vctHotspotPropertyPnl::ChooseIconFile()
{
    const wxString remembered = m_config.IconLibraryDir;
    // The remembered folder is used only while it still exists; otherwise the dialog opens in the
    // icon library folder.
    const wxString start = !remembered.empty() && wxFileName::DirExists(remembered) ? remembered : GetIconLibraryFolder();
    wxFileDialog chooser(this, _("Select a icon file"), start, wxString(),
                         "Image Files(*.gif;*.jpeg;*.jpg;*.png)|*.gif;*.jpeg;*.jpg;*.png",
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
    // Cancel returns empty and leaves the remembered folder unchanged.
    if (chooser.ShowModal() != wxID_OK)
        return wxString();
    // Remembers the folder of the chosen file, not the file itself.
    m_config.IconLibraryDir = wxFileName(chooser.GetPath()).GetPath();
    return chooser.GetPath();
}

void vctHotspotPropertyPnl::OnAppearance(wxCommandEvent& event)
{
    SetAppearanceStyle(event.GetId() == ID_IMAGES ? APPEARANCE_IMAGES : APPEARANCE_NONE);
}

void vctHotspotPropertyPnl::OnImageButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_IMAGE_NORMAL:
    case ID_IMAGE_OVER:
    case ID_IMAGE_DOWN:
    {
        // An explicit mapping is needed because the button ids are not in slot order:
        // ID_IMAGE_OVER is 6091 and ID_IMAGE_DOWN is 6090.
        const int slot = event.GetId() == ID_IMAGE_NORMAL ? IMAGE_NORMAL
                         : event.GetId() == ID_IMAGE_OVER ? IMAGE_MOUSE_OVER
                                                          : IMAGE_MOUSE_DOWN;
        const wxString file = ChooseIconFile();
        // Cancelling the file dialog leaves the slot as it was.
        if (!file.empty())
            SetImage(slot, file);
        break;
    }
    case ID_ICON_LIBRARY:
        ShowIconPicker();
        break;
    case ID_TEXT_SETTINGS:
        EditTextStyle();
        break;
    case ID_HINT_SETTINGS:
        EditHintStyle();
        break;
    default:
        event.Skip();
    }
}

void vctHotspotPropertyPnl::OnIconSelected(vctIconSelectedEvent& event)
{
    // An icon picked while "None" is selected is dropped; the picker is closed either way.
    if (GetRadio(ID_IMAGES)->GetValue())
        ApplyIcon(event.GetImagePaths());
    CloseIconPicker();
}
