#pragma once
// The device engine of the analog capture server. It owns the device catalogue, one capture graph
// at a time for the applied device (capture filter, crossbar, TV tuner, TV audio, an optional
// hardware encoder, the sample grabber "Skelly" and, for a card without sound of its own, its
// audio capture device), the capture thread that takes the grabber's samples, and two buffers of
// the media library that the samples go into: the preview buffer and the capture buffer (a
// transport stream goes to the demultiplexer, which the buffers follow). It keeps the tuning
// state (pending values written by the interfaces, applied values in force) and the three tuning
// tables, and answers every member of IQELVantorDevice and IVantorATV.
//
// Files: CATVTunerDevice.cpp (construction, the device interface's answers, named parameters,
// device changes), ...Graph.cpp (building and tearing down the graph), ...States.cpp (device
// states, pending settings, formats, audio selection), ...Tuning.cpp (tables, channels,
// frequencies, standards, property pages), ...Capture.cpp (the capture thread's side).
//
// Locks, in the order they are taken:
//   FStateLock  guards the device state changes, the pending and applied settings, the tuning
//               tables and every graph object: the tuner control's threads and the program's
//               threads change them through the interfaces.
//   the catalogue's lock (FCatalogue.Lock()) while its lists are read or changed.
//   FLock       the engine lock: guards what the capture thread reads for each sample (the
//               grabber, the output format's description, the sound type, the dump settings).
// The capture thread takes only FLock; teardowns let it go before they wait for the thread.

#include "analog/CCaptureDeviceList.h"
#include "analog/CCaptureThread.h"
#include "analog/CCrossbarRouter.h"
#include "analog/CSamplePump.h"
#include "analog/TuningTables.h"
#include "common/AdditionalParamValue.h"
#include "common/CaptureLog.h"
#include "common/DumpBase.h"
#include "common/MTConverter.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/CaptureControls.h"
#include "dshow/analog/StreamConfig.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/graph/GraphInterfaces.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELDurnak3.h"
#include "media/grabber/QELSkelly.h"
#include "media/ts/TSDemuxerInterfaces.h"
#include "win/WindowTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ISpecifyPropertyPages;

class CATVTunerDevice : private analog::CaptureThreadHost
{
public:
    // The filters whose property pages the interfaces hand out.
    enum class PageFilter
    {
        Tuner,
        Video,
        Encoder,
        Audio,
    };

    CATVTunerDevice();
    ~CATVTunerDevice();
    CATVTunerDevice(const CATVTunerDevice&) = delete;
    CATVTunerDevice& operator=(const CATVTunerDevice&) = delete;

