/*
 * Binds the panel to one point of a path: it shows the point's name, sync name, position and type,
 * and writes edits back into the point. Text fields commit when they lose focus, and the type
 * choice commits at once. Each commit updates the point, respaces its path when position or type
 * changed, and announces the change through the context's subject. Update listens to the same
 * path-edit messages and refreshes the fields when the bound point's path changes. Until
 * SetDataObject binds a point, every commit method returns without doing anything.
 */
#include "ui/panels/PointPropertyPnl.h"

#include "base/UserMessage.h"
#include "model/Path.h"
#include "model/PathEditRules.h"
#include "model/Point.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/DialogHooks.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cmath>

namespace
{
// Indices of the two entries of m_type, in the order of the `types` array built in CreateControls.
constexpr int NORMAL_POINT = 0;
constexpr int ANCHOR_POINT = 1;

// The leading decimal digits of `text` (after blanks and a sign); 0 without any.
long LeadingNumber(const wxString& text)
{
    // Base 10, no end pointer: "120.9" yields 120, "-7px" yields -7, and out-of-range text clamps
    // to the long limits.
    return std::strtol(text.utf8_str(), nullptr, 10);
}
}

// Create is called from this constructor's body, so the virtual CreateControls it runs is this
// class's override. The panel attaches as an observer only after its controls exist.
vctPointPropertyPnl::vctPointPropertyPnl(wxWindow* parent, const vctProjectContext& context, wxWindowID id)
    : m_context(context)
{
    Init();
    Create(parent, id);
    m_context.subject.Attach(this);
}

void vctPointPropertyPnl::CreateControls()
{
    // The name field gets id Name so that OnKillFocus can tell it apart from X and Y.
    const HeaderRow header = CreateHeaderRow(PROPERTY_KIND_POINT, _("Component:"), PointPropertyId::Name);
    m_name = header.nameField;
    ConnectField(m_name);

    // The validator only filters typed characters. CommitPosition still keeps nothing but the
    // leading integer.
    wxTextValidator numeric(wxFILTER_NUMERIC);
    m_x = new wxTextCtrl(this, PointPropertyId::X, wxString(), wxDefaultPosition, wxSize(60, -1), 0, numeric);
    m_y = new wxTextCtrl(this, PointPropertyId::Y, wxString(), wxDefaultPosition, wxSize(60, -1), 0, numeric);
    ConnectField(m_x);
    ConnectField(m_y);
    auto* position = new wxFlexGridSizer(2, 2, 2, 5);
    position->Add(new wxStaticText(this, wxID_ANY, _("X:")), 0, wxALIGN_CENTER_VERTICAL);
    position->Add(m_x);
    position->Add(new wxStaticText(this, wxID_ANY, _("Y:")), 0, wxALIGN_CENTER_VERTICAL);
    position->Add(m_y);

    // The sync field is display only: it is disabled here and again on every SetDataObject.
    m_sync = new wxTextCtrl(this, PointPropertyId::SyncPano, wxString(), wxDefaultPosition, wxSize(50, -1));
    m_sync->Disable();
    m_hotspots = new wxButton(this, PointPropertyId::HotspotEdit, _("Hotspot Edit"));
    // The dialog is part of the program only when it has been installed.
    m_hotspots->Enable(static_cast<bool>(GetHotspotEditor()));
    const wxString types[] = {_("Normal Point"), _("Anchor Point")};
    // Two entries, so the selection is NORMAL_POINT or ANCHOR_POINT.
    m_type = new wxChoice(this, PointPropertyId::Type, wxDefaultPosition, wxDefaultSize, 2, types);
    // Three rows of two cells: sync label and field, a spacer and the hotspot button, type label
    // and choice.
    auto* details = new wxFlexGridSizer(3, 2, 2, 5);
    details->Add(new wxStaticText(this, wxID_ANY, _("Sync Pano:")), 0, wxALIGN_CENTER_VERTICAL);
    details->Add(m_sync, 1, wxEXPAND);
    details->AddSpacer(0);
    details->Add(m_hotspots);
    details->Add(new wxStaticText(this, wxID_ANY, _("Type:")), 0, wxALIGN_CENTER_VERTICAL);
    details->Add(m_type);

    auto* nameSection = new wxBoxSizer(wxVERTICAL);
    nameSection->Add(header.sizer, 0, wxEXPAND);
    SetSizerAndFit(Columns({nameSection, position, details}));

    // The type choice commits on selection, while the text fields wait for focus loss.
    m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SetAnchor(event.GetSelection() == ANCHOR_POINT); });
    m_hotspots->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditHotspots(); });
}

bool vctPointPropertyPnl::SetDataObject(vctPoint* point, bool isEndPoint, bool pathLocked)
{
    m_point = point;
    // A locked path disables the whole panel. The children are still reset below so that they are
    // ready when it is enabled again.
    Enable(!pathLocked);
    m_sync->Disable();
    m_name->Enable();
    m_hotspots->Enable(static_cast<bool>(GetHotspotEditor()));
    // With no point, the fields keep the previous point's values, but every commit is a no-op.
    if (!point)
        return true;
    m_name->ChangeValue(point->GetName());
    m_sync->ChangeValue(point->GetSyncName());
    ShowPlace(isEndPoint);
    return true;
}

void vctPointPropertyPnl::ShowPlace(bool isEndPoint)
{
    // Needs a bound point. Only an anchor's X and Y can be edited, because plain points get their
    // place from RespacePoints.
    m_type->SetSelection(m_point->IsAnchor ? ANCHOR_POINT : NORMAL_POINT);
    m_type->Enable(!isEndPoint);
    ShowPosition(m_point->X, m_point->Y);
    m_x->Enable(m_point->IsAnchor);
    m_y->Enable(m_point->IsAnchor);
}

