// The engine's construction, its mode changes and the buffers and demultiplexer outputs of the
// services previewed, recorded or scanned.
#include "digital/CBDADeviceEngine.h"

#include "com/ClassObjects.h"
#include "com/HResult.h"
#include "common/BufferTimeShift.h"
#include "common/QELVantorDevice.h"
#include "digital/CVantorDTV.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "win/Invariant.h"
#include "win/KernelObject.h"
#include "win/Synch.h"

#include <chrono>
#include <functional>

namespace
{
// SetGraphMode masks a mode with these bits to learn whether something still needs the running
// graph. DEVICE_STATE_INITIALIZED is not among them, so that bit alone neither starts the graph
// nor keeps it going.
constexpr ULONG StreamingBits = DEVICE_STATE_PREVIEW | DEVICE_STATE_CAPTURE | DEVICE_STATE_SCAN;

} // namespace

// A failure here does not throw: it is logged, noted as last error -119, and the engine lives on
// with the interfaces it could not get left null. That is why the methods below test tsDemuxer,
// pegInfo, dvbInfo and atscInfo before they use them. The stop event is manual-reset and starts
// unsignalled, so once set it stays set until StartWorker resets it.
CBDADeviceEngine::CBDADeviceEngine(CVantorDTV& ownerServer)
    : owner(&ownerServer), FWorkerStop(CreateEvent(nullptr, TRUE, FALSE, nullptr))
{
    engine = this;
    HRESULT hr = CoCreateInstance(CLSID_CTSDemuxer, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&tsDemuxer));
    // Compared with S_OK rather than tested with FAILED, so another success code such as S_FALSE
    // also counts as a failure.
    if (hr != S_OK || !tsDemuxer)
    {
        tsDemuxer = nullptr;
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(-119, text);
        log.WriteLog("Error: Can't CoCreate ITSDemuxer: hr=0x%X - %s\r\n", static_cast<int>(hr), text.c_str());
        return;
    }
    // The queries run in this order and the first failure ends the constructor. If IDVBInfo is
    // refused, for example, pegInfo is already set while dvbInfo and atscInfo stay null.
    const struct
    {
        const char* Line;
        std::function<HRESULT()> Query;
    } tables[] = {
        {"Error: Can't get IPEGInfo interface: hr=0x%X - %s\r\n",
         [&] { return tsDemuxer->QueryInterface(IID_PPV_ARGS(&pegInfo)); }},
        {"Error: Can't get IDVBInfo interface: hr=0x%X - %s\r\n",
         [&] { return tsDemuxer->QueryInterface(IID_PPV_ARGS(&dvbInfo)); }},
        {"Error: Can't get IATSCInfo interface: hr=0x%X - %s\r\n",
         [&] { return tsDemuxer->QueryInterface(IID_PPV_ARGS(&atscInfo)); }},
    };
    for (const auto& table : tables)
        if (FAILED(hr = table.Query()))
        {
            const std::string text = com::HResultMessage(hr);
            owner->SetLastError(-119, text);
            log.WriteLog(table.Line, static_cast<int>(hr), text.c_str());
            return;
        }
}

CBDADeviceEngine::~CBDADeviceEngine()
{
    {
        // Joining the worker with this lock held cannot deadlock, because the worker never blocks
        // on the mode lock; SwitchCaptureOff only tries it.
        std::lock_guard modeLock(FModeLock);
        if (graphRunning)
            StopBDAFilterGraph();
        // The worker must have ended before the lists and files below go away. A std::thread that
        // is still joinable when it is destroyed would also terminate the process.
        JoinWorker();
        // graphError brings in the graph that a failed build left half-made, for which graphBuilt
        // alone may not be set.
        if (graphBuilt || graphError)
            TearDownBDAFilterGraph();
        ReleasePreviewBuffers();
        ReleaseCaptureBuffers();
        ClearOutputs(false);
        ClearOutputs(true);
        timeShift = nullptr;
    }
    {
        // Taken only after the stop above, since StopBDAFilterGraph takes this same mutex and it
        // is not recursive.
        std::lock_guard sampleLock(lock);
        if (wholeStreamFile)
            std::fclose(wholeStreamFile);
        wholeStreamFile = nullptr;
    }
    pegInfo = nullptr;
    dvbInfo = nullptr;
    atscInfo = nullptr;
    tsDemuxer = nullptr;
    // Closed last: the worker polls this event, so the handle has to outlive the join.
    if (FWorkerStop)
        CloseHandle(FWorkerStop);
}

