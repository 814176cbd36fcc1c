#pragma once
// One async media buffer. The receiver side takes the samples of a capture server (or the
// packets of a demultiplexer output), finds the stream's formats, and queues the samples for the
// source side, which one reader (the player or the file saver) drains. While its time-shift
// object runs, every sample is also recorded there.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/Property.h"
#include "media/buffer/CUVideoTimeShift.h"
#include "media/buffer/DemuxInlet.h"
#include "media/buffer/QELPelliq.h"
#include "media/buffer/SampleQueue.h"
#include "media/core/QELOstrel3.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "media/ts/ITSDemuxerOutput.h"

class CPelliq : public ComObjectRoot, public IQELVideoReceiver, public IQELVideoSource, public IQELLiveSource
{
public:
    using Interfaces = InterfaceList<IQELVideoReceiver, IQELVideoSource, IQELLiveSource>;

    void FinalRelease();

    // IQELVideoReceiver
    HRESULT STDMETHODCALLTYPE get_streamType(LONG* value) override { return FStreamType.Get(value, FLock); }
    HRESULT STDMETHODCALLTYPE put_streamType(LONG value) override { return FStreamType.Put(value, FLock); }
    HRESULT STDMETHODCALLTYPE get_compressedInput(VARIANT_BOOL* value) override
    {
        return FCompressedInput.Get(value, FLock);
    }
    HRESULT STDMETHODCALLTYPE put_compressedInput(VARIANT_BOOL value) override
    {
        return FCompressedInput.Put(value, FLock);
    }
    HRESULT STDMETHODCALLTYPE get_programStreamInput(VARIANT_BOOL* value) override
    {
        return FProgramStreamInput.Get(value, FLock);
    }
    HRESULT STDMETHODCALLTYPE put_programStreamInput(VARIANT_BOOL value) override
    {
        return FProgramStreamInput.Put(value, FLock);
    }
    // The format found in the stream, else the one put.
    HRESULT STDMETHODCALLTYPE get_videoFormat(IUnknown** format) override;
    HRESULT STDMETHODCALLTYPE put_videoFormat(IUnknown* format) override { return FVideoFormat.Put(format, FLock); }
    HRESULT STDMETHODCALLTYPE get_audioFormat(IUnknown** format) override;
    HRESULT STDMETHODCALLTYPE put_audioFormat(IUnknown* format) override { return FAudioFormat.Put(format, FLock); }
    HRESULT STDMETHODCALLTYPE get_maxBufferSize(ULONG* bytes) override;
    HRESULT STDMETHODCALLTYPE put_maxBufferSize(ULONG bytes) override;
    HRESULT STDMETHODCALLTYPE get_secondaryBufferSize(ULONG* bytes) override;
    HRESULT STDMETHODCALLTYPE put_secondaryBufferSize(ULONG bytes) override;
    HRESULT STDMETHODCALLTYPE get_formatReady(VARIANT_BOOL* ready) override;
    HRESULT STDMETHODCALLTYPE SendData(IUnknown* mediaObject) override;
    HRESULT STDMETHODCALLTYPE Clear() override;
    HRESULT STDMETHODCALLTYPE Start(VARIANT_BOOL* success) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE AttachDemuxOutput(IUnknown* output, VARIANT_BOOL audioOnly) override;

    // IQELVideoSource
    HRESULT STDMETHODCALLTYPE get_CompressedVideo(VARIANT_BOOL* value) override
    {
        return FCompressedVideo.Get(value, FLock);
    }
    HRESULT STDMETHODCALLTYPE set_CompressedVideo(VARIANT_BOOL value) override
    {
        return FCompressedVideo.Put(value, FLock);
    }
    HRESULT STDMETHODCALLTYPE get_videoCurrentTime(double* ms) override;
    HRESULT STDMETHODCALLTYPE get_audioCurrentTime(double* ms) override;
    HRESULT STDMETHODCALLTYPE Seek(double ms) override;
    HRESULT STDMETHODCALLTYPE ReadData(DWORD timeoutMs, IUnknown** mediaObject) override;
    HRESULT STDMETHODCALLTYPE get_Generation(LONG* value) override;

    // IQELLiveSource
    HRESULT STDMETHODCALLTYPE SkipToPresent(ULONG maxAgeMs) override;

