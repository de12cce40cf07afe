// Thin layer over tinyxml2. Every failure (a file that does not parse or cannot be
// written, a missing element or attribute, a value that does not convert) throws
// XmlError; readers and writers catch it where they parse or write.
#pragma once

#include <wx/string.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
}

class XmlError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 text from outside (an error message quoting a broken file) as a string; each
// byte that is not valid UTF-8 becomes U+FFFD instead of the whole text being lost.
wxString FromUTF8Lossy(const char* text, size_t size);
wxString FromUTF8Lossy(const std::string& text);

class XmlElement
{
public:
    explicit XmlElement(tinyxml2::XMLElement* element) : m_element(element) {}

    wxString Name() const;

    // First child element called `name`; throws when there is none.
    XmlElement Child(const char* name) const;
    bool HasChild(const char* name) const;
    // All child elements, or those called `name`, in document order.
    std::vector<XmlElement> Children(const char* name = nullptr) const;

    bool HasText() const;
    wxString Text() const; // empty when the element has no text
    int TextAsInt() const; // throws when the text is not a whole number
    double TextAsDouble() const;

    bool HasAttribute(const char* name) const;
    wxString Attribute(const char* name) const; // throws when missing
    wxString AttributeOr(const char* name, const wxString& fallback) const;
    int IntAttribute(const char* name) const;       // throws when missing or not a number
    double DoubleAttribute(const char* name) const; // throws when missing or not a number

    XmlElement AddChild(const char* name);
    XmlElement AddTextChild(const char* name, const wxString& text);
    void SetText(const wxString& text);
    void SetAttribute(const char* name, const wxString& value);
    void SetAttribute(const char* name, int value);


private:
    tinyxml2::XMLElement* m_element;
};

class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    void LoadFile(const wxString& path);
    void Parse(const std::string& text);

    // Writes through a temporary file in the same folder that replaces `path` only once
    // it is complete, so a failed write never damages an existing file.
    void SaveFile(const wxString& path) const;
    std::string ToString() const;

    // `text` is the declaration's content, e.g. `xml version="1.0" encoding="Utf-8"`.
    void AddDeclaration(const char* text);
    void AddComment(const char* text);
    XmlElement CreateRoot(const char* name);
    // The root element, which must be called `name`; throws otherwise.
    XmlElement Root(const char* name) const;

private:
    std::unique_ptr<tinyxml2::XMLDocument> m_doc;
};
