/*
 * Builds the main frame: menus, a toolbar, a five-field status bar and two splitters. The inner
 * splitter holds the stage notebook above a properties fold bar, and the outer one sets the side
 * fold bar on the right. The frame attaches itself to the shared subject when built and detaches
 * in its destructor if the subject still exists. Only one property panel lives in the properties
 * pane at a time. ShowPropertyPanel retires the old one and creates the new kind, and the pane
 * grows to fit it. A file-level pointer, set through SetMainFrame and cleared when that frame is
 * destroyed, serves GetMainFrame.
 */
#include "ui/frame/VistacraftFrm.h"

#include "base/AppPaths.h"
#include "base/Config.h"
#include "base/RuntimeLog.h"
#include "document/ProjectGlobals.h"
#include "model/ProjectContext.h"
#include "ui/art/Palette.h"
#include "ui/art/ToolbarArt.h"
#include "ui/controls/FoldPanelBar.h"
#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/controls/PathEditPanel.h"
#include "ui/controls/SashSplitterWindow.h"
#include "ui/frame/AboutSplashWnd.h"
#include "ui/frame/FrameCommands.h"
#include "ui/panels/MapPropertyPnl.h"
#include "ui/panels/PathPropertyPnl.h"
#include "ui/panels/PointPropertyPnl.h"
#include "ui/panels/SkinPropertyPnl.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

namespace
{
// Set only by SetMainFrame; the constructor does not set it.
VistacraftFrm* g_mainFrame = nullptr;

const wxColour& CAPTION_FIRST_COLOUR = Palette::SKY_LIGHT;
const wxColour& CAPTION_SECOND_COLOUR = Palette::SKY;
constexpr int PROPERTY_PANEL_SPACING = 5;
constexpr int STATUS_FIELD_COUNT = 5;

// The commands that need an open project; EnableProjectCommands switches them on and off together.
const int PROJECT_MENU_COMMANDS[] = {FrameId::Preview, FrameId::Publish, FrameId::ZoomIn, FrameId::ZoomOut,
                                     FrameId::BestFit};
const int PROJECT_TOOLS[] = {FrameId::Preview, FrameId::Publish};
}

VistacraftFrm::VistacraftFrm(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxDocParentFrame(manager, parent, id, title, pos, size, style, "frame")
{
    // Clears the pointer only when the destroyed object is the frame held there, and skips the
    // event so other handlers still see it.
    Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == g_mainFrame)
            g_mainFrame = nullptr;
        event.Skip();
    });
    GetSubject().Attach(this);

    CreateMenus();
    CreateTools();
    BindCommands();
    BindUndoCommands();
    CreateStatusBar(STATUS_FIELD_COUNT, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // Negative widths are shares of the free space out of 8 parts. For example, in 800 px field 0
    // gets about 400 and each other field about 100.
    const int widths[STATUS_FIELD_COUNT] = {-4, -1, -1, -1, -1};
    SetStatusWidths(STATUS_FIELD_COUNT, widths);

    // Freezing keeps the splitters and panels from being painted half built.
    Freeze();
    CreateLayout();
    CreatePanels();
    Thaw();

    // Each panel shown once makes the pane high enough for the tallest, so that the stage
    // keeps its size while the author goes from one object to another.
    for (vctPropertyKind kind : {PROPERTY_KIND_MAP, PROPERTY_KIND_PATH, PROPERTY_KIND_POINT, PROPERTY_KIND_SKIN})
        ShowPropertyPanel(kind);
    EnableProjectCommands(false);
    SetStatusText(_("Welcome to use vistacraft."), 0);
}

VistacraftFrm::~VistacraftFrm()
{
    // FindSubject can give null where GetSubject is not used, as when the subject is already gone
    // at shutdown.
    if (vctSubject* subject = FindSubject())
        subject->Detach(this);
}