// Compares the wanted bits with those in force and runs a step for each streaming bit that
// changed. Going from preview to capture, for instance, first ends preview, which leaves the graph
// alone because capture is still wanted, and then starts capture on the running graph. The mode
// lock is recursive, so the steps and the worker's SwitchCaptureOff may enter while already
// holding it.
void CBDADeviceEngine::SetGraphMode(ULONG newMode)
{
    std::lock_guard modeLock(FModeLock);
    const ULONG current = mode;
    if (newMode == current)
        return;
    if (newMode == 0)
    {
        StopBDAFilterGraph();
        mode = 0;
        return;
    }
    const bool streamingWanted = (newMode & StreamingBits) != 0;
    // The test looks at the INITIALIZED bit of the current mode, not at graphBuilt. The mode is
    // stored exactly as asked for, so when a streaming mode without that bit changes to another
    // one, BuildBDAFilterGraph is called again with a graph already present. A failed build leaves
    // the mode as it was.
    if (!(current & DEVICE_STATE_INITIALIZED) && (newMode == DEVICE_STATE_INITIALIZED || streamingWanted))
        if (!EnsureBuilt())
            return;
    // The mode follows what the steps below did, not a last error an earlier operation left.
    bool ok = true;
    const ULONG remaining = newMode & StreamingBits;
    auto turnedOn = [&](ULONG bit) { return !(current & bit) && (newMode & bit); };
    auto turnedOff = [&](ULONG bit) { return (current & bit) && !(newMode & bit); };
    // The step stands before "&& ok" here and below, so it still runs when an earlier step has
    // failed; the other way round, the short circuit would skip it.
    if (turnedOn(DEVICE_STATE_PREVIEW))
        ok = StartStreaming("\tError: Can't start Preview.\r\n", "\tPreview started!\r\n") && ok;
    if (turnedOff(DEVICE_STATE_PREVIEW))
    {
        // With preview and capture on and only capture wanted, remaining holds the capture bit and
        // the graph keeps running. With only INITIALIZED wanted, remaining is 0 and the graph
        // stops.
        ok = StopStreaming(remaining) && ok;
        log.WriteLog("\tPreview stopped!\r\n");
    }
    if (turnedOn(DEVICE_STATE_CAPTURE))
        ok = StartStreaming("\tError: Can't start Capture.\r\n", "\tCapture started!\r\n") && ok;
    if (turnedOff(DEVICE_STATE_CAPTURE))
    {
        ok = StopStreaming(remaining) && ok;
        log.WriteLog("\tCapture stopped!\r\n");
        if (owner->WholeStreamCapture())
        {
            // The worker writes this file under the same lock, so closing it and setting the
            // pointer to null here cannot fall into the middle of a write.
            std::lock_guard sampleLock(lock);
            if (wholeStreamFile)
                std::fclose(wholeStreamFile);
            wholeStreamFile = nullptr;
        }
    }
    if (turnedOn(DEVICE_STATE_SCAN))
        ok = StartScanBuffer() && ok;
    if (turnedOff(DEVICE_STATE_SCAN))
        ok = StopScanBuffer() && ok;
    // After a failed step the old mode stays in force, so the same request can be made again
    // without being turned away by the equality test at the top.
    if (ok)
    {
        // A mode beyond 0 stands on a built graph; one that streams on a running graph.
        QEL_INVARIANT(!(newMode & (DEVICE_STATE_INITIALIZED | StreamingBits)) || graphBuilt);
        QEL_INVARIANT(!(newMode & StreamingBits) || graphRunning);
        mode = newMode;
    }
}

