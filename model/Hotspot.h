// A clickable spot on a scene's panorama: a rectangle in scene-image pixels, its pictures,
// a caption and a hint with their styles, and what a click does.
#pragma once

#include "base/FontInfo.h"
#include "model/DataObject.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/geometry.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>

class XmlElement;
class vctConfig;

// A link angle of this value is not set.
constexpr double ANGLE_NOT_SET = 6000.0;
// Largest font size and longest caption or hint a project file may give a hotspot;
// larger values are cut down when read.
constexpr int MAX_FONT_POINT_SIZE = 128;
constexpr size_t MAX_HOTSPOT_TEXT_LENGTH = 1000;

// Codes shared with the hotspot dialogs and the player configuration.
enum HotspotAppearance
{
    APPEARANCE_NONE = 0,
    APPEARANCE_IMAGES = 1,
};

enum HotspotLinkType
{
    LINK_TO_NONE = 0,
    LINK_TO_SCENE = 1,
    LINK_TO_POPUP_IMAGE = 2,
    LINK_TO_URL = 3,
};

enum HotspotTextAlign
{
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_TOP = 2,
    ALIGN_BOTTOM = 3,
};

// Appearance image slots.
enum HotspotImageSlot
{
    IMAGE_NORMAL = 0,
    IMAGE_MOUSE_OVER = 1,
    IMAGE_MOUSE_DOWN = 2,
    IMAGE_SLOT_COUNT = 3,
};

// What a click on the hotspot does; angles in degrees.
struct LinkDetail
{
    int LinkToType = LINK_TO_NONE;

    wxString URL = "Settings";
    int Target = 0; // 0 "_blank", 1 "_parent", 2 "_self", 3 "_top", 4 a named frame
    wxString FrameName;

    wxString ImageName = "Settings"; // pop-up image file
    int SizeType = 0;                // 0 image size, 1 customized
    int WindowWidth = 1;
    int WindowHeight = 1;

    int DestPathIndex = -1; // Index of the destination path
    int DestSceneID = -1;   // PointID of the destination scene
    int DestTransitionTime = 2;
    double SrcPan1 = 0.0;
    double SrcTilt1 = 0.0;
    double SrcFov1 = 90.0;
    double SrcPan2 = 0.0;
    double SrcTilt2 = 0.0;
    double SrcFov2 = 90.0;
    double DestPan = 0.0;
    double DestTilt = 0.0;
    double DestFov = 90.0;
};

// `rect` (scene-image pixels) kept inside a scene of `scene` pixels. `move` shifts it in
// whole (at most shrunk to the scene); otherwise each edge that lies outside is cut back to
// the border. A scene without a size leaves the rectangle as it is.
wxRect2DDouble KeepInScene(const wxRect2DDouble& rect, const wxSize& scene, bool move);

class vctHotspot : public DataObjectBase
{
public:
    // A new hotspot of `point` (never null): the point's next hotspot Index and first free
    // "Hotspot%d", 40 x 40 at (0, 0), images style without images, the built-in mark as
    // picture, text and hint styles from `defaults`.
    vctHotspot(DataObjectBase* point, const vctConfig& defaults);
    // A working copy: everything but the caption and hint texts, which start empty, and
    // the picture, which is not made.
    vctHotspot(const vctHotspot& other);
    vctHotspot& operator=(const vctHotspot&) = delete;
    ~vctHotspot() override;
    // A full copy, caption and hint texts and picture included.
    std::unique_ptr<vctHotspot> Clone() const;

    int NextChildId() override { return 0; }

    // Reads a `Hotspot` element; image paths are relative to `projectFolder`. A missing
    // required part throws XmlError to the reading point; a fault inside the link is
    // logged and the link keeps what was read.
    bool Load(const XmlElement& element, const wxString& projectFolder) override;
    // Appends a `Hotspot` element to `parent`.
    bool Save(XmlElement& parent, const wxString& projectFolder) const override;
    // The project folder moved from `from` to `to`: the files of the folder named again.
    void RebaseFiles(const wxString& from, const wxString& to);

