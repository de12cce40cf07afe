// The preview: the tour published into a private folder of its own and shown in a modal
// dialog with the embedded browser; the folder goes when the dialog closes.
#pragma once

#include <wx/dialog.h>

class vctBrowserHost;
class vctMap;
class vctSkin;

class vctPreviewDlg : public wxDialog
{
public:
    vctPreviewDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
                  const wxString& name = "dialog");

    // Loads the page at the full file path `path`.
    virtual bool SetPage(const wxString& path);

    vctBrowserHost* GetBrowser() const { return m_browser; }

private:
    vctBrowserHost* m_browser = nullptr;
};

// Size of the preview dialog for a player of `playerSize`.
wxSize PreviewDialogSize(const wxSize& playerSize);

// Publishes `map` for the preview into a new private folder, shows the page modally over
// `parent` and removes the folder afterwards, also after a failed or cancelled run.
// False when nothing was shown.
bool RunPreview(wxWindow* parent, vctMap& map, const vctSkin& skin);
