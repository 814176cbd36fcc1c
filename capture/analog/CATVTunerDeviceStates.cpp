// Device states (build, run, stop, tear down), the preview receiver's set-up, applying the pending
// settings, the video format and the separate audio device with its inputs.
#include "analog/CATVTunerDevice.h"

#include "analog/GuidNames.h"
#include "common/QELVantorDevice.h"
#include "dshow/analog/AudioControls.h"
#include "dshow/graph/GraphErrors.h"
#include "win/Invariant.h"

namespace
{
// Moves the device between its states and puts the pending settings in force. SetDeviceState
// compares the wanted bits with FState, builds the graph when needed, then runs or stops it, and
// FState takes the new value once those steps succeed. ApplyPendingSettings copies pending values
// to the applied ones and to the hardware, stopping a preview where it must and restarting it
// through SetDeviceState. The methods lock FStateLock again while a caller already holds it, so
// that lock has to allow re-entry by the same thread. Where FLock is needed too, it is taken after
// FStateLock.
constexpr ULONG Streams = DEVICE_STATE_PREVIEW | DEVICE_STATE_CAPTURE;
} // namespace

ULONG CATVTunerDevice::SetDeviceState(ULONG state)
{
    std::lock_guard lock(FStateLock);
    // Earlier errors are dropped because the last error number helps decide below whether this
    // change succeeded. Asking for the current state therefore clears the last error too, and does
    // nothing else.
    ClearLastError();
    const ULONG old = FState;
    if (state == old)
        return state;
    if (state == 0)
    {
        StopAndReleaseGraph();
        // Nothing runs in state 0: no graph and no capture thread.
        QEL_INVARIANT(!FGraphRunning && !FMediaControl && !FCaptureThread);
        FState = 0;
        return 0;
    }
    // A build needs an old state without the INITIALIZED bit and a new one that is either exactly
    // INITIALIZED or contains a stream bit. Going from INITIALIZED to preview skips the build and
    // runs the graph that is already there.
    const bool build = (state == DEVICE_STATE_INITIALIZED && !(old & DEVICE_STATE_INITIALIZED)) ||
                       ((state & Streams) && !(old & DEVICE_STATE_INITIALIZED));
    if (build)
    {
        const BuildResult built = BuildCaptureGraph();
        if (built == BuildResult::Failed)
            return old;
        if (built == BuildResult::Exception)
        {
            // Nothing of a graph whose build broke off is kept.
            StopAndReleaseGraph();
            // Recorded after the teardown, so that nothing the teardown reports can replace it.
            SetLastError(-2, "Device Initialization failed.");
            Log().WriteLog("EXCEPTION: Device Initialization failed!\r\n");
            return old;
        }
    }
    // Only the steps below decide whether the state changes. The build's warnings (a separate sound
    // device that cannot be bound, added or rendered: the build goes on without sound) are in the
    // log; once the state is reached they are no failure of this call, so they do not stay behind
    // as the last error, which the callers read as one.
    bool failed = false;
    // The four blocks act only on bits that differ between old and state. From preview alone to
    // capture alone, the preview block below stops the graph and clears FGraphRunning, and the
    // capture block then runs it again as a new run.
    if ((state & DEVICE_STATE_PREVIEW) && !(old & DEVICE_STATE_PREVIEW))
    {
        // The receiver has to know what kind of input it gets before the graph runs, since samples
        // can arrive as soon as it does.
        ConfigurePreviewReceiver();
        if (RunGraph("Can't start IMediaControl to preview: hr=0x%X - %s\r\n"))
        {
            FPreviewSampleCount = 0;
            Log().WriteLog("\r\nPreview started!\r\n");
            StartCaptureThread();
        }
        else
            failed = true;
    }
    if ((old & DEVICE_STATE_PREVIEW) && !(state & DEVICE_STATE_PREVIEW))
    {
        // Preview and capture share one graph. Going from both to capture alone must leave it
        // running, so it is stopped here only if capture was not on.
        if (!(old & DEVICE_STATE_CAPTURE))
            StopGraph();
        Log().WriteLog("\r\nPreview stopped!\r\n");
    }
    if ((state & DEVICE_STATE_CAPTURE) && !(old & DEVICE_STATE_CAPTURE))
    {
        // With a preview already on, RunGraph finds FGraphRunning set: it calls Run() again but
        // does not mark a new run.
        if (RunGraph("Can't start IMediaControl for capture: hr=0x%X - %s\r\n"))
        {
            Log().WriteLog("\r\nCapture started!\r\n");
            StartCaptureThread();
        }
        else
            failed = true;
    }
    if ((old & DEVICE_STATE_CAPTURE) && !(state & DEVICE_STATE_CAPTURE))
    {
        if (!(old & DEVICE_STATE_PREVIEW))
            StopGraph();
        Log().WriteLog("\r\nCapture stopped!\r\n");
    }
    const LONG error = LastErrorNumber();
    // -106 is the number StopGraph records, so a graph that could not be stopped keeps the device
    // in its old state.
    if (!failed && error != -106)
    {
        // Only these three numbers are erased. Another error recorded on the way stays readable
        // although the new state is entered.
        if (error == -129 || error == -131 || error == -136)
            ClearLastError();
        // A state that streams has its graph built and running.
        QEL_INVARIANT(!(state & Streams) || (FGraph && FMediaControl && FGraphRunning));
        FState = state;
        return state;
    }
    // A graph that never ran from state 0 is not left behind.
    if (old == 0)
    {
        LONG number = 0;
        std::string text;
        // Number and text are read out before the teardown and put back after it, so the caller
        // sees why the start failed and not something the teardown recorded.
        LastError(number, text);
        StopAndReleaseGraph();
        SetLastError(number, text);
    }
    return old;
}

