/*
 * Pulls photo-sphere XMP properties and the EXIF orientation out of a JPEG's header segments
 * without decoding any pixels. ParsePanoramaMetadata walks the marker segments up to the first
 * scan and hands each APP1 segment to ReadXmp or ReadExif, both filling the same PanoramaMetadata.
 * ReadXmp strips the packet's processing instructions, parses the rest as XML, finds the prefix
 * bound to the sphere namespace, then visits every property under that prefix.
 * ReadPanoramaMetadata reads at most HEADER_LIMIT bytes of a file and parses them the same way.
 */
#include "base/PanoramaMetadata.h"

#include "base/FolderUtils.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>


namespace
{
const char XMP_HEADER[] = "http://ns.adobe.com/xap/1.0/";
const char EXIF_HEADER[] = "Exif\0\0";
const char SPHERE_NAMESPACE[] = "http://ns.google.com/photos/1.0/panorama/";
// Header segments come before the first scan; nothing past this is looked at.
constexpr std::size_t HEADER_LIMIT = 4 << 20;

// The prefix the packet binds the photo-sphere namespace to ("GPano" as a rule).
std::string SpherePrefix(const tinyxml2::XMLElement* element)
{
    // Depth first over siblings and their children, so the first binding in document order wins.
    for (; element; element = element->NextSiblingElement())
    {
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next())
        {
            const std::string name = attribute->Name();
            if (name.rfind("xmlns:", 0) == 0 && std::strcmp(attribute->Value(), SPHERE_NAMESPACE) == 0)
                return name.substr(6);
        }
        const std::string inner = SpherePrefix(element->FirstChildElement());
        if (!inner.empty())
            return inner;
    }
    return std::string();
}

// Calls `found` with each property of `prefix` in the packet, written as an attribute or
// as an element.
void ForEachProperty(const tinyxml2::XMLElement* element, const std::string& prefix,
                     const std::function<void(const std::string&, const char*)>& found)
{
    for (; element; element = element->NextSiblingElement())
    {
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next())
        {
            const std::string name = attribute->Name();
            // The prefix passed in ends with ':', so "GPano:FullPanoWidthPixels" yields
            // "FullPanoWidthPixels".
            if (name.rfind(prefix, 0) == 0)
                found(name.substr(prefix.size()), attribute->Value());
        }
        const std::string name = element->Name();
        if (name.rfind(prefix, 0) == 0 && element->GetText())
            found(name.substr(prefix.size()), element->GetText());
        // Children are searched as well, so properties nested at any depth are found; a property
        // met twice is reported twice, and the later value overwrites the earlier.
        ForEachProperty(element->FirstChildElement(), prefix, found);
    }
}

// The leading number of `text`, with any trailing text ignored ("90deg" gives 90); nullopt when no
// digit is consumed.
std::optional<double> Number(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text)
        return std::nullopt;
    return value;
}

// A pixel count truncated toward zero, or 0 when missing or outside 0 to 1e6: "5376.7" gives 5376,
// "-3" or "abc" give 0.
int Whole(const char* text)
{
    const std::optional<double> value = Number(text);
    return value && *value >= 0 && *value <= 1e6 ? static_cast<int>(*value) : 0;
}

// The packet without its processing instructions: its wrapper ("<?xpacket ...?>") stands
// before and after the root, where the XML parser takes none.
std::string WithoutInstructions(const std::string& packet)
{
    std::string text;
    std::size_t from = 0;
    // Example: "<?xpacket begin?><x/><?xpacket end?>" becomes "<x/>"; an unterminated "<?" stops
    // the removal and the rest is kept as it stands.
    for (std::size_t at = packet.find("<?"); at != std::string::npos; at = packet.find("<?", from))
    {
        const std::size_t end = packet.find("?>", at);
        if (end == std::string::npos)
            break;
        text += packet.substr(from, at - from);
        from = end + 2;
    }
    return text + packet.substr(from);
}

void ReadXmp(const std::string& packet, PanoramaMetadata& metadata)
{
    tinyxml2::XMLDocument document;
    const std::string text = WithoutInstructions(packet);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return;
    const std::string prefix = SpherePrefix(document.FirstChildElement());
    if (prefix.empty())
        return;
    ForEachProperty(document.FirstChildElement(), prefix + ":", [&](const std::string& name, const char* value) {
        // Any property under the sphere prefix marks the metadata as a sphere, even one not listed
        // below.
        metadata.hasSphere = true;
        if (name == "ProjectionType")
            metadata.projection = wxString::FromUTF8(value);
        else if (name == "FullPanoWidthPixels")
            metadata.fullWidth = Whole(value);
        else if (name == "FullPanoHeightPixels")
            metadata.fullHeight = Whole(value);
        else if (name == "CroppedAreaImageWidthPixels")
            metadata.croppedWidth = Whole(value);
        else if (name == "CroppedAreaImageHeightPixels")
            metadata.croppedHeight = Whole(value);
        else if (name == "CroppedAreaLeftPixels")
            metadata.croppedLeft = Whole(value);
        else if (name == "CroppedAreaTopPixels")
            metadata.croppedTop = Whole(value);
        else if (name == "PoseHeadingDegrees")
            metadata.poseHeading = Number(value);
        else if (name == "InitialViewHeadingDegrees")
            metadata.initialHeading = Number(value);
        else if (name == "InitialViewPitchDegrees")
            metadata.initialPitch = Number(value);
        else if (name == "InitialHorizontalFOVDegrees")
            metadata.initialFov = Number(value);
    });
}