// Turns both ways a build can fail, a failed HRESULT and a std::exception, into false. Last error
// -2 is set for the exception only; for a failed HRESULT nothing is noted here.
bool CBDADeviceEngine::EnsureBuilt()
{
    try
    {
        return SUCCEEDED(BuildBDAFilterGraph());
    }
    catch (const std::exception&)
    {
        log.WriteLog("\tException: Device Initialization failed!\r\n");
        owner->SetLastError(-2);
        return false;
    }
}

// Also used when the graph already runs for another bit: StartWorker then finds its worker running
// and returns at once. The worker comes after the graph because it takes its reference to the
// grabber, a graph field, when it starts.
bool CBDADeviceEngine::StartStreaming(const char* failure, const char* success)
{
    if (FAILED(RunBDAFilterGraph()))
    {
        log.WriteLog(failure);
        return false;
    }
    log.WriteLog(success);
    StartWorker();
    return true;
}

bool CBDADeviceEngine::StopStreaming(ULONG otherBits)
{
    // The graph runs while any streaming bit is set and stops when the last one goes.
    if (otherBits != 0)
        return true;
    if (FAILED(StopBDAFilterGraph()))
    {
        owner->SetLastError(-106);
        return false;
    }
    return true;
}

// Takes over the preview lists: the preview buffers and outputs are dropped and one
// transport-stream buffer becomes entry 0. A failure on the way may leave that entry in the lists,
// where the next start or stop of a scan clears it.
bool CBDADeviceEngine::StartScanBuffer()
{
    ReleasePreviewBuffers();
    ClearOutputs(false);
    ComPtr<IUnknown> buffer;
    HRESULT hr = CoCreateInstance(CLSID_CPelliq, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&buffer));
    if (FAILED(hr) || !buffer)
    {
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(-123, text);
        log.WriteLog("\tError: Can't CoCreate CPelliq preview: hr=0x%X - %s.\r\n", static_cast<int>(hr), text.c_str());
        return false;
    }
    ComPtr<IQELVideoReceiver> receiver;
    if (FAILED(hr = buffer->QueryInterface(IID_PPV_ARGS(&receiver))) || !receiver)
    {
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(-124, text);
        log.WriteLog("\tError: Can't get IQELVideoReceiver interface: hr=0x%X - %s.\r\n", static_cast<int>(hr),
                     text.c_str());
        return false;
    }
    previewBuffers.push_back(buffer);
    previewReceivers.push_back(receiver);
    // Adds an empty pointer for CreateOutput to fill in place. ClearOutputs emptied the list
    // above, so index 0 is certain to be this new entry.
    previewOutputs.emplace_back();
    receiver->put_streamType(QEL_STREAM_TRANSPORT);
    if (tsDemuxer)
    {
        // The tables are collected afresh for what the tuner receives now.
        tsDemuxer->Reset();
        if (FAILED(hr = tsDemuxer->CreateOutput(&previewOutputs[0])) ||
            FAILED(hr = receiver->AttachDemuxOutput(previewOutputs[0], VARIANT_FALSE)))
            return false;
    }
    VARIANT_BOOL started = VARIANT_FALSE;
    if (FAILED(receiver->Start(&started)))
        return false;
    // The output is attached and the buffer started before this call, so when the graph was not
    // yet running the buffer is ready for its first samples.
    if (FAILED(RunBDAFilterGraph()))
    {
        log.WriteLog("\tError: Can't start Scan.\r\n");
        return false;
    }
    log.WriteLog("\tScan started!\r\n");
    // The scan buffer is the one preview buffer, which StopScanBuffer stops and the scan reads.
    QEL_INVARIANT(previewReceivers.size() == 1 && previewOutputs.size() == 1);
    StartWorker();
    return true;
}

