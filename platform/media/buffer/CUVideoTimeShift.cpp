#include "media/buffer/CUVideoTimeShift.h"

#include "media/buffer/MediaSerializer.h"
#include "media/core/QELOstrel3.h"
#include "win/Clock.h"
#include "win/Invariant.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

CUVideoTimeShift::CUVideoTimeShift() : FFolder((std::filesystem::temp_directory_path() / "QELTimeShift").string()) {}

double CUVideoTimeShift::NowMs() const
{
    return static_cast<double>(GetTickCount64() - FStartTick);
}

void CUVideoTimeShift::SetFallbackFormats(IUnknown* video, IUnknown* audio)
{
    std::lock_guard lock(FLock);
    FFallbackVideo = video;
    FFallbackAudio = audio;
}

HRESULT CUVideoTimeShift::set_DumpDirectory(BSTR folder)
{
    if (SysStringLen(folder) == 0)
        return E_INVALIDARG;
    return FFolder.Put(folder, FLock);
}

HRESULT CUVideoTimeShift::set_DumpMaxTime(ULONG ms)
{
    return FMaxTimeMs.Put(ms, FLock, [this] {
        std::lock_guard lock(FLock);
        FStore.SetMaxTime(FMaxTimeMs);
    });
}

HRESULT CUVideoTimeShift::Start(VARIANT_BOOL* success)
{
    if (!success)
        return E_POINTER;
    {
        std::lock_guard lock(FLock);
        FStarted = FStore.Open(FFolder, FMaxTimeMs);
        QEL_INVARIANT(FStarted == FStore.IsOpen() && (!FStarted || FStore.NextSequence() == 0));
        FStartTick = GetTickCount64();
        FPlaying = false;
        FReaderPaused = false;
        FReadSequence = 0;
        FCatchUpSequence = 0;
        FAnchored = false;
        FHandedOut = false;
        FLastStreamTime = std::numeric_limits<double>::quiet_NaN();
        FVideoTime = FAudioTime = 0.0;
        ++FGeneration;
        *success = FStarted ? VARIANT_TRUE : VARIANT_FALSE;
    }
    FRecorded.notify_all();
    return S_OK;
}

HRESULT CUVideoTimeShift::Stop()
{
    {
        std::lock_guard lock(FLock);
        FStarted = false;
        FPlaying = false;
        FStore.Close();
        QEL_INVARIANT(!FStore.IsOpen());
    }
    FRecorded.notify_all();
    return S_OK;
}

bool CUVideoTimeShift::IsStarted() const
{
    std::lock_guard lock(FLock);
    return FStarted;
}

HRESULT CUVideoTimeShift::SetPlayForPlayer()
{
    {
        std::lock_guard lock(FLock);
        FPlaying = true;
        FAnchored = false; // play on from the record the reader stands at
    }
    FRecorded.notify_all();
    return S_OK;
}

HRESULT CUVideoTimeShift::ReaderPaused(VARIANT_BOOL paused)
{
    // After a pause the reader plays on from the record it stands at.
    std::lock_guard lock(FLock);
    FReaderPaused = paused != VARIANT_FALSE;
    if (!FReaderPaused)
        FAnchored = false;
    return S_OK;
}

HRESULT CUVideoTimeShift::get_SoughtPicture(double* streamMs)
{
    if (!streamMs)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *streamMs = std::isnan(FSoughtPicture) ? 0.0 : FSoughtPicture;
    return std::isnan(FSoughtPicture) ? S_FALSE : S_OK;
}

HRESULT CUVideoTimeShift::SetPauseForPlayer()
{
    std::lock_guard lock(FLock);
    FPlaying = false;
    return S_OK;
}

HRESULT CUVideoTimeShift::get_BeginTimeStamp(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FStore.BeginTimeStamp());
}

HRESULT CUVideoTimeShift::get_EndTimeStamp(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FStore.EndTimeStamp());
}

