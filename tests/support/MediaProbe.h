#pragma once
// What a media file holds, read with libavformat as ffprobe reads it: the first video stream's
// codec and size, the first audio stream's codec, and the duration; and its first whole picture,
// decoded with libavcodec. Header only; the test must link FFmpeg's libraries
// (PkgConfig::QEL_MEDIA_DEPS).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{
struct MediaProbe
{
    bool Opened = false;
    std::string VideoCodec; // FFmpeg's short name ("mpeg2video"), empty without video
    int Width = 0;
    int Height = 0;
    std::string AudioCodec; // "mp2", empty without audio
    double DurationMs = 0;
};

inline MediaProbe ProbeMedia(const std::string& Path)
{
    MediaProbe Result;
    AVFormatContext* Context = nullptr;
    if (avformat_open_input(&Context, Path.c_str(), nullptr, nullptr) < 0)
        return Result;
    if (avformat_find_stream_info(Context, nullptr) >= 0)
    {
        Result.Opened = true;
        for (unsigned i = 0; i < Context->nb_streams; ++i)
        {
            const AVCodecParameters* Codec = Context->streams[i]->codecpar;
            if (Codec->codec_type == AVMEDIA_TYPE_VIDEO && Result.VideoCodec.empty())
            {
                Result.VideoCodec = avcodec_get_name(Codec->codec_id);
                Result.Width = Codec->width;
                Result.Height = Codec->height;
            }
            else if (Codec->codec_type == AVMEDIA_TYPE_AUDIO && Result.AudioCodec.empty())
                Result.AudioCodec = avcodec_get_name(Codec->codec_id);
        }
        if (Context->duration != AV_NOPTS_VALUE)
            Result.DurationMs = Context->duration * 1000.0 / AV_TIME_BASE;
    }
    avformat_close_input(&Context);
    return Result;
}

// A decoded picture in YUV 4:2:0, each plane without padding (chroma planes Width / 2 wide).
struct DecodedPicture
{
    int Width = 0; // 0: nothing decoded
    int Height = 0;
    std::vector<std::uint8_t> Y;
    std::vector<std::uint8_t> U;
    std::vector<std::uint8_t> V;
};

// The first intra-coded picture of the file's first video stream: a recording may begin inside a
// picture group, whose first pictures refer to pictures the file does not hold.
inline DecodedPicture DecodeFirstPicture(const std::string& Path)
{
    DecodedPicture Result;
    AVFormatContext* Context = nullptr;
    if (avformat_open_input(&Context, Path.c_str(), nullptr, nullptr) < 0)
        return Result;
    std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> CloseInput(&Context, avformat_close_input);
    if (avformat_find_stream_info(Context, nullptr) < 0)
        return Result;
    const int Stream = av_find_best_stream(Context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (Stream < 0)
        return Result;
    const AVCodecParameters* Parameters = Context->streams[Stream]->codecpar;
    const AVCodec* Codec = avcodec_find_decoder(Parameters->codec_id);
    AVCodecContext* Decoder = Codec ? avcodec_alloc_context3(Codec) : nullptr;
    std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> FreeDecoder(&Decoder, avcodec_free_context);
    AVPacket* Packet = av_packet_alloc();
    std::unique_ptr<AVPacket*, void (*)(AVPacket**)> FreePacket(&Packet, av_packet_free);
    AVFrame* Frame = av_frame_alloc();
    std::unique_ptr<AVFrame*, void (*)(AVFrame**)> FreeFrame(&Frame, av_frame_free);
    if (!Decoder || !Packet || !Frame || avcodec_parameters_to_context(Decoder, Parameters) < 0 ||
        avcodec_open2(Decoder, Codec, nullptr) < 0)
        return Result;
    bool Ended = false;
    while (!Ended)
    {
        if (av_read_frame(Context, Packet) < 0)
        {
            Ended = true;
            avcodec_send_packet(Decoder, nullptr); // drain what the decoder holds
        }
        else
        {
            if (Packet->stream_index == Stream)
                avcodec_send_packet(Decoder, Packet);
            av_packet_unref(Packet);
        }
        while (avcodec_receive_frame(Decoder, Frame) == 0)
        {
            if (Frame->pict_type != AV_PICTURE_TYPE_I || Frame->format != AV_PIX_FMT_YUV420P)
                continue;
            Result.Width = Frame->width;
            Result.Height = Frame->height;
            auto Copy = [&](int Plane, int W, int H, std::vector<std::uint8_t>& To) {
                To.resize(static_cast<size_t>(W) * static_cast<size_t>(H));
                for (int Row = 0; Row < H; ++Row)
                    std::copy_n(Frame->data[Plane] + static_cast<std::ptrdiff_t>(Row) * Frame->linesize[Plane], W,
                                To.begin() + static_cast<std::ptrdiff_t>(Row) * W);
            };
            Copy(0, Frame->width, Frame->height, Result.Y);
            Copy(1, Frame->width / 2, Frame->height / 2, Result.U);
            Copy(2, Frame->width / 2, Frame->height / 2, Result.V);
            return Result;
        }
    }
    return Result;
}
} // namespace testing_support
