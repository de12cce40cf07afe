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
#include <future>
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

// Why a scene cannot be a frame: logged and told when its turn comes, so that the frames
// before it are written first, as when scenes were read one after the other.
struct SceneRefusal
{
    wxString logLine;
    wxString message;
};

// Whether scene `path` (of width x height) can be a frame, read from its header only.
bool CheckScene(const wxString& path, const wxSize& sceneSize, SceneRefusal& refusal)
{
    if (!wxFileName::FileExists(path))
    {
        refusal = {"walk video scene can not be loaded: " + path, path + _(" does not exist!")};
        return false;
    }
    PictureProblem problem;
    PictureFacts facts;
    const bool known = ReadPictureFacts(path, facts, &problem);
    // Only a JPEG is decoded at a reduced size; any other is decoded whole.
    const PictureBudget budget = facts.format == PictureFormat::Jpeg ? PANORAMA_BUDGET : PictureBudget();
    if (known && !IsPictureAcceptable(path, &problem, budget))
    {
        refusal = {"walk video scene refused: " + problem.text, problem.text};
        return false;
    }
    if (known && facts.size != sceneSize)
    {
        refusal = {wxString::Format("walk video scene is %d x %d, not %d x %d: %s", facts.size.x, facts.size.y,
                                    sceneSize.x, sceneSize.y, path),
                   path + _(" size differs from the size of other files in the project.")};
        return false;
    }
    return true;
}

void Tell(const SceneRefusal& refusal)
{
    VctLogMessage(refusal.logLine);
    ShowUserMessage(refusal.message, wxOK | wxCENTRE | wxICON_INFORMATION);
}

// One frame's picture memory, in the video's pixel format.
class FrameSlot
{
public:
    bool Allocate(int bytes, int width, int height)
    {
        m_frame.reset(av_frame_alloc());
        m_buffer.reset(bytes > 0 ? static_cast<uint8_t*>(av_malloc(bytes)) : nullptr);
        return m_frame && m_buffer
               && av_image_fill_arrays(m_frame->data, m_frame->linesize, m_buffer.get(), WALK_VIDEO_PIXEL_FORMAT,
                                       width, height, 1) >= 0;
    }
    AVFrame* Frame() const { return m_frame.get(); }

private:
    std::unique_ptr<AVFrame, FreeFrame> m_frame;
    std::unique_ptr<uint8_t, FreeBuffer> m_buffer;
};

// Decodes a checked scene at the video's size and converts it into `frame`. Touches
// nothing the encoding thread uses, so it runs beside the encoding of the scene before.
bool DecodeScene(const wxString& path, const wxSize& sceneSize, const wxSize& videoSize, int frameNumber,
                 FFmpegFrameConverter& converter, AVFrame* frame)
{
    PictureProblem problem;
    wxImage image = ReadPictureReduced(path, videoSize.y, &problem);
    if (!image.IsOk())
        return false;
    // An odd last column or row is cut off; resizing instead would first count every
    // colour of the picture in search of one for a mask, most of a frame's time.
    if (image.GetSize() == sceneSize && videoSize.x >= sceneSize.x - 1)
    {
        if (image.GetSize() != videoSize)
            image = image.GetSubImage(wxRect(wxPoint(0, 0), videoSize));
    }
    else if (image.GetSize() != videoSize)
        image.Rescale(videoSize.x, videoSize.y, wxIMAGE_QUALITY_BOX_AVERAGE);
    return converter.Fill(frame, frameNumber, videoSize.x, videoSize.y, image.GetData());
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

    bool encoderFailed = false;
    // The next scene is decoded while the current one is encoded: two frames in memory,
    // however many scenes there are.
    const auto encodeScenes = [&]() {
        FrameSlot slots[2];
        const int frameSize = encoder.getVideoFrameSize();
        if (!slots[0].Allocate(frameSize, videoWidth, videoHeight)
            || !slots[1].Allocate(frameSize, videoWidth, videoHeight))
        {
            VctLogMessage(wxString::Format("can not allocate a walk video frame of %d x %d", videoWidth, videoHeight));
            return false;
        }
        FFmpegFrameConverter converter(WALK_VIDEO_PIXEL_FORMAT);
        const wxSize sceneSize(width, height);
        const int count = static_cast<int>(sceneFiles.size());
        SceneRefusal refusal;
        std::future<bool> decoded;
        // Starts decoding scene i into its slot; false when a check refused it.
        const auto startDecoding = [&](int i) {
            if (!CheckScene(sceneFiles[i], sceneSize, refusal))
                return false;
            AVFrame* frame = slots[i % 2].Frame();
            decoded = std::async(std::launch::async, [&, i, frame] {
                return DecodeScene(sceneFiles[i], sceneSize, videoSize, i, converter, frame);
            });
            return true;
        };

        const double headerLength = encoder.getVideoBufferLen();
        bool next = count > 0 && startDecoding(0);
        for (int i = 0; i < count; ++i)
        {
            if (!next)
            {
                Tell(refusal);
                return false;
            }
            if (!decoded.get())
            {
                VctLogMessage("walk video scene can not be decoded: " + sceneFiles[i]);
                ShowUserMessage(sceneFiles[i] + _(" cannot be read as a picture!"),
                                wxOK | wxCENTRE | wxICON_INFORMATION);
                return false;
            }
            next = i + 1 < count && startDecoding(i + 1);
            // The slot of the next scene is the other one; its decoding must end before
            // this function returns, which the future's destructor waits for.
            if (encoder.writeVideoFrame(slots[i % 2].Frame()) < 0)
            {
                encoderFailed = true;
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
    // After a Cancel or a scene that cannot be a frame, the frames written so far stay in a
    // finished file; a file the encoder could not write or finish is no video and goes.
    const bool closed = encoder.close() >= 0;
    if (encoderFailed || !closed || !video.Commit() || !encoded)
        return false;
    ReportProgress(progress, 100);
    return true;
}
