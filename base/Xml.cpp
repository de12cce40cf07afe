/*
 * Wraps tinyxml2 so that every lookup or conversion that can fail throws XmlError through Fail,
 * and every string passing into wx is decoded from UTF-8. XmlDocument owns the tinyxml2 document,
 * while each XmlElement is a bare pointer into it, usable only while that document lives. Loading
 * reads the whole file, turns a declared non-UTF-8 encoding into UTF-8, then parses. Saving prints
 * the document and hands the text to WriteNewFile.
 */
#include "base/Xml.h"

#include "base/FolderUtils.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstring>

#include <wx/ffile.h>
#include <wx/strconv.h>
#include <wx/log.h>


namespace
{
std::string Utf8(const wxString& text)
{
    // The buffer's length leaves out the terminator, so the string holds exactly the encoded
    // bytes.
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

[[noreturn]] void Fail(const std::string& what)
{
    throw XmlError(what);
}

tinyxml2::XMLElement* Checked(tinyxml2::XMLElement* element, const char* name)
{
    if (!element)
        Fail(std::string("missing element ") + name);
    return element;
}
}

wxString XmlElement::Name() const
{
    return wxString::FromUTF8(m_element->Name());
}

XmlElement XmlElement::Child(const char* name) const
{
    // Throws naming the missing element instead of returning an element that wraps null.
    return XmlElement(Checked(m_element->FirstChildElement(name), name));
}

bool XmlElement::HasChild(const char* name) const
{
    return m_element->FirstChildElement(name) != nullptr;
}

std::vector<XmlElement> XmlElement::Children(const char* name) const
{
    std::vector<XmlElement> children;
    for (auto* child = m_element->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        children.emplace_back(child);
    return children;
}

bool XmlElement::HasText() const
{
    const char* text = m_element->GetText();
    // GetText is null when the first child is not a text node, so an element that starts with a
    // child element counts as having no text, as does an empty text.
    return text && *text;
}

wxString XmlElement::Text() const
{
    const char* text = m_element->GetText();
    // Goes through FromUTF8Lossy so bad bytes in a loaded file become U+FFFD instead of the whole
    // text coming back empty.
    return text ? FromUTF8Lossy(text, std::strlen(text)) : wxString();
}

int XmlElement::TextAsInt() const
{
    int value = 0;
    // QueryIntText fails both when there is no text and when the text does not convert, so both
    // cases throw.
    if (m_element->QueryIntText(&value) != tinyxml2::XML_SUCCESS)
        Fail(std::string("element ") + m_element->Name() + " is not a whole number");
    return value;
}

double XmlElement::TextAsDouble() const
{
    double value = 0;
    if (m_element->QueryDoubleText(&value) != tinyxml2::XML_SUCCESS)
        Fail(std::string("element ") + m_element->Name() + " is not a number");
    return value;
}

bool XmlElement::HasAttribute(const char* name) const
{
    return m_element->Attribute(name) != nullptr;
}

wxString XmlElement::Attribute(const char* name) const
{
    const char* value = m_element->Attribute(name);
    if (!value)
        Fail(std::string("missing attribute ") + name + " of " + m_element->Name());
    return FromUTF8Lossy(value, std::strlen(value));
}

wxString XmlElement::AttributeOr(const char* name, const wxString& fallback) const
{
    const char* value = m_element->Attribute(name);
    return value ? FromUTF8Lossy(value, std::strlen(value)) : fallback;
}

int XmlElement::IntAttribute(const char* name) const
{
    int value = 0;
    const auto result = m_element->QueryIntAttribute(name, &value);
    // The query reports a missing attribute and a wrong type differently; both end in this one
    // message.
    if (result != tinyxml2::XML_SUCCESS)
        Fail(std::string("attribute ") + name + " of " + m_element->Name() + " is missing or not a whole number");
    return value;
}

double XmlElement::DoubleAttribute(const char* name) const
{
    double value = 0;
    const auto result = m_element->QueryDoubleAttribute(name, &value);
    if (result != tinyxml2::XML_SUCCESS)
        Fail(std::string("attribute ") + name + " of " + m_element->Name() + " is missing or not a number");
    return value;
}

XmlElement XmlElement::AddChild(const char* name)
{
    return XmlElement(m_element->InsertNewChildElement(name));
}

XmlElement XmlElement::AddTextChild(const char* name, const wxString& text)
{
    XmlElement child = AddChild(name);
    child.SetText(text);
    return child;
}

void XmlElement::SetText(const wxString& text)
{
    // An empty text is not written, so the element gets no empty text node and HasText is false
    // either way.
    if (!text.empty())
        m_element->SetText(Utf8(text).c_str());
}

void XmlElement::SetAttribute(const char* name, const wxString& value)
{
    m_element->SetAttribute(name, Utf8(value).c_str());
}

void XmlElement::SetAttribute(const char* name, int value)
{
    m_element->SetAttribute(name, value);
}

XmlDocument::XmlDocument() : m_doc(std::make_unique<tinyxml2::XMLDocument>())
{
}

XmlDocument::~XmlDocument() = default;

namespace
{
// The encoding named by the XML declaration, lower case; empty when none is named.
std::string DeclaredEncoding(const std::string& bytes)
{
    // Only a declaration at the very first byte counts: a byte order mark or whitespace before
    // "<?xml" gives no encoding.
    if (bytes.compare(0, 5, "<?xml") != 0)
        return std::string();
    const size_t end = bytes.find("?>");
    if (end == std::string::npos)
        return std::string();
    const std::string declaration = bytes.substr(0, end);
    // Looks for "encoding" anywhere before "?>", then for the first quote after it. The closing
    // quote must be the same kind as the opening one, e.g. encoding='ISO-8859-1' gives
    // "iso-8859-1".
    const size_t name = declaration.find("encoding");
    const size_t open = name == std::string::npos ? name : declaration.find_first_of("\"'", name);
    if (open == std::string::npos)
        return std::string();
    const size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string::npos)
        return std::string();
    std::string encoding = declaration.substr(open + 1, close - open - 1);
    for (char& c : encoding)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return encoding;
}

// Turns the document into UTF-8 when it declares another encoding; a UTF-8 document stays
// as it is (its texts are converted one by one, a bad byte replaced, see FromUTF8Lossy).
void ToUtf8(std::string& bytes)
{
    const std::string encoding = DeclaredEncoding(bytes);
    if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8")
    {
        wxLogNull quiet; // an unknown name falls back to UTF-8 below
        wxCSConv conversion(encoding);
        if (conversion.IsOk())
        {
            const wxString text(bytes.data(), conversion, bytes.size());
            // When the conversion gives an empty result, the original bytes are parsed as they
            // are.
            if (!text.empty())
                bytes = text.utf8_string();
        }
    }
}
}

void XmlDocument::LoadFile(const wxString& path)
{
    std::string bytes;
    {
        // Silences the toolkit's own error logging for a failed open or read; the failure is
        // reported only by the XmlError thrown.
        wxLogNull quiet;
        wxFFile file;
        if (!file.Open(path, "rb"))
            Fail("cannot open " + Utf8(path));
        const wxFileOffset length = file.Length();
        // A negative Length() means an error: the buffer stays empty and the check below throws.
        bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
        if (length < 0 || file.Read(bytes.data(), bytes.size()) != bytes.size())
            Fail("cannot read " + Utf8(path));
    }
    ToUtf8(bytes);
    if (m_doc->Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
        Fail("cannot parse " + Utf8(path) + ": " + m_doc->ErrorStr());
}

void XmlDocument::Parse(const std::string& text)
{
    if (m_doc->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        Fail(std::string("cannot parse XML: ") + m_doc->ErrorStr());
}

void XmlDocument::SaveFile(const wxString& path) const
{
    // A new file put in place whole: never half written, never written through a link.
    if (!WriteNewFile(path, ToString()))
        Fail("cannot write " + Utf8(path));
}

std::string XmlDocument::ToString() const
{
    tinyxml2::XMLPrinter printer;
    m_doc->Print(&printer);
    // CStrSize counts the terminating null, so one byte is taken off; an empty printer gives an
    // empty string.
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
}

void XmlDocument::AddDeclaration(const char* text)
{
    m_doc->InsertEndChild(m_doc->NewDeclaration(text));
}

void XmlDocument::AddComment(const char* text)
{
    m_doc->InsertEndChild(m_doc->NewComment(text));
}

XmlElement XmlDocument::CreateRoot(const char* name)
{
    // InsertEndChild returns a node pointer; the cast is safe only because the node is the element
    // just created.
    return XmlElement(static_cast<tinyxml2::XMLElement*>(m_doc->InsertEndChild(m_doc->NewElement(name))));
}

XmlElement XmlDocument::Root(const char* name) const
{
    auto* root = m_doc->RootElement();
    if (!root || std::strcmp(root->Name(), name) != 0)
        Fail(std::string("root element is not ") + name);
    return XmlElement(root);
}

wxString FromUTF8Lossy(const char* text, size_t size)
{
    // FromUTF8 returns empty for input with any invalid byte, so an empty result from non-empty
    // input starts the byte-by-byte walk.
    const wxString strict = wxString::FromUTF8(text, size);
    if (!strict.empty() || size == 0)
        return strict;
    wxString result;
    size_t at = 0;
    while (at < size)
    {
        // The longest valid sequence starting here (1 to 4 bytes), else one replaced byte.
        size_t length = 0;
        // Tries 4, 3, 2 and 1 bytes in that order and keeps the first that converts, so a valid
        // multibyte character is never split. For example, bytes 41 FF 42 give "A", U+FFFD and
        // "B".
        for (size_t candidate = 4; candidate >= 1 && !length; --candidate)
        {
            if (at + candidate <= size && !wxString::FromUTF8(text + at, candidate).empty())
                length = candidate;
        }
        if (length)
        {
            result += wxString::FromUTF8(text + at, length);
            at += length;
        }
        else
        {
            result += wxUniChar(0xFFFD);
            ++at;
        }
    }
    return result;
}

wxString FromUTF8Lossy(const std::string& text)
{
    return FromUTF8Lossy(text.data(), text.size());
}