unsigned Read16(const unsigned char* at, bool bigEndian)
{
    return bigEndian ? (at[0] << 8 | at[1]) : (at[1] << 8 | at[0]);
}

unsigned long Read32(const unsigned char* at, bool bigEndian)
{
    return bigEndian ? (static_cast<unsigned long>(Read16(at, true)) << 16 | Read16(at + 2, true))
                     : (static_cast<unsigned long>(Read16(at + 2, false)) << 16 | Read16(at, false));
}

// The orientation tag of the first image directory of a TIFF block.
void ReadExif(const std::string& tiff, PanoramaMetadata& metadata)
{
    if (tiff.size() < 8)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(tiff.data());
    // The TIFF header starts with "MM" (big-endian) or "II" (little-endian); anything else is not
    // a TIFF block.
    const bool bigEndian = tiff.compare(0, 2, "MM") == 0;
    if (!bigEndian && tiff.compare(0, 2, "II") != 0)
        return;
    // Bytes 4 to 7 hold the offset of the first directory, which begins with a 16-bit entry count.
    const unsigned long directory = Read32(bytes + 4, bigEndian);
    if (directory + 2 > tiff.size())
        return;
    const unsigned count = Read16(bytes + directory, bigEndian);
    for (unsigned i = 0; i < count; ++i)
    {
        // Each directory entry is 12 bytes: tag, type, count, then the value, which for a short
        // such as orientation sits at offset 8.
        const unsigned long entry = directory + 2 + 12ul * i;
        if (entry + 12 > tiff.size())
            return;
        if (Read16(bytes + entry, bigEndian) == 0x0112)
        {
            const unsigned value = Read16(bytes + entry + 8, bigEndian);
            // A value outside 1 to 8 leaves the default of 1; the search stops at the first
            // orientation tag either way.
            if (value >= 1 && value <= 8)
                metadata.orientation = static_cast<int>(value);
            return;
        }
    }
}
}

bool PanoramaMetadata::IsCroppedVertically() const
{
    return hasSphere && fullHeight > 0 && croppedHeight > 0 && croppedHeight < fullHeight;
}

double PanoramaMetadata::TopLatitude() const
{
    // Example: fullHeight 4000, croppedTop 1000 gives 90 - 180 * 1000 / 4000 = 45 degrees.
    return IsCroppedVertically() ? 90.0 - 180.0 * croppedTop / fullHeight : 90.0;
}

double PanoramaMetadata::BottomLatitude() const
{
    // With croppedHeight 2000 as well, 90 - 180 * 3000 / 4000 = -45 degrees.
    return IsCroppedVertically() ? 90.0 - 180.0 * (croppedTop + croppedHeight) / fullHeight : -90.0;
}

PanoramaMetadata ParsePanoramaMetadata(const std::string& jpeg)
{
    PanoramaMetadata metadata;
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
    if (jpeg.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return metadata;
    std::size_t at = 2;
    // Four bytes are needed for a marker and its length; a byte other than 0xFF where a marker
    // should be ends the walk.
    while (at + 4 <= jpeg.size() && bytes[at] == 0xFF)
    {
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) // fill byte
        {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the first scan, or the end
            break;
        // The big-endian length counts its own two bytes, so the payload is length - 2 bytes
        // starting at at + 4.
        const std::size_t length = Read16(bytes + at + 2, true);
        if (length < 2 || at + 2 + length > jpeg.size())
            break;
        const std::string segment = jpeg.substr(at + 4, length - 2);
        // The XMP signature is compared together with its terminating NUL, and the packet follows
        // that NUL.
        if (marker == 0xE1 && segment.compare(0, sizeof XMP_HEADER, std::string(XMP_HEADER, sizeof XMP_HEADER)) == 0)
            ReadXmp(segment.substr(sizeof XMP_HEADER), metadata);
        else if (marker == 0xE1 && segment.compare(0, 6, std::string(EXIF_HEADER, 6)) == 0)
            ReadExif(segment.substr(6), metadata);
        at += 2 + length;
    }
    return metadata;
}

PanoramaMetadata ReadPanoramaMetadata(const wxString& path)
{
    FILE* stream = OpenRegularFileToRead(path);
    if (!stream)
        return PanoramaMetadata();
    std::string head(HEADER_LIMIT, '\0');
    // fread may return fewer bytes than asked for; the string is shrunk to what was read.
    head.resize(std::fread(head.data(), 1, head.size(), stream));
    std::fclose(stream);
    return ParsePanoramaMetadata(head);
}
