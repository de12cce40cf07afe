/*
 * Keeps the user's editor defaults (folders, text and hint fonts and colours, window placement,
 * recovery period) in one lazily created configuration object and moves them to and from an XML
 * file. Load writes a default file when none exists, then reads it. Read takes the folder elements
 * and the remembered window and recovery values, then the text and hint sections, where a missing
 * section or unreadable font fails the whole read. Missing elements keep the constructor's
 * defaults, and one table of element names and member pointers keeps Save and Read in the same
 * folder order.
 */
#include "base/Config.h"

#include "base/AppPaths.h"
#include "base/RuntimeLog.h"
#include "base/Xml.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <memory>

const char* const CONFIG_FILE_NAME = "vctConfig.xml";

namespace
{
// Created on the first GetConfig and destroyed by ReleaseConfig; a later GetConfig makes a fresh
// one with defaults.
std::unique_ptr<vctConfig>& ConfigInstance()
{
    static std::unique_ptr<vctConfig> config;
    return config;
}

wxString WithSeparator(const wxString& folder)
{
    return folder + wxFILE_SEP_PATH;
}

struct FolderElement
{
    const char* name;
    wxString vctConfig::*field;
};

// File order of the folder elements.
const FolderElement FOLDER_ELEMENTS[] = {
    {"Stage", &vctConfig::StageDir},
    {"SkinDir", &vctConfig::SkinDir},
    {"Output", &vctConfig::OutputDir},
    {"Scene", &vctConfig::SceneDir},
    {"MapFile", &vctConfig::MapFileDir},
    {"ImportSound", &vctConfig::ImportSoundDir},
    {"LoadingWindowFile", &vctConfig::LoadingWindowFileDir},
    {"IconLibrary", &vctConfig::IconLibraryDir},
    {"PopupImg", &vctConfig::PopupImgDir},
    {"LinkToURL", &vctConfig::LinkToURLDir},
};

}

void ReadColourElement(const XmlElement& element, wxColour& colour)
{
    // An empty element and text that is not a colour both leave the colour as it was.
    if (element.HasText())
        ColourFromText(element.Text(), colour);
}

// The caller names the face element; the other children are fixed, and booleans are written as 1
// or 0.
void WriteFontElement(XmlElement& parent, const char* faceElement, const vctFontInfo& font, const wxColour& colour)
{
    XmlElement element = parent.AddChild("Font");
    element.AddTextChild(faceElement, font.FaceName);
    element.AddTextChild("Size", wxString::Format("%d", font.PointSize));
    element.AddTextChild("Color", ColourToText(colour));
    element.AddTextChild("Bold", font.Bold ? "1" : "0");
    element.AddTextChild("Italic", font.Italic ? "1" : "0");
}

wxString ColourToText(const wxColour& colour)
{
    // A name only when it reads back as the same colour: the toolkit's names and the
    // parser's names differ for some colours ("green").
    const wxString named = colour.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
    wxColour parsed;
    if (ColourFromText(named, parsed) && parsed == colour)
        return named;
    return colour.GetAsString(wxC2S_CSS_SYNTAX);
}

bool ColourFromText(const wxString& text, wxColour& colour)
{
    wxColour parsed;
    // The caller's colour changes only on success.
    if (!parsed.Set(text))
        return false;
    colour = parsed;
    return true;
}

vctConfig::vctConfig()
    : TextColor(0, 0, 0),
      TextAlign(3),
      TextIsWrap(true),
      HintTextColor(0, 0, 0),
      HintBorderColor(0, 0, 0),
      HintBgColor(255, 255, 255)
{
    const wxString program = AppPaths::GetProgramFolder();
    const wxString data = AppPaths::GetDataFolder();
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    // Workspace and output lie in the data folder, skin and icon library in the program folder,
    // and the remaining browse folders start at the documents folder.
    StageDir = AppPaths::Join(data, "Workspace");
    // Skin and output folders end with a separator; the others do not.
    SkinDir = WithSeparator(AppPaths::Join(program, "Skin"));
    SceneDir = documents;
    OutputDir = WithSeparator(AppPaths::Join(data, "Output"));
    MapFileDir = documents;
    ImportSoundDir = documents;
    LinkToURLDir = documents;
    LoadingWindowFileDir = documents;
    IconLibraryDir = AppPaths::Join(AppPaths::Join(AppPaths::Join(program, "Libraries"), "Image"), "Hotspot");
    PopupImgDir = documents;
    // The hint font starts as a copy of the text font's defaults.
    HintFont = TextFont;
}

