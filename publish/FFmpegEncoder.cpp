/*
 * Writes RGB pictures into an FLV video through FFmpeg. FFmpegVideoParam carries the size, rate
 * and encoder options. FFmpegFrameConverter turns RGB into the stream's pixel format.
 * FFmpegEncoder opens the encoder and file, encodes each frame, writes its packets and flushes, so
 * the file length after every frame is known. Calls go open, then fillTestVieoFrame and
 * writeVideoFrame for each frame, then close. Any failure logs, releases everything and leaves the
 * encoder closed, so open can be called again.
 */
#include "publish/FFmpegEncoder.h"

#include "base/RuntimeLog.h"

#include <wx/log.h>
#include <wx/string.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace
{
const char* const DEFAULT_CODEC = "libx264";

// Decodes the stored name with the file-system conversion, the encoding in which open received it.
wxString FileNameText(const std::string& fileName)
{
    return wxString(fileName.c_str(), *wxConvFileName);
}

wxString ErrorText(int error)
{
    // Zero-initialised so the text ends within the buffer; av_strerror fills in FFmpeg's
    // description of the code.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return wxString::FromUTF8(text);
}

// FFmpeg's warnings and errors belong in the runtime log, not on a console nobody sees.
// Called from the encoder's own threads too; wxLog hands those lines to the main thread.
void ForwardFFmpegLog(void* object, int level, const char* format, va_list arguments)
{
    // Higher levels are less severe (info, verbose, debug), so only warnings, errors and worse get
    // through.
    if (level > AV_LOG_WARNING)
        return;
    char line[1024];
    // Set to 1 on each call, so every line gets the emitting object's prefix; the line is cut at
    // 1023 bytes.
    int printPrefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &printPrefix);
    wxString text = wxString::FromUTF8(line);
    // Trim drops FFmpeg's trailing line feed, and a line of only whitespace is not logged.
    text.Trim();
    if (!text.empty())
        wxLogMessage("FFmpeg: %s", text);
}

void RouteFFmpegLog()
{
    // call_once installs the callback once per process and is thread-safe, however many encoders
    // open.
    static std::once_flag routed;
    std::call_once(routed, [] { av_log_set_callback(ForwardFFmpegLog); });
}
}

// The default x264 options are set only when no codec is named, so a named codec starts with no
// options at all.
FFmpegVideoParam::FFmpegVideoParam(int pictureWidth, int pictureHeight, AVPixelFormat format, int kbitRate,
                                   int framesPerSecond, const std::string& codecName)
    : width(pictureWidth),
      height(pictureHeight),
      pixelFormat(format),
      bitRate(kbitRate),
      frameRate(framesPerSecond),
      videoCodecName(codecName)
{
    // Two slices encoded side by side: the number is fixed, not the machine's core count,
    // so that every machine writes the same bytes.
    if (videoCodecName.empty())
        codecOptions = {{"preset", "veryfast"}, {"tune", "zerolatency"}, {"crf", "23"}, {"threads", "2"},
                        {"thread_type", "slice"}};
}

// avio_closep runs only when the muxer uses a file of its own (not AVFMT_NOFILE) and one was
// opened; it nulls pb before the context is freed.
void FFmpegEncoder::Release::operator()(AVFormatContext* format) const
{
    if (format->pb && !(format->oformat->flags & AVFMT_NOFILE))
        avio_closep(&format->pb);
    avformat_free_context(format);
}

void FFmpegEncoder::Release::operator()(AVCodecContext* codec) const
{
    avcodec_free_context(&codec);
}

void FFmpegEncoder::Release::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

FFmpegFrameConverter::FFmpegFrameConverter(AVPixelFormat pixelFormat) : m_pixelFormat(pixelFormat)
{
}

FFmpegFrameConverter::~FFmpegFrameConverter()
{
    sws_freeContext(m_context);
}

bool FFmpegFrameConverter::Fill(AVFrame* frame, int frameNumber, int width, int height, const unsigned char* rgb)
{
    // Same size in and out: only the colours are converted and the chroma halved.
    m_context = sws_getCachedContext(m_context, width, height, AV_PIX_FMT_RGB24, width, height, m_pixelFormat,
                                     SWS_BICUBIC, nullptr, nullptr, nullptr);
    // sws_getCachedContext reuses m_context when size and formats match, and otherwise frees and
    // rebuilds it; null means the conversion is not supported.
    if (!m_context)
    {
        VctLogMessage("can not convert RGB pictures into the video's pixel format");
        return false;
    }
    // BT.709 limited range, as the stream declares: browsers read undeclared video as BT.709
    // too, but the converter's own default is BT.601, which darkened greens by a sixth.
    sws_setColorspaceDetails(m_context, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);
    // In the call above, source range 1 marks the RGB as full range and destination 0 the output
    // as limited; 1 << 16 is 1.0 in 16.16 fixed point. One packed plane: a 640-pixel row is 1920
    // bytes.
    const uint8_t* const source[] = {rgb};
    const int sourceStride[] = {3 * width};
    // sws_scale returns the output rows written, so a same-size conversion succeeds only with all
    // `height` rows.
    const int rows = sws_scale(m_context, source, sourceStride, 0, height, frame->data, frame->linesize);
    if (rows != height)
    {
        VctLogMessage(wxString::Format("converting a picture into a video frame failed (%d rows)", rows));
        return false;
    }
    frame->width = width;
    frame->height = height;
    frame->format = m_pixelFormat;
    // pts is the frame number in the codec's 1/frameRate time base: frame 50 at 25 frames/s is
    // shown at 2 s.
    frame->pts = frameNumber;
    return true;
}

