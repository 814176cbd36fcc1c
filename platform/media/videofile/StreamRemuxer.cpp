#include "media/videofile/StreamRemuxer.h"

#include "media/core/AvInput.h"
#include "media/core/QELOstrel3.h"
#include "mpeg/FfmpegHandles.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/SequenceHeader.h"
#include "mpeg/VideoBufferSize.h"

#include "com/ComPtr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media
{
namespace
{
bool EndsWith(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.rbegin(), tail.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

StreamRemuxer::StreamRemuxer(std::string path, bool transportInput)
    : FPath(std::move(path)), FTransportInput(transportInput),
      FMuxer(transportInput && EndsWith(FPath, ".ts") ? "mpegts" : "vob")
{}

StreamRemuxer::~StreamRemuxer()
{
    Close();
}

bool StreamRemuxer::Start()
{
    if (!FFile.Create(FPath))
        return false;
    FThread = std::thread([this] { Run(); });
    return true;
}

bool StreamRemuxer::Write(IUnknown* mediaObject)
{
    ComPtr<IQELMediaData> data;
    if (!mediaObject || FAILED(mediaObject->QueryInterface(IID_PPV_ARGS(&data))))
        return true; // nothing this file takes
    ComPtr<IQELAudioData> audio;
    if (SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&audio))))
        return true; // a stream carries its own sound
    BYTE* buffer = nullptr;
    LONG size = 0;
    data->get_Buffer(&buffer);
    data->get_BufferSize(&size);
    {
        std::lock_guard lock(FLock);
        if (FError)
            return false;
        if (!buffer || size <= 0 || FEnd)
            return true;
        if (FTransportInput && OnlyScrambled(buffer, static_cast<std::size_t>(size)))
        {
            FError = EACCES;
            FChunks.clear();
            FQueued = 0;
            FChanged.notify_all();
            return false;
        }
        if (FQueued + static_cast<std::size_t>(size) > QueueLimit)
            return true;
        FChunks.emplace_back(buffer, buffer + size);
        FQueued += static_cast<std::size_t>(size);
    }
    FChanged.notify_all();
    return true;
}

bool StreamRemuxer::OnlyScrambled(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t PacketSize = 188;
    if (FClearSeen)
        return false;
    for (std::size_t at = 0; at + PacketSize <= size && data[at] == 0x47; at += PacketSize)
    {
        const std::uint8_t* p = data + at;
        if (p[3] & 0xC0)
        {
            ++FScrambledPackets;
            continue;
        }
        const int adaptation = (p[3] >> 4) & 3;
        const std::size_t payload = (adaptation & 2) ? 5u + p[4] : 4u;
        if ((p[1] & 0x40) && (adaptation & 1) && payload + 3 <= PacketSize && p[payload] == 0 && p[payload + 1] == 0 &&
            p[payload + 2] == 1)
        {
            FClearSeen = true;
            return false;
        }
    }
    return FScrambledPackets >= ScrambledLimit;
}

void StreamRemuxer::MarkDiscontinuity()
{
    std::lock_guard lock(FLock);
    FGap = true;
}

int StreamRemuxer::Error() const
{
    std::lock_guard lock(FLock);
    return FError;
}

bool StreamRemuxer::InputEnded() const
{
    std::lock_guard lock(FLock);
    return FEnd && FChunks.empty();
}

void StreamRemuxer::Close()
{
    {
        std::lock_guard lock(FLock);
        FEnd = true;
    }
    FChanged.notify_all();
    if (FThread.joinable())
        FThread.join();
    FFile.Close();
}

int StreamRemuxer::ReadInput(std::uint8_t* buffer, int size)
{
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] { return !FChunks.empty() || FEnd || FError; });
    if (FChunks.empty() || FError)
        return 0;
    std::vector<std::uint8_t>& chunk = FChunks.front();
    const std::size_t count = std::min(static_cast<std::size_t>(size), chunk.size() - FChunkOffset);
    std::memcpy(buffer, chunk.data() + FChunkOffset, count);
    FChunkOffset += count;
    FQueued -= count;
    if (FChunkOffset == chunk.size())
    {
        FChunks.pop_front();
        FChunkOffset = 0;
    }
    return static_cast<int>(count);
}