bool CBDADeviceEngine::StopScanBuffer()
{
    bool ok = true;
    if ((mode & (DEVICE_STATE_PREVIEW | DEVICE_STATE_CAPTURE)) == 0)
    {
        if (FAILED(StopBDAFilterGraph()))
        {
            owner->SetLastError(-106);
            log.WriteLog("\tError: Can't stop Scan.\r\n");
            ok = false;
        }
        else
            log.WriteLog("\tScan stopped!\r\n");
    }
    else
        log.WriteLog("\tScan stopped!\r\n");
    // A receiver that fails to stop only changes the result; the lists are emptied all the same,
    // so no scan buffer stays behind as a preview buffer.
    if (!previewReceivers.empty() && previewReceivers[0] && FAILED(previewReceivers[0]->Stop()))
        ok = false;
    previewBuffers.clear();
    previewReceivers.clear();
    ClearOutputs(false);
    return ok;
}

void CBDADeviceEngine::ReleasePreviewBuffers()
{
    previewBuffers.clear();
    previewReceivers.clear();
}

void CBDADeviceEngine::ReleaseCaptureBuffers()
{
    captureBuffers.clear();
    captureReceivers.clear();
    captureSources.clear();
}

// Returns S_FALSE and leaves the existing buffers alone when no channel is chosen. Without a
// demultiplexer the old buffers are dropped, none are made and the result is S_OK. The owner is
// asked before the mode lock is taken, in keeping with the order in the header, where the server's
// lock comes first.
HRESULT CBDADeviceEngine::CreatePreviewBuffers()
{
    const std::vector<BYTE> channels = owner->Channels(false);
    const bool single = owner->SingleChannelMode();
    std::lock_guard modeLock(FModeLock);
    if (channels.empty())
        return S_FALSE;
    ReleasePreviewBuffers();
    // ReleasePreviewBuffers empties only the buffer and receiver lists. The sources and the
    // time-shift object are interfaces of those same buffers and would keep them alive, so they
    // are let go here.
    previewSources.clear();
    timeShift = nullptr;
    if (!tsDemuxer)
        return S_OK;
    return AddBuffers(false, channels.size(), single);
}

// Whole-stream capture makes no buffers: the worker writes the raw stream to one file, named after
// the dump file, so a base of "rec" gives "rec.ts". Otherwise one buffer is made per capture
// channel. An empty channel list, unlike in preview, still drops the old buffers and gives S_OK.
HRESULT CBDADeviceEngine::CreateCaptureBuffers()
{
    if (owner->WholeStreamCapture())
    {
        const std::string name = owner->DumpFileName() + ".ts";
        std::lock_guard sampleLock(lock);
        // A file left open by an earlier call is closed first, or its handle would be lost when
        // the pointer is overwritten. Mode "wb" then empties an existing file of that name.
        if (wholeStreamFile)
            std::fclose(wholeStreamFile);
        // Written through the C library's buffer: samples of any length are accepted.
        wholeStreamFile = std::fopen(name.c_str(), "wb");
        if (!wholeStreamFile)
        {
            owner->SetLastError(2001);
            log.WriteLog("\tError: Can't create the whole-stream file %s.\r\n", name.c_str());
        }
        return S_OK;
    }
    const std::vector<BYTE> channels = owner->Channels(true);
    std::lock_guard modeLock(FModeLock);
    ReleaseCaptureBuffers();
    if (!tsDemuxer)
        return S_OK;
    return AddBuffers(true, channels.size(), false);
}

