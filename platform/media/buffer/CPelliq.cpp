/*
 * Takes media samples from a sender or a demultiplexer output, works out the stream's formats and
 * hands the samples to one reader. SendData and the demultiplexer route both end in Take, which
 * looks for formats and then calls Accept; Accept numbers the sample and gives it either to FQueue
 * or, while a time shift records, to that recording instead. ReadData drains the queue and notes
 * the serial it reached, from which Accept later tells a starting recording how much the reader
 * already had. FLock guards the shared state, FQueue has its own lock, and samples are taken only
 * between Start and Stop.
 */
#include "media/buffer/CPelliq.h"

#include "com/ObjectMap.h"
#include "media/buffer/MediaSerializer.h"
#include "media/core/CQELAudioFormat.h"
#include "media/core/CQELVideoFormat.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELDurnak3.h"
#include "media/core/QELOstrel3.h"
#include "media/core/StreamProbe.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "mpeg/SequenceHeader.h"
#include "win/Clock.h"

#include <cstring>
#include <utility>

QEL_OBJECT_ENTRY_AUTO(CLSID_CPelliq, CPelliq);

void CPelliq::FinalRelease()
{
    // The route goes first, because a packet arriving through the inlet would reach Accept, which
    // uses FTimeShift.
    DetachDemuxOutput();
    if (FTimeShift)
    {
        FTimeShift->Stop();
        FTimeShift->Release();
        FTimeShift = nullptr;
    }
}

HRESULT CPelliq::get_videoFormat(IUnknown** format)
{
    if (!format)
        return E_POINTER;
    std::lock_guard lock(FLock);
    return (FFoundVideo ? FFoundVideo : FVideoFormat.Value()).CopyTo(format);
}

HRESULT CPelliq::get_audioFormat(IUnknown** format)
{
    if (!format)
        return E_POINTER;
    std::lock_guard lock(FLock);
    return (FFoundAudio ? FFoundAudio : FAudioFormat.Value()).CopyTo(format);
}

HRESULT CPelliq::get_maxBufferSize(ULONG* bytes)
{
    return com::Out(bytes, FQueue.MaxBytes());
}

HRESULT CPelliq::put_maxBufferSize(ULONG bytes)
{
    // Zero is refused and leaves the limits alone. SetLimits takes both values, so each setter
    // passes the other one back as it was; the secondary size may be zero.
    if (bytes == 0)
        return E_INVALIDARG;
    FQueue.SetLimits(bytes, FQueue.TrimBytes());
    return S_OK;
}

HRESULT CPelliq::get_secondaryBufferSize(ULONG* bytes)
{
    return com::Out(bytes, FQueue.TrimBytes());
}

HRESULT CPelliq::put_secondaryBufferSize(ULONG bytes)
{
    FQueue.SetLimits(FQueue.MaxBytes(), bytes);
    return S_OK;
}

HRESULT CPelliq::get_formatReady(VARIANT_BOOL* ready)
{
    return com::Out(ready, FFormatReady.load());
}

HRESULT CPelliq::SendData(IUnknown* mediaObject)
{
    if (!mediaObject)
        return E_POINTER;
    if (!FStarted)
        return S_OK; // a stopped buffer takes nothing
    ComPtr<IQELMediaData> data;
    if (FAILED(mediaObject->QueryInterface(IID_PPV_ARGS(&data))))
        return E_NOINTERFACE;
    Take(mediaObject, data.Get(), true);
    return S_OK;
}

