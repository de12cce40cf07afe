// The stage: the zoom box above the path edit canvas.
#pragma once

#include "model/ProjectContext.h"
#include "model/notify/Observer.h"

#include <wx/panel.h>

#include <optional>

class vctZoomEvent;
class wxComboBox;

namespace Component
{
class PathEditCanvasCtrl;
}

class vctPathEditPanel : public wxPanel, public Observer
{
public:
    static constexpr int ZOOM_BOX_ID = 6017;
    static constexpr int MIN_PERCENT = 3;
    static constexpr int MAX_PERCENT = 800;

    vctPathEditPanel(wxWindow* parent, const vctProjectContext& context, wxWindowID id = wxID_ANY);

    Component::PathEditCanvasCtrl* GetCanvas() const { return m_canvas; }
    wxComboBox* GetZoomBox() const { return m_zoomBox; }

    // Item 0 fits the map into the window; items 1 to 12 are the zoom steps.
    void ChooseZoom(int item);
    // Typed zoom: the number (a first "%" is dropped) limited to 3..800 is applied and
    // shown as "N%"; text that is no whole number changes nothing. False then.
    bool ApplyZoomText(const wxString& text);
    // The percent that text stands for, limited to 3..800; nothing when it is no number.
    static std::optional<int> ParseZoomText(const wxString& text);
    // The zoom box follows the canvas: "Best Fit" for a negative percent.
    void ShowZoom(double percent);

    void Update(vctMsgProject message) override;
    using Observer::Update;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

private:
    void OnZoomEvent(vctZoomEvent& event);

    vctProjectContext m_context;
    wxComboBox* m_zoomBox = nullptr;
    Component::PathEditCanvasCtrl* m_canvas = nullptr;
};