// Entry i of the three lists belongs to one buffer, and CreateOutputs pairs it with channel i, so
// the lists must grow together. They are extended only after the buffer has given all its
// interfaces: if the third buffer fails, the two before it stay as complete entries.
HRESULT CBDADeviceEngine::AddBuffers(bool capture, std::size_t count, bool withTimeShift)
{
    std::vector<ComPtr<IUnknown>>& buffers = capture ? captureBuffers : previewBuffers;
    std::vector<ComPtr<IQELVideoReceiver>>& receivers = capture ? captureReceivers : previewReceivers;
    std::vector<ComPtr<IQELVideoSource>>& sources = capture ? captureSources : previewSources;
    // A failure is logged with its step's line and noted as the last error with its number.
    auto failed = [this](LONG number, const char* line, HRESULT hr) {
        const std::string text = com::HResultMessage(hr);
        owner->SetLastError(number, text);
        log.WriteLog(line, static_cast<int>(hr), text.c_str());
        return E_FAIL;
    };
    for (std::size_t i = 0; i < count; ++i)
    {
        ComPtr<IUnknown> buffer;
        HRESULT hr = CoCreateInstance(CLSID_CPelliq, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&buffer));
        if (hr != S_OK || !buffer)
            return failed(-123,
                          capture ? "\tError: Can't CoCreate CPelliq capture: hr=0x%X - %s\r\n"
                                  : "\tError: Can't CoCreate CPelliq preview: hr=0x%X - %s\r\n",
                          hr);
        ComPtr<IQELVideoReceiver> receiver;
        if (FAILED(hr = buffer->QueryInterface(IID_PPV_ARGS(&receiver))) || !receiver)
            return failed(-124, "\tError: Can't get IQELVideoReceiver interface: hr=0x%X - %s\r\n", hr);
        ComPtr<IQELVideoSource> source;
        if (FAILED(hr = buffer->QueryInterface(IID_PPV_ARGS(&source))) || !source)
            return failed(-125, "\tError: Can't get IQELVideoSource interface: hr=0x%X - %s\r\n", hr);
        // Only the first buffer is asked, which matches ControlObject: it hands the time-shift
        // object out in single-channel mode only, where index 0 is the one used.
        if (withTimeShift && i == 0)
        {
            hr = QueryBufferTimeShift(receiver.Get(), timeShift);
            if (!timeShift)
            {
                // The query can report success and still give no object. The text is then that of
                // E_NOINTERFACE, while the log line prints the code as it was returned.
                const std::string text = com::HResultMessage(FAILED(hr) ? hr : E_NOINTERFACE);
                owner->SetLastError(-140, text);
                log.WriteLog("\tError: Can't get IUVideoTimeShift interface: hr=0x%X - %s\r\n", static_cast<int>(hr),
                             text.c_str());
                return E_FAIL;
            }
            timeShift->set_StreamType(QEL_STREAM_TRANSPORT);
        }
        buffers.push_back(buffer);
        receivers.push_back(receiver);
        sources.push_back(source);
        receiver->put_streamType(QEL_STREAM_TRANSPORT);
    }
    return S_OK;
}