void CPelliq::Take(IUnknown* mediaObject, IQELMediaData* data, bool playable)
{
    LONG size = 0;
    BYTE* buffer = nullptr;
    double stamp = 0.0;
    data->get_BufferSize(&size);
    data->get_Buffer(&buffer);
    data->get_TimeStamp(&stamp);
    ComPtr<IQELAudioData> audio;
    const bool isAudio = SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&audio)));
    // Audio goes to detection even when the format is ready, since readiness can come from a video
    // frame alone and sound may follow later. DetectFromAudio returns early once it has a format.
    if (!FFormatReady || isAudio)
    {
        if (isAudio)
            DetectFromAudio(audio);
        else
        {
            LONG kind = 0;
            get_streamType(&kind);
            // Program and transport streams arrive as slices that may hold no whole header, so
            // their bytes are collected; for the other types each object is looked at by itself.
            if (kind == QEL_STREAM_PROGRAM || kind == QEL_STREAM_TRANSPORT)
                DetectFromBytes(buffer, static_cast<std::size_t>(size));
            else
                DetectFromFrame(mediaObject);
        }
    }
    // Detection comes before this call, so a reader that gets the sample can already ask for a
    // format found in it.
    Accept(mediaObject, isAudio, static_cast<std::size_t>(size), stamp, playable);
}

void CPelliq::Accept(IUnknown* mediaObject, bool audio, std::size_t bytes, double timeStamp, bool playable)
{
    media::QueuedSample sample;
    sample.Object = mediaObject;
    sample.Bytes = bytes;
    sample.TimeStamp = timeStamp;
    sample.Audio = audio;
    // Ages in the history and the bit rate go by this arrival tick, not by the sample's own time
    // stamp.
    sample.Arrived = GetTickCount64();
    sample.EntryPoint = media::IsEntryPoint(mediaObject);
    sample.Discontinuity = media::IsDiscontinuity(mediaObject);
    sample.Playable = playable;
    CUVideoTimeShift* timeShift = nullptr;
    bool recording = false;
    std::deque<media::QueuedSample> earlier;
    std::uint64_t readSerial = 0;
    {
        std::lock_guard lock(FLock);
        // Serials start at 1 and are given under the lock, so the history stays in rising order
        // and a FReadSerial of 0 means that nothing was read.
        sample.Serial = FNextSerial++;
        // A count of zero marks a new measurement, begun by Start or Clear. A sample of zero bytes
        // leaves it at zero, so the next sample sets the start tick again.
        if (FRateBytes == 0)
            FRateStartTick = sample.Arrived;
        FRateBytes += bytes;
        // The first sample after a start does not follow on from what came before the stop.
        if (std::exchange(FRestarted, false))
            sample.Discontinuity = true;
        // The plain pointer is used after the lock is left without a reference of its own: once
        // created, the object is released only in FinalRelease.
        timeShift = FTimeShift;
        recording = timeShift && timeShift->IsStarted();
        if (recording)
        {
            // The history is used only if it reaches close to the present: with its last sample at
            // tick 10000, one arriving at 16000 is 6000 ms later, over the 5000 allowed, and the
            // recording starts without it. It is emptied either way, so the samples that follow
            // are recorded without repeating it.
            if (!FHistory.empty() && sample.Arrived - FHistory.back().Arrived <= HistoryKeptMs)
                earlier.swap(FHistory);
            FHistory.clear();
            readSerial = FReadSerial;
        }
        else if (timeShift)
            KeepHistory(sample);
    }
    // While the time shift records, its object is what the player reads: the queue would only
    // pile up what no one takes. It begins with what came shortly before.
    if (recording)
    {
        if (!earlier.empty())
        {
            // Counts the leading samples the live reader already had. With serials 41 to 50 in the
            // history and 47 read last, played is 7 and the recording's reader has 48 to 50 still
            // ahead.
            std::size_t played = 0;
            while (played < earlier.size() && earlier[played].Serial <= readSerial)
                ++played;
            timeShift->RecordEarlier(earlier, played);
        }
        timeShift->Record(mediaObject, audio, sample.Discontinuity, sample.EntryPoint);
        return;
    }
    FQueue.Push(std::move(sample));
}

