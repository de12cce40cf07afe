// A vertical stack of fold panels, each with a caption bar that collapses or expands it.
#pragma once

#include <wx/event.h>
#include <wx/panel.h>

#include <vector>

class vctFoldPanel;

// How AddFoldPanelWindow places a window.
enum : int
{
    vctFPB_ALIGN_LEFT = 0,  // keeps its own width
    vctFPB_ALIGN_WIDTH = 1  // as wide as the panel less the left and right spacing
};

// How caption bars are drawn.
class vctCaptionBarStyle
{
public:
    enum class Gradient
    {
        Vertical,  // first colour at the top
        Horizontal // first colour at the left
    };

    vctCaptionBarStyle();

    wxColour firstColour;
    wxColour secondColour;
    wxColour captionColour; // text and marker
    Gradient gradient = Gradient::Vertical;
};

// Sent by the bar after a click on a caption collapsed or expanded its panel; the layout
// already shows the new state. GetInt() is the panel's index.
class vctFoldPanelEvent : public wxCommandEvent
{
public:
    vctFoldPanelEvent(wxEventType type = wxEVT_NULL, int id = 0, vctFoldPanel* panel = nullptr, int index = -1)
        : wxCommandEvent(type, id), m_panel(panel)
    {
        SetInt(index);
    }
    wxEvent* Clone() const override { return new vctFoldPanelEvent(*this); }

    vctFoldPanel* GetFoldPanel() const { return m_panel; }
    int GetPanelIndex() const { return GetInt(); }

private:
    vctFoldPanel* m_panel; // belongs to the bar
};

wxDECLARE_EVENT(vctEVT_FOLDPANEL_COLLAPSED, vctFoldPanelEvent);
wxDECLARE_EVENT(vctEVT_FOLDPANEL_EXPANDED, vctFoldPanelEvent);

// The clickable caption at the top of a fold panel.
class vctCaptionBar : public wxWindow
{
public:
    vctCaptionBar(vctFoldPanel* panel, const wxString& caption);

    void SetCaptionStyle(const vctCaptionBarStyle& style);
    const vctCaptionBarStyle& GetCaptionStyle() const { return m_style; }
    const wxString& GetCaption() const { return m_caption; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    vctFoldPanel* m_panel; // our parent
    wxString m_caption;
    vctCaptionBarStyle m_style;
};

class vctFoldPanelBar;

// One fold panel: a caption bar and the windows added to it, one under the other. Windows
// for the panel are created with the panel as their parent.
class vctFoldPanel : public wxPanel
{
public:
    vctFoldPanel(vctFoldPanelBar* bar, const wxString& caption, bool collapsed);

    bool IsExpanded() const { return !m_collapsed; }
    bool IsCollapsed() const { return m_collapsed; }
    const wxString& GetCaption() const { return m_captionBar->GetCaption(); }
    vctCaptionBar* GetCaptionBar() const { return m_captionBar; }
    // Position in the bar, from 0.
    int GetIndex() const;
    size_t GetWindowCount() const { return m_items.size(); }
    wxWindow* GetWindow(size_t index) const { return m_items.at(index).window; }

    // Height the panel needs in its present state.
    int GetPanelHeight() const;
    // Height below which its windows would be cut.
    int GetMinPanelHeight() const;
    // Places the caption bar and the windows for the panel's width; given a `height`, the
    // last window takes what the others leave of it.
    void LayoutItems(int height = -1);

    void RemoveChild(wxWindowBase* child) override;

private:
    friend class vctFoldPanelBar;
    friend class vctCaptionBar;

    struct Item
    {
        wxWindow* window; // our child
        int flags;
        int ySpacing;
        int leftSpacing;
        int rightSpacing;
    };

    int GetItemHeight(const Item& item) const;
    void SetCollapsed(bool collapsed) { m_collapsed = collapsed; }
    void AddItem(const Item& item);

    vctFoldPanelBar* m_bar; // our parent
    vctCaptionBar* m_captionBar;
    std::vector<Item> m_items;
    bool m_collapsed;
};

class vctFoldPanelBar : public wxPanel
{
public:
    static constexpr int DEFAULT_SPACING = 5;

    vctFoldPanelBar(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                    const wxString& name = "foldPanelBar");

    // Appends a fold panel with a caption bar in the bar's caption style.
    vctFoldPanel* AddFoldPanel(const wxString& caption, bool collapsed = false);
    // Puts `window` (a child of `panel`) under the panel's caption and the windows added
    // before it, `ySpacing` pixels lower, with the given side spacing.
    void AddFoldPanelWindow(vctFoldPanel* panel, wxWindow* window, int flags = vctFPB_ALIGN_WIDTH,
                            int ySpacing = DEFAULT_SPACING, int leftSpacing = DEFAULT_SPACING,
                            int rightSpacing = DEFAULT_SPACING);

    size_t GetCount() const { return m_panels.size(); }
    vctFoldPanel* GetFoldPanel(size_t index) const { return m_panels.at(index); }

    // From code; these send no event.
    void Collapse(vctFoldPanel* panel);
    void Expand(vctFoldPanel* panel);

    // Style for all present caption bars and those added later.
    void ApplyCaptionStyleAll(const vctCaptionBarStyle& style);
    // Gradient from `first` to `second` on every caption bar.
    void SetCaptionColours(const wxColour& first, const wxColour& second);
    const vctCaptionBarStyle& GetCaptionStyle() const { return m_captionStyle; }

    // Height of every caption bar: what a collapsed panel occupies.
    int GetCaptionHeight() const;

    // Stacks the panels from the top for the present size and states.
    bool Layout() override;
    // The last expanded panel takes the height the others leave, down to its minimum, so
    // that nothing runs past the bar's bottom and nothing is left empty.
    void SetLastPanelFills(bool fills) { m_lastPanelFills = fills; }

    void RemoveChild(wxWindowBase* child) override;

private:
    friend class vctCaptionBar;
    friend class vctFoldPanel;

    void OnSize(wxSizeEvent& event);
    // A click on a caption: toggle the panel, then tell the owner.
    void ToggleFromCaption(vctFoldPanel* panel);

    std::vector<vctFoldPanel*> m_panels; // our children
    vctCaptionBarStyle m_captionStyle;
    bool m_lastPanelFills = false;
};