bool CATVTunerDevice::RunGraph(const char* failedText)
{
    if (!FGraphRunning)
    {
        // Both flags are set before Run(), because streaming threads can deliver samples before
        // that call returns. A failure below takes them back.
        FNewRun = true;
        FGraphRunning = true;
    }
    Log().WriteLog("\r\nIMediaControl->Run()...\r\n");
    // Without a media control the call counts as failed with E_POINTER and takes the same error
    // path as a refused Run().
    const HRESULT hr = FMediaControl ? FMediaControl->Run() : E_POINTER;
    if (SUCCEEDED(hr))
        return true;
    FGraphRunning = false;
    FNewRun = false;
    SetLastError(-105, hr);
    LogResult(failedText, hr);
    return false;
}

void CATVTunerDevice::StopGraph()
{
    Log().WriteLog("IMediaControl->Stop()...\r\n");
    const HRESULT hr = FMediaControl ? FMediaControl->Stop() : E_POINTER;
    if (FAILED(hr))
    {
        // FGraphRunning stays set here, since after a failed stop the graph may still be running.
        // SetDeviceState recognises the number and refuses the change.
        SetLastError(-106, hr);
        LogResult("Can't stop IMediaControl: hr=0x%X - %s\r\n", hr);
    }
    else
        FGraphRunning = false;
    FNewRun = false;
}

void CATVTunerDevice::StartCaptureThread()
{
    // One thread serves preview and capture. StopGraph leaves it in place, so a later start finds
    // it here and makes no second one.
    if (FCaptureThread)
        return;
    ComPtr<ISkelly> grabber;
    {
        // FLock is held just long enough to copy the pointer; the thread is created and started
        // outside it.
        std::lock_guard lock(FLock);
        grabber = FGrabber;
    }
    auto thread = std::make_unique<analog::CCaptureThread>(static_cast<analog::CaptureThreadHost&>(*this), Log(),
                                                           grabber);
    // The member is set only for a thread that really started. Otherwise the object is destroyed
    // on return and the next start tries again.
    if (thread->Start())
        FCaptureThread = std::move(thread);
}

void CATVTunerDevice::ConfigurePreviewReceiver()
{
    if (!FPreviewReceiver)
        return;
    LONG kind = 0, codec = 0;
    {
        // Kind and codec are read under one lock so that both describe the same format, and the
        // receiver is called after it is released.
        std::lock_guard lock(FLock);
        kind = FVideoDescription.StreamKind();
        codec = FVideoDescription.InternalCodecType();
    }
    FPreviewReceiver->put_streamType(kind);
    // Sets the two input flags together, so none is left over from an earlier format. A null
    // format means the receiver's video format is not touched.
    auto configure = [&](bool compressed, bool programStream, IUnknown* format) {
        FPreviewReceiver->put_compressedInput(compressed ? VARIANT_TRUE : VARIANT_FALSE);
        FPreviewReceiver->put_programStreamInput(programStream ? VARIANT_TRUE : VARIANT_FALSE);
        if (FPreviewSource)
            FPreviewSource->set_CompressedVideo(VARIANT_FALSE);
        if (format)
            FPreviewReceiver->put_videoFormat(format);
    };
    // The codec is tested before the stream kind: uncompressed video is set up as such whatever
    // kind is reported. DV passes no format, and only a program stream sets both flags.
    if (codec == QEL_CODEC_UNCOMPRESSED)
        configure(false, false, FVideoFormat);
    else if (kind == MT_STREAM_DV)
        configure(false, false, nullptr);
    else if (kind == MT_STREAM_PROGRAM)
        configure(true, true, FVideoFormat);
    else if (kind == MT_STREAM_ELEMENTARY)
        configure(true, false, FVideoFormat);
    // A transport stream: the stream kind only.
}

