#pragma once
// The time-shift object of a buffer: everything the buffer receives while it runs is kept in
// "*.mem" files for the last DumpMaxTime milliseconds, and its source side plays that back at the
// pace of the stream's own clock (the time stamps in the records; a record without one goes on
// from the one before by the time between their arrivals), so that the recording plays evenly
// however unevenly it arrived. A reader that
// stops (a paused player, SetPauseForPlayer) finds the programme where it left it; the recording
// goes on meanwhile; once the buffer has run past that place (a pause longer than DumpMaxTime),
// the place is the oldest picture group within DumpMaxTime of the newest record, and the reader
// plays on from there. A reader that falls behind while it reads (a slow moment) catches up. A
// time shift that begins with what a live reader had already played hands that to its reader at
// once, and the pace starts where the live reader stood.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/Property.h"
#include "media/buffer/QELPelliq.h"
#include "media/buffer/SampleQueue.h"
#include "media/buffer/TimeShiftStore.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

class CUVideoTimeShift : public ComObjectRoot, public IUVideoTimeShift, public IQELVideoSource, public IQELPacedSource
{
public:
    using Interfaces = InterfaceList<IUVideoTimeShift, IQELVideoSource, IQELPacedSource>;

    CUVideoTimeShift();

    // IUVideoTimeShift
    HRESULT STDMETHODCALLTYPE set_StreamType(LONG value) override { return FStreamType.Put(value, FLock); }
    HRESULT STDMETHODCALLTYPE set_EncoderVideoFormat(IUnknown* format) override
    {
        return FEncoderVideoFormat.Put(format, FLock);
    }
    HRESULT STDMETHODCALLTYPE set_EncoderAudioFormat(IUnknown* format) override
    {
        return FEncoderAudioFormat.Put(format, FLock);
    }
    HRESULT STDMETHODCALLTYPE set_videoFormat(IUnknown* format) override { return FVideoFormat.Put(format, FLock); }
    HRESULT STDMETHODCALLTYPE set_audioFormat(IUnknown* format) override { return FAudioFormat.Put(format, FLock); }
    // An empty folder is refused.
    HRESULT STDMETHODCALLTYPE set_DumpDirectory(BSTR folder) override;
    HRESULT STDMETHODCALLTYPE get_DumpDirectory(BSTR* folder) override { return FFolder.Get(folder, FLock); }
    HRESULT STDMETHODCALLTYPE set_DumpMaxTime(ULONG ms) override;
    HRESULT STDMETHODCALLTYPE get_DumpMaxTime(ULONG* ms) override { return FMaxTimeMs.Get(ms, FLock); }
    HRESULT STDMETHODCALLTYPE Start(VARIANT_BOOL* success) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE SetPlayForPlayer() override;
    HRESULT STDMETHODCALLTYPE SetPauseForPlayer() override;
    HRESULT STDMETHODCALLTYPE get_BeginTimeStamp(double* ms) override;
    HRESULT STDMETHODCALLTYPE get_EndTimeStamp(double* ms) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) override;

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
    HRESULT STDMETHODCALLTYPE get_streamType(LONG* value) override { return FStreamType.Get(value, FLock); }
    HRESULT STDMETHODCALLTYPE get_videoFormat(IUnknown** format) override;
    HRESULT STDMETHODCALLTYPE get_audioFormat(IUnknown** format) override;
    HRESULT STDMETHODCALLTYPE ReadData(DWORD timeoutMs, IUnknown** mediaObject) override;
    HRESULT STDMETHODCALLTYPE get_Generation(LONG* value) override;

    // IQELPacedSource
    HRESULT STDMETHODCALLTYPE ReaderPaused(VARIANT_BOOL paused) override;
    HRESULT STDMETHODCALLTYPE get_SoughtPicture(double* streamMs) override;

    // The buffer hands over what it receives; discontinuity: it does not follow on from what came
    // before (the buffer started again); entryPoint: playing can start at it.
    void Record(IUnknown* mediaObject, bool audio, bool discontinuity = false, bool entryPoint = false);
    // What the buffer passed on shortly before the time shift started (by arrival tick, from a
    // picture group's start), as the beginning of a recording that holds nothing yet: the time
    // stamps then count from the first of these. The first `played` of them the live reader had
    // already had: the reader plays on after them, from the picture group the last of them
    // belongs to, which it is handed at once.
    void RecordEarlier(const std::deque<media::QueuedSample>& samples, std::size_t played = 0);
    bool IsStarted() const;
    // The buffer's formats, for readers that ask for them.
    void SetFallbackFormats(IUnknown* video, IUnknown* audio);

    // A step of the stream's clock from one record to the next beyond this (the stream started
    // again) starts the pace anew: the record comes the time between their arrivals after the
    // one before, at most RestartWaitMs.
    static constexpr double StreamJumpMs = 1000.0;
    static constexpr double RestartWaitMs = 500.0;
    // After a seek of a reader that plays this much of the buffer is handed out at once, so that
    // the reader has the first pictures of the new place without waiting for their time.
    static constexpr double SeekPrerollMs = 120.0;
    // How far before a seek's target, and after the start of the window a paused reader is moved
    // into, an entry point is looked for.
    static constexpr double EntryPointSearchMs = 3000.0;

