/*
 * Finds the length of a media file, from libavformat's own figure if there is one and otherwise by
 * reading the packets and measuring the span of their time stamps. The progress callback receives
 * percentages and cancels the work by returning true.
 */
#include "media/MediaFileDuration.h"

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media
{
namespace
{
struct InputFile
{
    AVFormatContext* Context = nullptr;
    ~InputFile()
    {
        if (Context)
            avformat_close_input(&Context);
    }
};

struct Packet
{
    AVPacket* P = av_packet_alloc();
    ~Packet() { av_packet_free(&P); }
};
} // namespace

// False means a failure or a cancel, even one at 100 percent when milliseconds is already set.
// True with 0 means that no usable span was found.
bool ReadMediaDuration(const std::string& path, const DurationProgress& progress, double& milliseconds)
{
    milliseconds = 0.0;
    InputFile file;
    if (path.empty() || avformat_open_input(&file.Context, path.c_str(), nullptr, nullptr) < 0 || progress(0) ||
        avformat_find_stream_info(file.Context, nullptr) < 0)
        return false;
    if (file.Context->duration != AV_NOPTS_VALUE && file.Context->duration > 0)
    {
        // libavformat counts the duration in microseconds: 5000000 becomes 5000.0.
        milliseconds = static_cast<double>(file.Context->duration) / 1000.0;
        return !progress(100);
    }
    // No length from the file's ends: the span of all its time stamps.
    const int64_t size = file.Context->pb ? avio_size(file.Context->pb) : -1;
    if (avformat_seek_file(file.Context, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) < 0)
        return false;
    int64_t first = AV_NOPTS_VALUE, last = AV_NOPTS_VALUE;
    int shown = 0;
    Packet packet;
    while (av_read_frame(file.Context, packet.P) >= 0)
    {
        const AVStream* stream = file.Context->streams[packet.P->stream_index];
        const int64_t stamp = packet.P->pts != AV_NOPTS_VALUE ? packet.P->pts : packet.P->dts;
        if (stamp != AV_NOPTS_VALUE)
        {
            // Each stream has its own time base, so stamps are comparable only after rescaling:
            // 180000 at 1/90000 becomes 2000000 microseconds.
            const int64_t start = av_rescale_q(stamp, stream->time_base, AV_TIME_BASE_Q);
            const int64_t end = start + av_rescale_q(packet.P->duration, stream->time_base, AV_TIME_BASE_Q);
            // Packets arrive in decoding order with streams interleaved, so the earliest and
            // latest stamps need not be the first and last ones read.
            first = first == AV_NOPTS_VALUE ? start : std::min(first, start);
            last = last == AV_NOPTS_VALUE ? end : std::max(last, end);
        }
        // Taken before the unref, which resets the packet's fields.
        const int64_t position = packet.P->pos;
        av_packet_unref(packet.P);
        if (size > 0 && position > 0)
        {
            // Capped at 99 so that 100 is reported only at the end: position 250 of 1000 gives 25.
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