bool vctConfig::Load(const wxString& folder)
{
    FilePath = AppPaths::Join(folder, CONFIG_FILE_NAME);
    try
    {
        // A missing file is first written with the current values, so a first run reads back its
        // own defaults.
        if (!wxFileName::FileExists(FilePath))
            Save(FilePath);
        return Read(FilePath);
    }
    catch (const XmlError&)
    {
        VctLogMessage("Load config xml fail.");
        // Any XmlError escaping Save or Read ends here as a failed load.
        return false;
    }
}

bool vctConfig::Save(const wxString& path) const
{
    XmlDocument doc;
    doc.AddDeclaration("xml version=\"1.0\" encoding=\"Utf-8\"");
    XmlElement root = doc.CreateRoot("Vistacraft");
    root.SetAttribute("Version", "2.00.111102");
    XmlElement paths = root.AddChild("Pre_UserPath");
    // Folder elements go in table order inside Pre_UserPath, with the Text and Hint sections
    // nested there too; Window and Recovery sit directly under the root.
    for (const FolderElement& folder : FOLDER_ELEMENTS)
        paths.AddTextChild(folder.name, this->*folder.field);

    XmlElement text = paths.AddChild("Text");
    WriteFontElement(text, "Font-FaceName", TextFont, TextColor);
    text.AddTextChild("Align", wxString::Format("%d", TextAlign));
    text.AddTextChild("IsWrap", TextIsWrap ? "1" : "0");

    XmlElement hint = paths.AddChild("Hint");
    WriteFontElement(hint, "Font-FaceName", HintFont, HintTextColor);
    hint.AddTextChild("BorderColor", ColourToText(HintBorderColor));
    hint.AddTextChild("BgColor", ColourToText(HintBgColor));

    XmlElement window = root.AddChild("Window");
    window.AddTextChild("X", wxString::Format("%d", WindowRect.x));
    window.AddTextChild("Y", wxString::Format("%d", WindowRect.y));
    window.AddTextChild("Width", wxString::Format("%d", WindowRect.width));
    window.AddTextChild("Height", wxString::Format("%d", WindowRect.height));
    window.AddTextChild("Maximized", WindowMaximized ? "1" : "0");
    window.AddTextChild("SideBar", wxString::Format("%d", SideBarWidth));
    window.AddTextChild("Properties", wxString::Format("%d", PropertiesHeight));
    // FromCDouble writes a dot as decimal separator whatever the locale, matching ToCDouble in
    // ReadRemembered.
    root.AddChild("Recovery").AddTextChild("Minutes", wxString::FromCDouble(RecoveryMinutes));

    try
    {
        doc.SaveFile(path);
        return true;
    }
    catch (const XmlError& error)
    {
        // A write failure is logged and reported as false, never thrown.
        wxLogError("Cannot write the configuration file %s: %s", path, error.what());
        return false;
    }
}

bool vctConfig::Read(const wxString& path)
{
    XmlDocument doc;
    // Declared outside the try so the Text and Hint sections can be read after it; reaching that
    // code means it was set.
    std::unique_ptr<XmlElement> paths;
    try
    {
        doc.LoadFile(path);
        VctLogMessage(path + " load over");
        const XmlElement root = doc.Root("Vistacraft");
        VctLogMessage("vctConfig.xml verison is:" + root.AttributeOr("Version", wxString()));
        paths = std::make_unique<XmlElement>(root.Child("Pre_UserPath"));
        // Window and recovery values are read before the folders, and a failure in them never ends
        // the read.
        ReadRemembered(root);
        for (const FolderElement& folder : FOLDER_ELEMENTS)
        {
            const XmlElement element = paths->Child(folder.name);
            if (element.HasText())
                this->*folder.field = element.Text();
        }
    }
    catch (const XmlError&)
    {
        VctLogMessage("Load config error.Delete the vctConfig.xml first.");
        return false;
    }

    // Unlike the remembered values, a missing Text or Hint section fails the whole read.
    if (!paths->HasChild("Text") || !ReadText(paths->Child("Text")))
    {
        VctLogMessage("Load text config error.Delete the vctConfig.xml first.");
        return false;
    }
    if (!paths->HasChild("Hint") || !ReadHint(paths->Child("Hint")))
    {
        VctLogMessage("Load hint config error.Delete the vctConfig.xml first.");
        return false;
    }
    return true;
}

