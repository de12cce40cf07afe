#include "publish/WalkVideo.h"

#include "base/FolderUtils.h"
#include "base/PictureReader.h"
#include "base/Progress.h"
#include "base/RuntimeLog.h"
#include "base/UserMessage.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

#include <cstdint>
#include <memory>

namespace
{
constexpr AVPixelFormat WALK_VIDEO_PIXEL_FORMAT = AV_PIX_FMT_YUV420P; // 0 in FFmpeg's numbering
constexpr int WALK_VIDEO_KBIT_RATE = 44100;
constexpr int WALK_VIDEO_FRAME_RATE = 1;

struct FreeFrame
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

struct FreeBuffer
{
    void operator()(uint8_t* buffer) const { av_free(buffer); }
};

// Loads scene `path` (of width x height) into `image` at the video's size; false after
// telling the user why it can not be a frame.
bool LoadScene(const wxString& path, const wxSize& sceneSize, const wxSize& videoSize, wxImage& image)
{
    if (!wxFileName::FileExists(path))
    {
        VctLogMessage("walk video scene can not be loaded: " + path);
        ShowUserMessage(path + _(" does not exist!"), wxOK | wxCENTRE | wxICON_INFORMATION);
        return false;
    }
    PictureProblem problem;
    PictureFacts facts;
    const bool known = ReadPictureFacts(path, facts, &problem);
    // Only a JPEG is decoded at a reduced size; any other is decoded whole.
    const PictureBudget budget = facts.format == PictureFormat::Jpeg ? PANORAMA_BUDGET : PictureBudget();
    if (known && !IsPictureAcceptable(path, &problem, budget))
    {
        VctLogMessage("walk video scene refused: " + problem.text);
        ShowUserMessage(problem.text, wxOK | wxCENTRE | wxICON_INFORMATION);
        return false;
    }
    if (known && facts.size != sceneSize)
    {
        VctLogMessage(wxString::Format("walk video scene is %d x %d, not %d x %d: %s", facts.size.x, facts.size.y,
                                       sceneSize.x, sceneSize.y, path));
        ShowUserMessage(path + _(" size differs from the size of other files in the project."),
                        wxOK | wxCENTRE | wxICON_INFORMATION);
        return false;
    }
    image = ReadPictureReduced(path, videoSize.y, &problem);
    if (!image.IsOk())
    {
        VctLogMessage("walk video scene can not be decoded: " + path);
        ShowUserMessage(path + _(" cannot be read as a picture!"), wxOK | wxCENTRE | wxICON_INFORMATION);
        return false;
    }
    if (image.GetSize() == sceneSize && videoSize.x >= sceneSize.x - 1)
        image.Resize(videoSize, wxPoint(0, 0)); // an odd last column or row is left out
    else if (image.GetSize() != videoSize)
        image.Rescale(videoSize.x, videoSize.y, wxIMAGE_QUALITY_BOX_AVERAGE);
    return true;
}
}

wxSize WalkVideoSize(int width, int height, int maxWidth)
{
    maxWidth &= ~1;
    if (width > maxWidth && maxWidth > 0 && height > 0)
        return wxSize(maxWidth, static_cast<int>(static_cast<long long>(height) * maxWidth / width) & ~1);
    return wxSize(width & ~1, height & ~1);
}

FFmpegVideoParam WalkVideoParam(int width, int height)
{
    return FFmpegVideoParam(width, height, WALK_VIDEO_PIXEL_FORMAT, WALK_VIDEO_KBIT_RATE, WALK_VIDEO_FRAME_RATE,
                            std::string());
}

bool EncodeWalkVideo(ProgbarSetter* progress, const wxArrayString& sceneFiles, const wxString& videoPath,
                     int width, int height, int maxWidth, wxString& timeStamps)
{
    const wxSize videoSize = WalkVideoSize(width, height, maxWidth);
    const int videoWidth = videoSize.x;
    const int videoHeight = videoSize.y;
    if (videoWidth < 2 || videoHeight < 2)
    {
        VctLogMessage(wxString::Format("a scene size of %d x %d cannot be a walk video", width, height));
        return false;
    }
    const wxString folder = wxFileName(videoPath).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
    {
        wxLogNull quiet; // reported below
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    // A link in the folder's place would send the video anywhere.
    if (!folder.empty() && !EnsureRealFolder(folder))
    {
        VctLogMessage("can not create the walk video folder " + folder);
        return false;
    }
    if (wxFileName::DirExists(videoPath))
    {
        VctLogMessage("can not create the video file " + videoPath + ": a folder has its name");
        return false;
    }
    // Encoded under a new name and put in place at the end: never written through a link.
    vctNewFile video(videoPath);
    // The whole name, however long: a shortened one would write some other file.
    const wxCharBuffer fileName = video.TemporaryPath().fn_str();
    if (!video.IsOk() || fileName.length() == 0)
    {
        VctLogMessage("walk video path has no name in the file-system encoding: " + videoPath);
        return false;
    }

    FFmpegEncoder encoder(WalkVideoParam(videoWidth, videoHeight));
    if (encoder.open(fileName) < 0)
        return false;

    const auto encodeScenes = [&]() {
        const std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
        const int frameSize = encoder.getVideoFrameSize();
        const std::unique_ptr<uint8_t, FreeBuffer> buffer(
            frameSize > 0 ? static_cast<uint8_t*>(av_malloc(frameSize)) : nullptr);
        if (!frame || !buffer ||
            av_image_fill_arrays(frame->data, frame->linesize, buffer.get(), WALK_VIDEO_PIXEL_FORMAT, videoWidth,
                                 videoHeight, 1) < 0)
        {
            VctLogMessage(wxString::Format("can not allocate a walk video frame of %d x %d", videoWidth, videoHeight));
            return false;
        }

        const double headerLength = encoder.getVideoBufferLen();
        const int count = static_cast<int>(sceneFiles.size());
        for (int i = 0; i < count; ++i)
        {
            {
                wxImage scene; // one image at a time
                if (!LoadScene(sceneFiles[i], wxSize(width, height), videoSize, scene))
                    return false;
                if (!encoder.fillTestVieoFrame(frame.get(), i, videoWidth, videoHeight, scene.GetData()) ||
                    encoder.writeVideoFrame(frame.get()) < 0)
                    return false;
            }
            if (!ReportProgress(progress, i * 100.0 / count))
                return false;
            double length = encoder.getVideoBufferLen();
            if (i == 0)
                length -= headerLength;
            timeStamps << static_cast<int>(length) << ",";
        }
        return true;
    };
    const bool encoded = encodeScenes();
    // Also after a failure or a Cancel the frames written so far stay, in a finished file.
    const bool closed = encoder.close() >= 0;
    if (!video.Commit() || !encoded || !closed)
        return false;
    ReportProgress(progress, 100);
    return true;
}
