// The program's main window: menus, toolbar, status bar and the layout whose slots hold
// the side panels, the stage and the current property panel.
#pragma once

#include "model/notify/Observer.h"
#include "ui/panels/PropertyPnlBase.h"

#include <wx/docview.h>

#include <set>
#include <string>
#include <vector>

struct vctProjectState;
class vctFoldPanelBar;
class vctFoldPanelEvent;
class vctPathEditPanel;
class vctMap;
class vctPoint;
class vctPointEditEvent;
class vctMapPanel;
class vctPathListPanel;
class vctSkinPanel;
struct vctProjectContext;
class wxAuiNotebook;
class wxSashSplitterWindow;

// The program's own command and window ids of the main frame.
namespace FrameId
{
enum : int
{
    Preview = 6001,
    Publish = 6002,
    ToolBar = 6003,
    ManageIconLibrary = 6004,
    ZoomIn = 6005,
    ZoomOut = 6006,
    BestFit = 6007,
    HelpTopics = 6008,
    About = 6015,
    PropertiesFoldBar = 6018,
    Undo = 6120,
    Redo = 6121
};
}

// Order of the fold panels of the side bar.
enum vctSideFoldPanel : int
{
    SIDE_PANEL_SKIN = 0,
    SIDE_PANEL_MAP = 1,
    SIDE_PANEL_PATH = 2
};

class VistacraftFrm : public wxDocParentFrame, public Observer
{
public:
    static constexpr int SIDE_BAR_WIDTH = 200;
    static constexpr int SIDE_BAR_MIN_WIDTH = 180;
    static constexpr int PROPERTIES_HEIGHT = 150;
    static constexpr int PROPERTIES_COLLAPSED_HEIGHT = 28;

    // Attaches to the change-notification subject; the project commands start disabled.
    VistacraftFrm(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE);
    ~VistacraftFrm() override;

    // "Vistacraft - <projectName>"; just "Vistacraft" while no project is open (empty name).
    void SetProjectTitle(const wxString& projectName);
    // A project became current: the "Skin" fold panel collapsed, "Map" and "Path" expanded.
    void ShowProjectFoldPanels();
    // The project is closing: the "Skin", "Map" and "Path" fold panels collapsed.
    void CollapseSideFoldPanels();

    // Replaces the property panel in "Properties" by a new one of `kind` and returns it.
    vctPropertyPnlBase* ShowPropertyPanel(vctPropertyKind kind);
    // Shows the map property panel (when another is shown) bound to the current map.
    void BindMapPropertyPanel();
    // Shows the point property panel (when another is shown) bound to `point`.
    void BindPointPropertyPanel(vctPoint* point, bool isEndPoint, bool pathLocked);
    // The point property panel, when shown, follows a point the stage is moving.
    void ShowPointPosition(double x, double y);
    // The property panel shown (there is always one) and its kind.
    vctPropertyPnlBase* GetPropertyPanel() const { return m_propertyPanel; }
    vctPropertyKind GetPropertyPanelKind() const { return m_propertyKind; }

    // Preview, Publish and the zoom commands, in the menu and on the toolbar.
    void EnableProjectCommands(bool enable);
    // After an edit: records it as a step called `step` for Undo when it changed the
    // project, and sets the document's modified flag to whether the project now differs
    // from its file (FrameUndo.cpp).
    // `changedPaths` (Index values) names the only paths the edit changed; null when it
    // may have changed any.
    void MarkModified(const wxString& step = wxString(), const std::set<int>* changedPaths = nullptr);
    // Takes the last step back (or does it again); false when there was none to take.
    bool UndoStep();
    bool RedoStep();

    // Reactions to the change messages (FrameReactions.cpp), one per message class.
    void Update(vctMsgProject message) override;
    void Update(vctMsgSkinChange message) override;
    void Update(vctMsgPathNameChange message) override;
    void Update(vctMsgMapChange message) override;
    void Update(vctMsgEditPath message) override;
    std::optional<std::int32_t> ObserverWindowId() const override { return GetId(); }

