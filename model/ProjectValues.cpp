/*
 * Helpers shared by the data objects' readers and writers. The parsers throw XmlError, which the
 * project readers catch and report; the writers format numbers with the classic locale. The path
 * helpers translate between the stored form (relative to the project folder, backslashes) and full
 * paths; RebasedPath is the prefix test the other path helpers build on.
 */
#include "model/ProjectValues.h"

#include "base/Xml.h"
#include "model/DataObject.h"

#include <wx/filename.h>

#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

int LeadingWholeNumber(const wxString& text)
{
    auto it = text.begin();
    // Only space, tab, newline and carriage return count as blanks.
    while (it != text.end() && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r'))
        ++it;
    bool negative = false;
    if (it != text.end() && (*it == '-' || *it == '+'))
    {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    bool digits = false;
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it)
    {
        digits = true;
        value = value * 10 + (*it - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" fits before the sign is applied; checking
        // after each digit keeps a long run of digits from overflowing long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw XmlError("number out of range: " + std::string(text.utf8_str()));
    }
    if (!digits)
        throw XmlError("not a whole number: \"" + std::string(text.utf8_str()) + "\"");
    if (negative)
        value = -value;
    // A positive value of INT_MAX + 1, as in "+2147483648", is caught here.
    if (value > INT_MAX || value < INT_MIN)
        throw XmlError("number out of range: " + std::string(text.utf8_str()));
    return static_cast<int>(value);
}

int WholeNumberAttribute(const XmlElement& element, const char* name)
{
    return LeadingWholeNumber(element.Attribute(name));
}

int WholeNumberChild(const XmlElement& parent, const char* name)
{
    return LeadingWholeNumber(parent.Child(name).Text());
}

void WholeNumberChildOrKeep(const XmlElement& parent, const char* name, int& value)
{
    const XmlElement child = parent.Child(name);
    // A child without text leaves `value` unchanged.
    if (child.HasText())
        value = LeadingWholeNumber(child.Text());
}

int IdentifierAttribute(const XmlElement& element, const char* name)
{
    const int value = WholeNumberAttribute(element, name);
    // A number that does not fit an int has already thrown in WholeNumberAttribute.
    if (value < 0 || value > MAX_OBJECT_IDENTIFIER)
        throw XmlError(std::string("identifier ") + name + " out of range");
    return value;
}

wxString TextChild(const XmlElement& parent, const char* name)
{
    return parent.Child(name).Text();
}

wxString DecimalText(double value)
{
    std::ostringstream text;
    // The classic locale keeps '.' as the decimal separator whatever the user's locale; with
    // precision 6, 1234567 is written as 1.23457e+06.
    text.imbue(std::locale::classic());
    text.precision(6);
    text << value;
    return wxString::FromUTF8(text.str().c_str());
}

wxString WholeNumberText(double value)
{
    // NaN and out-of-range values are settled before the cast, since converting such a double to
    // int is undefined.
    if (std::isnan(value))
        return "0";
    if (value >= static_cast<double>(INT_MAX))
        return WholeNumberText(INT_MAX);
    if (value <= static_cast<double>(INT_MIN))
        return WholeNumberText(INT_MIN);
    return WholeNumberText(static_cast<int>(value));
}

wxString WholeNumberText(int value)
{
    return wxString::Format("%d", value);
}

wxString FlagText(bool value)
{
    return value ? "1" : "0";
}

wxString ResolveStoredPath(const wxString& projectFolder, const wxString& stored)
{
    if (stored.StartsWith("\\") || stored.StartsWith("/"))
        return wxString();
    return ResolveProjectPath(projectFolder, stored);
}

wxString StoredPath(std::initializer_list<wxString> parts)
{
    wxString joined;
    for (const wxString& part : parts)
        joined += (joined.empty() ? wxString() : wxString("\\")) + part;
    return joined;
}

wxString StoredFileReference(const wxString& file, const wxString& projectFolder)
{
    // With an empty target, RebasedPath strips the folder but keeps the leading separator: folder
    // /p and file /p/img/a.jpg give /img/a.jpg, stored as img\a.jpg. An unchanged result means the
    // file lies outside the folder.
    const wxString inside = RebasedPath(file, projectFolder, wxString());
    if (inside == file)
        return file;
    wxString stored = inside.Mid(1);
    stored.Replace("/", "\\");
    return stored;
}

wxString ReadFileReference(const wxString& stored, const wxString& projectFolder)
{
    if (stored.empty() || wxFileName(stored).IsAbsolute())
        return stored;
    const wxString resolved = ResolveProjectPath(projectFolder, stored);
    // An empty result from ResolveProjectPath means the path was refused.
    return resolved.empty() ? stored : resolved;
}

wxString RebasedPath(const wxString& path, const wxString& from, const wxString& to)
{
    wxString folder = from;
    // Trailing separators are stripped, and the prefix must be followed by a separator, so /p2/x
    // is not taken to lie in /p; an empty `from` changes nothing.
    while (folder.EndsWith(wxFILE_SEP_PATH))
        folder.RemoveLast();
    if (folder.empty() || !path.StartsWith(folder + wxFILE_SEP_PATH))
        return path;
    return to + path.Mid(folder.length());
}