    // The rectangle on the scene image. The base's integer Width and Height are not used.
    double GetX() const { return m_x; }
    void SetX(double x) { m_x = x; }
    double GetY() const { return m_y; }
    void SetY(double y) { m_y = y; }
    double GetExtentWidth() const { return m_width; }
    void SetExtentWidth(double width) { m_width = width; }
    double GetExtentHeight() const { return m_height; }
    void SetExtentHeight(double height) { m_height = height; }
    wxRect2DDouble GetRect() const { return wxRect2DDouble(m_x, m_y, m_width, m_height); }
    void SetRect(const wxRect2DDouble& rect);

    int GetSelection() const { return m_selection; }
    void SetSelection(int selection) { m_selection = selection; }

    int GetAppearanceStyle() const { return m_appearanceStyle; }
    // 0 also empties the image names and drops the picture; values other than 0 and 1 are
    // ignored.
    void SetAppearanceStyle(int style);
    // Full path of the image of `slot` (IMAGE_NORMAL ...); empty when there is none.
    wxString GetAppearanceImage(int slot) const;
    wxArrayString GetAppearanceImages() const;
    // Stores the full path of the image of `slot`; for the normal slot the picture is
    // reloaded from it. A path whose file name could leave its folder (separators, "..")
    // is refused with a log line and nothing changes; slots above 2 are ignored. True
    // when stored.
    bool SetAppearanceImage(int slot, const wxString& path);
    // SetAppearanceImage for the first three entries the list has.
    void SetAppearanceImages(const wxArrayString& paths);
    // Drawn on the hotspot canvas; invalid when there is none. A picture file is decoded
    // when first asked for, not when the project is read.
    const wxImage& GetNormalPicture() const;
    // The built-in 20 x 20 mark: four greys around a transparent corner colour.
    static wxImage BuiltInMark();

    wxString GetTextValue() const { return m_textValue; }
    void SetTextValue(const wxString& text) { m_textValue = text; }
    const vctFontInfo& GetTextFont() const { return m_textFont; }
    void SetTextFont(const vctFontInfo& font) { m_textFont = font; }
    wxColour GetTextColor() const { return m_textColor; }
    void SetTextColor(const wxColour& colour) { m_textColor = colour; }
    int GetAlign() const { return m_align; }
    void SetAlign(int align) { m_align = align; }
    bool GetIsWrap() const { return m_isWrap; }
    void SetIsWrap(bool wrap) { m_isWrap = wrap; }
    void SetTextStyle(const vctFontInfo& font, const wxColour& colour, int align, bool wrap);

    wxString GetHintValue() const { return m_hintValue; }
    void SetHintValue(const wxString& hint) { m_hintValue = hint; }
    const vctFontInfo& GetHintFont() const { return m_hintFont; }
    void SetHintFont(const vctFontInfo& font) { m_hintFont = font; }
    wxColour GetHintTextColor() const { return m_hintTextColor; }
    void SetHintTextColor(const wxColour& colour) { m_hintTextColor = colour; }
    wxColour GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(const wxColour& colour) { m_borderColor = colour; }
    wxColour GetBgColor() const { return m_bgColor; }
    void SetBgColor(const wxColour& colour) { m_bgColor = colour; }
    void SetHintStyle(const vctFontInfo& font, const wxColour& textColour, const wxColour& borderColour,
                      const wxColour& backgroundColour);

    LinkDetail& GetLinkDetail() { return m_link; }
    const LinkDetail& GetLinkDetail() const { return m_link; }
    void SetLinkDetail(const LinkDetail& link) { m_link = link; }

private:
    void ReadImages(const XmlElement& element, const wxString& projectFolder);
    void ReadLink(const XmlElement& element);
    void WriteLink(XmlElement& parent, const wxString& projectFolder) const;

    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 40.0;
    double m_height = 40.0;
    int m_selection = 0;
    int m_appearanceStyle = APPEARANCE_IMAGES;
    wxString m_images[IMAGE_SLOT_COUNT];
    mutable wxImage m_normalPicture;
    mutable bool m_normalPictureDecoded = true; // false: m_images[IMAGE_NORMAL] still to decode

    wxString m_textValue;
    vctFontInfo m_textFont;
    wxColour m_textColor;
    int m_align = ALIGN_BOTTOM;
    bool m_isWrap = true;

    wxString m_hintValue;
    vctFontInfo m_hintFont;
    wxColour m_hintTextColor;
    wxColour m_borderColor;
    wxColour m_bgColor;

    LinkDetail m_link;
};
