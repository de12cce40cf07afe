// Reading walk videos back with FFmpeg: every frame as a picture, with its time and key
// flags, from a file or from bytes in memory (as a player does with what it fetched).
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace vcttest
{
struct DecodedFrame
{
    double seconds;
    bool keyPacket;
    bool keyPicture;
    wxImage picture;
};

// Frames of a video; `opened` is false when it could not be read whole.
struct DecodedVideo
{
    bool opened = false;
    bool h264 = false;
    int width = 0;
    int height = 0;
    double seconds = 0; // duration the file states
    int colorMatrix = 0; // the AVColorSpace the stream declares
    int colorRange = 0;  // its AVColorRange
    std::vector<DecodedFrame> frames;
};

DecodedVideo DecodeVideoFile(const wxString& path);
// FLV bytes held in memory.
DecodedVideo DecodeVideoBytes(const std::string& bytes);
}