void CPelliq::KeepHistory(const media::QueuedSample& sample)
{
    // The new sample goes in first, so ages are measured against the newest entry. With entry
    // points at 0, 1000 and 2000 ms and this sample at 2600, the one at 2000 is only 600 ms old,
    // so the cut falls at 1000, which leaves 1600 ms.
    FHistory.push_back(sample);
    // From the newest picture group start that leaves at least HistoryMs.
    for (std::size_t i = FHistory.size(); i-- > 1;)
        if (FHistory[i].EntryPoint && sample.Arrived - FHistory[i].Arrived >= HistoryMs)
        {
            FHistory.erase(FHistory.begin(), FHistory.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // Caps the age when no entry point was old enough to cut at; the history may then begin inside
    // a picture group. The sample just added stays in any case.
    while (FHistory.size() > 1 && sample.Arrived - FHistory.front().Arrived > HistoryKeptMs)
        FHistory.pop_front();
}

void CPelliq::DetectFromBytes(const BYTE* data, std::size_t size)
{
    std::vector<BYTE> bytes;
    bool transport = false;
    {
        std::lock_guard lock(FLock);
        if (FProbeDone || !data)
            return;
        FProbeBytes.insert(FProbeBytes.end(), data, data + size);
        // Probe at 256 KiB and then each time the collected bytes doubled.
        if (FProbeBytes.size() < FNextProbe)
            return;
        // A chunk can overshoot the mark, so the next one is twice the real size: a probe at 300
        // KiB is followed by one at 600 KiB or later. Probing a copy lets the lock go while the
        // bytes are parsed.
        FNextProbe = FProbeBytes.size() * 2;
        bytes = FProbeBytes;
        transport = FStreamType == QEL_STREAM_TRANSPORT;
    }
    media::ProbedFormat found;
    const bool ok = media::ProbeStream(bytes, transport, found) && found.HasVideo == true;
    // Sound without video is believed only from 1 MiB on, a quarter of ProbeLimit, because the
    // video may just not have shown up yet.
    const bool audioOnly = !found.HasVideo && found.HasAudio && bytes.size() >= ProbeLimit / 4;
    if (ok || audioOnly)
    {
        // Must be called without FLock: SetFoundVideo locks it itself, and a std::mutex cannot be
        // taken twice by one thread.
        if (found.HasVideo)
            SetFoundVideo(found.Width, found.Height, found.AspectX, found.AspectY, found.FrameRate, 0,
                          found.VideoCodecType, found.VideoFourCC, found.VideoBitrate);
        if (found.HasAudio)
        {
            ComObject<CQELAudioFormat>* format = nullptr;
            ComObject<CQELAudioFormat>::CreateInstance(&format);
            ComPtr<IUnknown> keep(format->GetUnknown());
            format->set_FormatTag(found.FormatTag);
            format->set_SampleRate(found.SampleRate);
            format->set_Channels(found.Channels);
            format->set_Bitrate(found.AudioBitrate);
            format->set_SampleSize(16);
            format->set_ChannelsMask(found.Channels == 2 ? 3 : 1);
            std::lock_guard lock(FLock);
            FFoundAudio = keep;
        }
    }
    std::lock_guard lock(FLock);
    // After a result or at the limit the probing ends for good, until Clear. At the limit without
    // a result FFormatReady stays false and later bytes are ignored.
    if (ok || audioOnly || FProbeBytes.size() >= ProbeLimit)
    {
        FProbeDone = true;
        FProbeBytes.clear();
        // clear() alone would keep the capacity, which can be megabytes by now.
        FProbeBytes.shrink_to_fit();
        FFormatReady = ok || audioOnly;
    }
}

void CPelliq::DetectFromFrame(IUnknown* mediaObject)
{
    ComPtr<IQELUncompressedVideoFrame> frame;
    ComPtr<IQELCompressedVideoFrame> compressed;
    if (SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&frame))))
    {
        LONG width = 0, height = 0, ax = 0, ay = 0, space = 0;
        double duration = 0.0;
        frame->get_Width(&width);
        frame->get_Height(&height);
        frame->get_AspectRatioX(&ax);
        frame->get_AspectRatioY(&ay);
        frame->get_ColorSpace(&space);
        frame->get_Duration(&duration);
        // The duration is in milliseconds, so 40 gives 25 frames per second; an unknown duration
        // gives a rate of 0 instead of a division by zero.
        SetFoundVideo(width, height, ax, ay, duration > 0 ? 1000.0 / duration : 0.0, space, QEL_CODEC_UNCOMPRESSED, 0,
                      0);
    }
    else if (SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&compressed))))
    {
        LONG fourcc = 0;
        compressed->get_fccHandler(&fourcc);
        BYTE* buffer = nullptr;
        LONG size = 0;
        compressed->get_Buffer(&buffer);
        compressed->get_BufferSize(&size);
        // A frame without a sequence header sets nothing, and since FFormatReady is still false,
        // Take tries again with the next one. A negative size counts as empty.
        if (const auto header = mpeg::ReadSequenceHeader(buffer, size > 0 ? static_cast<std::size_t>(size) : 0))
            SetFoundVideo(header->Width, header->Height, header->AspectX, header->AspectY, header->FrameRate, 0,
                          fourcc == QelFourCC("MPG2") ? QEL_CODEC_MPEG2 : 0, fourcc, 0);
    }
}