void VistacraftFrm::CreateMenus()
{
    auto* file = new wxMenu;
    file->Append(wxID_NEW, _("&New Project...\tCtrl+N"), _("New project"));
    file->Append(wxID_OPEN, _("&Open Project...\tCtrl+O"), _("Open project"));
    file->Append(wxID_CLOSE, _("&Close Project\tCtrl+C"), _("Close project"));
    file->Append(wxID_SAVE, _("Sav&e Project\tCtrl+S"), _("Save project"));
    file->Append(wxID_SAVEAS, _("Save Project &As..."), _("Save project as"));
    file->AppendSeparator();
    file->Append(FrameId::Preview, _("P&review...\tCtrl+R"), _("Preview"));
    file->Append(FrameId::Publish, _("Pu&blish...\tCtrl+B"), _("Publish"));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("E&xit\tCtrl+Q"), _("Exit"));

    auto* edit = new wxMenu;
    edit->Append(FrameId::Undo, _("&Undo\tCtrl+Z"), _("Undo the last edit"));
    edit->Append(FrameId::Redo, _("&Redo\tCtrl+Y"), _("Redo the edit undone last"));
    edit->AppendSeparator();
    edit->Append(FrameId::ManageIconLibrary, _("&Manage icon library"), _("Manage icon library"));

    auto* view = new wxMenu;
    view->Append(FrameId::ZoomIn, _("Zoom &In"), _("Zoom In"));
    view->Append(FrameId::ZoomOut, _("Zoom &Out"), _("Zoom Out"));
    view->Append(FrameId::BestFit, _("&Best Fit"), _("Best Fit"));

    auto* help = new wxMenu;
    help->Append(FrameId::HelpTopics, _("&Help Topics... \tF1"), _("Help Topics"));
    help->AppendSeparator();
    help->Append(FrameId::About, _("&About Sightway Vistacraft"), _("About Sightway Vistacraft"));

    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(edit, _("&Edit"));
    bar->Append(view, _("&View"));
    bar->Append(help, _("&Help"));
    SetMenuBar(bar);

    Bind(wxEVT_MENU, &VistacraftFrm::OnHelpTopics, this, FrameId::HelpTopics);
    Bind(wxEVT_MENU, &VistacraftFrm::OnAbout, this, FrameId::About);
}

void VistacraftFrm::CreateTools()
{
    wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, FrameId::ToolBar, "toolbar");
    tools->SetToolBitmapSize(wxSize(ToolbarArt::TOOL_PICTURE_SIZE, ToolbarArt::TOOL_PICTURE_SIZE));
    // Each tool gets its picture and a greyed version for the disabled state, and its text as
    // label and both help strings.
    const auto add = [tools](int id, ToolbarArt::Tool tool, const wxString& text) {
        const wxBitmap picture = ToolbarArt::ToolPicture(tool);
        tools->AddTool(id, text, picture, picture.ConvertToDisabled(), wxITEM_NORMAL, text, text);
    };
    add(wxID_NEW, ToolbarArt::Tool::New, _("New project"));
    add(wxID_OPEN, ToolbarArt::Tool::Open, _("Open project"));
    add(wxID_SAVE, ToolbarArt::Tool::Save, _("Save project"));
    tools->AddSeparator();
    add(FrameId::Preview, ToolbarArt::Tool::Preview, _("Preview"));
    add(FrameId::Publish, ToolbarArt::Tool::Publish, _("Publish"));
    tools->Realize();
}

vctProjectContext VistacraftFrm::ProjectContext()
{
    // The map and skin are passed as functions, so panels read whichever project is open at the
    // time of each call, not the one open at creation.
    return {[] { return GetProjectMap(); }, [] { return GetProjectSkin(); }, GetSubject(), GetConfig()};
}