void vctPointPropertyPnl::ShowPlace()
{
    // Works out whether the point is an end from its path and its current index, which may have
    // changed after respacing.
    ShowPlace(IsEndPoint(*m_point->GetPath(), m_point->GetIndex()));
}

void vctPointPropertyPnl::ShowPosition(double x, double y)
{
    // The cast truncates toward zero, so 12.7 shows "12" and -3.9 shows "-3".
    m_x->ChangeValue(wxString::Format("%d", static_cast<int>(x)));
    m_y->ChangeValue(wxString::Format("%d", static_cast<int>(y)));
}

void vctPointPropertyPnl::OnKillFocus(wxFocusEvent& event)
{
    // Dispatches on the id of the field that lost focus; ids that are not listed fall through.
    switch (event.GetId())
    {
    case PointPropertyId::Name:
        CommitName();
        break;
    case PointPropertyId::X:
    case PointPropertyId::Y:
        CommitPosition();
        break;
    default:
        break;
    }
    // Skip lets the default focus handling of the text control go on.
    event.Skip();
}

void vctPointPropertyPnl::SendPointMessage(std::int32_t kind)
{
    // The panel's own id is the sender. Receivers filter on PathId and PointIndex, as Update does.
    vctMsgEditPath message(GetId(), kind);
    message.PathId = m_point->GetParentIndex();
    message.PointIndex = m_point->GetIndex();
    message.Flag = m_point->IsAnchor;
    message.Name = m_point->GetName();
    m_context.subject.Notify(message);
}

void vctPointPropertyPnl::CommitName()
{
    if (!m_point)
        return;
    // Collects only the other points of the same path, so the point is never compared with itself.
    std::vector<wxString> siblings;
    for (const auto& point : m_point->GetPath()->GetPoints())
        if (point.get() != m_point)
            siblings.push_back(point->GetName());
    const std::optional<wxString> typed =
        CommitNameField(m_name, m_point->GetName(), siblings, wxOK | wxICON_INFORMATION | wxCENTRE, true);
    if (!typed)
        return;
    m_point->SetName(*typed);
    m_name->ChangeValue(*typed);
    SendPointMessage(MsgKind::PointRenamed);
}

void vctPointPropertyPnl::CommitPosition()
{
    if (!m_point)
        return;
    // The fields are parsed, not trusted: "45.6" stores 45 and "abc" stores 0. ShowPosition then
    // echoes exactly what was stored.
    m_point->X = LeadingNumber(m_x->GetValue());
    m_point->Y = LeadingNumber(m_y->GetValue());
    ShowPosition(m_point->X, m_point->Y);
    // The path is respaced after the move, so plain points follow the new anchor position before
    // listeners hear about it.
    m_point->GetPath()->RespacePoints();
    SendPointMessage(MsgKind::PathPointsChanged);
}

void vctPointPropertyPnl::SetAnchor(bool anchor)
{
    if (!m_point)
        return;
    // The flag is set before RespacePoints so that the respacing sees the new type.
    m_point->IsAnchor = anchor;
    m_point->GetPath()->RespacePoints();
    // A plain point has just been respaced: the fields show where it went.
    ShowPlace();
    SendPointMessage(MsgKind::PointAnchorChanged);
}

int vctPointPropertyPnl::EditHotspots()
{
    // An empty editor means no dialog is installed. The method then returns 0 and sends nothing,
    // as it does with no bound point.
    const vctHotspotEditor& editor = GetHotspotEditor();
    if (!m_point || !editor)
        return 0;
    // A non-zero result counts as an edit. The dialog may have renamed the point, so the name
    // field is refreshed from it.
    const int result = editor(this, *m_point);
    if (result != 0)
    {
        m_name->ChangeValue(m_point->GetName());
        m_point->SetAllHotspotSelection(0);
        // The message is built here rather than by SendPointMessage because it carries
        // HotspotCount instead of Flag.
        vctMsgEditPath message(GetId(), MsgKind::PointHotspotsEdited);
        message.PathId = m_point->GetParentIndex();
        message.PointIndex = m_point->GetIndex();
        message.Name = m_point->GetName();
        message.HotspotCount = m_point->GetHotspotCount();
        m_context.subject.Notify(message);
    }
    return result;
}

void vctPointPropertyPnl::Update(vctMsgEditPath message)
{
    const std::int32_t kind = message.GetKind();
    // Messages with an unset sender, and messages for other paths, are ignored, as are all
    // messages while no point is bound.
    if (message.GetSender() == MSG_SENDER_UNSET || !m_point || message.PathId != m_point->GetParentIndex())
        return;
    // Reordering or re-anchoring any point of the path respaces the plain points: the bound
    // point may have moved or become an end.
    if (kind == MsgKind::PathPointsChanged || kind == MsgKind::PointAnchorChanged)
        ShowPlace();
    // Only news about the bound point: another point's anchor or name must not land here.
    if (message.PointIndex != m_point->GetIndex())
        return;
    // Here the renamed kind only updates the field, and the anchor kind copies Flag into the bound
    // point before re-showing.
    switch (kind)
    {
    case MsgKind::PointAnchorChanged:
        m_point->IsAnchor = message.Flag;
        ShowPlace();
        break;
    case MsgKind::PointRenamed:
        m_name->ChangeValue(message.Name);
        break;
    default:
        break;
    }
}