private:
    double NowMs() const;
    // Whether the pace must start anew at a record of this stream time (FLock held).
    bool Jumps(double streamTime) const;
    // A reader that stands still and whose place the window has run past is moved to the first
    // picture group within DumpMaxTime of the newest record (FLock held).
    void KeepPlaceInWindow();
    // The reader's place set to a record of the store, the pace and hand-over started anew there,
    // and a new generation (FLock held).
    void MoveReaderTo(std::uint64_t sequence);
    // A paused reader sent to the picture at ms: what that picture needs comes at once, and the
    // reader's time stands at ms meanwhile (FLock held; the reader already at the group's start).
    void SendPausedReaderTo(double ms);
    // The stream time of the last picture that begins in a record of the store (FLock held).
    std::optional<double> PictureStartIn(std::uint64_t sequence) const;

    // guarded by FLock: every field below (the store has no lock of its own). Taken inside the
    // buffer's lock, and last: nothing else is locked while it is held (lock order:
    // media/README.md).
    mutable std::mutex FLock;
    std::condition_variable FRecorded; // a record came, the reader moved, or the object stopped
    media::TimeShiftStore FStore;
    com::Property<std::string> FFolder;
    com::Property<ULONG> FMaxTimeMs{3600000};
    com::Property<LONG> FStreamType;
    com::Property<ComPtr<IUnknown>> FEncoderVideoFormat, FEncoderAudioFormat, FVideoFormat, FAudioFormat;
    ComPtr<IUnknown> FFallbackVideo, FFallbackAudio;
    bool FStarted = false;
    bool FPlaying = false;
    bool FReaderPaused = false; // the reader said it paused (IQELPacedSource)
    unsigned long long FStartTick = 0;
    // Reader side.
    std::uint64_t FReadSequence = 0;
    bool FAnchored = false;
    double FAnchorClock = 0.0;
    double FAnchorStamp = 0.0;                                         // stream time at the anchor
    std::uint64_t FAnchorSequence = 0;                                 // the record anchored at
    double FLastStreamTime = std::numeric_limits<double>::quiet_NaN(); // of the last record handed out
    double FLastTimeStamp = 0.0;                                       // of the same
    double FPrerollMs = 0.0;                                           // for the next anchoring
    std::uint64_t FCatchUpSequence = 0; // records before this are handed out without waiting
    std::uint64_t FPlaceHeldTo = 0;     // records before this leave the reader's time where it is
    double FSoughtPicture = std::numeric_limits<double>::quiet_NaN(); // stream time; NaN: none
    double FVideoTime = 0.0;
    double FAudioTime = 0.0;
    bool FHandedOut = false; // the reader had a record since the start, a seek or a jump
    com::Property<bool> FCompressedVideo{true};
    LONG FGeneration = 0;
};