    // --- IQELVantorDevice ---
    ULONG DeviceState() const { return FState; }
    // The new state when it was reached; the callers rely on the last error.
    ULONG SetDeviceState(ULONG state);
    HRESULT SelectVideoDevice(ULONG index);
    void SetPendingDevice(ULONG index);
    HRESULT DetectDevices();
    // Puts the pending settings in force (nothing while capturing); E_INVALIDARG for a tuner mode
    // or country outside its table (then nothing is applied).
    HRESULT ApplyPendingSettings();
    IUnknown* ControlObject(ULONG id);
    ULONG DeviceCount();
    HRESULT DeviceName(ULONG index, std::string& name);
    HRESULT GetDevicePropertyPage(IUnknown** filter, IUnknown** page);
    bool IsDevicePropertySupported(ULONG property);
    ULONG InputCount();
    std::string InputName();
    void SetPendingInput(ULONG input);
    void SetPendingInputType(ULONG type);
    void SetPendingOutputFormat(ULONG format);
    ULONG OutputCount();
    const AM_MEDIA_TYPE* OutputMediaType(ULONG index);
    ULONG OutputAudioType();
    const AM_MEDIA_TYPE* OutputAudioMediaType();
    ULONG AppliedDevice();
    ULONG AppliedInput();
    ULONG AppliedOutputFormat();
    ULONG DroppedFrames();
    ULONG NotDroppedFrames();
    void OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG& result, ULONG& action, ULONG& index);
    CaptureLog& Log() { return FCatalogue.Log(); }
    void SetLogFilePath(const std::string& path);
    void LastError(LONG& number, std::string& text);
    void SetAdditionalParam(const std::string& name, const AdditionalParamValue& value);
    // E_INVALIDARG for an audio name whose pending index lies outside its list (the variant is
    // then left as it was); S_OK otherwise, an unknown name leaving the variant as it was.
    HRESULT GetAdditionalParam(const std::string& name, VARIANT* value);

    // --- IVantorATV ---
    bool IsSignalPresent();
    LONG AutoTune();
    void ManualTune(LONG frequency);
    void StoreTune();
    ULONG TunerModeCount();
    ULONG PendingTunerMode();
    void SetPendingTunerMode(ULONG mode);
    HRESULT TunerModeName(std::string& name);
    ULONG AppliedTunerMode();
    ULONG PendingInputType();
    ULONG CountryCount();
    ULONG PendingCountry();
    HRESULT SetPendingCountry(ULONG country);
    HRESULT CountryName(std::string& name);
    HRESULT CountryCode(ULONG& code);
    bool PendingTuningSpace();
    void SetPendingTuningSpace(bool on);
    ULONG AppliedCountry();
    bool AppliedTuningSpace();
    LONG Channel();
    // The tuner's result of put_Channel; S_FALSE without a tuner.
    HRESULT SetChannel(LONG channel);
    // Leaves the values as they were without a tuner.
    void ChannelRange(LONG* minimum, LONG* maximum);
    LONG VideoFrequency();
    LONG AudioFrequency();
    LONG DefaultVideoFrequency();
    ULONG VideoStandardCount();
    ULONG PendingVideoStandard();
    void SetPendingVideoStandard(ULONG standard);
    HRESULT VideoStandardName(std::string& name);
    ULONG AppliedVideoStandard();
    bool PropertyPageAvailable(PageFilter which);
    // The page source to *page (null when the filter is missing or has none), the filter to
    // *filter when filter is given.
    HRESULT GetFilterPropertyPage(PageFilter which, IUnknown** filter, IUnknown** page);

    // --- for the graph's owner and the tests ---
    CCaptureDeviceList& Catalogue() { return FCatalogue; }
    bool CaptureThreadRunning();
    // Whether any graph object exists.
    bool GraphExists();
    ULONG ConsecutiveTimeOuts();
    std::uint64_t DroppedSamples();

    // Video format (an index into the format list); sets -133, -1, -2 or -137 on failure.
    void SetVideoFormat(ULONG index);
    HRESULT SelectAudioDevice(ULONG index);
    void SelectAudioInput(ULONG input, bool enable);

