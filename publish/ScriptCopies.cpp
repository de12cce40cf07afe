#include "publish/ScriptCopies.h"

#include "base/FolderUtils.h"

#include "base/RuntimeLog.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace
{
// Read in whole base64 groups, so the pieces join into one text.
const size_t CHUNK_BYTES = 3 * 256 * 1024;

const char BASE64_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// `out` becomes the base64 of `bytes`, made straight in bytes: going through wide strings cost most of a
// publish whose videos all came from the cache.
void EncodeBase64(const unsigned char* bytes, size_t count, std::string& out)
{
    out.clear();
    out.reserve((count + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= count; i += 3)
    {
        const unsigned group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += BASE64_DIGITS[group >> 18];
        out += BASE64_DIGITS[group >> 12 & 63];
        out += BASE64_DIGITS[group >> 6 & 63];
        out += BASE64_DIGITS[group & 63];
    }
    if (i < count)
    {
        const unsigned group = bytes[i] << 16 | (i + 1 < count ? bytes[i + 1] << 8 : 0);
        out += BASE64_DIGITS[group >> 18];
        out += BASE64_DIGITS[group >> 12 & 63];
        out += i + 1 < count ? BASE64_DIGITS[group >> 6 & 63] : '=';
        out += '=';
    }
}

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
    const std::string head = "vctTourFile(" + Quoted(name) + ",\"";
    if (!copy.Write(head.data(), head.size()))
        return false;
    std::vector<unsigned char> buffer(CHUNK_BYTES);
    std::string encoded;
    for (;;)
    {
        const size_t read = in.Read(buffer.data(), buffer.size());
        if (in.Error())
            return false;
        if (read > 0)
        {
            EncodeBase64(buffer.data(), read, encoded);
            if (!copy.Write(encoded.data(), encoded.size()))
                return false;
        }
        if (read < buffer.size())
            break;
    }
    const std::string tail = "\");\n";
    return copy.Write(tail.data(), tail.size()) && copy.Commit();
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
