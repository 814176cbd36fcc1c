#pragma once
// What the analog capture thread does with one sample of the grabber: wraps it into a media-core
// object and hands it on by the stream the device delivers:
//   transport stream      the bytes to the demultiplexer only (the buffers follow its programme)
//   program stream        media data to the preview and capture receivers
//   uncompressed pictures frames (UYVY turned into YUY2 while copying) and PCM sound objects
//   compressed pictures   frames, with the sequence header put before the first picture group
//                         that a new preview and a new recording receive
// A picture is held back until the next one arrives, which gives its duration; the last picture
// before a change of media type is dropped. Pictures and sound drifting more than 20 s apart set
// the last error -4. With "WriteDump" the raw samples also go to the dump files.
//
// A sample the pump cannot wrap, or that a receiver refuses, is dropped and counted, with a log
// line; no failure leaves the pump. One thread calls it, under the engine lock.

#include "analog/DumpFiles.h"
#include "com/ComPtr.h"
#include "common/CaptureLog.h"
#include "common/MTConverter.h"
#include "media/core/QELOstrel3.h"
#include "media/grabber/IMediaSample.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace analog
{
// What the pump reads and feeds, taken from the engine for each sample.
struct PumpTargets
{
    ULONG State = 0; // the preview and capture bits of the device state
    IQELVideoReceiver* Preview = nullptr;
    IQELVideoReceiver* Capture = nullptr;
    ITSDemuxer* Demuxer = nullptr;
    IQELVideoFormat* VideoFormat = nullptr;   // the output format in force
    MTConverter* Video = nullptr;             // its description and the sequence-header store
    const AM_MEDIA_TYPE* AudioType = nullptr; // the output's sound type (WAVEFORMATEX), or none
    bool Deinterlace = false;
};

struct PumpDump
{
    bool Write = false;
    std::string Base;
};

class CSamplePump
{
public:
    // lastError receives -4; previewCount counts what reaches the preview (the first picture's
    // arrival is read from it).
    CSamplePump(CaptureLog& log, std::function<void(LONG number, const std::string& text)> lastError,
                std::atomic<std::uint64_t>& previewCount);
    CSamplePump(const CSamplePump&) = delete;
    CSamplePump& operator=(const CSamplePump&) = delete;

    // A new run: times and counters from zero, no pending picture, the dump files anew.
    void Restart(const PumpTargets& targets, const PumpDump& dump);
    // One sample: stream 1 pictures, any other sound; sinceStartMs is when it was ready.
    void Handle(const PumpTargets& targets, LONG stream, IMediaSample* sample, DWORD sinceStartMs);
    // The end of the thread: the wrapping objects are released and the dump files closed.
    void End();

    std::uint64_t DroppedSamples() const { return FDropped; }

private:
    struct SampleFacts
    {
        const BYTE* Data = nullptr;
        LONG Length = 0;
        double Time = 0.0; // ms
        bool Sync = false;
        bool Discontinuity = false;
    };

    void HandOverPending(const PumpTargets& targets, IMediaSample* sample, const SampleFacts& facts);
    void TransportStream(const PumpTargets& targets, const SampleFacts& facts);
    void ProgramStream(const SampleFacts& facts);
    void Uncompressed(const PumpTargets& targets, const SampleFacts& facts);
    void Compressed(const PumpTargets& targets, const SampleFacts& facts);
    void Audio(const PumpTargets& targets, const SampleFacts& facts);
    // The sequence header to put into this sample of compressed MPEG pictures: its bytes, length
    // and where it goes; length 0 for none.
    void ChooseSequenceHeader(const PumpTargets& targets, const SampleFacts& facts, const BYTE*& header,
                              std::size_t& length, std::size_t& offset);
    bool Send(IQELVideoReceiver* receiver, IUnknown* object, const char* sentText, const char* failedText);
    void Drop(const char* what, HRESULT hr);
    void Fail(LONG number, const char* text);

    CaptureLog& FLog;
    std::function<void(LONG, const std::string&)> FLastError;
    std::atomic<std::uint64_t>& FPreviewCount;

    // State of one run.
    ComPtr<IQELMediaData> FPending; // the last picture, handed over with the next one
    double FLastVideoTime = 0.0;
    double FLastAudioTime = 0.0;
    DWORD FAudioRate = 0;
    int FLogCount = 0;
    std::uint64_t FAudioCount = 0;
    bool FHeaderPreview = false;
    bool FHeaderCapture = false;
    DumpFiles FDumps;
    std::uint64_t FDropped = 0;
};
} // namespace analog