FFmpegEncoder::FFmpegEncoder(const FFmpegVideoParam& param) : m_param(param), m_converter(param.pixelFormat)
{
}

FFmpegEncoder::~FFmpegEncoder()
{
    close();
}

// Returns the error unchanged so that callers can `return fail(...)`. Afterwards m_format is null,
// so writeVideoFrame refuses and close returns 0.
int FFmpegEncoder::fail(int error, const wxString& what)
{
    VctLogMessage(wxString::Format("%s (%s): %s", what, FileNameText(m_fileName), ErrorText(error)));
    // Nothing half-made stays: close() has nothing to finish after this.
    release();
    return error;
}

int FFmpegEncoder::open(const char* fileName)
{
    // A second open while a file is live is refused without a release, so the open file stays
    // intact.
    if (m_format)
    {
        VctLogMessage(wxString::Format("a video file is open already: %s", FileNameText(m_fileName)));
        return AVERROR(EINVAL);
    }
    RouteFFmpegLog();
    // The counters are reset before validation, so a failed open reports no frame (-1) and no
    // bytes.
    m_fileName = fileName ? fileName : "";
    m_lastPts = -1;
    m_bytesWritten = 0;
    if (m_fileName.empty())
        return fail(AVERROR(EINVAL), "no name for the video file");
    // bitRate 0 is allowed and means no cap; the size and frame rate must be positive.
    if (m_param.width <= 0 || m_param.height <= 0 || m_param.frameRate <= 0 || m_param.bitRate < 0)
        return fail(AVERROR(EINVAL), wxString::Format("invalid video parameters %d x %d, %d frames/s, %d kbit/s",
                                                      m_param.width, m_param.height, m_param.frameRate,
                                                      m_param.bitRate));

    const std::string codecName = m_param.videoCodecName.empty() ? DEFAULT_CODEC : m_param.videoCodecName;
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName.c_str());
    if (!codec)
        return fail(AVERROR_ENCODER_NOT_FOUND, "the video encoder " + codecName + " is not available");

    AVFormatContext* format = nullptr;
    // The container is always FLV, whatever the file name's extension.
    int error = avformat_alloc_output_context2(&format, nullptr, "flv", fileName);
    if (error < 0)
        return fail(error, "can not prepare the video file");
    // Owned at once, so that fail() frees it along with any later partial object.
    m_format.reset(format);
    m_stream = avformat_new_stream(format, nullptr);
    m_codec.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    // If any of the three allocations fails, the ones that succeeded are released as well.
    if (!m_stream || !m_codec || !m_packet)
        return fail(AVERROR(ENOMEM), "can not prepare the video encoder");

    AVCodecContext* context = m_codec.get();
    context->width = m_param.width;
    context->height = m_param.height;
    context->pix_fmt = m_param.pixelFormat;
    // One tick per frame: at 25 frames/s the time base is 1/25 s, so pts counts frames.
    context->time_base = AVRational{1, m_param.frameRate};
    context->framerate = AVRational{m_param.frameRate, 1};
    // These tags match the converter's BT.709 limited-range output.
    context->colorspace = AVCOL_SPC_BT709;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    context->color_range = AVCOL_RANGE_MPEG;
    context->gop_size = 1; // every frame a key frame: the player shows any scene alone
    context->max_b_frames = 0;
    // With bitRate 800 the cap is 800000 bit/s and the rate buffer holds one second of it. Without
    // a cap, only the encoder's options (crf in the defaults) set the size.
    if (m_param.bitRate > 0)
    {
        context->rc_max_rate = int64_t{m_param.bitRate} * 1000;
        context->rc_buffer_size = m_param.bitRate * 1000;
    }
    // Containers that want codec headers once, outside the stream, get them as extradata.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    for (const auto& option : m_param.codecOptions)
        av_dict_set(&options, option.first.c_str(), option.second.c_str(), 0);
    error = avcodec_open2(context, codec, &options);
    // avcodec_open2 leaves behind the options the encoder does not know.
    const AVDictionaryEntry* unknown = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX);
    // Only the first leftover name is reported; it is copied before the dictionary is freed.
    const wxString unknownName = unknown ? wxString::FromUTF8(unknown->key) : wxString();
    av_dict_free(&options);
    if (error < 0)
        return fail(error, "can not open the video encoder " + codecName);
    // A leftover option fails the open even though the encoder opened, so a misspelt option never
    // goes unnoticed. An error from avcodec_open2 is reported first.
    if (!unknownName.empty())
        return fail(AVERROR_OPTION_NOT_FOUND, "the video encoder " + codecName + " has no option " + unknownName);

    // Copies the size, format and extradata into the stream so that the muxer writes them in the
    // header.
    error = avcodec_parameters_from_context(m_stream->codecpar, context);
    if (error < 0)
        return fail(error, "can not describe the video stream");
    // avformat_write_header may replace this with the container's own base, which is why each
    // packet is rescaled before it is written.
    m_stream->time_base = context->time_base;

    error = avio_open(&format->pb, fileName, AVIO_FLAG_WRITE);
    if (error < 0)
        return fail(error, "can not create the video file");
    error = avformat_write_header(format, nullptr);
    if (error < 0)
        return fail(error, "can not write the video file's header");
    // The flush records the header's size as the first byte count.
    return flushFile();
}

