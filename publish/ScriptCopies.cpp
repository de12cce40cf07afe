#include "publish/ScriptCopies.h"

#include "base/FolderUtils.h"

#include "base/RuntimeLog.h"

#include <wx/base64.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace
{
// Read in whole base64 groups, so the pieces join into one text.
const size_t CHUNK_BYTES = 3 * 256 * 1024;

// The name as a script string literal.
std::string Quoted(const wxString& name)
{
    std::string quoted = "\"";
    for (const char c : name.utf8_string())
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            quoted += wxString::Format("\\u%04x", static_cast<unsigned char>(c)).utf8_string();
        else
            quoted += c;
    }
    return quoted + "\"";
}

bool WriteScriptCopy(const wxString& folder, const wxString& name)
{
    wxLogNull quiet; // logged by the caller
    const wxString source = folder + wxFileName(name, wxPATH_UNIX).GetFullPath(wxPATH_NATIVE);
    wxFFile in(source, "rb");
    // Written as a new file and put in place: never through a link planted in the output.
    vctNewFile copy(folder + wxFileName(ScriptCopyName(name), wxPATH_UNIX).GetFullPath(wxPATH_NATIVE));
    if (!in.IsOpened() || !copy.IsOk())
        return false;
    wxFFile out(copy.TemporaryPath(), "wb");
    if (!out.IsOpened())
        return false;
    const std::string head = "vctTourFile(" + Quoted(name) + ",\"";
    if (!out.Write(head.data(), head.size()))
        return false;
    std::vector<char> buffer(CHUNK_BYTES);
    for (;;)
    {
        const size_t read = in.Read(buffer.data(), buffer.size());
        if (in.Error())
            return false;
        if (read > 0)
        {
            const std::string encoded = wxBase64Encode(buffer.data(), read).utf8_string();
            if (!out.Write(encoded.data(), encoded.size()))
                return false;
        }
        if (read < buffer.size())
            break;
    }
    const std::string tail = "\");\n";
    return out.Write(tail.data(), tail.size()) && out.Close() && copy.Commit();
}
}

wxString ScriptCopyName(const wxString& name)
{
    return name + ".js";
}

bool WriteScriptCopies(const wxString& folder, const wxArrayString& names, wxArrayString& written)
{
    for (const wxString& name : names)
    {
        if (!WriteScriptCopy(folder, name))
        {
            VctLogMessage("script copy not written: " + folder + ScriptCopyName(name));
            return false;
        }
        written.Add(ScriptCopyName(name));
    }
    return true;
}
