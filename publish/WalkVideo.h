// Walk videos: the scenes of a path, in walking order, as the frames of one FLV file that
// the tour player steps through.
#pragma once

#include "publish/FFmpegEncoder.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class ProgbarSetter;

// Every walk video: H.264 key frames in planar YUV 4:2:0 at one frame per second (frame n
// is shown at n seconds), capped at 44100 kbit/s.
FFmpegVideoParam WalkVideoParam(int width, int height);

// The picture size of the walk video of scenes of width x height: even sides (4:2:0 halves
// the chroma), so an odd last column or row is left out, and at most `maxWidth` (the
// publish setting WalkVideoWidth) wide, the height in proportion.
wxSize WalkVideoSize(int width, int height, int maxWidth);

// Encodes `sceneFiles` (full paths, in walking order) into the FLV file `videoPath`, one
// key frame per scene of width x height, the project scene size that every scene has, at
// WalkVideoSize(width, height, maxWidth); a size below 2 x 2 is refused before any encoding. A scene larger than
// the video is decoded at a reduced size, never whole.
// The video's folder is created when missing. The next scene is decoded on a thread of its
// own while the current one is encoded: at most two scenes are in memory, and the file is
// the one encoding them one after the other would write.
//
// For every frame written, one number and "," are appended to `timeStamps`: the bytes the
// file holds after that frame, except for the first frame, whose number is its own bytes
// only (the growth of the file it caused).
//
// `progress` (may be nullptr) gets i * 100 / n after frame i and 100 at the end. When it
// reports a Cancel, the file is finished with the frames written so far and the result is
// false. A scene that can not be loaded shows "<path> does not exist!", one of another
// size shows "<path> size differs from the size of other files in the project."; both end
// the video with false and leave the frames before it in a finished file. Any other
// failure (folder, file, encoder) is logged and gives false; a file the encoder could not
// write or finish is not put in place.
bool EncodeWalkVideo(ProgbarSetter* progress, const wxArrayString& sceneFiles, const wxString& videoPath,
                     int width, int height, int maxWidth, wxString& timeStamps);
