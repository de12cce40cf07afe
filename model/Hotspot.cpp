/*
 * Holds one hotspot and moves it between the editor and the project file. Load reads the XML
 * element, clamping font sizes, shortening long texts and refusing image paths outside the project
 * folder, each with a log line. Save writes it back, truncating numbers to whole values and
 * writing each image as a folder prefix plus file name. The normal picture is a cache shared by
 * SetAppearanceImage, SetAppearanceStyle and GetNormalPicture: the first two reset it and its
 * flag, and the getter decodes the file on first use. KeepInScene is a free helper that fits a
 * rectangle into the scene image.
 */
#include "model/Hotspot.h"

#include "base/Config.h"
#include "base/PictureReader.h"
#include "base/RuntimeLog.h"
#include "base/Xml.h"
#include "model/ProjectValues.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>

namespace
{
// Element names of the image slots, and the folder prefix each is written with.
struct ImageElement
{
    const char* name;
    const char* prefix;
};
// Indexed by HotspotImageSlot, so the order must match IMAGE_NORMAL, IMAGE_MOUSE_OVER,
// IMAGE_MOUSE_DOWN; Save puts the prefix before the bare file name, and ReadImages resolves
// whatever text it reads against the project folder.
const ImageElement IMAGE_ELEMENTS[IMAGE_SLOT_COUNT] = {
    {"NormalImage", "\\Scene\\Hotspot\\"},
    {"MouseOverImage", "\\Scene\\Hotspot\\"},
    {"MouseDownImage", "Scene\\Hotspot\\"},
};

// Numbers are written as whole numbers, truncated towards zero.
wxString IntText(double value)
{
    // Example: 12.9 is written as "12" and -12.9 as "-12", so the fraction of an angle is lost on
    // save.
    return wxString::Format("%d", static_cast<int>(value));
}

// Flags of the project file: only the number 1 is true.
bool OnlyOneIsTrue(const XmlElement& element)
{
    // Text such as "true" or "yes" parses to 0 and so reads as false, while "01" parses to 1 and
    // is true.
    return wxAtoi(element.Text()) == 1;
}

// Absurd values in a file would hang or exhaust whatever draws them.
int ClampedWhenRead(int value, int min, int max, const char* what)
{
    // Example: a font size of 0 becomes 1 and 500 becomes MAX_FONT_POINT_SIZE (128), each with a
    // log line; values already in range pass silently.
    const int clamped = std::clamp(value, min, max);
    if (clamped != value)
        VctLogMessage(wxString::Format("%s %d read as %d", what, value, clamped));
    return clamped;
}

wxString ShortenedWhenRead(const wxString& text, const char* what)
{
    if (text.length() <= MAX_HOTSPOT_TEXT_LENGTH)
        return text;
    VctLogMessage(wxString::Format("%s of %zu characters shortened to %zu", what, text.length(),
                                   MAX_HOTSPOT_TEXT_LENGTH));
    // Left cuts by characters, so a caption of 1500 characters keeps its first 1000.
    return text.Left(MAX_HOTSPOT_TEXT_LENGTH);
}

void ReadFont(const XmlElement& parent, vctFontInfo& font, wxColour& colour)
{
    const XmlElement element = parent.Child("Font");
    const XmlElement face = element.Child("Font-Family");
    // A face element without text leaves the font's current face, such as the one from the
    // configuration defaults, in place.
    if (face.HasText())
        font.FaceName = face.Text();
    // Whatever Size holds ends up between 1 and MAX_FONT_POINT_SIZE, so a corrupt file cannot ask
    // for an enormous font.
    font.PointSize = ClampedWhenRead(element.Child("Size").TextAsInt(), 1, MAX_FONT_POINT_SIZE, "font size");
    ReadColourElement(element.Child("Color"), colour);
    // Only the text 1 turns bold or italic on; any other text turns it off rather than keeping the
    // current setting.
    font.Bold = OnlyOneIsTrue(element.Child("Bold"));
    font.Italic = OnlyOneIsTrue(element.Child("Italic"));
}

// The whole number in the text of child `name`, when the child has text. A missing child
// throws when it is required and is skipped otherwise.
template <typename Number>
void ReadWholeNumber(const XmlElement& parent, const char* name, Number& value, bool required)
{
    // An absent optional child keeps the field's current value, which is the LinkDetail default
    // for a new hotspot; for a required one Child is reached and the missing element throws.
    if (!required && !parent.HasChild(name))
        return;
    const XmlElement element = parent.Child(name);
    // TextAsInt yields a whole number even when Number is double, so angles are read back without
    // a fraction.
    if (element.HasText())
        value = element.TextAsInt();
}

// Required child with optional text.
void ReadText(const XmlElement& parent, const char* name, wxString& value)
{
    const XmlElement element = parent.Child(name);
    // Empty text keeps whatever the field held, such as the default "Settings".
    if (element.HasText())
        value = element.Text();
}
}