HRESULT CUVideoTimeShift::GetAdditionalParam(BSTR name, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (com::BstrToString(name) != "BufferSize")
        return E_INVALIDARG;
    std::lock_guard lock(FLock);
    VariantClear(value);
    value->vt = VT_UI8;
    value->ullVal = FStore.TotalBytes();
    return S_OK;
}

void CUVideoTimeShift::RecordEarlier(const std::deque<media::QueuedSample>& samples, std::size_t played)
{
    std::vector<std::vector<std::uint8_t>> records(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!media::SerializeMediaObject(samples[i].Object.Get(), records[i], samples[i].Discontinuity))
            records[i].clear();
    {
        std::lock_guard lock(FLock);
        if (!FStarted || samples.empty() || FStore.NextSequence() != 0)
            return;
        FStartTick = std::min<unsigned long long>(FStartTick, samples.front().Arrived);
        std::uint64_t groupStart = FStore.NextSequence();
        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            if (records[i].empty())
                continue;
            if (i < played && samples[i].EntryPoint && !samples[i].Audio)
                groupStart = FStore.NextSequence();
            if (FStore.Append(static_cast<double>(samples[i].Arrived - FStartTick),
                              media::StreamTimeMs(samples[i].Object.Get()), samples[i].Audio, samples[i].EntryPoint,
                              records[i]) &&
                i < played)
                FCatchUpSequence = FStore.NextSequence();
        }
        // The reader starts where the live reader's picture can be decoded from, unless it has
        // read on already.
        if (FCatchUpSequence > 0 && FReadSequence == FStore.FirstSequence())
            FReadSequence = groupStart;
        KeepPlaceInWindow();
    }
    FRecorded.notify_all();
}

void CUVideoTimeShift::Record(IUnknown* mediaObject, bool audio, bool discontinuity, bool entryPoint)
{
    std::vector<std::uint8_t> record;
    if (!media::SerializeMediaObject(mediaObject, record, discontinuity))
        return;
    {
        std::lock_guard lock(FLock);
        if (!FStarted)
            return;
        QEL_INVARIANT(FStore.IsOpen()); // a started object records into an open store
        FStore.Append(NowMs(), media::StreamTimeMs(mediaObject), audio, entryPoint, record);
        KeepPlaceInWindow();
    }
    FRecorded.notify_all();
}

void CUVideoTimeShift::KeepPlaceInWindow()
{
    // A reader that reads moves on by itself; one at the live end has nothing to lose.
    if ((FPlaying && !FReaderPaused) || FMaxTimeMs.Value() == 0 || FReadSequence >= FStore.NextSequence())
        return;
    const double windowStart = FStore.EndTimeStamp() - FMaxTimeMs.Value();
    if (const media::TimeShiftStore::Entry* place = FStore.Find(FReadSequence);
        place && place->TimeStamp >= windowStart)
        return;
    // Not the oldest record the store still holds: the store keeps up to a segment more than the
    // window, and a reader that resumed there would stand further behind than the window and lose
    // its place again as the oldest segments go.
    // A picture group starts within EntryPointSearchMs of any place in a stream with pictures; the
    // search stops there, since it runs again at every record while none is found (sound alone).
    const std::uint64_t first = FStore.FindSequence(windowStart);
    std::uint64_t sequence = first;
    for (const media::TimeShiftStore::Entry* entry = FStore.Find(sequence);
         entry && !entry->EntryPoint && entry->TimeStamp < windowStart + EntryPointSearchMs;
         entry = FStore.Find(sequence))
        ++sequence;
    const media::TimeShiftStore::Entry* found = FStore.Find(sequence);
    if (!found || !found->EntryPoint)
        sequence = first; // no picture group starts near the window's start: the player waits for one
    // The counter shows the place; the player decodes afresh from it when it reads again.
    MoveReaderTo(sequence);
}

