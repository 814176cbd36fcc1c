#pragma once
// The digital server's device engine: the tuner list (CBDADeviceList), the BDA graph of the tuner
// in force (network provider -> tuner -> receiver component -> pin tee -> MPEG-2 demultiplexer
// with its transport information, MPE and IP sink filters, and pin tee -> sample grabber "QELSK4"),
// its tuning, and the sample path: a worker thread takes every grabber sample, copies it into a
// media-data object and sends it into the server's transport-stream demultiplexer, whose outputs
// (one per previewed or recorded service) feed one buffer each; during a scan one buffer takes the
// preview buffers' place. The worker also writes the whole-stream capture file and the dump file,
// counts preview samples and watches for a stalled stream.
//
// Locks, taken in this order (after the server's own lock):
//   FModeLock  guarded: mode changes, the graph fields, the buffer, receiver, source and output
//              lists, timeShift, the worker thread object. Held by every operation of the graph and
//              the buffers; never by the worker.
//   lock       guarded: the hand-over of samples and the files the worker writes (wholeStreamFile,
//              the dump file) and their names. Held by the worker for each sample and by
//              StopBDAFilterGraph while it pauses and stops the graph.
//   FUnroutedLock guarded: FUnrouted. Taken after the mode lock by the output set-up and release, and
//              by the worker outside `lock`; the demultiplexer's and the buffers' locks come after it.
// mode, enoughData, graphStarted, writeDump and previewSampleCount are atomics read anywhere.
// A stop waits for the worker to end (outside both locks), so nothing it uses goes away under it.

#include "com/ComPtr.h"
#include "com/PropertyPages.h"
#include "digital/CBDADeviceList.h"
#include "dshow/bda/BdaInterfaces.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELOstrel3.h"
#include "media/grabber/QELSkelly.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxerInterfaces.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

class CVantorDTV;

class CBDADeviceEngine : public CBDADeviceList
{
public:
    explicit CBDADeviceEngine(CVantorDTV& owner);
    ~CBDADeviceEngine();

    // The server that contains the engine.
    CVantorDTV* const owner;

    // Graph (CBDADeviceEngineGraph.cpp).
    HRESULT BuildBDAFilterGraph();
    HRESULT RunBDAFilterGraph();
    HRESULT StopBDAFilterGraph();
    HRESULT TearDownBDAFilterGraph();
    HRESULT TuneNetworkProvider();
    void Retune();
    HRESULT LoadCategoryFilter(const GUID& category, ComPtr<IBaseFilter>& filter, IBaseFilter* upstream,
                               bool upstreamFirst);
    HRESULT LoadPinTee();
    HRESULT LoadDemux();
    HRESULT LoadQELSkelly4();
    HRESULT RenderDemux();
    bool EnumerateOutputPins(IBaseFilter* filter, PIN_DIRECTION direction, tagBDAOutputPin& pin);
    bool GetPinCategory(IPin* pin, GUID& category);
    ComPtr<ISpecifyPropertyPages> GetTunerPropertyPages(ComPtr<IBaseFilter>& filter);
    ComPtr<ISpecifyPropertyPages> GetCapturePropertyPages(ComPtr<IBaseFilter>& filter);
    // A graph is held, complete or left half-built by a failed build.
    bool GraphBuilt();
    SHORT TunerPageAvailable() const { return tunerPageAvailable; }
    SHORT CapturePageAvailable() const { return capturePageAvailable; }
    // The signal statistics of the tuner filter's tuner node; null without a graph or node.
    ComPtr<IBDA_SignalStatistics> SignalStatistics();
    IMediaEventEx* MediaEvent();

    // Sample path (CBDADeviceEngine.cpp, worker in CBDADeviceEngineWorker.cpp).
    void SetGraphMode(ULONG newMode);
    HRESULT CreatePreviewBuffers();
    HRESULT CreateCaptureBuffers();
    HRESULT CreatePreviewOutputs() { return CreateOutputs(false); }
    HRESULT CreateCaptureOutputs() { return CreateOutputs(true); }
    HRESULT ReleasePreviewOutputs();
    HRESULT ReleaseCaptureOutputs();
    void SampleWorker(ComPtr<ISkelly> skelly, ComPtr<ITSDemuxer> demuxer);
    static bool MakeMediaData(const BYTE* data, LONG size, ComPtr<IQELMediaData>& object);
    // Gives the outputs made before the tables named their service's streams those streams, once
    // the tables have come (the worker, after each sample).
    void RouteWaitingOutputs();

    ULONG DeviceState() const { return mode; }
    ULONGLONG PreviewSampleCount() const { return previewSampleCount; }
    bool EnoughData() const { return enoughData; }
    void SetWriteDump(bool on) { writeDump = on; }
    bool WriteDump() const { return writeDump; }
    // The object of a control id (22-25 and 36 by the owner's rules, 30, 31), AddRef'd; null when
    // not made.
    IUnknown* ControlObject(ULONG id, bool singleChannel, LONG previewIndex, LONG captureIndex);

