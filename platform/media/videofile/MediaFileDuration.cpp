#include "media/videofile/MediaFileDuration.h"

#include "mpeg/FfmpegHandles.h"

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media
{
bool ReadMediaDuration(const std::string& path, const DurationProgress& progress, double& milliseconds)
{
    milliseconds = 0.0;
    AVFormatContext* opened = nullptr;
    if (path.empty() || avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        return false;
    const mpeg::InputFormatPtr file(opened);
    if (progress(0) || avformat_find_stream_info(file.get(), nullptr) < 0)
        return false;
    if (file.get()->duration != AV_NOPTS_VALUE && file.get()->duration > 0)
    {
        milliseconds = static_cast<double>(file.get()->duration) / 1000.0;
        return !progress(100);
    }
    // No length from the file's ends: the span of all its time stamps.
    const int64_t size = file.get()->pb ? avio_size(file.get()->pb) : -1;
    if (avformat_seek_file(file.get(), -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) < 0)
        return false;
    int64_t first = AV_NOPTS_VALUE, last = AV_NOPTS_VALUE;
    int shown = 0;
    const mpeg::PacketPtr packet = mpeg::NewPacket();
    if (!packet)
        return false;
    while (av_read_frame(file.get(), packet.get()) >= 0)
    {
        const AVStream* stream = file.get()->streams[packet.get()->stream_index];
        const int64_t stamp = packet.get()->pts != AV_NOPTS_VALUE ? packet.get()->pts : packet.get()->dts;
        if (stamp != AV_NOPTS_VALUE)
        {
            const int64_t start = av_rescale_q(stamp, stream->time_base, AV_TIME_BASE_Q);
            const int64_t end = start + av_rescale_q(packet.get()->duration, stream->time_base, AV_TIME_BASE_Q);
            first = first == AV_NOPTS_VALUE ? start : std::min(first, start);
            last = last == AV_NOPTS_VALUE ? end : std::max(last, end);
        }
        const int64_t position = packet.get()->pos;
        av_packet_unref(packet.get());
        if (size > 0 && position > 0)
        {
            const int percent = static_cast<int>(std::min<int64_t>(99, position * 100 / size));
            if (percent > shown)
            {
                shown = percent;
                if (progress(percent))
                    return false;
            }
        }
    }
    if (first != AV_NOPTS_VALUE && last > first)
        milliseconds = static_cast<double>(last - first) / 1000.0;
    return !progress(100);
}
} // namespace media