void vctConfig::ReadRemembered(const XmlElement& root)
{
    // A value that does not read keeps its default: these only make the program
    // comfortable, they never stop it.
    const auto readInt = [](const XmlElement& parent, const char* name, int& value) {
        try
        {
            if (parent.HasChild(name) && parent.Child(name).HasText())
                value = parent.Child(name).TextAsInt();
        }
        catch (const XmlError&)
        {
            VctLogMessage(wxString("config value not read: ") + name);
        }
    };
    if (root.HasChild("Window"))
    {
        const XmlElement window = root.Child("Window");
        readInt(window, "X", WindowRect.x);
        readInt(window, "Y", WindowRect.y);
        readInt(window, "Width", WindowRect.width);
        readInt(window, "Height", WindowRect.height);
        // Maximized is read through an int and only exactly 1 counts, so 2 or -1 reads as not
        // maximized.
        int maximized = WindowMaximized ? 1 : 0;
        readInt(window, "Maximized", maximized);
        WindowMaximized = maximized == 1;
        readInt(window, "SideBar", SideBarWidth);
        readInt(window, "Properties", PropertiesHeight);
    }
    if (root.HasChild("Recovery"))
    {
        const XmlElement recovery = root.Child("Recovery");
        double minutes = 0;
        if (recovery.HasChild("Minutes") && recovery.Child("Minutes").HasText() &&
            recovery.Child("Minutes").Text().ToCDouble(&minutes))
            RecoveryMinutes = minutes;
    }
}

bool vctConfig::ReadFont(const XmlElement& parent, vctFontInfo& font, wxColour& colour)
{
    try
    {
        const XmlElement element = parent.Child("Font");
        const XmlElement face = element.Child("Font-FaceName");
        const XmlElement size = element.Child("Size");
        const XmlElement colourText = element.Child("Color");
        const XmlElement bold = element.Child("Bold");
        const XmlElement italic = element.Child("Italic");
        // Values go into a copy first, so a throwing lookup or size leaves the caller's font
        // untouched; the colour is read only after the font is stored.
        vctFontInfo read = font;
        if (face.HasText())
            read.FaceName = face.Text();
        if (size.HasText())
            read.PointSize = size.TextAsInt();
        if (bold.HasText())
            read.Bold = bold.Text() == "1";
        if (italic.HasText())
            read.Italic = italic.Text() == "1";
        font = read;
        ReadColourElement(colourText, colour);
        return true;
    }
    catch (const XmlError&)
    {
        VctLogMessage("Read font config fail.");
        return false;
    }
}

bool vctConfig::ReadText(const XmlElement& text)
{
    // The font is read first, and its failure skips align and wrap.
    if (!ReadFont(text, TextFont, TextColor))
        return false;
    try
    {
        const XmlElement align = text.Child("Align");
        const XmlElement wrap = text.Child("IsWrap");
        if (align.HasText())
            TextAlign = align.TextAsInt();
        TextIsWrap = wrap.Text() == "1";
        return true;
    }
    catch (const XmlError&)
    {
        VctLogMessage("Read text config fail.");
        return false;
    }
}

bool vctConfig::ReadHint(const XmlElement& hint)
{
    if (!ReadFont(hint, HintFont, HintTextColor))
        return false;
    try
    {
        // Border and background colours that are empty or cannot be parsed keep their previous
        // values.
        ReadColourElement(hint.Child("BorderColor"), HintBorderColor);
        ReadColourElement(hint.Child("BgColor"), HintBgColor);
        return true;
    }
    catch (const XmlError&)
    {
        VctLogMessage("Read hint config fail.");
        return false;
    }
}

vctConfig& GetConfig()
{
    // Made on first use, so a call before Load gets the constructor's defaults.
    if (!ConfigInstance())
        ConfigInstance() = std::make_unique<vctConfig>();
    return *ConfigInstance();
}

void ReleaseConfig()
{
    ConfigInstance().reset();
}