    // Bytes waiting for the reader.
    std::size_t QueuedBytesForTest() const { return FQueue.QueuedBytes(); }

    // Bytes the stream is probed with at most before the buffer gives up finding its format.
    static constexpr std::size_t ProbeLimit = 4u << 20;
    // What a time shift begins with from before it started: at least this much of what the buffer
    // passed on last, from a picture group's start, so that it begins with what the viewer was
    // watching when it was asked for rather than with what came after; never samples older than
    // HistoryKeptMs. The reader of the time shift plays on from the last sample the live reader
    // had: a player that plays a little of the time shift before it pauses then stops at the
    // picture the viewer saw when the pause was asked for (the time stamps of what it had reach
    // past this less the live reader's lag).
    static constexpr unsigned long long HistoryMs = 1500;
    static constexpr unsigned long long HistoryKeptMs = 5000;
    // How long the buffer takes samples before it tells their bit rate, ms.
    static constexpr unsigned long long MinRateSpanMs = 1000;

private:
    // A sample from the receiver side: formats looked for, then queued (or recorded). An
    // unplayable one is passed on but does not move the reader's time.
    void Take(IUnknown* mediaObject, IQELMediaData* data, bool playable);
    void Accept(IUnknown* mediaObject, bool audio, std::size_t bytes, double timeStamp, bool playable);
    // Ends the route from the demultiplexer output the buffer took (if any).
    void DetachDemuxOutput();
    // Adds a sample to FHistory and drops what is no longer needed (FLock held).
    void KeepHistory(const media::QueuedSample& sample);
    void DetectFromBytes(const BYTE* data, std::size_t size);
    void DetectFromFrame(IUnknown* mediaObject);
    void DetectFromAudio(IQELAudioData* audio);
    void SetFoundVideo(LONG width, LONG height, LONG aspectX, LONG aspectY, double frameRate, LONG colorSpace,
                       LONG codecType, LONG fourcc, LONG bitrate);

    // guarded by FLock: the receiver's properties and found formats, FProbeBytes, FProbeDone,
    // FNextProbe, FStartTick, the rate's FRateBytes and FRateStartTick, FTimeShift, FInlet, FOutput,
    // FHistory, FRestarted, FNextSerial, and the source side's FCompressedVideo, FVideoTime,
    // FAudioTime, FGeneration, FHandedOut, FReadSerial. Taken inside an inlet's lock, before the time shift's (lock order:
    // media/README.md). FQueue has a lock of its own.
    mutable std::mutex FLock;
    com::Property<LONG> FStreamType{QEL_STREAM_ELEMENTARY, QEL_STREAM_ELEMENTARY, QEL_STREAM_DV};
    com::Property<bool> FCompressedInput;
    com::Property<bool> FProgramStreamInput;
    com::Property<ComPtr<IUnknown>> FVideoFormat, FAudioFormat; // as put
    ComPtr<IUnknown> FFoundVideo, FFoundAudio;                  // as found in the stream
    std::vector<BYTE> FProbeBytes;
    bool FProbeDone = false;
    std::size_t FNextProbe = 256u << 10;
    std::atomic<bool> FFormatReady{false};
    std::atomic<bool> FStarted{false};
    unsigned long long FStartTick = 0;
    // Bytes taken since the last Start or Clear, and the tick count of the first of them.
    std::uint64_t FRateBytes = 0;
    unsigned long long FRateStartTick = 0;
    media::SampleQueue FQueue;
    ComObject<CUVideoTimeShift>* FTimeShift = nullptr; // one reference held
    // The last samples passed on while no time shift recorded (only when there is a time-shift
    // object), and whether the next sample is the first since a start.
    std::deque<media::QueuedSample> FHistory;
    bool FRestarted = false;
    std::uint64_t FNextSerial = 1; // of the next sample taken
    // The demultiplexer output that feeds the buffer, through its inlet.
    std::shared_ptr<media::DemuxInlet> FInlet;
    ComPtr<ITSDemuxerOutput> FOutput;
    // Source side.
    com::Property<bool> FCompressedVideo{true};
    double FVideoTime = 0.0;
    double FAudioTime = 0.0;
    LONG FGeneration = 0;
    bool FHandedOut = false;       // the reader had a sample since the start or the last Clear
    std::uint64_t FReadSerial = 0; // of the last sample the reader had (0: none)
};
