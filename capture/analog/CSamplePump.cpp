/*
 * Wraps grabbed samples into media objects and passes them to receivers, a demultiplexer and dump
 * files. Restart opens a run and End closes it; between them Handle reads the facts of a sample
 * and picks the path by stream number and stream kind. Program stream data, compressed and
 * uncompressed pictures are stored in FPending, and the next picture sends them out with a
 * duration, while sound and transport data go on at once. The last video and audio times serve
 * both the durations and the drift checks.
 */
#include "analog/CSamplePump.h"

#include "com/ClassObjects.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/AmMediaType.h"
#include "dshow/graph/GraphErrors.h"
#include "media/core/QELDurnak3.h"

#include <cstdio>
#include <cstring>

namespace analog
{
namespace
{
constexpr double DriftLimitMs = 20000.0;
constexpr BYTE SequenceHeaderCode = 0xB3;
constexpr BYTE GroupOfPicturesCode = 0xB8;

// Packs four characters with the first in the lowest byte: "MPG2" gives 0x3247504D. The array size
// 5 makes the compiler reject a literal of another length, and the unsigned char casts keep a high
// character from spreading its sign bit.
LONG FourCC(const char (&code)[5])
{
    return static_cast<LONG>(static_cast<DWORD>(static_cast<unsigned char>(code[0])) |
                             static_cast<DWORD>(static_cast<unsigned char>(code[1])) << 8 |
                             static_cast<DWORD>(static_cast<unsigned char>(code[2])) << 16 |
                             static_cast<DWORD>(static_cast<unsigned char>(code[3])) << 24);
}

// The first position from `from` of the start code 00 00 01 code, or -1.
long FindStartCode(const BYTE* data, std::size_t length, BYTE code, std::size_t from = 0)
{
    // Adding to p instead of subtracting from length keeps the test right for fewer than 4 bytes,
    // where length - 4 would wrap. With 10 bytes the last position tried is 6.
    for (std::size_t p = from; p + 4 <= length; ++p)
        if (data[p] == 0 && data[p + 1] == 0 && data[p + 2] == 1 && data[p + 3] == code)
            return static_cast<long>(p);
    return -1;
}

template <class T>
ComPtr<T> Create(REFCLSID clsid, DWORD context)
{
    ComPtr<T> object;
    if (FAILED(CoCreateInstance(clsid, nullptr, context, IID_PPV_ARGS(&object))))
        object = nullptr;
    return object;
}

std::string Milliseconds(double ms)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
}
} // namespace

CSamplePump::CSamplePump(CaptureLog& log, std::function<void(LONG, const std::string&)> lastError,
                         std::atomic<std::uint64_t>& previewCount)
    : FLog(log), FLastError(std::move(lastError)), FPreviewCount(previewCount)
{}

// Clears what the last run left behind, above all the held picture, which would otherwise go out
// with a duration measured across two runs. FDropped is not reset and goes on counting.
void CSamplePump::Restart(const PumpTargets& targets, const PumpDump& dump)
{
    FLastVideoTime = FLastAudioTime = 0.0;
    if (targets.AudioType)
        if (const auto* wfx = dshow::FormatBlock<WAVEFORMATEX>(*targets.AudioType))
            FAudioRate = wfx->nSamplesPerSec;
    FLogCount = 0;
    FAudioCount = 0;
    FPreviewCount = 0;
    FPending = nullptr;
    FHeaderPreview = FHeaderCapture = false;
    if (dump.Write)
    {
        const LONG kind = targets.Video ? targets.Video->StreamKind() : MT_STREAM_ELEMENTARY;
        const LONG codec = targets.Video ? targets.Video->InternalCodecType() : 0;
        FDumps.Open(dump.Base, kind, codec);
    }
    else
        FDumps.Close();
}

void CSamplePump::End()
{
    // The held picture is released, not sent, as no later picture will give its duration.
    FPending = nullptr;
    FDumps.Close();
}

