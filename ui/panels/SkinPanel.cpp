/*
 * Fills a report list from the context's skin: one row per skin name, with the chosen skin's row
 * carrying image MARK_IMAGE. Selecting a row previews that skin and announces its facts without
 * changing the choice. Activating a row asks the user, then selects the skin and moves the mark.
 * Project messages drive the contents: new, opened and restored projects refill the list, and
 * closing clears it and the preview.
 */
#include "ui/panels/SkinPanel.h"

#include "base/RuntimeLog.h"
#include "base/UserMessage.h"
#include "model/Skin.h"
#include "ui/art/PanelArt.h"
#include "ui/controls/ListCtrls.h"
#include "ui/controls/SimpleControls.h"

#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace
{
// Starting width of both columns, in pixels.
constexpr int COLUMN_WIDTH = 64;
// Index of the single image added in InitColumns; a row showing it is the marked row.
constexpr int MARK_IMAGE = 0;
}

vctSkinPanel::vctSkinPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style)
    : m_context(context)
{
    // Built in one step in the constructor, without the two-phase Create of the property panels.
    wxPanel::Create(parent, id, pos, size, style, "panel");
    m_preview = new Component::vctStaticPictureBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 110));
    m_list = new vctCustomListCtrl(this, SkinPanelId::List, wxDefaultPosition, wxSize(-1, 110),
                                   wxLC_REPORT | wxLC_SINGLE_SEL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_preview, 1, wxEXPAND | wxBOTTOM, 4);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    InitColumns();

    // Both bindings are filtered to the List id, so only the skin list's events reach these
    // handlers.
    Bind(wxEVT_LIST_ITEM_SELECTED, &vctSkinPanel::OnSelected, this, SkinPanelId::List);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &vctSkinPanel::OnActivated, this, SkinPanelId::List);
    m_context.subject.Attach(this);
}

vctSkinPanel::~vctSkinPanel()
{
    // The list does not own m_images, so the list is detached from it before the unique_ptr member
    // frees it.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

bool vctSkinPanel::InitColumns()
{
    // Masked images, with room for one.
    m_images = std::make_unique<wxImageList>(PanelArt::SMALL_PICTURE_SIZE, PanelArt::SMALL_PICTURE_SIZE, true, 1);
    m_images->Add(PanelArt::SmallPicture(PanelArt::Small::ChosenSkin));
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, COLUMN_WIDTH);
    m_list->InsertColumn(1, _("Type"), wxLIST_FORMAT_LEFT, COLUMN_WIDTH);
    return true;
}

void vctSkinPanel::Update(vctMsgProject message)
{
    switch (message.GetKind())
    {
    case MsgKind::NewProject:
    case MsgKind::ProjectOpened:
    case MsgKind::ProjectRestored:
        FillRows();
        break;
    case MsgKind::ProjectClosing:
        m_list->DeleteAllItems();
        m_previewImage = wxImage();
        m_preview->SetImage(m_previewImage);
        break;
    default:
        break;
    }
}

void vctSkinPanel::FillRows()
{
    // Rows are inserted with no image (-1). With no skin in the context the list stays empty.
    m_list->DeleteAllItems();
    const vctSkin* skin = m_context.skin();
    if (!skin)
        return;
    const std::vector<wxString> names = skin->GetSkinNames();
    for (size_t i = 0; i < names.size(); ++i)
    {
        const long row = m_list->InsertItem(static_cast<long>(i), names[i], -1);
        m_list->SetItem(row, 1, _("Skin"));
    }
    MarkRow(skin->GetSelected());
    wxImage preview;
    // The preview is replaced only when loading succeeds and gives a valid image; otherwise the
    // previous preview stays.
    if (skin->LoadPreview(skin->GetSelected(), preview) && preview.IsOk())
    {
        m_previewImage = preview;
        m_preview->SetImage(m_previewImage);
    }
}

void vctSkinPanel::MarkRow(long marked)
{
    // At most one row gets the mark. A `marked` of -1 or past the end leaves every row unmarked.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemImage(row, row == marked ? MARK_IMAGE : -1);
    m_list->FitColumnToTexts(0);
}

long vctSkinPanel::GetMarkedRow() const
{
    // The mark is read back from the rows' images, so it follows MarkRow and not the skin's own
    // selection.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
    {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        if (m_list->GetItem(item) && item.GetImage() == MARK_IMAGE)
            return row;
    }
    return -1;
}

void vctSkinPanel::ShowSkin(long row)
{
    const vctSkin* skin = m_context.skin();
    // Rows outside 0 to count-1 and a missing skin are ignored without a message.
    if (!skin || row < 0 || row >= m_list->GetItemCount())
        return;
    vctMsgSkinChange message(GetId(), MsgKind::SkinChanged);
    skin->FillSkinChange(static_cast<unsigned int>(row), message);
    message.SkinName = m_list->GetItemText(row, 0);

    // A failed load is only logged, and SetImage runs either way with what m_previewImage then
    // holds.
    if (!skin->LoadPreview(static_cast<unsigned int>(row), m_previewImage))
        VctLogMessage("load preimage fail!");
    m_preview->SetImage(m_previewImage);
    m_context.subject.Notify(message);
}

bool vctSkinPanel::ChooseSkin(long row)
{
    vctSkin* skin = m_context.skin();
    if (!skin || row < 0 || row >= m_list->GetItemCount())
        return false;
    // Only a Yes answer goes on; No and closing the box return false with nothing changed.
    if (ShowUserMessage(_("Some features will be lost if applying the selected skin. Continue or not?"),
                        wxYES_NO | wxICON_QUESTION) != wxYES)
        return false;
    // The model is updated first, then the mark, then listeners hear about it.
    skin->SelectSkin(static_cast<unsigned int>(row));
    MarkRow(row);
    // The skin is saved with the project: choosing another one is a change to save.
    vctMsgSkinChange message(GetId(), MsgKind::SkinChanged);
    skin->FillSkinChange(static_cast<unsigned int>(row), message);
    message.SkinName = m_list->GetItemText(row, 0);
    m_context.subject.Notify(message);
    return true;
}

void vctSkinPanel::OnSelected(wxListEvent& event)
{
    ShowSkin(event.GetIndex());
}

void vctSkinPanel::OnActivated(wxListEvent& event)
{
    ChooseSkin(event.GetIndex());
}
