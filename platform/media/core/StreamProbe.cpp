/*
 * Finds the first usable video and audio stream in a block of bytes held in memory. AvInput pulls
 * the bytes through a callback that walks over the vector, and once it is open the stream list of
 * its libavformat context is scanned. The values found are translated into this program's own
 * FourCCs, codec types and format tags. Fields with no known value keep the defaults set at the
 * start.
 */
#include "media/core/StreamProbe.h"

#include "media/core/AvInput.h"
#include "media/core/QELDurnak3.h"
#include "mpeg/SequenceHeader.h"

#include <algorithm>
#include <cstring>
#include <numeric>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace media
{
bool ProbeStream(const std::vector<std::uint8_t>& bytes, bool transport, ProbedFormat& format)
{
    format = ProbedFormat{};
    // The callback holds this by reference, so it is declared before input and outlives it.
    std::size_t position = 0;
    AvInput input(
        [&](std::uint8_t* buffer, int size) {
            // Never hands out more than is left; at the end of the bytes the count is 0 and
            // nothing more is copied.
            const std::size_t count = std::min(static_cast<std::size_t>(size), bytes.size() - position);
            std::memcpy(buffer, bytes.data() + position, count);
            position += count;
            return static_cast<int>(count);
        },
        transport ? "mpegts" : "mpeg");
    if (!input.Open(static_cast<std::int64_t>(bytes.size())))
        return false;
    AVFormatContext* context = input.Context();
    for (unsigned i = 0; i < context->nb_streams; ++i)
    {
        const AVStream* stream = context->streams[i];
        const AVCodecParameters* codec = stream->codecpar;
        // The first video stream with a known width wins. Later ones also fail the audio test
        // below and are skipped.
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO && !format.HasVideo && codec->width > 0)
        {
            format.HasVideo = true;
            format.Width = codec->width;
            format.Height = codec->height;
            // An unknown pixel shape is taken as square.
            AVRational sar = codec->sample_aspect_ratio.num > 0 ? codec->sample_aspect_ratio : AVRational{1, 1};
            AVRational dar{};
            // Display ratio is size times pixel shape: 720 x 576 with 16:15 pixels gives
            // 11520:8640, reduced to 4:3. The 64-bit products avoid int overflow, and both terms
            // are held to 65536 at most.
            av_reduce(&dar.num, &dar.den, static_cast<int64_t>(codec->width) * sar.num,
                      static_cast<int64_t>(codec->height) * sar.den, 1 << 16);
            format.AspectX = dar.num;
            format.AspectY = dar.den;
            // The average rate is preferred and r_frame_rate is the fallback; a zero denominator
            // is reported as 0.0 instead of being divided by.
            const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            format.FrameRate = rate.den > 0 ? av_q2d(rate) : 0.0;
            format.VideoBitrate = static_cast<int>(codec->bit_rate);
            // FFmpeg leaves the rate of MPEG-2 video unknown (its sequence header gives the
            // highest rate, which FFmpeg keeps elsewhere): the header's rate.
            if (format.VideoBitrate <= 0)
                if (const auto header = mpeg::ReadSequenceHeader(
                        codec->extradata, static_cast<std::size_t>(std::max(codec->extradata_size, 0))))
                    format.VideoBitrate = header->BitRate;
            // Only MPEG-2 also sets a codec type. MPEG-1 and H.264 set just the FourCC, and other
            // codecs leave both at 0.
            if (codec->codec_id == AV_CODEC_ID_MPEG2VIDEO)
            {
                format.VideoFourCC = QelFourCC("MPG2");
                format.VideoCodecType = QEL_CODEC_MPEG2;
            }
            else if (codec->codec_id == AV_CODEC_ID_MPEG1VIDEO)
                format.VideoFourCC = QelFourCC("MPG1");
            else if (codec->codec_id == AV_CODEC_ID_H264)
                format.VideoFourCC = QelFourCC("H264");
        }
        else if (codec->codec_type == AVMEDIA_TYPE_AUDIO && !format.HasAudio && codec->sample_rate > 0)
        {
            format.HasAudio = true;
            format.SampleRate = codec->sample_rate;
            format.Channels = codec->ch_layout.nb_channels;
            format.AudioBitrate = static_cast<int>(codec->bit_rate);
            switch (codec->codec_id)
            {
            case AV_CODEC_ID_MP2:
            case AV_CODEC_ID_MP1:
                format.FormatTag = QEL_WAVE_FORMAT_MPEG;
                break;
            case AV_CODEC_ID_MP3:
                format.FormatTag = QEL_WAVE_FORMAT_MPEGLAYER3;
                break;
            case AV_CODEC_ID_AC3:
                format.FormatTag = QEL_WAVE_FORMAT_AC3;
                break;
            default:
                format.FormatTag = QEL_WAVE_FORMAT_PCM;
                break;
            }
        }
    }
    // One kind of stream is enough for success, so callers must check HasVideo and HasAudio before
    // using the fields of either.
    return format.HasVideo || format.HasAudio;
}
} // namespace media