vctHotspot::vctHotspot(DataObjectBase* point, const vctConfig& defaults)
{
    // Taken from the owning point before anything else, so point must not be null.
    Index = point->NextChildIndex();
    Name = point->MakeChildName();
    SetTextStyle(defaults.TextFont, defaults.TextColor, defaults.TextAlign, defaults.TextIsWrap);
    SetHintStyle(defaults.HintFont, defaults.HintTextColor, defaults.HintBorderColor, defaults.HintBgColor);
    // The decoded flag keeps its default true, so GetNormalPicture returns this mark without
    // trying to read a file while every image slot is empty.
    m_normalPicture = BuiltInMark();
}

vctHotspot::vctHotspot(const vctHotspot& other)
    : DataObjectBase(other),
      m_x(other.m_x),
      m_y(other.m_y),
      m_width(other.m_width),
      m_height(other.m_height),
      m_selection(other.m_selection),
      m_appearanceStyle(other.m_appearanceStyle),
      m_textFont(other.m_textFont),
      m_textColor(other.m_textColor),
      m_align(other.m_align),
      m_isWrap(other.m_isWrap),
      m_hintFont(other.m_hintFont),
      m_hintTextColor(other.m_hintTextColor),
      m_borderColor(other.m_borderColor),
      m_bgColor(other.m_bgColor),
      m_link(other.m_link)
{
    // The picture cache is not copied and its flag stays true, so the copy's GetNormalPicture
    // returns an invalid image until its normal slot is set; Clone fills that gap along with the
    // texts.
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
        m_images[slot] = other.m_images[slot];
}

vctHotspot::~vctHotspot() = default;