void CPelliq::DetectFromAudio(IQELAudioData* audio)
{
    {
        std::lock_guard lock(FLock);
        if (FFoundAudio)
            return;
    }
    BYTE* buffer = nullptr;
    LONG size = 0;
    audio->get_Buffer(&buffer);
    audio->get_BufferSize(&size);
    // The buffer is expected to begin with a QELWaveFormat. A shorter one leaves the format open
    // for the next audio object.
    if (!buffer || size < static_cast<LONG>(sizeof(QELWaveFormat)))
        return;
    ComObject<CQELAudioFormat>* format = nullptr;
    if (FAILED(ComObject<CQELAudioFormat>::CreateInstance(&format)))
        return;
    ComPtr<IUnknown> keep(format->GetUnknown());
    format->SetFormatHeader(buffer, sizeof(QELWaveFormat));
    LONG mask = 0;
    audio->get_ChannelsMask(&mask);
    format->set_ChannelsMask(mask);
    std::lock_guard lock(FLock);
    // FFormatReady is not touched here, so an audio object alone does not make the format ready.
    FFoundAudio = keep;
}

void CPelliq::SetFoundVideo(LONG width, LONG height, LONG aspectX, LONG aspectY, double frameRate, LONG colorSpace,
                            LONG codecType, LONG fourcc, LONG bitrate)
{
    ComObject<CQELVideoFormat>* format = nullptr;
    if (FAILED(ComObject<CQELVideoFormat>::CreateInstance(&format)))
        return;
    // The object is filled completely before it is stored under the lock, so get_videoFormat
    // cannot hand out a half-filled one.
    ComPtr<IUnknown> keep(format->GetUnknown());
    format->set_Width(width);
    format->set_Height(height);
    format->set_AspectRatioX(aspectX);
    format->set_AspectRatioY(aspectY);
    format->set_FrameRate(frameRate);
    format->set_ColorSpace(colorSpace);
    format->set_InternalCodecType(codecType);
    format->set_fccHandler(fourcc);
    format->set_Bitrate(bitrate);
    std::lock_guard lock(FLock);
    FFoundVideo = keep;
    // Raised after the format is stored, because get_formatReady reads the flag without the lock:
    // whoever sees it set finds the format in place.
    FFormatReady = true;
}

// Forgets the stream but not the settings: the stream type, the formats put and the queue limits
// stay. Detection starts over with the next sample.
HRESULT CPelliq::Clear()
{
    FQueue.Clear();
    {
        std::lock_guard lock(FLock);
        FProbeBytes.clear();
        FProbeDone = false;
        FNextProbe = 256u << 10;
        FFoundVideo = nullptr;
        FFoundAudio = nullptr;
        FFormatReady = false;
        // The generation is raised below already; with this false, a discontinuity on the first
        // new sample does not raise it again in ReadData.
        FHandedOut = false;
        FHistory.clear(); // another channel or input
        FRateBytes = 0;
        ++FGeneration;
    }
    // Comes after the reset, so a reader that goes on from here finds the new generation.
    FQueue.Wake();
    return S_OK;
}