// Nothing here remembers an earlier report, so the drift checks report again with each sample they
// test for as long as the drift lasts.
void CSamplePump::Fail(LONG number, const char* text)
{
    FLog.WriteLog(text);
    if (FLastError)
        FLastError(number, text);
}

void CSamplePump::Drop(const char* what, HRESULT hr)
{
    ++FDropped;
    FLog.WriteLog("\tError: sample dropped: hr=0x%X (%s)\r\n", static_cast<int>(hr), what);
}

// Both texts serve as format strings: failedText must take the HRESULT and then the error text, in
// that order, and sentText must take no argument. A missing receiver gives false without being
// counted as a drop.
bool CSamplePump::Send(IQELVideoReceiver* receiver, IUnknown* object, const char* sentText, const char* failedText)
{
    if (!receiver)
        return false;
    const HRESULT hr = receiver->SendData(object);
    if (FAILED(hr))
    {
        ++FDropped;
        FLog.WriteLog(failedText, static_cast<int>(hr), dshow::ErrorText(hr).c_str());
        return false;
    }
    FLog.WriteLog(sentText);
    return true;
}

void CSamplePump::Handle(const PumpTargets& targets, LONG stream, IMediaSample* sample, DWORD sinceStartMs)
{
    const bool preview = (targets.State & DEVICE_STATE_PREVIEW) != 0;
    const bool capture = (targets.State & DEVICE_STATE_CAPTURE) != 0;
    if (!sample || (!preview && !capture))
        return;
    SampleFacts facts;
    REFERENCE_TIME start = 0, stop = 0;
    // A sample without a time counts as time 0. The integer division turns units of 100 ns into
    // whole milliseconds: 333667 becomes 33.
    if (FAILED(sample->GetTime(&start, &stop)))
        start = 0;
    facts.Time = static_cast<double>(start / 10000);
    facts.Length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    // Length 0 stands for every unusable buffer, so the code past the test for an empty sample can
    // read Data without checking it again.
    if (FAILED(sample->GetPointer(&data)) || !data || facts.Length < 0)
        facts.Length = 0;
    facts.Data = data;
    facts.Sync = sample->IsSyncPoint() == S_OK;
    facts.Discontinuity = sample->IsDiscontinuity() == S_OK;
    const bool video = stream == 1;
    const LONG kind = targets.Video ? targets.Video->StreamKind() : MT_STREAM_ELEMENTARY;

    // This must come before the new picture is wrapped: the duration needs the held picture's
    // time, and wrapping overwrites both FLastVideoTime and FPending. Transport data does not use
    // FPending, and an empty sample leaves the held picture waiting.
    if (facts.Length > 0 && kind != MT_STREAM_TRANSPORT && video)
        HandOverPending(targets, sample, facts);

    FLog.WriteLog("\r\n\tframe #%d\r\n", FLogCount++);
    FLog.WriteLog("\tbuffer size = %d\r\n", static_cast<int>(facts.Length));
    FLog.WriteLog("\tsample getting current time = %d\r\n", static_cast<int>(sinceStartMs));
    if (facts.Length == 0)
        return; // nothing to wrap

    if (!video)
    {
        Audio(targets, facts);
        return;
    }
    switch (kind)
    {
    case MT_STREAM_TRANSPORT:
        TransportStream(targets, facts);
        return;
    case MT_STREAM_PROGRAM:
        ProgramStream(facts);
        return;
    default:
        if (kind == MT_STREAM_ELEMENTARY && targets.Video &&
            targets.Video->InternalCodecType() == QEL_CODEC_UNCOMPRESSED)
            Uncompressed(targets, facts);
        else
            Compressed(targets, facts);
        break;
    }
    // Checks for pictures running ahead of the sound; Audio checks the other direction. Until a
    // sound sample has been counted there is nothing to compare, so a device without sound raises
    // no error here. With pictures at 25000 ms and sound at 4000 ms, the 21000 ms between them
    // report -4.
    if (FLastVideoTime - FLastAudioTime > DriftLimitMs && FAudioCount > 0)
        Fail(-4, "\tError: Large video-audio unsync!\r\n");
}

