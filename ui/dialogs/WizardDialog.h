// The new-project wizard: project file and skin, map image, the panoramas of the first
// path, and a summary. The document manager builds the project from its results.
#pragma once

#include "document/VistacraftDocManager.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include <memory>

class vctSkin;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

namespace Component
{
class vctStaticPictureBox;
}

namespace WizardId
{
enum : int
{
    Previous = 6019,
    Next = 6020
};
}

// One page; each knows the page before and after it.
class vctWizardPanel : public wxPanel
{
public:
    explicit vctWizardPanel(wxWindow* parent);

    vctWizardPanel* GetPrevPage() const { return m_prev; }
    vctWizardPanel* GetNextPage() const { return m_next; }
    // Makes `next` follow this page.
    void Chain(vctWizardPanel* next);

private:
    vctWizardPanel* m_prev = nullptr; // siblings
    vctWizardPanel* m_next = nullptr;
};

// Project file and skin.
class vctWizardPanelSkin : public vctWizardPanel
{
public:
    // Lists the skins of `skinDir` and proposes a project file in `lastProjectDir`
    // (created when missing); either folder failing leaves the page empty.
    vctWizardPanelSkin(wxWindow* parent, const wxString& skinDir, const wxString& lastProjectDir);
    ~vctWizardPanelSkin() override;

    // The project file as typed or chosen, with the extension ".vct".
    wxString GetProjectFile() const;
    unsigned int GetSkinIndex() const { return m_skinIndex; }
    wxString GetSkinName() const;

    // The browse button: a save dialog; the chosen file gets the extension ".vct" and is
    // created empty when it does not exist yet.
    void ChooseProjectFile();
    // Shows skin `row`'s description and preview and makes it the chosen skin.
    void SelectSkin(long row);

    wxTextCtrl* GetProjectFileField() const { return m_projectFile; }
    wxListCtrl* GetSkinList() const { return m_skinList; }
    Component::vctStaticPictureBox* GetPreview() const { return m_preview; }
    wxTextCtrl* GetDescription() const { return m_description; }

private:
    void FillSkins();

    wxString m_lastProjectDir;
    std::unique_ptr<vctSkin> m_skins; // null while the page is empty
    unsigned int m_skinIndex = 0;
    wxTextCtrl* m_projectFile;
    wxListCtrl* m_skinList;
    Component::vctStaticPictureBox* m_preview;
    wxTextCtrl* m_description;
};

// The map image, which may stay empty (a blank sheet).
class vctWizardPanelMap : public vctWizardPanel
{
public:
    vctWizardPanelMap(wxWindow* parent, const wxString& lastMapDir);

    wxString GetMapImage() const;
    // The browse button: an open dialog for an existing picture.
    void ChooseMapImage();
    void SetMapImage(const wxString& path);

    wxTextCtrl* GetMapField() const { return m_mapFile; }
    Component::vctStaticPictureBox* GetPreview() const { return m_preview; }

private:
    wxString m_lastMapDir;
    wxTextCtrl* m_mapFile;
    Component::vctStaticPictureBox* m_preview;
};

// The panoramas of the first path.
class vctWizardPanelPanoImage : public vctWizardPanel
{
public:
    vctWizardPanelPanoImage(wxWindow* parent, const wxString& lastPanoramaDir);

    // The browse button: several existing pictures; fewer than two asks whether to
    // choose again.
    void ChoosePanoramas();
    // Lists `paths` (name and full path), replacing the list.
    void SetPanoramaFiles(const wxArrayString& paths);
    wxArrayString GetPanoramaFiles() const;
    wxArrayString GetPanoramaNames() const;

    wxListCtrl* GetList() const { return m_list; }

private:
    wxArrayString ListColumn(int column) const;

    wxString m_lastPanoramaDir;
    wxListCtrl* m_list;
};

// What the project will be made of.
class vctWizardPanelFinish : public vctWizardPanel
{
public:
    enum SummaryRow
    {
        SUMMARY_PROJECT_NAME,
        SUMMARY_PANORAMAS,
        SUMMARY_PROJECT_FILE,
        SUMMARY_SKIN_NAME,
        SUMMARY_ROW_COUNT
    };

    explicit vctWizardPanelFinish(wxWindow* parent);

    void SetSummary(SummaryRow row, const wxString& value);
    wxString GetSummary(SummaryRow row) const;

private:
    wxStaticText* m_values[SUMMARY_ROW_COUNT];
};

class vctWizardDialog : public wxDialog
{
public:
    // Always with caption, system menu and close box (whatever `style` says) and the
    // window name "dialog". Closing it or Escape cancels.
    vctWizardDialog(wxWindow* parent, const wxBitmap& picture, const wxString& skinDir,
                    const wxString& lastProjectDir, const wxString& lastMapDir, const wxString& lastPanoramaDir,
                    wxWindowID id = wxID_ANY, const wxString& title = wxString(),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(580, 300),
                    long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = "dialog");

    // The picture at the left of every page.
    static wxBitmap CreatePicture();

    vctWizardPanel* GetCurrentPage() const { return m_current; }
    vctWizardPanelSkin* GetSkinPage() const { return m_skinPage; }
    vctWizardPanelMap* GetMapPage() const { return m_mapPage; }
    vctWizardPanelPanoImage* GetPanoramaPage() const { return m_panoramaPage; }
    vctWizardPanelFinish* GetFinishPage() const { return m_finishPage; }

    // The results.
    wxString GetProjectFile() const { return m_skinPage->GetProjectFile(); }
    unsigned int GetSkinIndex() const { return m_skinPage->GetSkinIndex(); }
    wxString GetMapImage() const { return m_mapPage->GetMapImage(); }
    wxArrayString GetPanoramaFiles() const { return m_panoramaPage->GetPanoramaFiles(); }
    wxArrayString GetPanoramaNames() const { return m_panoramaPage->GetPanoramaNames(); }

private:
    void ShowPage(vctWizardPanel* page);
    void FillSummary();
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnFinished(wxCommandEvent& event);

    vctWizardPanelSkin* m_skinPage;
    vctWizardPanelMap* m_mapPage;
    vctWizardPanelPanoImage* m_panoramaPage;
    vctWizardPanelFinish* m_finishPage;
    vctWizardPanel* m_current = nullptr;
    wxButton* m_previous;
    wxButton* m_next;
};

// The document manager's new-project questions, answered with the wizard.
class vctWizardProjectSource : public vctNewProjectSource
{
public:
    bool Ask(vctNewProjectRequest& request) override;
    // The progress dialog.
    std::unique_ptr<vctProgressSink> ShowProgress(const wxString& message) override;
};
