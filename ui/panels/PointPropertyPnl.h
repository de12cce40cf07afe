// The properties of the selected point: name, map position, anchor or plain point, and
// the hotspot editor of its panorama.
#pragma once

#include "model/ProjectContext.h"
#include "ui/panels/PropertyPnlBase.h"

class vctPoint;
class wxButton;
class wxChoice;

namespace PointPropertyId
{
enum : int
{
    X = 6041,
    Y = 6042,
    SyncPano = 6043,
    Name = 6044,
    Type = 6045,
    HotspotEdit = 6046
};
}

class vctPointPropertyPnl : public vctPropertyPnlBase
{
public:
    vctPointPropertyPnl(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY);

    void CreateControls() override;
    void OnKillFocus(wxFocusEvent& event) override;
    // Always true; the whole panel is disabled for a locked path, the type choice for the
    // ends of a path.
    virtual bool SetDataObject(vctPoint* point, bool isEndPoint, bool pathLocked);
    vctPoint* GetPoint() const { return m_point; }

    void CommitName();
    // The X and Y fields (leading digits, 0 without any) become the point's position.
    void CommitPosition();
    void SetAnchor(bool anchor);
    // The stage moved the point: the fields follow.
    void ShowPosition(double x, double y);
    // Opens the hotspot dialog on the point; its result, 0 when none opened.
    int EditHotspots();

    wxTextCtrl* GetNameField() const { return m_name; }
    wxTextCtrl* GetXField() const { return m_x; }
    wxTextCtrl* GetYField() const { return m_y; }
    wxTextCtrl* GetSyncField() const { return m_sync; }
    wxChoice* GetTypeChoice() const { return m_type; }
    wxButton* GetHotspotButton() const { return m_hotspots; }

    void Update(vctMsgEditPath message) override;
    using Observer::Update;

private:
    // Type, position and which of them can be edited, from the bound point.
    void ShowPlace(bool isEndPoint);
    void ShowPlace();
    void SendPointMessage(std::int32_t kind);

    vctProjectContext m_context;
    vctPoint* m_point = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_x = nullptr;
    wxTextCtrl* m_y = nullptr;
    wxTextCtrl* m_sync = nullptr;
    wxButton* m_hotspots = nullptr;
    wxChoice* m_type = nullptr;
};
