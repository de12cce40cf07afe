// The configuration file "vctConfig.xml": folders last used and the default hotspot text
// and hint styles. Read once at start-up, written at shut-down.
#pragma once

#include "base/FontInfo.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class XmlElement;

extern const char* const CONFIG_FILE_NAME; // "vctConfig.xml"

class ConfigBase
{
public:
    virtual ~ConfigBase() = default;
};

class vctConfig : public ConfigBase
{
public:
    vctConfig(); // every field at its default

    // Reads "<folder>/vctConfig.xml", writing it with the current values first when it is
    // missing. False (with a log line naming the section) when it cannot be read.
    bool Load(const wxString& folder);
    // Writes the whole file through a temporary file; false (and a log line) on failure.
    bool Save(const wxString& path) const;
    bool Read(const wxString& path);

    wxString FilePath;              // full path of the file, set by Load
    wxString StageDir;              // folder of the project file last saved or created
    wxString SkinDir;               // folder holding the skins, ends with a separator
    wxString SceneDir;              // folder of the panoramas last chosen
    wxString OutputDir;             // publish output folder, ends with a separator
    wxString MapFileDir;            // folder of the map image last chosen
    wxString ImportSoundDir;        // folder last used for a path's sound
    wxString LinkToURLDir;          // folder last used by the link-to-address dialog
    wxString LoadingWindowFileDir;  // folder of the loading-window movie last chosen
    wxString IconLibraryDir;        // hotspot icon library
    wxString PopupImgDir;           // folder of the pop-up image last chosen

    vctFontInfo TextFont;
    wxColour TextColor;
    int TextAlign;
    bool TextIsWrap;

    vctFontInfo HintFont;
    wxColour HintTextColor;
    wxColour HintBorderColor;
    wxColour HintBgColor;

    // Where the main window was left; a width of 0 means it has never been closed.
    wxRect WindowRect;
    bool WindowMaximized = false;
    int SideBarWidth = 0;      // 0: the frame's default
    int PropertiesHeight = 0;  // 0: the frame's default
    // Minutes between two recovery copies of a modified project; 0 or less: none.
    double RecoveryMinutes = 5;

private:
    // "Window" and "Recovery": optional, a file without them keeps the defaults.
    void ReadRemembered(const XmlElement& root);

    bool ReadFont(const XmlElement& parent, vctFontInfo& font, wxColour& colour);
    bool ReadText(const XmlElement& text);
    bool ReadHint(const XmlElement& hint);
};

// The process-wide configuration, created with the defaults on first use.
vctConfig& GetConfig();
// Deletes it; the next GetConfig() starts again from the defaults.
void ReleaseConfig();

// Colour as the configuration and project files write it: its name when it has one,
// else "rgb(r, g, b)".
wxString ColourToText(const wxColour& colour);
// Any colour text the toolkit accepts; `colour` is left unchanged otherwise.
bool ColourFromText(const wxString& text, wxColour& colour);
// Sets `colour` from the element's text when it holds a colour text.
void ReadColourElement(const XmlElement& element, wxColour& colour);

// Appends a "Font" element: the face name under `faceElement`, then "Size", "Color",
// "Bold" and "Italic" ("1"/"0").
void WriteFontElement(XmlElement& parent, const char* faceElement, const vctFontInfo& font, const wxColour& colour);
