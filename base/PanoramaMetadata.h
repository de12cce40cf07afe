// What a camera or a stitcher wrote into a panorama's JPEG about the sphere it covers (the
// photo-sphere XMP properties, as attributes or as elements) and how the picture is turned
// (the EXIF orientation). Only the file's header segments are read, never its pixels.
#pragma once

#include <wx/string.h>

#include <optional>

struct PanoramaMetadata
{
    bool hasSphere = false; // photo-sphere properties were found
    wxString projection;    // "equirectangular" for the pictures the program takes
    int fullWidth = 0;      // the whole sphere, of which the picture may be a crop
    int fullHeight = 0;
    int croppedWidth = 0; // the picture within the whole sphere
    int croppedHeight = 0;
    int croppedLeft = 0;
    int croppedTop = 0;
    std::optional<double> poseHeading;
    std::optional<double> initialHeading;
    std::optional<double> initialPitch;
    std::optional<double> initialFov;
    int orientation = 1; // EXIF: 1 upright ... 8

    // The picture covers less than the full height of its sphere.
    bool IsCroppedVertically() const;
    // Latitudes of the picture's top and bottom rows, in degrees (90 up to -90 down).
    double TopLatitude() const;
    double BottomLatitude() const;
};

// The metadata of `path`; a default value (nothing found) for a file that is not a JPEG,
// cannot be read or carries none.
PanoramaMetadata ReadPanoramaMetadata(const wxString& path);
// The same from the bytes of a JPEG file's start (at least up to its first scan).
PanoramaMetadata ParsePanoramaMetadata(const std::string& jpeg);
