// Base of every object of a tour project (map, path, scene, hotspot, skin selection) and
// the naming rules shared by them.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class XmlElement;

// Initial view of a scene, in degrees.
struct ViewAngles
{
    double pan = 0.0;
    double tilt = 0.0;
    double fov = 90.0;
};

class DataObjectBase
{
public:
    DataObjectBase() = default;
    virtual ~DataObjectBase() = default;

    virtual ViewAngles GetInitView() const;
    // Identifier source of a path for its scenes; every other class returns 0.
    virtual int NextChildId() = 0;
    // First free child name of the class's pattern ("Path%d", "Hotspot%d"); empty here.
    virtual wxString MakeChildName() const;

    virtual int GetIndex() const;
    virtual void SetIndex(int index);
    virtual int GetParentIndex() const;
    virtual void SetParentIndex(int index);
    // Index source for a new child; 0 here.
    virtual int NextChildIndex();

    virtual wxString GetName() const;
    virtual void SetName(const wxString& name);
    virtual wxString GetFilePath() const;
    virtual void SetFilePath(const wxString& path);
    virtual wxString GetSyncName() const;
    // With alsoName, Name first becomes the part of `name` before its last "." (empty when
    // there is none or it is the first character).
    virtual void SetSyncName(const wxString& name, bool alsoName);
    virtual wxString GetProjectDir() const;

    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual wxSize GetSize() const;
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    virtual void SetSize(const wxSize& size);
    virtual void SetSize(int width, int height);

    // Reads the object from the project file / appends its element to `parent`. `folder`
    // is the project folder for the map and everything below it, the program folder for
    // the skin. A missing or unconvertible required value throws XmlError, except where a
    // class says it contains the error.
    virtual bool Load(const XmlElement& element, const wxString& folder) = 0;
    virtual bool Save(XmlElement& parent, const wxString& folder) const = 0;

protected:
    // Copying is for the classes' own working copies (a hotspot under edit), never a slice.
    DataObjectBase(const DataObjectBase&) = default;
    DataObjectBase& operator=(const DataObjectBase&) = default;

    wxString Name;
    wxString SyncName;
    wxString FilePath;
    int Width = -1;
    int Height = -1;
    int Index = 0;
    int ParentIndex = 0;
};

// Name rules. The characters no object name may contain: * ? \ / : " < > |
extern const wxString FORBIDDEN_NAME_CHARACTERS;

bool HasForbiddenNameCharacter(const wxString& name);

// A name that may become a folder or file name inside the project folder: not empty, none
// of the forbidden characters (so no separator), not "." and without "..".
bool IsSafeFileName(const wxString& name);

// True when `path` lies inside `folder` once both are resolved (links followed, "." and
// ".." removed). A missing `path` is judged by its nearest existing parent folder.
bool IsPathInsideFolder(const wxString& path, const wxString& folder);

// `projectFolder` joined with a relative path read from a project file (parts separated
// by backslashes or slashes; a leading separator means the project folder itself). Empty
// when the path is empty, has a part that is not a safe file name ("..", ":"), or
// resolves outside the folder.
wxString ResolveProjectPath(const wxString& projectFolder, const wxString& relative);

// The part of a file name before its last "."; empty when there is none or it is the first
// character ("scene01.jpg" gives "scene01", "scene01" and ".jpg" give "").
wxString NameBeforeLastDot(const wxString& fileName);

// The first of `prefix`1, `prefix`2, ... that `taken` refuses ("Path3", "Hotspot1").
wxString FirstFreeName(const wxString& prefix, const std::function<bool(const wxString&)>& taken);