void VistacraftFrm::CreateLayout()
{
    m_outerSplitter = new wxSashSplitterWindow(this, wxID_ANY);
    m_outerSplitter->SetMinimumPaneSize(SIDE_BAR_MIN_WIDTH);
    m_innerSplitter = new wxSashSplitterWindow(m_outerSplitter, wxID_ANY);

    m_sideFoldBar = new vctFoldPanelBar(m_outerSplitter, wxID_ANY);
    m_sideFoldBar->SetCaptionColours(CAPTION_FIRST_COLOUR, CAPTION_SECOND_COLOUR);
    m_sideFoldBar->SetLastPanelFills(true);
    m_sideFoldBar->AddFoldPanel(_("Skin"), false);
    m_sideFoldBar->AddFoldPanel(_("Map"), true);
    m_sideFoldBar->AddFoldPanel(_("Path"), true);

    m_stageNotebook = new wxAuiNotebook(m_innerSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS);
    m_stagePage = new wxPanel(m_stageNotebook, wxID_ANY);
    m_stagePage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    m_stagePanel = new vctPathEditPanel(m_stagePage, ProjectContext());
    auto* stageSizer = new wxBoxSizer(wxVERTICAL);
    stageSizer->Add(m_stagePanel, 1, wxEXPAND);
    m_stagePage->SetSizer(stageSizer);
    // The canvas's point-edit events go to OnPointEdit.
    m_stagePanel->Bind(vctEVT_POINT_EDIT, &VistacraftFrm::OnPointEdit, this);
    m_stageNotebook->AddPage(m_stagePage, _("Stage"), true);

    m_propertiesFoldBar = new vctFoldPanelBar(m_innerSplitter, FrameId::PropertiesFoldBar);
    m_propertiesFoldBar->SetCaptionColours(CAPTION_FIRST_COLOUR, CAPTION_SECOND_COLOUR);
    m_propertiesFoldBar->AddFoldPanel(_("Properties"), false);
    // Collapse and expand share one handler, which tells them apart by event type.
    m_propertiesFoldBar->Bind(vctEVT_FOLDPANEL_COLLAPSED, &VistacraftFrm::OnPropertiesFolded, this);
    m_propertiesFoldBar->Bind(vctEVT_FOLDPANEL_EXPANDED, &VistacraftFrm::OnPropertiesFolded, this);

    // The properties pane keeps its height at the bottom and the side bar its width at the right,
    // so resizing the frame changes the stage.
    m_innerSplitter->SplitWithFixedEdge(m_stageNotebook, m_propertiesFoldBar, vctSPLIT_FIXED_BOTTOM,
                                        PROPERTIES_HEIGHT);
    m_outerSplitter->SplitWithFixedEdge(m_innerSplitter, m_sideFoldBar, vctSPLIT_FIXED_RIGHT, SIDE_BAR_WIDTH);
}

void VistacraftFrm::SetProjectTitle(const wxString& projectName)
{
    SetTitle(projectName.empty() ? _("Vistacraft") : _("Vistacraft") + " - " + projectName);
}

void VistacraftFrm::ShowProjectFoldPanels()
{
    // All three folds close, then map and path open, leaving skin closed.
    CollapseSideFoldPanels();
    m_sideFoldBar->Expand(m_sideFoldBar->GetFoldPanel(SIDE_PANEL_MAP));
    m_sideFoldBar->Expand(m_sideFoldBar->GetFoldPanel(SIDE_PANEL_PATH));
}

void VistacraftFrm::CollapseSideFoldPanels()
{
    for (int panel : {SIDE_PANEL_SKIN, SIDE_PANEL_MAP, SIDE_PANEL_PATH})
        m_sideFoldBar->Collapse(m_sideFoldBar->GetFoldPanel(panel));
}

