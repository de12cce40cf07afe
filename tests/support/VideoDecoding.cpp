/*
 * Decodes a whole single-stream video with FFmpeg into RGB pictures, each paired with the time and
 * key flag of the packet that carried it. DecodeVideoFile opens a path, and DecodeVideoBytes opens
 * FLV bytes through a read callback over a string; both hand the opened input to Decode. Decode
 * reads packets in order, feeds them to a one-thread decoder, and drains frames after each packet
 * and once more after a flush. Pictures are matched to packets by position, so a video whose
 * counts differ is marked as not opened.
 */
#include "tests/support/VideoDecoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace vcttest
{
namespace
{
wxImage ToImage(const AVFrame* frame)
{
    // The image is created without clearing its data, because sws_scale overwrites every row.
    wxImage image(frame->width, frame->height, false);
    // Size in and size out are the same; only the pixel format changes, to packed RGB24, which is
    // the layout wxImage holds.
    SwsContext* converter = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                           frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr,
                                           nullptr, nullptr);
    // As a browser reads it: the matrix the stream declares, BT.709 when it declares none.
    const bool bt601 = frame->colorspace == AVCOL_SPC_BT470BG || frame->colorspace == AVCOL_SPC_SMPTE170M;
    // The source uses BT.601 only for the two colour spaces tested above, and full range when the
    // frame says JPEG range. The target uses the default coefficients at full range (1), with
    // brightness 0 and contrast and saturation 1<<16, which is 1.0 in 16.16 fixed point and leaves
    // them unchanged.
    sws_setColorspaceDetails(converter, sws_getCoefficients(bt601 ? SWS_CS_ITU601 : SWS_CS_ITU709),
                             frame->color_range == AVCOL_RANGE_JPEG, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
    uint8_t* const target[] = {image.GetData()};
    // wxImage rows have no padding: each row is 3 bytes per pixel times the width.
    const int stride[] = {3 * frame->width};
    sws_scale(converter, frame->data, frame->linesize, 0, frame->height, target, stride);
    sws_freeContext(converter);
    return image;
}

// Decodes every frame of an opened input, one packet after the other.
DecodedVideo Decode(AVFormatContext* input)
{
    DecodedVideo video;
    // Only inputs with exactly one stream are decoded; anything else returns with opened still
    // false.
    if (avformat_find_stream_info(input, nullptr) < 0 || input->nb_streams != 1)
        return video;
    const AVStream* stream = input->streams[0];
    video.h264 = stream->codecpar->codec_id == AV_CODEC_ID_H264;
    video.width = stream->codecpar->width;
    video.height = stream->codecpar->height;
    // The duration comes in AV_TIME_BASE units; -1 marks an input that states none.
    video.seconds = input->duration == AV_NOPTS_VALUE ? -1 : input->duration / double(AV_TIME_BASE);
    video.colorMatrix = stream->codecpar->color_space;
    video.colorRange = stream->codecpar->color_range;

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    decoder->thread_count = 1; // a picture comes out for the packet that carried it
    if (avcodec_open2(decoder, codec, nullptr) < 0)
    {
        avcodec_free_context(&decoder);
        return video;
    }
    // This is set before decoding and cleared again below if packets and pictures do not pair up.
    video.opened = true;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<DecodedFrame> packets;
    // Drains every frame the decoder has ready. The n-th picture takes the time and key-packet
    // flag of the n-th packet sent, so the pairing assumes pictures come out in packet order. A
    // picture past the recorded packets gets seconds -1.
    auto receive = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0)
        {
            const size_t n = video.frames.size();
            DecodedFrame decoded = n < packets.size() ? packets[n] : DecodedFrame{-1, false, false, wxImage()};
            // A picture counts as a key picture only when it has the key flag and is also of type
            // I.
            decoded.keyPicture = frame->key_frame && frame->pict_type == AV_PICTURE_TYPE_I;
            decoded.picture = ToImage(frame);
            video.frames.push_back(decoded);
        }
    };
    while (av_read_frame(input, packet) >= 0)
    {
        // Empty packets are neither recorded nor sent, because sending an empty packet to the
        // decoder means a flush.
        if (packet->size > 0)
        {
            // Converts the pts from stream time-base units to seconds: pts 3000 with a time base
            // of 1/1000 gives 3.0.
            packets.push_back(DecodedFrame{packet->pts * av_q2d(stream->time_base),
                                           (packet->flags & AV_PKT_FLAG_KEY) != 0, false, wxImage()});
            avcodec_send_packet(decoder, packet);
            receive();
        }
        av_packet_unref(packet);
    }
    // A null packet flushes the decoder, so pictures it still holds come out in the final drain.
    avcodec_send_packet(decoder, nullptr);
    receive();
    // A count mismatch means some packet gave no picture or extra pictures appeared; the video is
    // then reported as not read whole.
    if (packets.size() != video.frames.size())
        video.opened = false;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    return video;
}

struct MemoryReader
{
    const std::string* bytes;
    size_t position;
};

// This is the AVIO read callback. It copies up to `size` bytes from the current position and
// advances the position. At the end it returns AVERROR_EOF rather than 0.
int ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto* reader = static_cast<MemoryReader*>(opaque);
    // For example, with 10000 bytes, position 8192 and size 4096, it copies 1808 bytes; the next
    // call copies 0 and reports EOF.
    const size_t count = std::min<size_t>(size, reader->bytes->size() - reader->position);
    if (count == 0)
        return AVERROR_EOF;
    std::memcpy(buffer, reader->bytes->data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}
}

DecodedVideo DecodeVideoFile(const wxString& path)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.fn_str(), nullptr, nullptr) < 0)
        return DecodedVideo();
    DecodedVideo video = Decode(input);
    avformat_close_input(&input);
    return video;
}

DecodedVideo DecodeVideoBytes(const std::string& bytes)
{
    MemoryReader reader{&bytes, 0};
    constexpr int BUFFER_SIZE = 4096;
    // The buffer comes from av_malloc, as AVIO requires. The write flag is 0 and there are no
    // write or seek callbacks, so the input can only be read forwards.
    AVIOContext* io = avio_alloc_context(static_cast<unsigned char*>(av_malloc(BUFFER_SIZE)), BUFFER_SIZE, 0,
                                         &reader, ReadMemory, nullptr, nullptr);
    AVFormatContext* input = avformat_alloc_context();
    input->pb = io;
    // With the custom-IO flag, avformat_close_input leaves pb alone, so io is freed below.
    input->flags |= AVFMT_FLAG_CUSTOM_IO;
    DecodedVideo video;
    // The format is given as FLV instead of being probed. If opening fails, FFmpeg frees `input`
    // itself.
    if (avformat_open_input(&input, nullptr, av_find_input_format("flv"), nullptr) == 0)
    {
        video = Decode(input);
        avformat_close_input(&input);
    }
    // AVIO may replace its buffer while reading, so the buffer is freed through io->buffer and not
    // through the pointer first passed in.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return video;
}
}