    // The windows of the layout, children of this frame.
    wxSashSplitterWindow* GetOuterSplitter() const { return m_outerSplitter; }
    wxSashSplitterWindow* GetInnerSplitter() const { return m_innerSplitter; }
    vctFoldPanelBar* GetSideFoldBar() const { return m_sideFoldBar; }
    vctFoldPanelBar* GetPropertiesFoldBar() const { return m_propertiesFoldBar; }
    wxAuiNotebook* GetStageNotebook() const { return m_stageNotebook; }
    // The page "Stage", where the stage panel goes.
    wxWindow* GetStagePage() const { return m_stagePage; }
    // The stage panel with the zoom box and the path edit canvas.
    vctPathEditPanel* GetStagePanel() const { return m_stagePanel; }
    // The side panels in their fold panels.
    vctSkinPanel* GetSkinPanel() const { return m_skinPanel; }
    vctMapPanel* GetMapPanel() const { return m_mapPanel; }
    vctPathListPanel* GetPathListPanel() const { return m_pathListPanel; }

    // "help/Vistacraft_help.htm" in the program folder.
    static wxString HelpPagePath();

private:
    void CreateMenus();
    void CreateTools();
    void CreateLayout();
    // The property panel of `kind` shown now, or a new one.
    vctPropertyPnlBase* ShowPropertyPanelOnce(vctPropertyKind kind);
    // The program's own commands (FrameCommands.cpp).
    void BindCommands();
    void OnZoomCommand(wxCommandEvent& event);
    // Manage icon library: the icon library manager over the frame.
    void OnManageIconLibrary(wxCommandEvent& event);
    // Undo and Redo in the Edit menu, named after their steps (FrameUndo.cpp).
    void BindUndoCommands();
    void OnUpdateUndoMenu(wxUpdateUIEvent& event);
    // Puts `state` back and brings the panels and the modified flag in line with it.
    void RestoreProject(const vctProjectState& target, const vctProjectState& current);
    // Records the edit a change message announces.
    void MarkEdited(const vctMsgEditPath& message);
    // What the frame does with the stage canvas's edit events (FrameReactions.cpp).
    void OnPointEdit(vctPointEditEvent& event);
    // One point picked: its panel bound, its pick and the selection announced.
    void OnPointSelected(const std::vector<vctPoint*>& selection);
    // Points deleted on the stage, path by path; a path that would keep fewer than two
    // points goes whole once the author agrees.
    void OnPointsDeleted(vctMap& map, const vctPointEditEvent& event);
    // The side panels in their slots (FrameReactions.cpp).
    void CreatePanels();
    // What the panels and the stage work on: the process's map, skin, subject and configuration.
    static vctProjectContext ProjectContext();
    void OnPropertiesFolded(vctFoldPanelEvent& event);
    // Makes the "Properties" pane high enough for the panel it shows; never lower.
    void FitPropertiesPane();
    void OnHelpTopics(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    wxSashSplitterWindow* m_outerSplitter = nullptr;
    wxSashSplitterWindow* m_innerSplitter = nullptr;
    vctFoldPanelBar* m_sideFoldBar = nullptr;
    vctFoldPanelBar* m_propertiesFoldBar = nullptr;
    wxAuiNotebook* m_stageNotebook = nullptr;
    wxWindow* m_stagePage = nullptr;
    vctPathEditPanel* m_stagePanel = nullptr;
    vctSkinPanel* m_skinPanel = nullptr;
    vctMapPanel* m_mapPanel = nullptr;
    vctPathListPanel* m_pathListPanel = nullptr;
    vctPropertyPnlBase* m_propertyPanel = nullptr;
    vctPropertyKind m_propertyKind = PROPERTY_KIND_SKIN;
    int m_expandedPropertiesHeight = PROPERTIES_HEIGHT; // for the expand after a collapse
};

// The main frame, or nothing (with the log line "Can not get the mainframe.") while it
// does not exist.
VistacraftFrm* GetMainFrame();
void SetMainFrame(VistacraftFrm* frame);