void StreamRemuxer::Run()
{
    AvInput input([this](std::uint8_t* buffer, int size) { return ReadInput(buffer, size); },
                  FTransportInput ? "mpegts" : "mpeg");
    if (!input.Open(2 << 20))
        return; // no stream came: the file stays empty
    AVFormatContext* in = input.Context();
    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, FMuxer.c_str(), nullptr) < 0)
        return;
    const mpeg::OutputFormatPtr out(made);
    out.get()->pb = FFile.Io();
    out.get()->flags |= AVFMT_FLAG_CUSTOM_IO;
    std::map<int, int> map; // input stream index -> output stream index
    int videoInput = -1;
    for (unsigned i = 0; i < in->nb_streams; ++i)
    {
        const AVCodecParameters* par = in->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (par->codec_id == AV_CODEC_ID_NONE || (par->codec_type == AVMEDIA_TYPE_VIDEO && videoInput >= 0))
            continue;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && (par->width <= 0 || par->height <= 0) && InputEnded())
            return; // stopped before a whole picture came: nothing to write, the file stays empty
        AVStream* stream = avformat_new_stream(out.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, par) < 0)
            return;
        stream->codecpar->codec_tag = 0;
        stream->time_base = in->streams[i]->time_base;
        map[static_cast<int>(i)] = stream->index;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO)
        {
            videoInput = static_cast<int>(i);
            // The buffer the stream's own sequence header asks for; a main-level decoder's when
            // the reader kept no header. The packs are paced for the highest main-level rate,
            // whatever rate the recorded stream runs at.
            const auto header = mpeg::ReadSequenceHeader(par->extradata,
                                                         static_cast<std::size_t>(std::max(par->extradata_size, 0)));
            const int bits = header && header->VbvBufferBits > 0 ? header->VbvBufferBits : mpeg::MainLevelVbvBufferBits;
            if (!mpeg::SetVideoBufferSize(stream, bits, mpeg::MainLevelMaxBitRate))
                return;
        }
    }
    if (map.empty() || avformat_write_header(out.get(), nullptr) < 0)
    {
        std::lock_guard lock(FLock);
        FError = FFile.Failed() ? FFile.Error() : EIO;
        return;
    }
    FFile.Commit();

    // Output time = input time - offset (in microseconds); the offset grows over pauses.
    bool started = false;
    int64_t offset = 0;
    int64_t lastOut = 0;            // latest output time written, microseconds
    std::map<int, int64_t> lastDts; // per output stream, in its time base
    bool waitKey = videoInput >= 0;
    int64_t keyPts = AV_NOPTS_VALUE; // pictures shown before the first key frame refer to what is missing
    mpeg::PacketPtr packet = mpeg::NewPacket();
    mpeg::PacketPtr heldPicture = mpeg::NewPacket();
    if (!packet || !heldPicture)
        return;
    bool heldAny = false;
    while (input.ReadPacket(packet.get()))
    {
        const int index = packet.get()->stream_index;
        auto found = map.find(index);
        const AVRational inBase = in->streams[index]->time_base;
        if (found == map.end() || packet.get()->dts == AV_NOPTS_VALUE)
        {
            av_packet_unref(packet.get());
            continue;
        }
        const bool video = index == videoInput;
        const int64_t dtsUs = av_rescale_q(packet.get()->dts, inBase, AV_TIME_BASE_Q);
        bool gap = false;
        {
            std::lock_guard lock(FLock);
            gap = std::exchange(FGap, false);
        }
        if (gap)
            waitKey = videoInput >= 0;
        if (waitKey && (!video || !(packet.get()->flags & AV_PKT_FLAG_KEY)))
        {
            av_packet_unref(packet.get());
            continue;
        }
        if (waitKey || !started)
        {
            // A new run starts here: continue one frame after what was written.
            offset = started ? dtsUs - lastOut - 40000 : dtsUs;
            started = true;
            waitKey = false;
            keyPts = packet.get()->pts;
        }
        else if (video && keyPts != AV_NOPTS_VALUE && packet.get()->pts != AV_NOPTS_VALUE && packet.get()->pts < keyPts)
        {
            av_packet_unref(packet.get());
            continue;
        }
        AVStream* outStream = out.get()->streams[found->second];
        av_packet_rescale_ts(packet.get(), inBase, outStream->time_base);
        const int64_t shift = av_rescale_q(offset, AV_TIME_BASE_Q, outStream->time_base);
        packet.get()->dts -= shift;
        if (packet.get()->pts != AV_NOPTS_VALUE)
            packet.get()->pts -= shift;
        auto last = lastDts.find(found->second);
        // A stream joined in the middle of a PES packet can give a packet shown before it is decoded.
        if (packet.get()->dts < 0 || (last != lastDts.end() && packet.get()->dts <= last->second) ||
            (packet.get()->pts != AV_NOPTS_VALUE && packet.get()->pts < packet.get()->dts))
        {
            av_packet_unref(packet.get());
            continue; // before the start, out of order after a cut, or shown before it is decoded
        }
        lastDts[found->second] = packet.get()->dts;
        lastOut = std::max(lastOut, av_rescale_q(packet.get()->dts, outStream->time_base, AV_TIME_BASE_Q));
        packet.get()->stream_index = found->second;
        packet.get()->pos = -1;
        if (video)
        {
            // A picture goes out once the next one came: the last one read when the input
            // ends is what the reader had left over and may be cut off.
            std::swap(packet, heldPicture);
            if (!heldAny)
            {
                heldAny = true;
                continue;
            }
        }
        const int result = av_interleaved_write_frame(out.get(), packet.get());
        if (result < 0 || FFile.Failed())
        {
            std::lock_guard lock(FLock);
            FError = FFile.Failed() ? FFile.Error() : EIO;
            break;
        }
        FFile.Commit();
        if (FFile.SpaceLow())
        {
            // The disk is about to be full: end the file while its end still fits.
            std::lock_guard lock(FLock);
            FError = ENOSPC;
            break;
        }
    }
    if (!FFile.Failed())
    {
        av_write_trailer(out.get());
        FFile.Commit();
    }
    std::lock_guard lock(FLock);
    if (FFile.Failed() && !FError)
        FError = FFile.Error();
    // A failed writer takes no more input.
    if (FError)
    {
        FChunks.clear();
        FQueued = 0;
    }
}
} // namespace media