int FFmpegEncoder::getVideoFrameSize() const
{
    // Alignment 1 packs rows without padding: for 640 x 480 YUV420P that is 640*480*3/2 = 460800
    // bytes.
    return av_image_get_buffer_size(m_param.pixelFormat, m_param.width, m_param.height, 1);
}

bool FFmpegEncoder::fillTestVieoFrame(AVFrame* frame, int frameNumber, int width, int height,
                                      const unsigned char* rgb)
{
    // The picture must match the encoder's size exactly; nothing is scaled here.
    if (!frame || !rgb || width != m_param.width || height != m_param.height)
    {
        VctLogMessage(wxString::Format("a picture of %d x %d does not fit a video of %d x %d", width, height,
                                       m_param.width, m_param.height));
        return false;
    }
    return m_converter.Fill(frame, frameNumber, width, height, rgb);
}

int FFmpegEncoder::writeVideoFrame(AVFrame* frame)
{
    if (!m_format || !frame)
    {
        VctLogMessage(wxString::Format("no video file is open to write a frame into: %s", FileNameText(m_fileName)));
        return AVERROR(EINVAL);
    }
    // The packets that are ready after this frame are drained at once, so each frame's bytes reach
    // the file before the call returns.
    const int error = avcodec_send_frame(m_codec.get(), frame);
    if (error < 0)
        return fail(error, "can not encode a video frame");
    return writeReadyPackets();
}

int FFmpegEncoder::writeReadyPackets()
{
    AVPacket* packet = m_packet.get();
    for (;;)
    {
        int error = avcodec_receive_packet(m_codec.get(), packet);
        // EAGAIN means the encoder wants more input, and EOF means it was drained after the null
        // frame; both end the loop normally.
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            break;
        if (error < 0)
            return fail(error, "can not encode a video frame");
        packet->duration = 1; // one frame, in the codec's time base
        // The pts is kept in frames, before rescaling, so getVideoTimeStamp divides by frameRate.
        m_lastPts = packet->pts;
        av_packet_rescale_ts(packet, m_codec->time_base, m_stream->time_base);
        packet->stream_index = m_stream->index;
        // av_write_frame hands the packet straight to the muxer with no interleaving queue, which
        // suits a single stream.
        error = av_write_frame(m_format.get(), packet);
        // The packet is unreferenced before the error check, so its data is freed either way.
        av_packet_unref(packet);
        if (error < 0)
            return fail(error, "can not write a video frame");
    }
    return flushFile();
}

int FFmpegEncoder::flushFile()
{
    // Written through to the file, so that the length counts whole frames only.
    avio_flush(m_format->pb);
    // A failed write sets pb->error, so one check after the flush catches any failure since the
    // last one.
    if (m_format->pb->error < 0)
        return fail(m_format->pb->error, "can not write the video file");
    // avio_tell after the flush is the position in the file: the header plus every frame so far.
    m_bytesWritten = avio_tell(m_format->pb);
    return 0;
}

double FFmpegEncoder::getVideoTimeStamp() const
{
    // At 25 frames/s, a last pts of 50 gives 2.0 seconds.
    return m_lastPts < 0 ? -1.0 : static_cast<double>(m_lastPts) / m_param.frameRate;
}

double FFmpegEncoder::getVideoBufferLen() const
{
    return static_cast<double>(m_bytesWritten);
}

int FFmpegEncoder::close()
{
    // Never opened, closed already, or released by fail: there is nothing to finish.
    if (!m_format)
        return 0;
    // What the encoder still holds comes out after an empty frame.
    int error = avcodec_send_frame(m_codec.get(), nullptr);
    if (error < 0)
        return fail(error, "can not finish the video stream");
    error = writeReadyPackets();
    if (error < 0)
        return error; // logged and released
    error = av_write_trailer(m_format.get());
    if (error < 0)
        return fail(error, "can not finish the video file");
    error = flushFile();
    if (error < 0)
        return error;
    // Released only after the trailer and the last flush; m_bytesWritten is kept, so
    // getVideoBufferLen still reports the finished length.
    release();
    return 0;
}

void FFmpegEncoder::release()
{
    // The packet and codec are freed before the format context, whose release closes the file.
    // m_stream belongs to the format context, so it is only forgotten.
    m_packet.reset();
    m_codec.reset();
    m_format.reset(); // closes the file
    m_stream = nullptr;
}
