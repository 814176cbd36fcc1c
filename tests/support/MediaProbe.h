#pragma once
// What a media file holds, read with libavformat as ffprobe reads it: the first video stream's
// codec and size, the first audio stream's codec, and the duration. Header only; the test must
// link FFmpeg's libraries (PkgConfig::QEL_MEDIA_DEPS).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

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
} // namespace testing_support