private:
    enum class BuildResult
    {
        Built,
        Failed,    // the last error says why; nothing of the graph is left
        Exception, // an index outside a catalogue list (E_INVALIDARG)
    };

    // Graph (CATVTunerDeviceGraph.cpp).
    BuildResult BuildCaptureGraph();
    BuildResult BuildSteps();
    void AttachTVAudio();
    BuildResult BuildAudio(const tagCaptureDevice& device);
    void ChooseAudioFormat();
    bool CreateGraphObjects();
    bool LoadGrabber();
    void RouteCrossbarToTuner();
    void FindVideoStreamConfig(IBaseFilter* filter);
    void ListStreamCaps(IAMStreamConfig* config, std::vector<AM_MEDIA_TYPE*>& list);
    static void FreeMediaTypes(std::vector<AM_MEDIA_TYPE*>& list);
    ComPtr<ISpecifyPropertyPages> GetPropertyPages(IBaseFilter* filter, IBaseFilter** outFilter);
    void StopAndReleaseGraph();
    void ReleaseGraphForRebuild();
    void ReleaseCaptureSide();
    void ReleaseCompanions();
    bool FailBuild(LONG number, const char* format, HRESULT hr);

    // States (CATVTunerDeviceStates.cpp).
    void ConfigurePreviewReceiver();
    bool RunGraph(const char* failedText);
    void StopGraph();
    void StartCaptureThread();

    // Tuning (CATVTunerDeviceTuning.cpp).
    void BuildTuningTables();
    void SwitchVideoStandard();
    bool WriteStandardProperty(LONG standard);
    HRESULT TuneChannel(LONG channel);
    void PutAppliedTuningSpace();
    IBaseFilter* PageFilterOf(PageFilter which) const;
    void ComputePropertyPageFlags();

    // Errors.
    void ClearLastError();
    void SetLastError(LONG number, const std::string& text);
    void SetLastError(LONG number, HRESULT hr);
    LONG LastErrorNumber();
    void LogResult(const char* format, HRESULT hr);

    // The capture thread's side (CATVTunerDeviceCapture.cpp).
    bool Streaming() override;
    void SampleReady(ISkelly* grabber, DWORD sinceStartMs) override;
    void NoDataSignal() override;
    void ThreadEnding() override;
    analog::PumpTargets Targets();

    CCaptureDeviceList FCatalogue;
    std::recursive_mutex FStateLock; // guarded by FStateLock: the graph and settings below. Taken before FLock
    std::mutex FLock;                // guarded by FLock: what the capture thread reads (see below)

    // guarded by FErrorLock: FLastError, FLastErrorText
    std::mutex FErrorLock;
    LONG FLastError = 0;
    std::string FLastErrorText;

    // Made with the engine and kept for its life (set in the constructor, never changed).
    ComPtr<IQELVideoFormat> FVideoFormat;
    ComPtr<IUnknown> FPreview;
    ComPtr<IQELVideoReceiver> FPreviewReceiver;
    ComPtr<IQELVideoSource> FPreviewSource;
    ComPtr<IUnknown> FCapture;
    ComPtr<IQELVideoReceiver> FCaptureReceiver;
    ComPtr<IQELVideoSource> FCaptureSource;
    ComPtr<ITSDemuxer> FDemuxer;
    ComPtr<IUVideoTimeShift> FTimeShift;

    // guarded by FStateLock (FState is also read by the capture thread): the graph and settings.
    std::atomic<ULONG> FState{0};
    ComPtr<IGraphBuilder> FGraph;
    ComPtr<ICaptureGraphBuilder2> FBuilder;
    ComPtr<IMediaControl> FMediaControl;
    ComPtr<IMediaEventEx> FMediaEvent;
    ComPtr<IBaseFilter> FCaptureFilter;
    ComPtr<IBaseFilter> FAudioCaptureFilter;
    ComPtr<IAMDroppedFrames> FDroppedFrames;
    ComPtr<IAMVideoProcAmp> FProcAmp;
    ComPtr<IAMVideoControl> FVideoControl;
    ComPtr<IAMStreamConfig> FVideoConfig;
    ComPtr<IAMStreamConfig> FAudioConfig;
    ComPtr<IAMTVTuner> FTuner;
    ComPtr<IAMAnalogVideoDecoder> FDecoder;
    ComPtr<IBaseFilter> FCrossbarFilter;
    ComPtr<IBaseFilter> FTVTunerFilter;
    ComPtr<IBaseFilter> FTVAudioFilter;
    ComPtr<IBaseFilter> FEncoderFilter;
    std::unique_ptr<analog::CCrossbarRouter> FRouter;
    std::shared_ptr<tagCaptureDevice> FFormatOwner; // keeps the format list's records alive
    std::vector<tagPinMediaType>* FFormatList = nullptr;
    const AM_MEDIA_TYPE* FCurrentVideoMediaType = nullptr;
    std::vector<AM_MEDIA_TYPE*> FAudioFormats; // owned
    const AM_MEDIA_TYPE* FCurrentAudioMediaType = nullptr;
    MTConverter FAudioDescription;
    LONG FAudioType = 0;
    bool FGraphRunning = false;
    ULONG FAppliedDevice = 0;
    ULONG FPendingDevice = 0;
    ULONG FAppliedInput = 0, FAppliedInputType = 1, FAppliedOutputFormat = 0;
    ULONG FPendingInput = 0, FPendingInputType = 1, FPendingOutputFormat = 0;
    ULONG FAppliedAudioDevice = 0, FPendingAudioDevice = 0, FAppliedAudioInput = 0, FPendingAudioInput = 0;
    std::vector<analog::TunerModeRow> FTunerModes;
    std::vector<analog::CountryRow> FCountries;
    std::vector<AnalogVideoStandardName> FVideoStandards;
    ULONG FAppliedTunerMode = 0, FPendingTunerMode = 0;
    ULONG FAppliedCountry = analog::InitialCountry, FPendingCountry = analog::InitialCountry;
    ULONG FAppliedVideoStandard = 0, FPendingVideoStandard = 0;
    bool FAppliedTuningSpace = false, FPendingTuningSpace = false;
    LONG FChannel = 1;
    LONG FDefaultVideoFrequency = 0;
    bool FChannelSet = false;
    bool FManualFrequency = false;
    bool FPageTuner = false, FPageVideo = false, FPageEncoder = false, FPageAudio = false;
    std::unique_ptr<analog::CCaptureThread> FCaptureThread;

    // guarded by FLock: what the capture thread reads for each sample.
    ComPtr<IBaseFilter> FGrabberFilter;
    ComPtr<ISkelly> FGrabber;
    MTConverter FVideoDescription;
    DumpBase FDumpBase{"QEL_ATV"};
    bool FWriteDump = false;

    std::atomic<bool> FNewRun{false};                  // the restart marker: a run begins
    std::atomic<std::uint64_t> FPreviewSampleCount{0}; // "IsFirstVideoFrameArrived"
    analog::CSamplePump FPump;                         // used under FLock
};
