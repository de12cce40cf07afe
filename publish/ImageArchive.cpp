#include "publish/ImageArchive.h"

#include "base/FolderUtils.h"
#include "base/RuntimeLog.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace
{
// A stream into a new file, whose Commit reports a full disk (a file stream of the toolkit
// closes a file that failed to close a second time).
class NewFileStream : public wxOutputStream
{
public:
    explicit NewFileStream(vctNewFile& file) : m_file(file) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        if (!m_file.Write(buffer, size))
        {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        m_position += static_cast<wxFileOffset>(size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return m_position; }

private:
    vctNewFile& m_file;
    wxFileOffset m_position = 0;
};

}

bool WriteImageArchive(const wxArrayString& files, const wxArrayString& entryNames, const wxString& archivePath)
{
    wxLogNull quiet; // the caller logs a failed archive; single files are logged below
    vctNewFile archive(archivePath);
    if (!archive.IsOk())
        return false;
    NewFileStream out(archive);
    wxZipOutputStream zip(out, 0);
    const wxString folder = wxFileName(archivePath).GetName();
    for (size_t i = 0; i < files.size(); ++i)
    {
        const wxString& path = files[i];
        const wxString entryName = folder + "/" + entryNames[i];
        wxFFileInputStream in(path, "rb");
        if (!in.IsOk())
        {
            VctLogMessage("file not packed: " + path);
            continue;
        }
        auto* entry = new wxZipEntry(entryName, wxDateTime::Now(), in.GetLength());
        entry->SetMethod(wxZIP_METHOD_STORE);
        if (!zip.PutNextEntry(entry) || !zip.Write(in).IsOk())
            return false;
    }
    return zip.Close() && archive.Commit();
}