vctPropertyPnlBase* VistacraftFrm::ShowPropertyPanel(vctPropertyKind kind)
{
    // The properties bar has a single fold panel, at index 0.
    vctFoldPanel* pane = m_propertiesFoldBar->GetFoldPanel(0);
    if (m_propertyPanel)
    {
        // A panel may ask for its own replacement from inside one of its handlers, so it
        // leaves the pane now and is deleted once the event has been handled; it hears no
        // more messages, since its object may be gone before it is.
        if (vctSubject* subject = FindSubject())
            subject->Detach(m_propertyPanel);
        m_propertyPanel->Hide();
        m_propertyPanel->Reparent(m_propertiesFoldBar);
        wxTheApp->ScheduleForDestruction(m_propertyPanel);
    }
    switch (kind)
    {
    case PROPERTY_KIND_SKIN:
        m_propertyPanel = new vctSkinPropertyPnl(pane);
        break;
    case PROPERTY_KIND_MAP:
        m_propertyPanel = new vctMapPropertyPnl(pane, ProjectContext());
        break;
    case PROPERTY_KIND_PATH:
        m_propertyPanel = new vctPathPropertyPnl(pane, ProjectContext());
        break;
    case PROPERTY_KIND_POINT:
        m_propertyPanel = new vctPointPropertyPnl(pane, ProjectContext());
        break;
    }
    m_propertyKind = kind;
    m_propertiesFoldBar->AddFoldPanelWindow(pane, m_propertyPanel, vctFPB_ALIGN_WIDTH, PROPERTY_PANEL_SPACING,
                                            PROPERTY_PANEL_SPACING, PROPERTY_PANEL_SPACING);
    // The new panel may be taller than the current pane, which is then raised to fit it.
    FitPropertiesPane();
    return m_propertyPanel;
}

void VistacraftFrm::EnableProjectCommands(bool enable)
{
    for (int command : PROJECT_MENU_COMMANDS)
        GetMenuBar()->Enable(command, enable);
    for (int tool : PROJECT_TOOLS)
        GetToolBar()->EnableTool(tool, enable);
}

void VistacraftFrm::OnPropertiesFolded(vctFoldPanelEvent& event)
{
    if (event.GetEventType() == vctEVT_FOLDPANEL_COLLAPSED)
    {
        // The expanded height is kept, so expanding brings back the author's size;
        // FitPropertiesPane then raises it if the current panel needs more.
        m_expandedPropertiesHeight = m_innerSplitter->GetFixedPanePosition();
        m_innerSplitter->SetFixedPanePosition(PROPERTIES_COLLAPSED_HEIGHT);
        return;
    }
    m_innerSplitter->SetFixedPanePosition(m_expandedPropertiesHeight);
    FitPropertiesPane();
}

void VistacraftFrm::FitPropertiesPane()
{
    const vctFoldPanel* pane = m_propertiesFoldBar->GetFoldPanel(0);
    if (pane->IsCollapsed())
        return;
    // For example, a panel 180 high needs 185, so a pane at 150 is raised to 185 while one at 200
    // stays.
    const int needed = pane->GetPanelHeight() + PROPERTY_PANEL_SPACING;
    if (m_innerSplitter->GetFixedPanePosition() < needed)
        m_innerSplitter->SetFixedPanePosition(needed);
}

wxString VistacraftFrm::HelpPagePath()
{
    return AppPaths::Join(AppPaths::Join(AppPaths::GetProgramFolder(), "help"), "Vistacraft_help.htm");
}

void VistacraftFrm::OnHelpTopics(wxCommandEvent&)
{
    const wxString page = HelpPagePath();
    // A missing help page does nothing and shows no message.
    if (wxFileName::FileExists(page))
        wxLaunchDefaultBrowser(wxFileName::FileNameToURL(page));
}

void VistacraftFrm::OnAbout(wxCommandEvent&)
{
    AboutSplashWnd about(this, false, wxID_ANY, _("Vistacraft"), wxDefaultPosition, wxSize(572, 330),
                         wxBORDER_NONE | wxSTAY_ON_TOP);
    about.ShowModal();
}

VistacraftFrm* GetMainFrame()
{
    // Still returns null after logging, so callers must check.
    if (!g_mainFrame)
        wxLogMessage("Can not get the mainframe.");
    return g_mainFrame;
}

void SetMainFrame(VistacraftFrm* frame)
{
    g_mainFrame = frame;
}
