// The engine's worker: every grabber sample into a media-data object and on into the
// demultiplexer, the whole-stream file and the dump file; the watch for a stalled stream.
#include "digital/CBDADeviceEngine.h"

#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "common/QELVantorDevice.h"
#include "digital/CVantorDTV.h"
#include "media/core/QELOstrel3.h"
#include "win/Clock.h"
#include "win/Synch.h"

#include <cstring>

namespace
{
constexpr ULONG StreamingBits = DEVICE_STATE_PREVIEW | DEVICE_STATE_CAPTURE | DEVICE_STATE_SCAN;
// What must arrive after a start before the service information is worth waiting for.
constexpr ULONGLONG EnoughBytes = 102400;
// Waits for a sample, and how many of them may pass empty in a row before the stream counts as
// stalled.
constexpr DWORD SampleWaitMs = 2000;
constexpr int MaxEmptyWaits = 20;
} // namespace

bool CBDADeviceEngine::MakeMediaData(const BYTE* data, LONG size, ComPtr<IQELMediaData>& object)
{
    if (!data || size <= 0)
        return false;
    object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CQELMediaData, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object))) || !object)
        return false;
    LONG allocated = 0;
    BYTE* buffer = nullptr;
    if (FAILED(object->AllocateBuffer(size)) || FAILED(object->get_BufferSize(&allocated)) || allocated != size ||
        FAILED(object->get_Buffer(&buffer)) || !buffer)
    {
        object = nullptr;
        return false;
    }
    std::memcpy(buffer, data, static_cast<std::size_t>(size));
    return true;
}

void CBDADeviceEngine::SampleWorker(ComPtr<ISkelly> skelly, ComPtr<ITSDemuxer> demuxer)
{
    // skelly and demuxer are the worker's own references: a tear-down releases the engine's, not
    // these.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    previewSampleCount = 0;
    HANDLE done = nullptr, ready = nullptr;
    if (skelly)
        skelly->GetEvents(&done, &ready);
    const ULONGLONG startTick = GetTickCount64();
    log.WriteLog("\tStart current time = %d\r\n", 0);
    int emptyWaits = 0;
    int frame = 0;
    ULONGLONG bytes = 0;
    std::FILE* dump = nullptr;
    ComPtr<IQELMediaData> media;
    while (ready && WaitForSingleObject(FWorkerStop, 0) != WAIT_OBJECT_0)
    {
        const HANDLE waits[2] = {ready, FWorkerStop};
        const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, SampleWaitMs);
        if (woken == WAIT_OBJECT_0 + 1)
            break;
        if (woken != WAIT_OBJECT_0)
        {
            ResetEvent(ready);
            if ((mode & StreamingBits) && ++emptyWaits > MaxEmptyWaits)
            {
                emptyWaits = 0;
                owner->SetLastErrorNumber(-3);
            }
            SetEvent(done);
            continue;
        }
        ResetEvent(ready);
        const ULONGLONG tick = GetTickCount64();
        emptyWaits = 0;
        bool captureFailed = false;
        {
            std::lock_guard sampleLock(lock);
            ComPtr<IMediaSample> sample;
            LONG valid = 0;
            if ((mode & StreamingBits) && skelly)
            {
                if (graphStarted.exchange(false))
                {
                    // A new run of the graph: the counters, and the dump file, start again.
                    frame = 0;
                    previewSampleCount = 0;
                    bytes = 0;
                    enoughData = false;
                    if (writeDump)
                    {
                        if (dump)
                            std::fclose(dump);
                        dump = std::fopen((owner->DumpFileName() + ".dump.ts").c_str(), "wb");
                    }
                }
                skelly->GetSample(&valid, &sample);
                log.WriteLog("\r\n\t\tframe #%d\r\n", frame++);
            }
            BYTE* data = nullptr;
            const LONG length = sample ? sample->GetActualDataLength() : 0;
            if (sample)
                sample->GetPointer(&data);
            log.WriteLog("\t\tbuffer size = %d\r\n", static_cast<int>(length));
            log.WriteLog("\t\tsample getting current time = %d\r\n", static_cast<int>(tick - startTick));
            if (data && length > 0)
            {
                if (bytes < EnoughBytes)
                    bytes += static_cast<ULONGLONG>(length);
                if (bytes >= EnoughBytes)
                    enoughData = true;
                if (valid == 1 && MakeMediaData(data, length, media))
                {
                    if ((mode & DEVICE_STATE_CAPTURE) && wholeStreamFile &&
                        std::fwrite(data, 1, static_cast<std::size_t>(length), wholeStreamFile) !=
                            static_cast<std::size_t>(length))
                    {
                        // The file is closed with what reached it; capture goes off below.
                        std::fclose(wholeStreamFile);
                        wholeStreamFile = nullptr;
                        owner->SetLastError(2002);
                        log.WriteLog("\tError: Whole-stream write failed, capture stopped.\r\n");
                        captureFailed = true;
                    }
                    if ((mode & StreamingBits) && demuxer)
                    {
                        demuxer->SendData(media);
                        log.WriteLog("\t\tTSDemuxer->raw_SendData\r\n");
                    }
                    if (mode & DEVICE_STATE_PREVIEW)
                        ++previewSampleCount;
                }
                if (writeDump && dump)
                    std::fwrite(data, 1, static_cast<std::size_t>(length), dump);
            }
        }
        SetEvent(done);
        RouteWaitingOutputs();
        if (captureFailed)
            SwitchCaptureOff();
    }
    media = nullptr;
    if (dump)
        std::fclose(dump);
    log.WriteLog("\tStop current time = %d\r\n", static_cast<int>(GetTickCount64() - startTick));
    CoUninitialize();
    FWorkerRunning = false;
}