void CSamplePump::HandOverPending(const PumpTargets& targets, IMediaSample* sample, const SampleFacts& facts)
{
    if (!FPending)
        FLog.WriteLog("\tpVideoData = NULL\r\n");
    if (facts.Discontinuity)
        FLog.WriteLog("\tpMS->IsDiscontinuity() = S_OK\r\n");
    if (!FPending)
    {
        FLastVideoTime = 0.0;
        return;
    }
    ComPtr<IQELMediaData> pending = std::move(FPending);
    AM_MEDIA_TYPE* changed = nullptr;
    // S_FALSE means that the media type has not changed. Any other answer, an error included,
    // discards the held picture without adding to FDropped; a type that was returned belongs to
    // the caller and has to be freed.
    if (sample->GetMediaType(&changed) != S_FALSE)
    {
        // The last picture of the old media type is dropped.
        if (changed)
            DeleteMediaType(changed);
        return;
    }
    // A held picture at 1000 ms followed by one at 1040 ms lasts 40 ms. Equal or backward times
    // give 0 rather than a negative duration.
    const double duration = facts.Time - FLastVideoTime;
    pending->set_Duration(duration > 0.001 ? duration : 0.0);
    // Preview and capture get the same object. The count goes up only when the preview receiver
    // accepted it, and ChooseSequenceHeader relies on that.
    if (targets.State & DEVICE_STATE_PREVIEW)
        if (Send(targets.Preview, pending, "\tVideoReceiverPreview->SendData (video)\r\n",
                 "\tError: VideoReceiverPreview->SendData (video): hr=0x%X - %s\r\n"))
            ++FPreviewCount;
    if (targets.State & DEVICE_STATE_CAPTURE)
        Send(targets.Capture, pending, "\tVideoReceiverCapture->SendData (video)\r\n",
             "\tError: VideoReceiverCapture->SendData (video): hr=0x%X - %s\r\n");
}

void CSamplePump::TransportStream(const PumpTargets& targets, const SampleFacts& facts)
{
    ComPtr<IQELMediaData> data = Create<IQELMediaData>(CLSID_CQELMediaData, CLSCTX_ALL);
    BYTE* buffer = nullptr;
    HRESULT hr = data ? data->AllocateBuffer(facts.Length) : E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = data->get_Buffer(&buffer);
    if (FAILED(hr) || !buffer)
    {
        Drop("transport stream", hr);
        return;
    }
    std::memcpy(buffer, facts.Data, static_cast<std::size_t>(facts.Length));
    if (targets.Demuxer)
    {
        targets.Demuxer->SendData(data);
        FLog.WriteLog("\tTSDemuxer->raw_SendData\r\n");
    }
    if (targets.State & DEVICE_STATE_PREVIEW)
        ++FPreviewCount;
    FDumps.Write(DumpFiles::Ts, facts.Data, static_cast<std::size_t>(facts.Length));
}

