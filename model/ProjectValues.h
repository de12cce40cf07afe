// Value encodings of the project file shared by the data objects that read and write it.
#pragma once

#include <wx/string.h>

#include <initializer_list>

class XmlElement;

// Largest path Index, PointID or hotspot Index a project file may hold, so that the
// counters raised past them never overflow.
constexpr int MAX_OBJECT_IDENTIFIER = 0x3FFFFFFF;

// The whole number at the start of `text` (blanks, a sign, digits); reading stops at the
// first character that cannot belong to it, so "57.52" gives 57. Throws XmlError when
// there is no digit or the number does not fit an int.
int LeadingWholeNumber(const wxString& text);

// Required attribute / required child with required text, read as LeadingWholeNumber.
int WholeNumberAttribute(const XmlElement& element, const char* name);
int WholeNumberChild(const XmlElement& parent, const char* name);
// Required child whose text is optional: `value` stays when the text is empty.
void WholeNumberChildOrKeep(const XmlElement& parent, const char* name, int& value);
// A required identifier attribute (Index, PointID) in 0..MAX_OBJECT_IDENTIFIER; throws
// XmlError otherwise.
int IdentifierAttribute(const XmlElement& element, const char* name);
// Required child with optional text.
wxString TextChild(const XmlElement& parent, const char* name);

// Up to six significant digits: 2000, 57.5184, -180.
wxString DecimalText(double value);
// Truncated towards zero (clamped to the int range).
wxString WholeNumberText(double value);
wxString WholeNumberText(int value);
wxString FlagText(bool value); // "1" or "0"

// The project folder joined with a path the file stores for a map image, scene or sound.
// These are written without a leading separator, so one that has it (an absolute path) is
// refused like any path that could leave the folder: empty (see ResolveProjectPath).
wxString ResolveStoredPath(const wxString& projectFolder, const wxString& stored);

// Folder and file names joined by backslashes, as the project file stores paths.
wxString StoredPath(std::initializer_list<wxString> parts);

// A file the author chose that the project names by its full path (a pop-up picture, the
// loading window): stored relative to `projectFolder` (backslashes) when it lies inside,
// so that the project survives being moved or saved elsewhere; else as it is.
wxString StoredFileReference(const wxString& file, const wxString& projectFolder);
// Reads what StoredFileReference wrote: a relative path joined with `projectFolder`; a full
// path (older files) as it is; a relative path that would leave the folder as written, so
// that publishing reports it.
wxString ReadFileReference(const wxString& stored, const wxString& projectFolder);
// `path` moved from the folder `from` into the folder `to` when it lies in `from`.
wxString RebasedPath(const wxString& path, const wxString& from, const wxString& to);

// Sets a flag for the lifetime of the object.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};