// Makes one demultiplexer output per channel and connects it to the buffer at the same index, so
// the matching buffers must have been created first for the same channels; a missing one ends in
// E_FAIL. A service whose streams are known gets its PIDs at once, the others go to FUnrouted for
// the worker. After a failure the outputs made so far stay listed until ClearOutputs.
HRESULT CBDADeviceEngine::CreateOutputs(bool capture)
{
    const std::vector<BYTE> channels = owner->Channels(capture);
    const std::vector<BYTE> audio = owner->AudioStreams(capture);
    std::lock_guard modeLock(FModeLock);
    std::vector<ComPtr<IUnknown>>& outputs = capture ? captureOutputs : previewOutputs;
    const std::vector<ComPtr<IQELVideoReceiver>>& receivers = capture ? captureReceivers : previewReceivers;
    if (channels.empty())
        return S_FALSE;
    ClearOutputs(capture);
    if (!tsDemuxer)
        return S_OK;
    // Without a tuner at that number atsc is false, and the service type is looked up the DVB way.
    const std::optional<tagBDATunerDevice> tuner = TunerAt(owner->AppliedDeviceNum());
    const bool atsc = tuner && tuner->standard == DTV_TYPE_ATSC;
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        const LONG c = channels[i];
        ComPtr<IUnknown> output;
        HRESULT hr = tsDemuxer->CreateOutput(&output);
        if (FAILED(hr) || !output)
            return FAILED(hr) ? hr : E_FAIL;
        outputs.push_back(output);
        ComPtr<ITSDemuxerOutput> routed;
        if (FAILED(hr = output->QueryInterface(IID_PPV_ARGS(&routed))))
            return hr;
        // The owner's service selection moves with the outputs: the last service stays selected.
        owner->put_channelNum(c);
        if (i >= receivers.size() || !receivers[i])
            return E_FAIL;
        LONG number = 0;
        VARIANT_BOOL mapped = VARIANT_FALSE;
        // IsProgramComplete needs the number that GetProgramNumber fills in, so the order of these
        // calls matters. Without pegInfo the whole test is skipped and the service is treated as
        // mapped, with program number 0.
        if (pegInfo && (FAILED(pegInfo->GetProgramNumber(c, &number)) ||
                        FAILED(pegInfo->IsProgramComplete(number, &mapped)) || mapped == VARIANT_FALSE))
        {
            // The tables do not name the service's streams yet (the wait for them saw no signal or
            // too little of the stream, as on a machine too busy to keep up): its buffer is fed
            // once they have come, while the tuner delivers.
            if (FAILED(hr = receivers[i]->AttachDemuxOutput(output, VARIANT_FALSE)))
                return hr;
            log.WriteLog("\t\tService %d: its streams are routed once the tables name them.\r\n", static_cast<int>(c));
            std::lock_guard unroutedLock(FUnroutedLock);
            // The entry holds its own references to the output and the receiver, so the worker can
            // use them without the mode lock. The wanted audio stream falls back to 0 when the
            // list is too short: with one entry in audio, the second service gets 0.
            FUnrouted.push_back({capture, c, i < audio.size() ? static_cast<LONG>(audio[i]) : 0, routed, receivers[i]});
            FAnyUnrouted = true;
            continue;
        }
        LONG type = 0;
        bool radio = false;
        // ATSC and DVB number their service types differently: 3 is an audio service in ATSC, 2 is
        // digital radio in DVB. A 2 from an ATSC tuner must therefore not count as radio. When the
        // type cannot be read, radio stays false and a video PID is still looked for.
        if (atsc)
        {
            if (atscInfo && SUCCEEDED(atscInfo->GetChannelServiceType(c, &type)))
                radio = type == 3;
        }
        else if (dvbInfo && SUCCEEDED(dvbInfo->GetServiceType(-1, number, &type)))
            radio = type == 2;
        if (!radio)
        {
            LONG video = 0;
            // This getter takes no service, so it relies on the put_channelNum call above having
            // selected the right one. A PID of 0 means no stream; in a transport stream PID 0
            // carries the program association table and never video or sound.
            owner->get_channelVideoPID(&video);
            if (video != 0 && FAILED(hr = routed->AddPid(video)))
                return hr;
        }
        LONG audioCount = 0;
        owner->get_channelAudioStreamsCount(&audioCount);
        if (audioCount > 0)
        {
            // The index has to be set before the PID is read, since get_channelAudioPID answers
            // for the selected audio stream.
            owner->put_channelAudioStreamIndex(i < audio.size() ? audio[i] : 0);
            LONG audioPid = 0;
            owner->get_channelAudioPID(&audioPid);
            if (audioPid != 0 && FAILED(hr = routed->AddPid(audioPid)))
                return hr;
        }
        if (FAILED(hr = receivers[i]->AttachDemuxOutput(output, radio ? VARIANT_TRUE : VARIANT_FALSE)))
            return hr;
    }
    return S_OK;
}

