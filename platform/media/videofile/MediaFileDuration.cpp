#include "media/videofile/MediaFileDuration.h"

#include "mpeg/FfmpegHandles.h"

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media
{
namespace
{
// How much of a file's end is read again picture by picture.
constexpr int64_t TailBytes = 256 * 1024;

// Widens [first, last] (AV_TIME_BASE units) by the span a packet covers, when it tells its time.
void Widen(const AVFormatContext* file, const AVPacket* packet, int64_t& first, int64_t& last)
{
    const AVStream* stream = file->streams[packet->stream_index];
    const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (stamp == AV_NOPTS_VALUE)
        return;
    const int64_t start = av_rescale_q(stamp, stream->time_base, AV_TIME_BASE_Q);
    const int64_t end = start + av_rescale_q(packet->duration, stream->time_base, AV_TIME_BASE_Q);
    first = first == AV_NOPTS_VALUE ? start : std::min(first, start);
    last = last == AV_NOPTS_VALUE ? end : std::max(last, end);
}

// Where the last packet of the file's end (TailBytes) ends; AV_NOPTS_VALUE when none tells.
int64_t EndOfLastPacket(AVFormatContext* file)
{
    const int64_t size = file->pb ? avio_size(file->pb) : -1;
    if (size <= 0 || av_seek_frame(file, -1, std::max<int64_t>(0, size - TailBytes), AVSEEK_FLAG_BYTE) < 0)
        return AV_NOPTS_VALUE;
    const mpeg::PacketPtr packet = mpeg::NewPacket();
    if (!packet)
        return AV_NOPTS_VALUE;
    int64_t first = AV_NOPTS_VALUE, last = AV_NOPTS_VALUE;
    while (av_read_frame(file, packet.get()) >= 0)
    {
        Widen(file, packet.get(), first, last);
        av_packet_unref(packet.get());
    }
    return last;
}
} // namespace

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
        int64_t length = file.get()->duration;
        // libavformat measures to the last time stamp a packet header of the file carries (and
        // one picture on). Small pictures (a still picture's) share one program-stream packet and
        // only the first of them has a stamp: those after the last stamp go uncounted. The file's
        // end read picture by picture (each gets its time) finds them.
        if (file.get()->duration_estimation_method == AVFMT_DURATION_FROM_PTS &&
            file.get()->start_time != AV_NOPTS_VALUE)
        {
            const int64_t end = EndOfLastPacket(file.get());
            if (end != AV_NOPTS_VALUE)
                length = std::max(length, end - file.get()->start_time);
        }
        milliseconds = static_cast<double>(length) / 1000.0;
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
        Widen(file.get(), packet.get(), first, last);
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