HRESULT CATVTunerDevice::ApplyPendingSettings()
{
    std::lock_guard lock(FStateLock);
    const ULONG old = FState;
    // During a capture nothing is applied. The pending values stay as they are, so a later call
    // can still put them in force.
    if (old & DEVICE_STATE_CAPTURE)
        return S_OK;
    // Every index is checked before anything is put in force.
    if ((FPendingTunerMode != FAppliedTunerMode && FPendingTunerMode >= FTunerModes.size()) ||
        (FPendingCountry != FAppliedCountry && FPendingCountry >= FCountries.size()))
        return E_INVALIDARG;
    // Looks at FState and not at old, so a second call after the preview has stopped does nothing.
    // The standard and the output format can therefore both ask for it.
    auto stopPreview = [&] {
        if (FState & DEVICE_STATE_PREVIEW)
            SetDeviceState(FState & ~DEVICE_STATE_PREVIEW);
    };
    HRESULT result = S_OK;
    if (FPendingInput != FAppliedInput)
    {
        FAppliedInput = FPendingInput;
        if (FTuner)
            FTuner->put_ConnectInput(static_cast<LONG>(FAppliedInput));
    }
    if (FPendingInputType != FAppliedInputType)
    {
        FAppliedInputType = FPendingInputType;
        if (FTuner)
            FTuner->put_InputType(static_cast<LONG>(FAppliedInput),
                                  FAppliedInputType ? TunerInputAntenna : TunerInputCable);
    }
    if (FPendingTunerMode != FAppliedTunerMode)
    {
        FAppliedTunerMode = FPendingTunerMode;
        if (FTuner)
            if (const HRESULT hr = FTuner->put_Mode(FTunerModes[FAppliedTunerMode].Mode); FAILED(hr))
            {
                LONG number = 0;
                std::string text;
                LastError(number, text);
                SetLastError(number, hr);
            }
    }
    if (FPendingCountry != FAppliedCountry)
    {
        FAppliedCountry = FPendingCountry;
        if (FTuner)
            FTuner->put_CountryCode(FCountries[FAppliedCountry].Code);
    }
    if (FPendingTuningSpace != FAppliedTuningSpace)
    {
        FAppliedTuningSpace = FPendingTuningSpace;
        // The value put depends on FAppliedCountry, so this has to follow the country step above.
        if (FTuner)
            PutAppliedTuningSpace();
    }
    if (FPendingVideoStandard != FAppliedVideoStandard)
    {
        if ((old & DEVICE_STATE_INITIALIZED) && (old & DEVICE_STATE_PREVIEW))
            stopPreview();
        FAppliedVideoStandard = FPendingVideoStandard;
        // This may rebuild the whole graph and leave it merely initialized; the preview is brought
        // back at the end of this method.
        SwitchVideoStandard();
        if (FPreviewReceiver)
            result = FPreviewReceiver->Clear();
    }
    if (SUCCEEDED(result))
    {
        if (FTuner)
        {
            LONG channel = 0, video = 0, audio = 0;
            // The tuner's own channel is put again after the settings above. TuneChannel also
            // refreshes FChannel, FChannelSet and the default frequency.
            if (SUCCEEDED(FTuner->get_Channel(&channel, &video, &audio)))
                TuneChannel(channel);
        }
        if (FPendingOutputFormat != FAppliedOutputFormat)
        {
            // Without a built graph only the index is remembered, as SetVideoFormat refuses to
            // work on an uninitialized device.
            if (old & DEVICE_STATE_INITIALIZED)
            {
                if (old & DEVICE_STATE_PREVIEW)
                    stopPreview();
                SetVideoFormat(FPendingOutputFormat);
            }
            FAppliedOutputFormat = FPendingOutputFormat;
        }
        SelectAudioInput(FPendingAudioInput, true);
        FAppliedAudioInput = FPendingAudioInput;
    }
    else
        LogResult("Can't clear the preview buffer: hr=0x%X - %s\r\n", result);
    // A preview stopped on the way runs again, whatever happened.
    if ((old & DEVICE_STATE_PREVIEW) && !(FState & DEVICE_STATE_PREVIEW))
    {
        // SetDeviceState clears the last error, so an error from the steps above, such as -173
        // from SwitchVideoStandard, is saved and put back unless the restart reports one of its
        // own.
        LONG number = 0;
        std::string text;
        LastError(number, text);
        SetDeviceState(FState | DEVICE_STATE_PREVIEW);
        if (number != 0 && LastErrorNumber() == 0)
            SetLastError(number, text);
    }
    return result;
}

