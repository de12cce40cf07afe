// A child window that shows web pages: the host of the toolkit's web view. The preview
// shows the published tour in it.
#pragma once

#include <wx/panel.h>
#include <wx/sharedptr.h>
#include <wx/string.h>

class wxWebView;
class wxWebViewEvent;
class wxWebViewHandler;
class vctFolderSchemeHandler;

class vctBrowserHost : public wxPanel
{
public:
    // Called first thing in the process, before the toolkit starts: WebKit's DMA-BUF
    // renderer leaves the view black where the display offers no GPU buffers (virtual and
    // remote displays); drawing through shared memory works on every display.
    static void PrepareProcess();

    // Starts on an empty page.
    vctBrowserHost(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Loads the page at the full file path `path`. The page's folder is served to this
    // view alone through a scheme of the view's own, so that the page may read the files
    // beside it (a page opened as a file may not) and nothing outside that folder; no
    // port is opened for it. False when there is no such file or no web view.
    bool LoadFile(const wxString& path);

    // Runs `script` in the page and gives back its result as text; false when it could
    // not run.
    bool RunScript(const wxString& script, wxString* result) const;

    // nullptr when the system has no web view.
    wxWebView* GetWebView() const { return m_view; }

private:
    void OnNewWindow(wxWebViewEvent& event);

    wxWebView* m_view = nullptr;
    wxSharedPtr<wxWebViewHandler> m_handler;        // registered with the view
    vctFolderSchemeHandler* m_folderHandler = nullptr; // the same object
};