HRESULT CPelliq::Start(VARIANT_BOOL* success)
{
    if (!success)
        return E_POINTER;
    {
        std::lock_guard lock(FLock);
        // Also done for a buffer that is already running: the time stamps of demultiplexer packets
        // and the bit rate begin anew, while the queued samples stay.
        FStartTick = GetTickCount64();
        FRateBytes = 0;
    }
    // A buffer that starts again (a preview after a time shift, after a stop) begins with the
    // present: what it held from before is no live picture any more.
    if (!FStarted.exchange(true))
    {
        FQueue.Clear();
        std::lock_guard lock(FLock);
        // Accept marks the first sample after this as a discontinuity, through FRestarted; with
        // nothing handed out yet, ReadData keeps the generation for it.
        FHandedOut = false;
        FRestarted = true;
    }
    *success = VARIANT_TRUE;
    return S_OK;
}

HRESULT CPelliq::Stop()
{
    // What is queued stays readable until the next Start clears it, and a demultiplexer route
    // stays attached with its packets dropped.
    FStarted = false;
    FQueue.Wake();
    return S_OK;
}

HRESULT CPelliq::GetAdditionalParam(BSTR name, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    const std::string key = com::BstrToString(name);
    if (key == "GetUVideoTimeShift")
    {
        std::lock_guard lock(FLock);
        // Made on the first request and kept until FinalRelease. From then on Accept also keeps a
        // history while nothing records.
        if (!FTimeShift)
        {
            if (FAILED(ComObject<CUVideoTimeShift>::CreateInstance(&FTimeShift)))
                return E_OUTOFMEMORY;
            FTimeShift->AddRef();
        }
        // Set on each request, since a format may have been found after the object was made.
        FTimeShift->SetFallbackFormats(FFoundVideo ? FFoundVideo : FVideoFormat.Value(),
                                       FFoundAudio ? FFoundAudio : FAudioFormat.Value());
        VariantClear(value);
        value->vt = VT_UNKNOWN;
        value->punkVal = static_cast<IUVideoTimeShift*>(FTimeShift);
        // This reference belongs to the caller, apart from the one the buffer holds.
        value->punkVal->AddRef();
        return S_OK;
    }
    if (key == "BitRate")
    {
        // What the buffer took (and its time shift recorded) per second since the first sample
        // after the last Start or Clear, on the clock the time shift keeps its length by; 0 for
        // the first second.
        std::lock_guard lock(FLock);
        const unsigned long long span = FRateBytes > 0 ? GetTickCount64() - FRateStartTick : 0;
        VariantClear(value);
        value->vt = VT_I4;
        // Bytes times 8 bits times 1000 ms, over the span: 500000 bytes in 2000 ms give 2000000
        // bits per second.
        value->lVal = span >= MinRateSpanMs
                          ? static_cast<LONG>(static_cast<double>(FRateBytes) * 8000.0 / static_cast<double>(span))
                          : 0;
        return S_OK;
    }
    if (key == "DroppedCount" || key == "QueuedBytes")
    {
        VariantClear(value);
        value->vt = VT_UI8;
        value->ullVal = key == "DroppedCount" ? FQueue.DroppedCount() : FQueue.QueuedBytes();
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT CPelliq::AttachDemuxOutput(IUnknown* output, VARIANT_BOOL audioOnly)
{
    ComPtr<ITSDemuxerOutput> demuxOutput;
    if (!output || FAILED(output->QueryInterface(IID_PPV_ARGS(&demuxOutput))))
        return E_NOINTERFACE;
    {
        std::lock_guard lock(FLock);
        // Makes Take collect and probe the chunks as a transport stream.
        FStreamType = QEL_STREAM_TRANSPORT;
    }
    // The inlet reaches this buffer only until FinalRelease cuts it.
    auto inlet = std::make_shared<media::DemuxInlet>(
        [this](const std::uint8_t* data, std::size_t size, bool playable) {
            if (!FStarted)
                return;
            // The stamp is the time since Start in milliseconds, not one from the packets. The
            // lock is left again before Take, which locks it too.
            double stamp = 0.0;
            {
                std::lock_guard lock(FLock);
                stamp = static_cast<double>(GetTickCount64() - FStartTick);
            }
            if (ComPtr<IQELMediaData> chunk = media::NewMediaData(data, size, stamp))
                Take(chunk.Get(), chunk.Get(), playable);
        },
        audioOnly != VARIANT_FALSE);
    // The output taken before stops feeding the buffer first: an output stays routed for as long
    // as it is referenced, and two would hand the buffer every packet twice.
    DetachDemuxOutput();
    // The sink shares ownership of the inlet, so the inlet outlives FInlet for as long as the
    // output keeps the sink.
    const HRESULT hr = demuxOutput->SetPacketSink(
        [inlet](const BYTE* packets, std::size_t bytes) { inlet->OnPackets(packets, bytes); });
    if (FAILED(hr))
    {
        // The former route is gone by now, so after a failure the buffer has no feed until another
        // attach.
        inlet->Cut();
        return hr;
    }
    std::shared_ptr<media::DemuxInlet> earlierInlet;
    ComPtr<ITSDemuxerOutput> earlierOutput;
    {
        std::lock_guard lock(FLock);
        earlierInlet = std::exchange(FInlet, std::move(inlet));
        earlierOutput = std::exchange(FOutput, std::move(demuxOutput));
    }
    // Attached meanwhile by another thread: that one goes.
    if (earlierInlet)
        earlierInlet->Cut();
    if (earlierOutput)
        earlierOutput->SetPacketSink(nullptr);
    return S_OK;
}

void CPelliq::DetachDemuxOutput()
{
    std::shared_ptr<media::DemuxInlet> inlet;
    ComPtr<ITSDemuxerOutput> output;
    {
        // The members are moved out under the lock, so of two threads detaching at once only one
        // gets the inlet to cut, and a call without a route does nothing.
        std::lock_guard lock(FLock);
        inlet = std::move(FInlet);
        output = std::move(FOutput);
    }
    // Outside the buffer's lock: the inlet's and the router's locks come before it.
    if (inlet)
        inlet->Cut();
    if (output)
        output->SetPacketSink(nullptr);
}

HRESULT CPelliq::get_videoCurrentTime(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FVideoTime);
}

HRESULT CPelliq::get_audioCurrentTime(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FAudioTime);
}

