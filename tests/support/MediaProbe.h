#pragma once
// What a media file holds, read with libavformat as ffprobe reads it: the first video stream's
// codec and size, the first audio stream's codec, and the duration; its first whole picture,
// decoded with libavcodec; every picture with its time stamp; and the whole file decoded (the
// errors counted, a point of a picture read). Header only; the test must link FFmpeg's libraries (PkgConfig::QEL_MEDIA_DEPS).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// Every picture of the file's first video stream in presentation order, decoded, with its time
// stamp in 90 kHz ticks (AV_NOPTS_VALUE when it has none), until Take returns false; the number
// of pictures taken.
inline int ForEachPicture(const std::string& Path,
                          const std::function<bool(const AVFrame& Picture, std::int64_t Pts)>& Take)
{
    AVFormatContext* Context = nullptr;
    if (avformat_open_input(&Context, Path.c_str(), nullptr, nullptr) < 0)
        return 0;
    std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> CloseInput(&Context, avformat_close_input);
    if (avformat_find_stream_info(Context, nullptr) < 0)
        return 0;
    const int Stream = av_find_best_stream(Context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (Stream < 0)
        return 0;
    const AVRational TimeBase = Context->streams[Stream]->time_base;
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
        return 0;
    int Count = 0;
    bool More = true;
    const auto Drain = [&] {
        while (More && avcodec_receive_frame(Decoder, Frame) == 0)
        {
            const std::int64_t Stamp = Frame->best_effort_timestamp;
            More = Take(*Frame, Stamp == AV_NOPTS_VALUE ? Stamp : av_rescale_q(Stamp, TimeBase, AVRational{1, 90000}));
            ++Count;
        }
    };
    while (More && av_read_frame(Context, Packet) >= 0)
    {
        if (Packet->stream_index == Stream && avcodec_send_packet(Decoder, Packet) >= 0)
            Drain();
        av_packet_unref(Packet);
    }
    avcodec_send_packet(Decoder, nullptr); // what the decoder still holds
    Drain();
    return Count;
}

// The time the file's pictures span, in 90 kHz ticks: from the first picture's time stamp to the
// end of the last, each picture PictureTicks long (40 ms by default); 0 without pictures.
inline std::int64_t PictureSpan(const std::string& Path, std::int64_t PictureTicks = 40 * 90)
{
    std::int64_t First = -1;
    std::int64_t Last = -1;
    ForEachPicture(Path, [&](const AVFrame&, std::int64_t Pts) {
        First = First < 0 ? Pts : First;
        Last = Pts;
        return true;
    });
    return First < 0 ? 0 : Last - First + PictureTicks;
}

// The first intra-coded picture of the file's first video stream: a recording may begin inside a
// picture group, whose first pictures refer to pictures the file does not hold.
inline DecodedPicture DecodeFirstPicture(const std::string& Path)
{
    DecodedPicture Result;
    ForEachPicture(Path, [&](const AVFrame& Frame, std::int64_t) {
        if (Frame.pict_type != AV_PICTURE_TYPE_I || Frame.format != AV_PIX_FMT_YUV420P)
            return true;
        Result.Width = Frame.width;
        Result.Height = Frame.height;
        auto Copy = [&](int Plane, int W, int H, std::vector<std::uint8_t>& To) {
            To.resize(static_cast<size_t>(W) * static_cast<size_t>(H));
            for (int Row = 0; Row < H; ++Row)
                std::copy_n(Frame.data[Plane] + static_cast<std::ptrdiff_t>(Row) * Frame.linesize[Plane], W,
                            To.begin() + static_cast<std::ptrdiff_t>(Row) * W);
        };
        Copy(0, Frame.width, Frame.height, Result.Y);
        Copy(1, Frame.width / 2, Frame.height / 2, Result.U);
        Copy(2, Frame.width / 2, Frame.height / 2, Result.V);
        return false;
    });
    return Result;
}

struct MediaDecode
{
    bool Opened = false;
    int VideoFrames = 0;
    int AudioFrames = 0;
    // Packets the decoders refused and pictures or sound blocks they flagged as corrupt.
    int Errors = 0;
    // Y, U and V at the point asked for, of the picture in the middle of the file (a planar
    // 4:2:0 picture; -1 when none was decoded).
    int Y = -1;
    int U = -1;
    int V = -1;
};

// Decodes every packet of the first video and audio streams; the picture point (X, Y) is read
// from the video frame half way through by count (frames counted in a first pass by packets).
inline MediaDecode DecodeMedia(const std::string& Path, int X, int Y)
{
    MediaDecode Result;
    AVFormatContext* Context = nullptr;
    if (avformat_open_input(&Context, Path.c_str(), nullptr, nullptr) < 0)
        return Result;
    struct Stream
    {
        int Index = -1;
        AVCodecContext* Codec = nullptr;
    } Video, Audio;
    if (avformat_find_stream_info(Context, nullptr) >= 0)
    {
        for (Stream* S : {&Video, &Audio})
        {
            const AVMediaType Type = S == &Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
            S->Index = av_find_best_stream(Context, Type, -1, -1, nullptr, 0);
            if (S->Index < 0)
                continue;
            const AVCodecParameters* Parameters = Context->streams[S->Index]->codecpar;
            const AVCodec* Decoder = avcodec_find_decoder(Parameters->codec_id);
            S->Codec = Decoder ? avcodec_alloc_context3(Decoder) : nullptr;
            if (!S->Codec || avcodec_parameters_to_context(S->Codec, Parameters) < 0 ||
                avcodec_open2(S->Codec, Decoder, nullptr) < 0)
                ++Result.Errors;
        }
        Result.Opened = Video.Codec != nullptr;
    }
    // The video packets, to know the middle frame.
    int VideoPackets = 0;
    AVPacket* Packet = av_packet_alloc();
    AVFrame* Frame = av_frame_alloc();
    while (Result.Opened && av_read_frame(Context, Packet) >= 0)
    {
        VideoPackets += Packet->stream_index == Video.Index;
        av_packet_unref(Packet);
    }
    if (Result.Opened && av_seek_frame(Context, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) < 0)
        avformat_seek_file(Context, -1, INT64_MIN, 0, INT64_MAX, 0);
    const auto Drain = [&](Stream& S, bool IsVideo) {
        while (avcodec_receive_frame(S.Codec, Frame) >= 0)
        {
            Result.Errors += (Frame->flags & AV_FRAME_FLAG_CORRUPT) != 0 || Frame->decode_error_flags != 0;
            if (!IsVideo)
            {
                ++Result.AudioFrames;
                continue;
            }
            if (Result.VideoFrames++ == VideoPackets / 2 && X < Frame->width && Y < Frame->height)
            {
                Result.Y = Frame->data[0][Y * Frame->linesize[0] + X];
                Result.U = Frame->data[1][Y / 2 * Frame->linesize[1] + X / 2];
                Result.V = Frame->data[2][Y / 2 * Frame->linesize[2] + X / 2];
            }
        }
    };
    while (Result.Opened && av_read_frame(Context, Packet) >= 0)
    {
        for (Stream* S : {&Video, &Audio})
            if (S->Codec && Packet->stream_index == S->Index)
            {
                if (avcodec_send_packet(S->Codec, Packet) < 0)
                    ++Result.Errors;
                Drain(*S, S == &Video);
            }
        av_packet_unref(Packet);
    }
    for (Stream* S : {&Video, &Audio})
        if (S->Codec)
        {
            avcodec_send_packet(S->Codec, nullptr);
            Drain(*S, S == &Video);
            avcodec_free_context(&S->Codec);
        }
    av_frame_free(&Frame);
    av_packet_free(&Packet);
    avformat_close_input(&Context);
    return Result;
}
} // namespace testing_support
