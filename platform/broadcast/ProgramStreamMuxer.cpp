#include "broadcast/ProgramStreamMuxer.h"

#include "broadcast/FfmpegError.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/VideoBufferSize.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace broadcast
{
namespace
{
[[noreturn]] void Fail(const char* what, int error)
{
    ThrowFfmpegError("program stream muxer", what, error);
}

// Long enough to carry a full main-level decoder buffer at the multiplex rate (0.12 s) with a
// picture period to spare; the highest picture reaches the decoder before its time.
constexpr int MuxLeadMicroseconds = 200000;
} // namespace

int ProgramStreamMuxer::WritePacket(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<ProgramStreamMuxer*>(opaque);
    self->FOutput.insert(self->FOutput.end(), buffer, buffer + size);
    return size;
}

ProgramStreamMuxer::ProgramStreamMuxer(int width, int height, int frameRateNum, int frameRateDen)
{
    AVFormatContext* format = nullptr;
    int error = avformat_alloc_output_context2(&format, nullptr, "vob", nullptr);
    FFormat.reset(format);
    if (error < 0 || !FFormat)
        Fail("create", error);
    constexpr int BufferSize = 32768;
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    FIo.reset(buffer ? avio_alloc_context(buffer, BufferSize, 1, this, nullptr, &WritePacket, nullptr) : nullptr);
    if (!FIo)
        av_free(buffer);
    FPacket = mpeg::NewPacket();
    if (!FIo || !FPacket)
        throw std::bad_alloc();
    FFormat->pb = FIo.get();
    // A card's encoder puts the sound near the pictures it belongs to: a picture goes out at most
    // MuxLead before it is decoded (the muxer's default lets the sound lag by 0.7 s). The stream's
    // clock starts the same MuxLead before the first picture is decoded: a later start than the
    // muxer's default (0.5 s), which a picture could not be sent that early for, and the muxer
    // would skip its clock past the first picture's decoding time to send anything.
    FFormat->max_delay = MuxLeadMicroseconds;
    av_opt_set_int(FFormat->priv_data, "preload", MuxLeadMicroseconds, 0);
    AVStream* video = avformat_new_stream(FFormat.get(), nullptr);
    AVStream* audio = avformat_new_stream(FFormat.get(), nullptr);
    if (!video || !audio)
        throw std::bad_alloc();
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_MPEG2VIDEO;
    video->codecpar->width = width;
    video->codecpar->height = height;
    // The multiplex rate follows the peak rates declared here: the highest a main-level picture
    // stream may have, whatever rate the card's encoder is set to, so that the muxer never holds
    // pictures back for want of rate (they would pile up in it and reach the reader late).
    video->codecpar->bit_rate = mpeg::MainLevelMaxBitRate;
    video->avg_frame_rate = AVRational{frameRateNum, frameRateDen};
    if (!mpeg::SetVideoBufferSize(video, mpeg::MainLevelVbvBufferBits, mpeg::MainLevelMaxBitRate))
        throw std::bad_alloc();
    video->time_base = AVRational{1, 90000};
    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_MP2;
    audio->codecpar->sample_rate = 48000;
    audio->codecpar->bit_rate = 192000;
    av_channel_layout_default(&audio->codecpar->ch_layout, 2);
    audio->time_base = AVRational{1, 90000};
    error = avformat_write_header(FFormat.get(), nullptr);
    if (error < 0)
        Fail("header", error);
    FHeaderWritten = true;
}

ProgramStreamMuxer::~ProgramStreamMuxer()
{
    if (FHeaderWritten)
        av_write_trailer(FFormat.get());
}

void ProgramStreamMuxer::Write(int stream, const std::vector<uint8_t>& data, int64_t pts, bool key)
{
    if (data.empty())
        return;
    int error = av_new_packet(FPacket.get(), static_cast<int>(data.size()));
    if (error < 0)
        Fail("packet", error);
    std::copy(data.begin(), data.end(), FPacket->data);
    FPacket->stream_index = stream;
    FPacket->pts = av_rescale_q(pts, AVRational{1, 90000}, FFormat->streams[stream]->time_base);
    FPacket->dts = FPacket->pts;
    if (key)
        FPacket->flags |= AV_PKT_FLAG_KEY;
    error = av_interleaved_write_frame(FFormat.get(), FPacket.get());
    av_packet_unref(FPacket.get());
    if (error < 0)
        Fail("write", error);
}

void ProgramStreamMuxer::WriteVideo(const std::vector<uint8_t>& picture, int64_t pts, bool key)
{
    Write(0, picture, pts, key);
}

void ProgramStreamMuxer::WriteAudio(const std::vector<uint8_t>& frame, int64_t pts)
{
    Write(1, frame, pts, true);
}

std::vector<uint8_t> ProgramStreamMuxer::TakeOutput()
{
    avio_flush(FIo.get());
    std::vector<uint8_t> out;
    out.swap(FOutput);
    return out;
}
} // namespace broadcast
