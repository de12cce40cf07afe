// The side pane that lists the installed skins, previews the one under the cursor and
// chooses the one the published tour uses.
#pragma once

#include "model/ProjectContext.h"
#include "model/notify/Observer.h"

#include <wx/image.h>
#include <wx/panel.h>

#include <memory>

class vctCustomListCtrl;
class wxImageList;
class wxListEvent;
namespace Component
{
class vctStaticPictureBox;
}

namespace SkinPanelId
{
enum : int
{
    List = 6060
};
}

class vctSkinPanel : public wxPanel, public Observer
{
public:
    vctSkinPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxTAB_TRAVERSAL);
    ~vctSkinPanel() override;

    virtual bool InitColumns();

    // Shows skin `row`'s preview and announces its facts (kind 15); the chosen skin stays.
    void ShowSkin(long row);
    // Asks, then makes skin `row` the one the project uses. True when it was chosen.
    bool ChooseSkin(long row);
    // The row carrying the mark of the chosen skin, or -1.
    long GetMarkedRow() const;

    vctCustomListCtrl* GetList() const { return m_list; }
    Component::vctStaticPictureBox* GetPreview() const { return m_preview; }

    void Update(vctMsgProject message) override;
    using Observer::Update;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

private:
    void FillRows();
    void MarkRow(long row);
    void OnSelected(wxListEvent& event);
    void OnActivated(wxListEvent& event);

    vctProjectContext m_context;
    vctCustomListCtrl* m_list = nullptr;
    Component::vctStaticPictureBox* m_preview = nullptr;
    wxImage m_previewImage;
    std::unique_ptr<wxImageList> m_images;
};