void CATVTunerDevice::SetVideoFormat(ULONG index)
{
    std::lock_guard state(FStateLock);
    if (!FVideoConfig)
    {
        SetLastError(-133, "The device has no video stream configuration.");
        return;
    }
    if (!FFormatList || index >= FFormatList->size())
    {
        SetLastError(-1, "Invalid format index.");
        return;
    }
    if (!(FState & DEVICE_STATE_INITIALIZED))
    {
        SetLastError(-2, "The device is not initialized.");
        return;
    }
    std::lock_guard lock(FLock);
    const tagPinMediaType& entry = (*FFormatList)[index];
    // The device is asked first. If it refuses, the method returns before the current media type,
    // description and format change, so these go on describing the old format.
    const HRESULT hr = FVideoConfig->SetFormat(entry.MediaType);
    if (FAILED(hr))
    {
        SetLastError(-137, hr);
        Log().WriteLog("Can't set video format: %s, %s - %s\r\n",
                       analog::GetGuidName(entry.MediaType->majortype).c_str(),
                       analog::GetGuidName(entry.MediaType->subtype).c_str(), dshow::ErrorText(hr).c_str());
        return;
    }
    FCurrentVideoMediaType = entry.MediaType;
    FAppliedOutputFormat = index;
    FVideoDescription.SetMediaTypeVideo(FCurrentVideoMediaType);
    // FVideoFormat is what ConfigurePreviewReceiver hands to the receiver at the next preview
    // start, so it must be refilled with each change of format.
    FVideoDescription.FillVideoFormat(FVideoFormat);
    Log().WriteLog("NATIVE VIDEO Format is set: #%d - %s\r\n", static_cast<int>(index),
                   analog::GetGuidName(entry.MediaType->subtype).c_str());
    std::string text;
    FVideoDescription.GetVideoFormatString(&text);
    Log().WriteLog("QEL VIDEO Format is set: #%d - %s\r\n", static_cast<int>(index), text.c_str());
}

HRESULT CATVTunerDevice::SelectAudioDevice(ULONG index)
{
    std::lock_guard state(FStateLock);
    auto catalogue = FCatalogue.Lock();
    const CaptureDeviceList& devices = FCatalogue.AudioDevices();
    if (index >= devices.size())
        return E_INVALIDARG;
    // Only the index is recorded; no filter is touched here. SelectAudioInput later uses it to
    // find the device's pin records.
    FAppliedAudioDevice = index;
    Log().WriteLog("Audio Device selected: #%d - %s\r\n", static_cast<int>(index), devices[index]->DisplayName.c_str());
    return S_OK;
}

void CATVTunerDevice::SelectAudioInput(ULONG input, bool enable)
{
    std::lock_guard state(FStateLock);
    if (!FAudioCaptureFilter)
        return;
    auto catalogue = FCatalogue.Lock();
    const CaptureDeviceList& devices = FCatalogue.AudioDevices();
    if (FAppliedAudioDevice >= devices.size())
        return;
    const std::shared_ptr<tagCaptureDevice> device = devices[FAppliedAudioDevice];
    // Treats the inputs as exclusive. With pins 0, 1 and 2, pin 0 enabled and input 2 to be
    // enabled, pin 0 is switched off, pin 1 is left alone and pin 2 is switched on. Pins without a
    // mixer are skipped.
    for (std::size_t j = 0; j < device->InputPins.size(); ++j)
    {
        const tagCapturePin& record = device->InputPins[j];
        ComPtr<IPin> pin = CCaptureDeviceList::GetPin(FAudioCaptureFilter, PINDIR_INPUT, record.Index);
        ComPtr<IAMAudioInputMixer> mixer;
        if (!pin || FAILED(pin->QueryInterface(IID_PPV_ARGS(&mixer))))
            continue;
        BOOL enabled = FALSE;
        mixer->get_Enable(&enabled);
        if (j == input)
        {
            Log().WriteLog("AUDIO Input Mode is set: #%d - %s\r\n", static_cast<int>(input), record.Name.c_str());
            FAppliedAudioInput = input;
            // Any nonzero BOOL counts as on, hence the comparison with FALSE before it is matched
            // against enable. The mixer is written only when its setting differs.
            if ((enabled != FALSE) != enable)
                mixer->put_Enable(enable ? TRUE : FALSE);
        }
        else if (enabled)
            mixer->put_Enable(FALSE);
    }
}