void CBDADeviceEngine::ClearOutputs(bool capture)
{
    {
        // Waiting entries hold references to their outputs. Left in the list, they would keep
        // cleared outputs alive and let the worker route streams for a service no longer wanted.
        // Entries of the other kind stay, so the flag is worked out again from what is left.
        std::lock_guard unroutedLock(FUnroutedLock);
        std::erase_if(FUnrouted, [capture](const UnroutedOutput& waiting) { return waiting.capture == capture; });
        FAnyUnrouted = !FUnrouted.empty();
    }
    (capture ? captureOutputs : previewOutputs).clear();
}

void CBDADeviceEngine::RouteWaitingOutputs()
{
    // Spares the worker a lock on each sample while nothing waits. An output added just after this
    // check is picked up with the next sample.
    if (!FAnyUnrouted)
        return;
    std::lock_guard unroutedLock(FUnroutedLock);
    // An entry leaves the list once RouteOutput returns true and is otherwise tried again after a
    // later sample. The lock is held throughout, so ClearOutputs cannot remove an entry while it
    // is being routed.
    std::erase_if(FUnrouted, [this](const UnroutedOutput& waiting) { return RouteOutput(waiting); });
    FAnyUnrouted = !FUnrouted.empty();
}

// Does late, on the worker, what CreateOutputs does at once for a mapped service. It reads the
// streams straight from pegInfo instead of through the owner's getters, so the owner's service
// selection does not move.
bool CBDADeviceEngine::RouteOutput(const UnroutedOutput& waiting)
{
    LONG number = 0;
    VARIANT_BOOL mapped = VARIANT_FALSE;
    LONG count = 0;
    if (!pegInfo || FAILED(pegInfo->GetProgramNumber(waiting.service, &number)) ||
        FAILED(pegInfo->IsProgramComplete(number, &mapped)) || mapped == VARIANT_FALSE ||
        FAILED(pegInfo->GetStreamCount(number, &count)))
        return false;
    // As the owner reads them: the last video stream, the audio stream asked for (else the first).
    LONG video = 0;
    std::vector<LONG> audio;
    for (LONG stream = 0; stream < count; ++stream)
    {
        LONG kind = 0, pid = 0;
        if (FAILED(pegInfo->GetStreamType(number, stream, &kind)) ||
            FAILED(pegInfo->GetStreamPid(number, stream, &pid)))
            continue;
        if (kind == TS_STREAM_VIDEO)
            video = pid;
        else if (kind == TS_STREAM_AUDIO)
            audio.push_back(pid);
    }
    // With audio PIDs 256 and 257, a wanted stream of 1 gives 257 and a wanted stream of 5 gives
    // 256, the first. Without any audio the result is 0 and no sound PID is added.
    const LONG sound = audio.empty() ? 0
                       : waiting.audioStream >= 0 && static_cast<std::size_t>(waiting.audioStream) < audio.size()
                           ? audio[static_cast<std::size_t>(waiting.audioStream)]
                           : audio.front();
    if (video != 0)
        waiting.output->AddPid(video);
    if (sound != 0)
        waiting.output->AddPid(sound);
    // A service without pictures (radio) feeds its buffer as sound only.
    if (video == 0)
        waiting.receiver->AttachDemuxOutput(waiting.output.Get(), VARIANT_TRUE);
    log.WriteLog("\t\tService %d: video PID %d and audio PID %d routed.\r\n", static_cast<int>(waiting.service),
                 static_cast<int>(video), static_cast<int>(sound));
    return true;
}

HRESULT CBDADeviceEngine::ReleasePreviewOutputs()
{
    std::lock_guard modeLock(FModeLock);
    ClearOutputs(false);
    return S_OK;
}

HRESULT CBDADeviceEngine::ReleaseCaptureOutputs()
{
    std::lock_guard modeLock(FModeLock);
    ClearOutputs(true);
    return S_OK;
}

