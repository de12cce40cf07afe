#include "browser/BrowserHost.h"

#include "base/RuntimeLog.h"
#include "model/DataObject.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/mimetype.h>
#include <wx/sizer.h>
#include <wx/uri.h>
#include <wx/utils.h>
#include <wx/webview.h>
#include <wx/wfstream.h>

namespace
{
const char* const FOLDER_SCHEME = "vctpage";
const char* const DMABUF_RENDERER_SWITCH = "WEBKIT_DISABLE_DMABUF_RENDERER";
// Every address of the served folder starts with this; the host part keeps the page
// and its files in one origin.
const char* const FOLDER_ROOT = "vctpage://folder/";

wxString MimeTypeOf(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "html" || extension == "htm")
        return "text/html";
    if (extension == "js")
        return "text/javascript";
    if (extension == "css")
        return "text/css";
    wxString type;
    std::unique_ptr<wxFileType> fileType(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    if (fileType && fileType->GetMimeType(&type))
        return type;
    return "application/octet-stream";
}

// A file read once from start to end. The toolkit's GTK web view reads what a scheme handler
// returns and never deletes it; closing the descriptor at the end keeps an open preview from
// running out of descriptors, whatever the toolkit does with the object afterwards.
class ReadOnceFileStream : public wxFileInputStream
{
public:
    using wxFileInputStream::wxFileInputStream;

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        const size_t read = wxFileInputStream::OnSysRead(buffer, size);
        if (m_file->IsOpened() && m_file->Eof())
            m_file->Close();
        return read;
    }
};
}

// Serves the files of one folder, and only those, under FOLDER_ROOT.
class vctFolderSchemeHandler : public wxWebViewHandler
{
public:
    vctFolderSchemeHandler() : wxWebViewHandler(FOLDER_SCHEME) {}

    void SetFolder(const wxString& folder) { m_folder = folder; }

    wxFSFile* GetFile(const wxString& uri) override
    {
        if (m_folder.empty() || !uri.StartsWith(FOLDER_ROOT))
            return nullptr;
        wxString relative = wxURI::Unescape(uri.Mid(wxStrlen(FOLDER_ROOT)).BeforeFirst('?').BeforeFirst('#'));
        wxFileName file(m_folder, wxEmptyString);
        for (const wxString& part : wxSplit(relative, '/', '\0'))
        {
            if (!IsSafeFileName(part))
                return nullptr;
            file.AppendDir(part);
        }
        const wxString path = file.GetPath();
        if (!wxFileName::FileExists(path) || !IsPathInsideFolder(path, m_folder))
            return nullptr;
        auto* stream = new ReadOnceFileStream(path);
        if (!stream->IsOk())
        {
            delete stream;
            return nullptr;
        }
        return new wxFSFile(stream, uri, MimeTypeOf(path), wxEmptyString, wxFileName(path).GetModificationTime());
    }

private:
    wxString m_folder;
};

void vctBrowserHost::PrepareProcess()
{
    if (!std::getenv(DMABUF_RENDERER_SWITCH))
        setenv(DMABUF_RENDERER_SWITCH, "1", 1);
}

vctBrowserHost::vctBrowserHost(wxWindow* parent, wxWindowID id) : wxPanel(parent, id)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
    {
        m_view = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr);
        m_view->EnableContextMenu(false);
        m_view->Bind(wxEVT_WEBVIEW_NEWWINDOW, &vctBrowserHost::OnNewWindow, this);
        sizer->Add(m_view, 1, wxEXPAND);
    }
    else
        VctLogMessage("no web view backend: pages cannot be shown");
    SetSizer(sizer);
}

bool vctBrowserHost::LoadFile(const wxString& path)
{
    if (!m_view || !wxFileName::FileExists(path))
        return false;
    const wxFileName page(path);
    if (!m_folderHandler)
    {
        m_folderHandler = new vctFolderSchemeHandler;
        m_handler.reset(m_folderHandler);
        m_view->RegisterHandler(m_handler);
    }
    m_folderHandler->SetFolder(page.GetPath());
    m_view->LoadURL(FOLDER_ROOT + wxURI(page.GetFullName()).BuildURI());
    return true;
}

bool vctBrowserHost::RunScript(const wxString& script, wxString* result) const
{
    return m_view && m_view->RunScript(script, result);
}

// A link that asks for a window of its own (a hotspot's web address) opens in the
// desktop's browser.
void vctBrowserHost::OnNewWindow(wxWebViewEvent& event)
{
    const wxString url = event.GetURL();
    if (url.StartsWith("http://") || url.StartsWith("https://"))
        wxLaunchDefaultBrowser(url);
}
