// A small video writer over FFmpeg for the walk videos: an FLV file whose frames are all
// key frames, written as soon as they are handed over, so that the byte length of the
// file after each frame tells the player where that frame ends.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class wxString;
struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct SwsContext;

class FFmpegVideoParam
{
public:
    // width, height: the picture size. pixelFormat: the format of the frames handed to the
    // encoder (AV_PIX_FMT_YUV420P is 0). bitRate: the most the video may average, in
    // kbit/s, so that no single picture grows past what the player can load (0: no
    // limit). frameRate: frames per second; frame n is shown at n / frameRate seconds.
    // videoCodecName: the FFmpeg encoder; empty for H.264 through libx264.
    FFmpegVideoParam(int width, int height, AVPixelFormat pixelFormat, int bitRate, int frameRate,
                     const std::string& videoCodecName);

    int width;
    int height;
    AVPixelFormat pixelFormat;
    int bitRate;
    int frameRate;
    std::string videoCodecName;
    // Options of the encoder. x264 at constant quality, as `ffmpeg -preset veryfast -tune
    // zerolatency -crf 23 -threads 2 -thread_type slice` would set it: no look-ahead and no
    // frame threads, so that every frame comes out of the encoder at once, but each frame
    // cut into two slices that two threads encode.
    std::vector<std::pair<std::string, std::string>> codecOptions;
};

// Turns RGB pictures into frames of one pixel format at the same size (BT.709, limited
// range). One converter per thread.
class FFmpegFrameConverter
{
public:
    explicit FFmpegFrameConverter(AVPixelFormat pixelFormat);
    ~FFmpegFrameConverter();

    FFmpegFrameConverter(const FFmpegFrameConverter&) = delete;
    FFmpegFrameConverter& operator=(const FFmpegFrameConverter&) = delete;

    // Converts `rgb` (width x height pixels, 3 bytes each, rows top to bottom without
    // gaps) into `frame`, whose planes must hold the format and size; the frame is shown
    // at frameNumber / frame rate seconds. False (logged) when the conversion fails.
    bool Fill(AVFrame* frame, int frameNumber, int width, int height, const unsigned char* rgb);

private:
    AVPixelFormat m_pixelFormat;
    SwsContext* m_context = nullptr;
};

class FFmpegEncoder
{
public:
    explicit FFmpegEncoder(const FFmpegVideoParam& param);
    // Finishes the file when it is still open.
    ~FFmpegEncoder();

    FFmpegEncoder(const FFmpegEncoder&) = delete;
    FFmpegEncoder& operator=(const FFmpegEncoder&) = delete;

    // Creates the FLV file `fileName` (file-system encoding), opens the encoder and
    // writes the file header. 0, or a negative FFmpeg error code (logged).
    int open(const char* fileName);
    // Bytes of one frame buffer: the parameters' pixel format and size, planes packed
    // without gaps.
    int getVideoFrameSize() const;
    // Converts `rgb` (width x height pixels, 3 bytes each, rows top to bottom without
    // gaps) into `frame`, whose planes must hold the parameters' format and size; the
    // frame is shown at frameNumber / frameRate seconds. False (logged) when the size is
    // not the parameters' or the conversion fails.
    bool fillTestVieoFrame(AVFrame* frame, int frameNumber, int width, int height, const unsigned char* rgb);
    // Encodes the frame as a key frame and writes it to the file. 0, or a negative FFmpeg
    // error code (logged).
    int writeVideoFrame(AVFrame* frame);
    // Seconds at which the last written frame is shown; -1 before the first.
    double getVideoTimeStamp() const;
    // Bytes in the file so far: the header and every frame written.
    double getVideoBufferLen() const;
    // Writes what the encoder still holds and the trailer, and closes the file. 0, also
    // when no file is open, or a negative FFmpeg error code (logged).
    int close();

private:
    // Frees each FFmpeg object with its own routine; an output file is closed first.
    struct Release
    {
        void operator()(AVFormatContext* format) const;
        void operator()(AVCodecContext* codec) const;
        void operator()(AVPacket* packet) const;
    };

    // Logs what failed, releases the file and the encoder, and returns `error`.
    int fail(int error, const wxString& what);
    // Moves every packet the encoder has ready into the file.
    int writeReadyPackets();
    // Hands the buffered bytes to the file and counts them.
    int flushFile();
    // Frees the encoder and closes the file as it is.
    void release();

    FFmpegVideoParam m_param;
    std::string m_fileName;
    std::unique_ptr<AVFormatContext, Release> m_format;
    std::unique_ptr<AVCodecContext, Release> m_codec;
    std::unique_ptr<AVPacket, Release> m_packet;
    FFmpegFrameConverter m_converter;
    AVStream* m_stream = nullptr; // owned by m_format
    int64_t m_lastPts = -1;
    int64_t m_bytesWritten = 0;
};