HRESULT CPelliq::Seek(double)
{
    return S_FALSE; // a live buffer has only the present
}

HRESULT CPelliq::ReadData(DWORD timeoutMs, IUnknown** mediaObject)
{
    if (!mediaObject)
        return E_POINTER;
    *mediaObject = nullptr;
    media::QueuedSample sample;
    // Waits without FLock: Accept needs that lock, and a waiting reader would hold up the very
    // thread that brings the sample.
    if (!FQueue.Pop(sample, timeoutMs))
        return S_FALSE;
    {
        std::lock_guard lock(FLock);
        // A stream that started again (the device restarted its stream, new time stamps) does not
        // follow on from what the reader had: a new generation, from this sample on.
        if (sample.Discontinuity && FHandedOut)
            ++FGeneration;
        FHandedOut = true;
        // Accept compares this with the serials in the history when a recording starts.
        FReadSerial = sample.Serial;
        // The reader's time is that of what it can play: scrambled packets alone leave it where
        // it was, so a service without a key reads as one without a picture.
        if (sample.Playable)
            (sample.Audio ? FAudioTime : FVideoTime) = sample.TimeStamp;
    }
    *mediaObject = sample.Object.Detach();
    // Detach passed the sample's reference on, so the caller has to release the object.
    return S_OK;
}

HRESULT CPelliq::SkipToPresent(ULONG maxAgeMs)
{
    const unsigned long long now = GetTickCount64();
    // The reader's decoding goes on through the gap: the entry point starts a picture group.
    return FQueue.SkipToNewestEntryPoint(now > maxAgeMs ? now - maxAgeMs : 0) ? S_OK : S_FALSE;
}

HRESULT CPelliq::get_Generation(LONG* value)
{
    std::lock_guard lock(FLock);
    return com::Out(value, FGeneration);
}