    // What the device interface reads of the engine (CQELVantorDeviceBase; CBDADeviceEngineDevice.cpp).
    // A tuner has one input and one output of a fixed type, no sound of its own and no frame
    // counts. The members that answer a call clear the server's last error, as the server's own do.
    void SetDeviceState(ULONG state) { SetGraphMode(state); }
    HRESULT DetectDevices();
    ULONG DeviceCount() const { return static_cast<ULONG>(TunerCount()); }
    HRESULT DeviceName(ULONG index, std::string& name) const;
    HRESULT GetDevicePropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage);
    // The tuner filter's (or the capture filter's) ISpecifyPropertyPages in pIPropPage, null when
    // it has none, and then the filter in pIFilter; both pointers given.
    HRESULT HandOutPropertyPage(bool tunerFilter, IUnknown** pIFilter, IUnknown** pIPropPage);
    bool IsDevicePropertySupported(ULONG property);
    ULONG InputCount() const { return 1; }
    ULONG OutputCount() const { return 1; }
    ULONG OutputAudioType() const { return 0; }
    const AM_MEDIA_TYPE* OutputAudioMediaType() const { return nullptr; }
    ULONG AppliedDevice() const;
    ULONG AppliedInput() const { return 0; }
    ULONG AppliedOutputFormat() const { return 0; }
    ULONG DroppedFrames() const { return 0; }
    ULONG NotDroppedFrames() const { return 0; }
    CaptureLog& Log() { return log; }
    // The log's path; the owner's dump base follows it.
    void SetLogFilePath(const std::string& path);

    ComPtr<ITSDemuxer> tsDemuxer;
    ComPtr<IPEGInfo> pegInfo;
    ComPtr<IDVBInfo> dvbInfo;
    ComPtr<IATSCInfo> atscInfo;

private:
    // An output made for a service whose streams the tables did not name yet (no signal or too
    // little of the stream during the wait for the service information): attached to its buffer,
    // it takes the service's streams once their map has arrived.
    struct UnroutedOutput
    {
        bool capture = false;
        LONG service = 0;
        LONG audioStream = 0; // as asked for; the tables tell whether the service has it
        ComPtr<ITSDemuxerOutput> output;
        ComPtr<IQELVideoReceiver> receiver;
    };

    HRESULT CreateOutputs(bool capture);
    // Empties the preview or capture output list (the mode lock held).
    void ClearOutputs(bool capture);
    // Routes the service's streams to the output when its map has arrived; false while it has not.
    bool RouteOutput(const UnroutedOutput& waiting);
    // count buffers appended to the preview or capture lists, each with its receiver and source;
    // withTimeShift takes the first one's time-shift object. E_FAIL at the first that fails.
    HRESULT AddBuffers(bool capture, std::size_t count, bool withTimeShift);
    void StartWorker();
    void JoinWorker();
    void ReleasePreviewBuffers();
    void ReleaseCaptureBuffers();
    // Steps of SetGraphMode; true when the step did what it was for.
    bool EnsureBuilt();
    bool StartStreaming(const char* failure, const char* success);
    bool StopStreaming(ULONG otherBits);
    bool StartScanBuffer();
    bool StopScanBuffer();
    // A whole-stream write failed (worker, outside `lock`): capture goes off without waiting for
    // the worker, which ends by itself.
    void SwitchCaptureOff();

    std::recursive_mutex FModeLock; // guarded by FModeLock: the graph and buffer fields, FWorker. Taken before `lock`
    std::mutex lock;                // guarded by lock: wholeStreamFile; held while the worker takes a sample in

    std::atomic<ULONG> mode{0};

    // Graph fields (guarded by FModeLock).
    ComPtr<IGraphBuilder> graph;
    ComPtr<ITuningSpace> tuningSpace;
    ComPtr<IBaseFilter> networkProvider;
    ComPtr<IBaseFilter> tunerFilter;
    ComPtr<IBaseFilter> receiverFilter;
    ComPtr<IBaseFilter> captureFilter;
    ComPtr<IBaseFilter> pinTee;
    ComPtr<IBaseFilter> demux;
    ComPtr<IBaseFilter> tifFilter;
    ComPtr<IBaseFilter> mpeFilter;
    ComPtr<IBaseFilter> ipSinkFilter;
    ComPtr<IMediaControl> mediaControl;
    ComPtr<IMediaEventEx> mediaEvent;
    ComPtr<IBaseFilter> grabberFilter;
    ComPtr<ISkelly> grabber;
    bool graphBuilt = false;
    std::atomic<bool> graphStarted{false};
    bool graphRunning = false;
    bool graphError = false;
    bool skipMpeFilters = false;
    LONG deviceFilterCount = 0;
    SHORT tunerPageAvailable = 0;
    SHORT capturePageAvailable = 0;

    // Buffers and outputs (guarded by FModeLock).
    std::vector<ComPtr<IUnknown>> previewBuffers;
    std::vector<ComPtr<IQELVideoReceiver>> previewReceivers;
    std::vector<ComPtr<IQELVideoSource>> previewSources;
    ComPtr<IUVideoTimeShift> timeShift;
    std::vector<ComPtr<IUnknown>> captureBuffers;
    std::vector<ComPtr<IQELVideoReceiver>> captureReceivers;
    std::vector<ComPtr<IQELVideoSource>> captureSources;
    std::vector<ComPtr<IUnknown>> previewOutputs;
    std::vector<ComPtr<IUnknown>> captureOutputs;

    // Outputs still waiting for their service's streams (guarded by FUnroutedLock); FAnyUnrouted
    // tells the worker without the lock whether there are any.
    std::mutex FUnroutedLock;
    std::vector<UnroutedOutput> FUnrouted;
    std::atomic<bool> FAnyUnrouted{false};

    // Files (guarded by `lock`).
    std::FILE* wholeStreamFile = nullptr;

    // The worker: its thread (guarded by FModeLock), the event that asks it to end, whether it
    // still runs.
    std::thread FWorker;
    HANDLE FWorkerStop = nullptr;
    std::atomic<bool> FWorkerRunning{false};
    std::atomic<bool> enoughData{false};
    std::atomic<bool> writeDump{false};
    std::atomic<ULONGLONG> previewSampleCount{0};
};