IUnknown* CBDADeviceEngine::ControlObject(ULONG id, bool singleChannel, LONG previewIndex, LONG captureIndex)
{
    // Held until after AddRef, so a release of the buffers on another thread cannot destroy the
    // object between finding it and counting the new reference. The caller has to release what it
    // gets.
    std::lock_guard modeLock(FModeLock);
    auto at = [](const auto& list, LONG index) -> IUnknown* {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)])
            return nullptr;
        IUnknown* object = list[static_cast<std::size_t>(index)].Get();
        object->AddRef();
        return object;
    };
    // Single-channel mode ignores the index passed in: 3 becomes 0. Otherwise it is used as given,
    // and an index of 3 with two buffers yields null.
    const LONG preview = singleChannel ? 0 : previewIndex;
    const LONG capture = singleChannel ? 0 : captureIndex;
    switch (id)
    {
    case DEVICE_CONTROL_PREVIEW_SOURCE:
        return at(previewSources, preview);
    case DEVICE_CONTROL_CAPTURE_SOURCE:
        return at(captureSources, capture);
    case DEVICE_CONTROL_PREVIEW_RECEIVER:
        return at(previewReceivers, preview);
    case DEVICE_CONTROL_CAPTURE_RECEIVER:
        return at(captureReceivers, capture);
    case DEVICE_CONTROL_TIMESHIFT:
        if (!singleChannel || !timeShift)
            return nullptr;
        timeShift->AddRef();
        return timeShift.Get();
    case DEVICE_CONTROL_MEDIA_EVENT:
        if (!mediaEvent)
            return nullptr;
        mediaEvent->AddRef();
        return mediaEvent.Get();
    case DEVICE_CONTROL_TS_DEMUXER:
        if (!tsDemuxer)
            return nullptr;
        tsDemuxer->AddRef();
        return tsDemuxer.Get();
    default:
        return nullptr;
    }
}

void CBDADeviceEngine::StartWorker()
{
    if (FWorkerRunning)
        return;
    // A worker that ended by itself leaves its std::thread joinable, and assigning a new thread to
    // a joinable one terminates the process, so the old one is joined first.
    JoinWorker();
    // Must come before the new thread starts: the event stays set after a stop, and a new worker
    // would take the old request as its own.
    ResetEvent(FWorkerStop);
    FWorkerRunning = true;
    // The worker's own references are taken here: a worker that took the mode lock itself could
    // wait for it while a stop that holds it waits for the worker's end.
    ComPtr<ISkelly> skelly;
    ComPtr<ITSDemuxer> demuxer;
    {
        std::lock_guard modeLock(FModeLock);
        skelly = grabber;
        demuxer = tsDemuxer;
    }
    // The pointers are captured by copy, so the worker's references last as long as it runs, even
    // if the graph fields are cleared meanwhile.
    FWorker = std::thread([this, skelly, demuxer] { SampleWorker(skelly, demuxer); });
}

// Only waits; it does not ask the worker to end. The worker can arrive here itself when
// SwitchCaptureOff stops the graph, and a thread that joins itself gets an exception, so the join
// is then left to a later StartWorker or the destructor.
void CBDADeviceEngine::JoinWorker()
{
    if (FWorker.joinable() && FWorker.get_id() != std::this_thread::get_id())
        FWorker.join();
}

void CBDADeviceEngine::SwitchCaptureOff()
{
    // A thread that holds the mode lock may be stopping the graph and waiting for this worker:
    // then that stop switches capture off, and the worker only has to end.
    for (;;)
    {
        if (FModeLock.try_lock())
        {
            // Takes the mode lock a second time on this thread, which the recursive mutex allows.
            // With preview also on, only the capture bit goes and the graph runs on.
            SetGraphMode(mode & ~DEVICE_STATE_CAPTURE);
            FModeLock.unlock();
            return;
        }
        // A timeout of 0 makes this a poll, and the manual-reset event stays set after it, so the
        // worker's own check still sees the request.
        if (WaitForSingleObject(FWorkerStop, 0) == WAIT_OBJECT_0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