void CSamplePump::ProgramStream(const SampleFacts& facts)
{
    ComPtr<IQELMediaData> data = Create<IQELMediaData>(CLSID_CQELMediaData, CLSCTX_ALL);
    BYTE* buffer = nullptr;
    HRESULT hr = data ? data->AllocateBuffer(facts.Length) : E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = data->get_Buffer(&buffer);
    if (FAILED(hr) || !buffer)
    {
        Drop("program stream", hr);
        return;
    }
    // The bytes are copied because the object waits in FPending after the grabber has been told
    // that the sample is done.
    std::memcpy(buffer, facts.Data, static_cast<std::size_t>(facts.Length));
    data->set_TimeStamp(facts.Time);
    data->set_IsDiscontinuity(facts.Discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
    FLastVideoTime = facts.Time;
    FPending = data;
    FDumps.Write(DumpFiles::Mpg, facts.Data, static_cast<std::size_t>(facts.Length));
}

void CSamplePump::Uncompressed(const PumpTargets& targets, const SampleFacts& facts)
{
    ComPtr<IQELUncompressedVideoFrame> frame = Create<IQELUncompressedVideoFrame>(CLSID_CQELUncompressedVideoFrame,
                                                                                  CLSCTX_INPROC_SERVER);
    if (!frame || !targets.VideoFormat)
    {
        Drop("uncompressed picture", E_OUTOFMEMORY);
        return;
    }
    LONG width = 0, height = 0, colorSpace = 0, aspectX = 0, aspectY = 0;
    targets.VideoFormat->get_Width(&width);
    targets.VideoFormat->get_Height(&height);
    targets.VideoFormat->get_ColorSpace(&colorSpace);
    targets.VideoFormat->get_AspectRatioX(&aspectX);
    targets.VideoFormat->get_AspectRatioY(&aspectY);
    frame->set_Width(width);
    frame->set_Height(height);
    frame->set_ColorSpace(colorSpace);
    frame->set_AspectRatioX(aspectX);
    frame->set_AspectRatioY(aspectY);
    frame->set_Interlaced(targets.Deinterlace ? VARIANT_TRUE : VARIANT_FALSE);
    HRESULT hr = frame->SetDefaultStrides();
    if (SUCCEEDED(hr))
        hr = frame->AllocateBuffer(-1);
    LONG size = 0;
    BYTE* buffer = nullptr;
    if (SUCCEEDED(hr))
        hr = frame->get_BufferSize(&size);
    if (SUCCEEDED(hr))
        hr = frame->get_Buffer(&buffer);
    if (FAILED(hr) || !buffer)
    {
        Drop("uncompressed picture", hr);
        return;
    }
    if (size >= facts.Length)
    {
        const auto length = static_cast<std::size_t>(facts.Length);
        // targets.Video is not tested here because Handle takes this path only when it is set.
        // Bytes 10 20 30 40 come out as 20 10 40 30.
        if (targets.Video->ColorSpace() == QEL_CS_UYVY)
        {
            // U Y0 V Y1 becomes Y0 U Y1 V (YUY2) while copying.
            std::size_t i = 0;
            for (; i + 4 <= length; i += 4)
            {
                buffer[i] = facts.Data[i + 1];
                buffer[i + 1] = facts.Data[i];
                buffer[i + 2] = facts.Data[i + 3];
                buffer[i + 3] = facts.Data[i + 2];
            }
            // Copies the 0 to 3 bytes left after the last full group: of 10 bytes, 8 are swapped
            // and 2 copied as they are.
            std::memcpy(buffer + i, facts.Data + i, length - i);
        }
        else
            std::memcpy(buffer, facts.Data, length);
    }
    frame->set_TimeStamp(facts.Time);
    frame->set_IsDiscontinuity(facts.Discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
    FLastVideoTime = facts.Time;
    FPending = frame;
    FDumps.Write(DumpFiles::VRaw, facts.Data, static_cast<std::size_t>(facts.Length));
}

// Besides filling the three references, this can refresh the header store in targets.Video. The
// references are cleared first, so an early return means no header: that is the case for a handler
// other than MPG2 or MPG1, for fewer than 5 bytes, or without a description.
void CSamplePump::ChooseSequenceHeader(const PumpTargets& targets, const SampleFacts& facts, const BYTE*& header,
                                       std::size_t& length, std::size_t& offset)
{
    header = nullptr;
    length = offset = 0;
    LONG fourcc = 0;
    if (targets.VideoFormat)
        targets.VideoFormat->get_fccHandler(&fourcc);
    if ((fourcc != FourCC("MPG2") && fourcc != FourCC("MPG1")) || facts.Length < 5 || !targets.Video)
        return;
    const auto size = static_cast<std::size_t>(facts.Length);
    MTConverter& store = *targets.Video;
    if (!FPending)
    {
        // The first picture of a run: the header found in the stream, when it fits the store.
        for (long p = FindStartCode(facts.Data, size, SequenceHeaderCode); p >= 0;
             p = FindStartCode(facts.Data, size, SequenceHeaderCode, static_cast<std::size_t>(p) + 1))
        {
            // The header is taken to run from its start code up to the next group code: with p at
            // 0 and q at 12, 12 bytes are stored. A start code with no group code after it is
            // passed over.
            const long q = FindStartCode(facts.Data, size, GroupOfPicturesCode, static_cast<std::size_t>(p) + 1);
            if (q < 0)
                continue;
            const auto found = static_cast<std::size_t>(q - p);
            if (found <= MTConverter::SequenceHeaderStore)
            {
                store.SetSequenceHeader(facts.Data + p, found);
                header = store.SequenceHeader();
                length = store.SequenceHeaderLength();
                offset = 0;
            }
            else
                FLog.WriteLog("\tSequence header of %d bytes skipped\r\n", static_cast<int>(found));
            break;
        }
    }
    const long gop = FindStartCode(facts.Data, size, GroupOfPicturesCode);
    if (targets.State & DEVICE_STATE_PREVIEW)
    {
        // The header goes in front of the group code, once per preview: the flag blocks repeats
        // and is cleared when a call finds the preview bit off. The count must be above 0, so an
        // earlier picture has already reached the preview.
        if (facts.Sync && !FHeaderPreview && FPreviewCount != 0 && gop >= 0 && store.SequenceHeaderLength() > 0)
        {
            header = store.SequenceHeader();
            length = store.SequenceHeaderLength();
            offset = static_cast<std::size_t>(gop);
            FHeaderPreview = true;
        }
    }
    else
        FHeaderPreview = false;
    if (targets.State & DEVICE_STATE_CAPTURE)
    {
        // Capture does not ask for an earlier picture. When both blocks choose, they choose the
        // same header and place, so the frame holds it once.
        if (facts.Sync && !FHeaderCapture && gop >= 0 && store.SequenceHeaderLength() > 0)
        {
            header = store.SequenceHeader();
            length = store.SequenceHeaderLength();
            offset = static_cast<std::size_t>(gop);
            FHeaderCapture = true;
        }
    }
    else
        FHeaderCapture = false;
}

void CSamplePump::Compressed(const PumpTargets& targets, const SampleFacts& facts)
{
    const BYTE* header = nullptr;
    std::size_t headerLength = 0, offset = 0;
    ChooseSequenceHeader(targets, facts, header, headerLength, offset);
    ComPtr<IQELCompressedVideoFrame> frame = Create<IQELCompressedVideoFrame>(CLSID_CQELCompressedVideoFrame,
                                                                              CLSCTX_INPROC_SERVER);
    const auto length = static_cast<std::size_t>(facts.Length);
    const auto total = static_cast<LONG>(length + headerLength);
    HRESULT hr = frame ? frame->AllocateBuffer(total) : E_OUTOFMEMORY;
    LONG size = 0;
    BYTE* buffer = nullptr;
    if (SUCCEEDED(hr))
        hr = frame->get_BufferSize(&size);
    if (SUCCEEDED(hr))
        hr = frame->get_Buffer(&buffer);
    // The copies below write exactly total bytes, so a buffer of any other size is refused.
    if (FAILED(hr) || !buffer || size != total)
    {
        Drop("compressed picture", FAILED(hr) ? hr : E_OUTOFMEMORY);
        return;
    }
    // Splits the sample at offset and puts the header between the parts. With 1000 bytes, a
    // 12-byte header and offset 40, the frame gets 40 bytes, the 12 of the header, then the
    // remaining 960, 1012 in all. Without a header the offset is 0 and the last copy moves the
    // whole sample.
    std::memcpy(buffer, facts.Data, offset);
    if (headerLength)
        std::memcpy(buffer + offset, header, headerLength);
    std::memcpy(buffer + offset + headerLength, facts.Data + offset, length - offset);
    frame->set_FrameType(facts.Sync ? 1 : 0);
    frame->set_TimeStamp(facts.Time);
    LONG fourcc = 0;
    if (targets.VideoFormat)
        targets.VideoFormat->get_fccHandler(&fourcc);
    frame->set_fccHandler(fourcc);
    frame->set_IsDiscontinuity(facts.Discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
    FLastVideoTime = facts.Time;
    FPending = frame;
    const LONG kind = targets.Video ? targets.Video->StreamKind() : MT_STREAM_ELEMENTARY;
    FDumps.Write(kind == MT_STREAM_DV ? DumpFiles::Dv : DumpFiles::Mpg, facts.Data, length);
}

void CSamplePump::Audio(const PumpTargets& targets, const SampleFacts& facts)
{
    const auto length = static_cast<std::size_t>(facts.Length);
    // Written before any check, so sound that cannot be wrapped still goes to the dump.
    FDumps.Write(DumpFiles::ARaw, facts.Data, length);
    const WAVEFORMATEX* wfx = targets.AudioType ? dshow::FormatBlock<WAVEFORMATEX>(*targets.AudioType) : nullptr;
    ComPtr<IQELAudioData> audio;
    if (!wfx)
        Drop("sound without a sound format", E_UNEXPECTED);
    else
    {
        audio = Create<IQELAudioData>(CLSID_CQELAudioData, CLSCTX_INPROC_SERVER);
        BYTE* buffer = nullptr;
        HRESULT hr = audio ? audio->AllocateBuffer(static_cast<LONG>(length + sizeof(WAVEFORMATEX))) : E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
            hr = audio->get_Buffer(&buffer);
        if (FAILED(hr) || !buffer)
        {
            Drop("sound", FAILED(hr) ? hr : E_OUTOFMEMORY);
            audio = nullptr;
        }
        else
        {
            WAVEFORMATEX header = *wfx;
            header.nSamplesPerSec = FAudioRate;
            std::memcpy(buffer, &header, sizeof header);
            std::memcpy(buffer + sizeof header, facts.Data, length);
            // No duration from a header that would divide by zero.
            const double bytesPerSecond = static_cast<double>(header.nChannels) * (header.wBitsPerSample / 8) *
                                          static_cast<double>(FAudioRate);
            // Two channels of 16 bits at 48000 Hz make 192000 bytes per second, so 19200 bytes
            // last 100 ms. Fewer than 8 bits per sample divide down to 0 and set no duration.
            if (bytesPerSecond > 0)
                audio->set_Duration(static_cast<double>(length) * 1000.0 / bytesPerSecond);
            audio->set_ChannelsMask(3);
        }
    }
    if (audio)
    {
        VARIANT_BOOL hasDuration = VARIANT_FALSE;
        double duration = 0.0;
        // This duration goes to the log only. The time since the last sound stands in when the
        // object has none, so FLastAudioTime must be updated after it is worked out.
        audio->get_IsDurationExist(&hasDuration);
        if (hasDuration)
            audio->get_Duration(&duration);
        else if (facts.Time - FLastAudioTime > 0.001)
            duration = facts.Time - FLastAudioTime;
        FLog.WriteLog("\taudio duration = %s\r\n", Milliseconds(duration).c_str());
        FLastAudioTime = facts.Time;
        audio->set_TimeStamp(facts.Time);
        FLog.WriteLog("\taudioTimeStamp = %s\r\n", Milliseconds(facts.Time).c_str());
        audio->set_IsDiscontinuity(facts.Discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
        if (targets.State & DEVICE_STATE_PREVIEW)
            Send(targets.Preview, audio, "\tVideoReceiverPreview->SendData (audio)\r\n",
                 "\tError: VideoReceiverPreview->SendData (audio): hr=0x%X - %s\r\n");
        if (targets.State & DEVICE_STATE_CAPTURE)
            Send(targets.Capture, audio, "\tVideoReceiverCapture->SendData (audio)\r\n",
                 "\tError: VideoReceiverCapture->SendData (audio): hr=0x%X - %s\r\n");
    }
    if (FLastAudioTime - FLastVideoTime > DriftLimitMs)
        Fail(-4, "\tError: Large audio-video unsync!\r\n");
    // Sound that could not be wrapped is counted as well; any count above 0 turns on the drift
    // check in Handle.
    ++FAudioCount;
}
} // namespace analog