void CUVideoTimeShift::MoveReaderTo(std::uint64_t sequence)
{
    // The reader lands on a record the store holds.
    QEL_INVARIANT(sequence >= FStore.FirstSequence() && sequence < FStore.NextSequence());
    FReadSequence = sequence;
    FCatchUpSequence = 0;
    FPlaceHeldTo = 0;
    FSoughtPicture = std::numeric_limits<double>::quiet_NaN();
    FAnchored = false;
    FHandedOut = false;
    FLastStreamTime = std::numeric_limits<double>::quiet_NaN();
    FVideoTime = FAudioTime = FStore.Find(sequence)->TimeStamp;
    ++FGeneration;
}

std::optional<double> CUVideoTimeShift::PictureStartIn(std::uint64_t sequence) const
{
    const media::TimeShiftStore::Entry* entry = FStore.Find(sequence);
    std::vector<std::uint8_t> record;
    media::TimeShiftStore::Entry read;
    if (!entry || entry->Audio || !FStore.Read(sequence, record, read))
        return std::nullopt;
    const ComPtr<IUnknown> object = media::DeserializeMediaObject(record.data(), record.size());
    return media::LastPictureStartMs(object.Get());
}

void CUVideoTimeShift::SendPausedReaderTo(double ms)
{
    // The picture at the place is the last one that begins at or before it, from the group's start
    // the reader stands at (or the first after it where none does); the beginning of the next one
    // ends it, as a reader of the stream learns only there that the picture before is whole.
    std::optional<double> picture;
    std::uint64_t end = FReadSequence;
    for (; end < FStore.NextSequence(); ++end)
        if (const std::optional<double> begins = PictureStartIn(end))
        {
            if (picture && FStore.Find(end)->TimeStamp > ms)
                break;
            picture = begins;
        }
    // Without a picture (sound alone) the reader plays on from the place as after any move.
    if (!picture)
        return;
    FSoughtPicture = *picture;
    FCatchUpSequence = FPlaceHeldTo = std::min(end + 1, FStore.NextSequence());
    FVideoTime = FAudioTime = std::max(ms, FVideoTime);
}

HRESULT CUVideoTimeShift::get_videoCurrentTime(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FVideoTime);
}

HRESULT CUVideoTimeShift::get_audioCurrentTime(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FAudioTime);
}

HRESULT CUVideoTimeShift::Seek(double ms)
{
    {
        std::lock_guard lock(FLock);
        if (!FStarted)
            return E_UNEXPECTED;
        std::uint64_t sequence = FStore.FindSequence(ms);
        if (sequence >= FStore.NextSequence())
            return S_FALSE; // at or beyond the live end: nothing moves
        // Start where a picture can be decoded: the nearest entry point before the target, within
        // a few seconds (beyond that the target itself, and the player waits for a key frame).
        for (std::uint64_t s = sequence + 1; s-- > FStore.FirstSequence();)
        {
            const media::TimeShiftStore::Entry* entry = FStore.Find(s);
            if (!entry || entry->TimeStamp < ms - EntryPointSearchMs)
                break;
            if (entry->EntryPoint)
            {
                sequence = s;
                break;
            }
        }
        MoveReaderTo(sequence);
        // A paused reader shows the picture at the target and waits there: it plays on from
        // there at the pace of the recording. One that plays goes on from the group's start.
        if (FReaderPaused)
            SendPausedReaderTo(ms);
        FPrerollMs = FReaderPaused ? 0.0 : SeekPrerollMs;
    }
    FRecorded.notify_all();
    return S_OK;
}

HRESULT CUVideoTimeShift::get_videoFormat(IUnknown** format)
{
    if (!format)
        return E_POINTER;
    std::lock_guard lock(FLock);
    return (FVideoFormat.Value() ? FVideoFormat.Value() : FFallbackVideo).CopyTo(format);
}

HRESULT CUVideoTimeShift::get_audioFormat(IUnknown** format)
{
    if (!format)
        return E_POINTER;
    std::lock_guard lock(FLock);
    return (FAudioFormat.Value() ? FAudioFormat.Value() : FFallbackAudio).CopyTo(format);
}