wxRect2DDouble KeepInScene(const wxRect2DDouble& rect, const wxSize& scene, bool move)
{
    // A zero or negative scene size would make the clamps below meaningless, so the rectangle is
    // returned unchanged.
    if (scene.x <= 0 || scene.y <= 0)
        return rect;
    wxRect2DDouble kept = rect;
    if (move)
    {
        // Shrinking first keeps the scene size minus the rectangle size at zero or above, which
        // std::clamp needs as its upper bound. Example: a 500-wide rectangle at x 300 in a
        // 400-wide scene becomes 400 wide at x 0.
        kept.m_width = std::min<double>(kept.m_width, scene.x);
        kept.m_height = std::min<double>(kept.m_height, scene.y);
        kept.m_x = std::clamp<double>(kept.m_x, 0, scene.x - kept.m_width);
        kept.m_y = std::clamp<double>(kept.m_y, 0, scene.y - kept.m_height);
        return kept;
    }
    // Example: x -10 and width 50 in a 400-wide scene give left 0, right 40, width 40; a rectangle
    // wholly outside, x 500 width 50, gives left 500, right 400 and a width clamped to 0.
    const double left = std::max(0.0, rect.m_x);
    const double top = std::max(0.0, rect.m_y);
    const double right = std::min<double>(scene.x, rect.m_x + rect.m_width);
    const double bottom = std::min<double>(scene.y, rect.m_y + rect.m_height);
    return wxRect2DDouble(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

void vctHotspot::SetRect(const wxRect2DDouble& rect)
{
    // Stored as given; nothing here keeps it inside the scene.
    m_x = rect.m_x;
    m_y = rect.m_y;
    m_width = rect.m_width;
    m_height = rect.m_height;
}

std::unique_ptr<vctHotspot> vctHotspot::Clone() const
{
    auto copy = std::make_unique<vctHotspot>(*this);
    // The copy constructor leaves the texts and the picture out; they are filled here so the clone
    // matches in full.
    copy->m_textValue = m_textValue;
    copy->m_hintValue = m_hintValue;
    copy->m_normalPicture = m_normalPicture;
    copy->m_normalPictureDecoded = m_normalPictureDecoded;
    return copy;
}

void vctHotspot::SetAppearanceStyle(int style)
{
    // Unknown codes are ignored entirely, so a file with another style keeps the current one,
    // APPEARANCE_IMAGES for a new hotspot.
    if (style != APPEARANCE_NONE && style != APPEARANCE_IMAGES)
        return;
    if (style == APPEARANCE_NONE)
    {
        for (wxString& image : m_images)
            image.clear();
        // The empty picture is marked decoded so GetNormalPicture does not try to read the now
        // empty normal slot.
        m_normalPicture = wxImage();
        m_normalPictureDecoded = true;
    }
    m_appearanceStyle = style;
}

wxString vctHotspot::GetAppearanceImage(int slot) const
{
    // Out-of-range slots give an empty path instead of reading past the array.
    return slot >= 0 && slot < IMAGE_SLOT_COUNT ? m_images[slot] : wxString();
}

wxArrayString vctHotspot::GetAppearanceImages() const
{
    wxArrayString images;
    for (const wxString& image : m_images)
        images.Add(image);
    return images;
}

bool vctHotspot::SetAppearanceImage(int slot, const wxString& path)
{
    if (slot < 0 || slot >= IMAGE_SLOT_COUNT)
        return false;
    // The check runs before any change, so a refused path leaves the slot, the picture and its
    // flag as they were; an empty path always passes and clears the slot.
    if (!path.empty() && !IsSafeFileName(wxFileName(path).GetFullName()))
    {
        VctLogMessage("refused hotspot image that is not a file name: " + path);
        return false;
    }
    if (slot == IMAGE_NORMAL)
    {
        m_normalPicture = wxImage();
        // A new path only marks the picture undecoded and the file is read on the next
        // GetNormalPicture; an empty path counts as decoded and leaves the picture invalid.
        m_normalPictureDecoded = path.empty();
    }
    m_images[slot] = path;
    return true;
}

const wxImage& vctHotspot::GetNormalPicture() const
{
    // A project of many hotspots opens without decoding a picture for each.
    if (!m_normalPictureDecoded)
    {
        // Whatever ReadPicture returns is kept and the flag is set regardless, so the file is read
        // at most once until the slot is set again.
        m_normalPicture = ReadPicture(m_images[IMAGE_NORMAL]);
        m_normalPictureDecoded = true;
    }
    return m_normalPicture;
}

void vctHotspot::SetAppearanceImages(const wxArrayString& paths)
{
    // Entries past the third are ignored and a shorter list leaves the remaining slots as they
    // were; a refused path is only logged by SetAppearanceImage.
    for (size_t slot = 0; slot < paths.size() && slot < IMAGE_SLOT_COUNT; ++slot)
        SetAppearanceImage(static_cast<int>(slot), paths[slot]);
}

wxImage vctHotspot::BuiltInMark()
{
    // Rings of four greys, 2.5 px wide, dark outside; the corners show through. Every
    // hotspot is made with one, so it is drawn straight into the pixels, in whole numbers.
    constexpr int SIZE = 20;
    const unsigned char TRANSPARENT_RED = 255, TRANSPARENT_GREEN = 0, TRANSPARENT_BLUE = 255;
    const unsigned char greys[] = {64, 160, 112, 224};
    // The image is created without clearing, which does no harm because the loop writes all three
    // bytes of every pixel.
    wxImage mark(SIZE, SIZE, false);
    unsigned char* pixel = mark.GetData();
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x, pixel += 3)
        {
            // Twice the distance from the centre, squared: ring k starts at 2.5 k px.
            const int dx = 2 * x + 1 - SIZE;
            const int dy = 2 * y + 1 - SIZE;
            const int squared = dx * dx + dy * dy;
            int ring = 0;
            // Example: the centre pixel (9, 9) has dx = dy = -1, squared 2, so ring 0 and grey
            // 224; the corner (0, 0) has squared 722, above 25 x 16 = 400, so ring 4 and
            // transparent.
            while (ring < 4 && squared >= 25 * (ring + 1) * (ring + 1))
                ++ring;
            if (ring >= 4)
            {
                pixel[0] = TRANSPARENT_RED;
                pixel[1] = TRANSPARENT_GREEN;
                pixel[2] = TRANSPARENT_BLUE;
            }
            else
                pixel[0] = pixel[1] = pixel[2] = greys[3 - ring];
        }
    // The mask colour makes the ring-4 corners transparent when drawn.
    mark.SetMaskColour(TRANSPARENT_RED, TRANSPARENT_GREEN, TRANSPARENT_BLUE);
    return mark;
}

void vctHotspot::SetTextStyle(const vctFontInfo& font, const wxColour& colour, int align, bool wrap)
{
    m_textFont = font;
    m_textColor = colour;
    m_align = align;
    m_isWrap = wrap;
}

void vctHotspot::SetHintStyle(const vctFontInfo& font, const wxColour& textColour, const wxColour& borderColour,
                              const wxColour& backgroundColour)
{
    m_hintFont = font;
    m_hintTextColor = textColour;
    m_borderColor = borderColour;
    m_bgColor = backgroundColour;
}

bool vctHotspot::Load(const XmlElement& element, const wxString& projectFolder)
{
    // IntAttribute gives whole numbers, so a loaded rectangle always starts on whole pixels.
    Index = element.IntAttribute("Index");
    Name = element.Attribute("Name");
    m_x = element.IntAttribute("X");
    m_y = element.IntAttribute("Y");
    m_width = element.IntAttribute("Width");
    m_height = element.IntAttribute("Height");
    // The style is applied before the images are read, so a style of 0 clears only earlier images
    // and the images read next are still stored.
    SetAppearanceStyle(element.Child("AppearanceStyle").TextAsInt());
    ReadImages(element, projectFolder);

    const XmlElement text = element.Child("Text");
    // A missing TextValue keeps the current caption; a present one is cut to
    // MAX_HOTSPOT_TEXT_LENGTH.
    if (text.HasChild("TextValue"))
        m_textValue = ShortenedWhenRead(text.Child("TextValue").Text(), "caption");
    ReadFont(text, m_textFont, m_textColor);
    // Align is stored as read, with no check against HotspotTextAlign.
    m_align = text.Child("Align").TextAsInt();
    m_isWrap = OnlyOneIsTrue(text.Child("IsWrap"));

    const XmlElement hint = element.Child("Hint");
    if (hint.HasChild("HintValue"))
        m_hintValue = ShortenedWhenRead(hint.Child("HintValue").Text(), "hint");
    ReadFont(hint, m_hintFont, m_hintTextColor);
    ReadColourElement(hint.Child("BorderColor"), m_borderColor);
    ReadColourElement(hint.Child("BgColor"), m_bgColor);

    // ReadLink catches XmlError itself, so a damaged link does not stop the load.
    ReadLink(element.Child("LinkToDetail"));
    // The placeholder "Settings" is left as it is; any other pop-up image name is turned into a
    // full path through the project folder.
    if (m_link.ImageName != LinkDetail().ImageName)
        m_link.ImageName = ReadFileReference(m_link.ImageName, projectFolder);
    return true;
}

void vctHotspot::RebaseFiles(const wxString& from, const wxString& to)
{
    // Every image slot and the pop-up image are renamed the same way, so they follow the project
    // folder when it moves.
    for (wxString& image : m_images)
        image = RebasedPath(image, from, to);
    m_link.ImageName = RebasedPath(m_link.ImageName, from, to);
}

void vctHotspot::ReadImages(const XmlElement& element, const wxString& projectFolder)
{
    for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
    {
        // A missing element leaves the slot unchanged, while an empty one clears it.
        if (!element.HasChild(IMAGE_ELEMENTS[slot].name))
            continue;
        const wxString relative = element.Child(IMAGE_ELEMENTS[slot].name).Text();
        if (relative.empty())
        {
            SetAppearanceImage(slot, wxString());
            continue;
        }
        // An empty result means the path would leave the project folder; the slot then keeps its
        // earlier image instead of being cleared.
        const wxString path = ResolveProjectPath(projectFolder, relative);
        if (path.empty())
            VctLogMessage("refused hotspot image outside the project folder: " + relative);
        else
            SetAppearanceImage(slot, path);
    }
}

void vctHotspot::ReadLink(const XmlElement& element)
{
    try
    {
        // The type is set before the switch, so when a later read throws, the type stays and only
        // the fields read so far are filled.
        m_link.LinkToType = element.Child("LinkToType").TextAsInt();
        switch (m_link.LinkToType)
        {
        case LINK_TO_SCENE:
        {
            const XmlElement scene = element.Child("LinkToSceneAction");
            // Every scene field is optional: a file lacking one keeps the field's current value,
            // such as -1 for DestPathIndex on a new hotspot.
            ReadWholeNumber(scene, "DestPathIndex", m_link.DestPathIndex, false);
            ReadWholeNumber(scene, "DestSceneID", m_link.DestSceneID, false);
            ReadWholeNumber(scene, "DestTransitionTime", m_link.DestTransitionTime, false);
            ReadWholeNumber(scene, "SrcPan1", m_link.SrcPan1, false);
            ReadWholeNumber(scene, "SrcTilt1", m_link.SrcTilt1, false);
            ReadWholeNumber(scene, "SrcFov1", m_link.SrcFov1, false);
            ReadWholeNumber(scene, "SrcPan2", m_link.SrcPan2, false);
            ReadWholeNumber(scene, "SrcTilt2", m_link.SrcTilt2, false);
            ReadWholeNumber(scene, "SrcFov2", m_link.SrcFov2, false);
            ReadWholeNumber(scene, "DestPan", m_link.DestPan, false);
            ReadWholeNumber(scene, "DestTilt", m_link.DestTilt, false);
            ReadWholeNumber(scene, "DestFov", m_link.DestFov, false);
            break;
        }
        case LINK_TO_POPUP_IMAGE:
        {
            const XmlElement popup = element.Child("LinkToPopImageAction");
            ReadText(popup, "ImageName", m_link.ImageName);
            // Unlike the scene fields these are required, so a missing one throws to the catch
            // below and the rest of the pop-up stays unread.
            ReadWholeNumber(popup, "SizeType", m_link.SizeType, true);
            ReadWholeNumber(popup, "WindowWidth", m_link.WindowWidth, true);
            ReadWholeNumber(popup, "WindowHeight", m_link.WindowHeight, true);
            break;
        }
        case LINK_TO_URL:
        {
            const XmlElement url = element.Child("LinkToURLAction");
            ReadText(url, "URL", m_link.URL);
            ReadWholeNumber(url, "Target", m_link.Target, true);
            ReadText(url, "FrameName", m_link.FrameName);
            break;
        }
        // LINK_TO_NONE and unknown codes read nothing more; the type is kept as read.
        default:
            break;
        }
    }
    catch (const XmlError&)
    {
        VctLogMessage("decode xml fail. LinkTo");
    }
}

bool vctHotspot::Save(XmlElement& parent, const wxString& projectFolder) const
{
    XmlElement element = parent.AddChild("Hotspot");
    element.SetAttribute("Index", Index);
    element.SetAttribute("Name", Name);
    // Coordinates are truncated to whole pixels, matching IntAttribute on load; a hotspot at x
    // 12.7 is saved at 12.
    element.SetAttribute("X", static_cast<int>(m_x));
    element.SetAttribute("Y", static_cast<int>(m_y));
    element.SetAttribute("Width", static_cast<int>(m_width));
    element.SetAttribute("Height", static_cast<int>(m_height));
    element.AddTextChild("AppearanceStyle", wxString::Format("%d", m_appearanceStyle));
    // Image elements are written only for the images style, so a hotspot saved with style 0 reads
    // back with its slots untouched by ReadImages.
    if (m_appearanceStyle == APPEARANCE_IMAGES)
        for (int slot = 0; slot < IMAGE_SLOT_COUNT; ++slot)
        {
            // A slot without an image stays empty rather than naming the folder itself.
            const wxString fileName = wxFileName(m_images[slot]).GetFullName();
            element.AddTextChild(IMAGE_ELEMENTS[slot].name,
                                 fileName.empty() ? wxString() : IMAGE_ELEMENTS[slot].prefix + fileName);
        }

    XmlElement text = element.AddChild("Text");
    text.AddTextChild("TextValue", m_textValue);
    WriteFontElement(text, "Font-Family", m_textFont, m_textColor);
    text.AddTextChild("Align", wxString::Format("%d", m_align));
    // Written as 1 or 0, which OnlyOneIsTrue reads back exactly.
    text.AddTextChild("IsWrap", m_isWrap ? "1" : "0");

    XmlElement hint = element.AddChild("Hint");
    hint.AddTextChild("HintValue", m_hintValue);
    WriteFontElement(hint, "Font-Family", m_hintFont, m_hintTextColor);
    hint.AddTextChild("BorderColor", ColourToText(m_borderColor));
    hint.AddTextChild("BgColor", ColourToText(m_bgColor));

    WriteLink(element, projectFolder);
    return true;
}

void vctHotspot::WriteLink(XmlElement& parent, const wxString& projectFolder) const
{
    XmlElement element = parent.AddChild("LinkToDetail");
    // The type is written even for LINK_TO_NONE, and only the branch of that type follows, so
    // values held for other link kinds are not saved.
    element.AddTextChild("LinkToType", wxString::Format("%d", m_link.LinkToType));
    switch (m_link.LinkToType)
    {
    case LINK_TO_SCENE:
    {
        XmlElement scene = element.AddChild("LinkToSceneAction");
        scene.AddTextChild("DestPathIndex", wxString::Format("%d", m_link.DestPathIndex));
        scene.AddTextChild("DestSceneID", wxString::Format("%d", m_link.DestSceneID));
        scene.AddTextChild("DestTransitionTime", wxString::Format("%d", m_link.DestTransitionTime));
        // Angles are cut to whole degrees here, and ReadWholeNumber reads them back as integers.
        scene.AddTextChild("SrcPan1", IntText(m_link.SrcPan1));
        scene.AddTextChild("SrcTilt1", IntText(m_link.SrcTilt1));
        scene.AddTextChild("SrcFov1", IntText(m_link.SrcFov1));
        scene.AddTextChild("SrcPan2", IntText(m_link.SrcPan2));
        scene.AddTextChild("SrcTilt2", IntText(m_link.SrcTilt2));
        scene.AddTextChild("SrcFov2", IntText(m_link.SrcFov2));
        scene.AddTextChild("DestPan", IntText(m_link.DestPan));
        scene.AddTextChild("DestTilt", IntText(m_link.DestTilt));
        scene.AddTextChild("DestFov", IntText(m_link.DestFov));
        break;
    }
    case LINK_TO_POPUP_IMAGE:
    {
        XmlElement popup = element.AddChild("LinkToPopImageAction");
        // The pop-up image path goes through StoredFileReference with the project folder, while
        // the URL below is written as it is.
        popup.AddTextChild("ImageName", StoredFileReference(m_link.ImageName, projectFolder));
        popup.AddTextChild("SizeType", wxString::Format("%d", m_link.SizeType));
        popup.AddTextChild("WindowWidth", wxString::Format("%d", m_link.WindowWidth));
        popup.AddTextChild("WindowHeight", wxString::Format("%d", m_link.WindowHeight));
        break;
    }
    case LINK_TO_URL:
    {
        XmlElement url = element.AddChild("LinkToURLAction");
        url.AddTextChild("URL", m_link.URL);
        url.AddTextChild("Target", wxString::Format("%d", m_link.Target));
        url.AddTextChild("FrameName", m_link.FrameName);
        break;
    }
    default:
        break;
    }
}