HRESULT CUVideoTimeShift::get_Generation(LONG* value)
{
    std::lock_guard lock(FLock);
    return com::Out(value, FGeneration);
}

bool CUVideoTimeShift::Jumps(double streamTime) const
{
    // A stream that started again, or a step far beyond what any gap in the recording explains:
    // the pace goes on from that record.
    return !std::isnan(FLastStreamTime) && std::abs(streamTime - FLastStreamTime) > StreamJumpMs;
}

HRESULT CUVideoTimeShift::ReadData(DWORD timeoutMs, IUnknown** mediaObject)
{
    if (!mediaObject)
        return E_POINTER;
    *mediaObject = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(FLock);
    for (;;)
    {
        if (FStarted && FPlaying)
        {
            if (FReadSequence < FStore.FirstSequence())
            {
                // The reader fell out of the window: go on from the oldest data kept.
                FReadSequence = FStore.FirstSequence();
                FCatchUpSequence = 0;
                FAnchored = false;
                FHandedOut = false;
                FLastStreamTime = std::numeric_limits<double>::quiet_NaN();
                ++FGeneration;
            }
            // The reader stands in the window, at most at its live end.
            QEL_INVARIANT(FReadSequence <= FStore.NextSequence());
            if (const media::TimeShiftStore::Entry* entry = FStore.Find(FReadSequence))
            {
                const double now = NowMs();
                // What the live reader had already played is handed out at once; the pace
                // starts after it.
                const bool catchingUp = FReadSequence < FCatchUpSequence;
                if (!catchingUp && (!FAnchored || (Jumps(entry->StreamTime) && FAnchorSequence != entry->Sequence)))
                {
                    // Where the record follows on from the one handed out before (past what the
                    // live reader had, or where the stream started again) it comes its own
                    // interval after it: the stream's, or across a new start the time between
                    // their arrivals. Else (a start, a pause, a seek) at once.
                    const bool followsOn = FAnchored || (FCatchUpSequence > 0 && FReadSequence == FCatchUpSequence);
                    double after = 0.0;
                    if (followsOn && !std::isnan(FLastStreamTime))
                        after = Jumps(entry->StreamTime)
                                    ? std::clamp(entry->TimeStamp - FLastTimeStamp, 0.0, RestartWaitMs)
                                    : std::clamp(entry->StreamTime - FLastStreamTime, 0.0, StreamJumpMs);
                    const double previous = FAnchored ? FAnchorClock + FLastStreamTime - FAnchorStamp : now;
                    FAnchored = true;
                    FAnchorSequence = entry->Sequence;
                    FAnchorClock = previous + after - std::exchange(FPrerollMs, 0.0);
                    FAnchorStamp = entry->StreamTime;
                }
                if (catchingUp || now >= FAnchorClock + entry->StreamTime - FAnchorStamp)
                {
                    std::vector<std::uint8_t> record;
                    media::TimeShiftStore::Entry read;
                    ++FReadSequence;
                    if (FStore.Read(read.Sequence = entry->Sequence, record, read))
                    {
                        if (read.Sequence >= FPlaceHeldTo)
                            (read.Audio ? FAudioTime : FVideoTime) = read.TimeStamp;
                        FLastStreamTime = read.StreamTime;
                        FLastTimeStamp = read.TimeStamp;
                        if (ComPtr<IUnknown> object = media::DeserializeMediaObject(record.data(), record.size()))
                        {
                            // Where the recording does not follow on (the buffer started again
                            // while it was recorded) the reader starts a new generation.
                            if (std::exchange(FHandedOut, true) && media::IsDiscontinuity(object.Get()))
                                ++FGeneration;
                            *mediaObject = object.Detach();
                            return S_OK;
                        }
                    }
                    continue;
                }
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return S_FALSE;
        // Data that is not yet due becomes due by the clock, which may be a test's: look again soon.
        FRecorded.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(5)));
    }
}
