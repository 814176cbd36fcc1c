// Building the analog capture graph and tearing it down. The callers hold FStateLock.
#include "analog/CATVTunerDevice.h"

#include "analog/AudioFormatChoice.h"
#include "analog/IVantorATV.h"
#include "com/ClassObjects.h"
#include "com/PropertyPages.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/PinQueries.h"

namespace
{
constexpr DWORD GraphContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
} // namespace

// Records and logs the error, then tears down whatever the build has made so far.
// StopAndReleaseGraph takes FLock, which is not recursive, so a caller must not hold FLock here. A
// null format skips the log line. The result is always false, so that a step returning bool can
// pass it straight on.
bool CATVTunerDevice::FailBuild(LONG number, const char* format, HRESULT hr)
{
    SetLastError(number, hr);
    if (format)
        LogResult(format, hr);
    StopAndReleaseGraph();
    return false;
}

bool CATVTunerDevice::CreateGraphObjects()
{
    ClearLastError();
    HRESULT hr = S_OK;
    // A graph or builder that already exists is used again; both are null after a teardown, and
    // then new ones are made.
    if (!FGraph && FAILED(hr = CoCreateInstance(CLSID_FilterGraph, nullptr, GraphContext, IID_PPV_ARGS(&FGraph))))
        return FailBuild(-100, "Can't instantiate IGraphBuilder interface: hr=0x%X - %s\r\n", hr);
    if (!FBuilder &&
        FAILED(hr = CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, GraphContext, IID_PPV_ARGS(&FBuilder))))
        return FailBuild(-101, "Can't instantiate ICaptureGraphBuilder2 interface: hr=0x%X - %s\r\n", hr);
    // Ties the builder to FGraph before any search or rendering. Without it the builder would work
    // on a graph of its own, apart from the filters added to FGraph.
    if (FAILED(hr = FBuilder->SetFiltergraph(FGraph)))
        return FailBuild(-102, "Can't set IGraphBuilder instance: hr=0x%X - %s\r\n", hr);
    if (FAILED(hr = FGraph->QueryInterface(IID_PPV_ARGS(&FMediaControl))))
        return FailBuild(-103, "Can't instantiate IMediaControl interface: hr=0x%X - %s\r\n", hr);
    if (FAILED(hr = FGraph->QueryInterface(IID_PPV_ARGS(&FMediaEvent))))
        return FailBuild(-104, "Can't instantiate IMediaEventEx interface: hr=0x%X - %s\r\n", hr);
    return true;
}

bool CATVTunerDevice::LoadGrabber()
{
    ClearLastError();
    ComPtr<IBaseFilter> filter;
    HRESULT hr = CoCreateInstance(CLSID_Skelly, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter));
    // Success with a null pointer counts as failure too; E_POINTER then stands in, so that the
    // recorded error is a failing code.
    if (FAILED(hr) || !filter)
        return FailBuild(-120, "Can't create Skelly: hr=0x%X - %s\r\n", FAILED(hr) ? hr : E_POINTER);
    if (FAILED(hr = FGraph->AddFilter(filter, "Skelly")))
        return FailBuild(-121, "Can't add Skelly filter to the graph: hr=0x%X - %s\r\n", hr);
    ComPtr<ISkelly> grabber;
    hr = filter->QueryInterface(IID_PPV_ARGS(&grabber));
    if (FAILED(hr) || !grabber)
    {
        // FGrabberFilter is not set yet, so the teardown in FailBuild would not find this filter;
        // it has to be taken out of the graph here.
        FGraph->RemoveFilter(filter);
        return FailBuild(-122, "Can't get ISkelly interface: hr=0x%X - %s\r\n", FAILED(hr) ? hr : E_POINTER);
    }
    {
        // The capture thread reads FGrabber under FLock. The block ends the lock before the
        // function goes on, and it is not held on any of the FailBuild paths above, which need it
        // free.
        std::lock_guard lock(FLock);
        FGrabberFilter = filter;
        FGrabber = grabber;
    }
    Log().WriteLog("QEL graph initialized.\r\n");
    return true;
}

// Entry to the build. Failed means that the error is recorded and the graph released. Exception
// comes from a bad index, an empty pin list or a thrown standard exception, and on that way no
// teardown is done here, so the members keep what was made up to that point.
CATVTunerDevice::BuildResult CATVTunerDevice::BuildCaptureGraph()
{
    ClearLastError();
    // A device already initialized is left alone and reported as built. The teardown functions in
    // this file do not change FState, so a caller that wants a rebuild has to clear this bit
    // first.
    if (FState & DEVICE_STATE_INITIALIZED)
        return BuildResult::Built;
    try
    {
        // Held for the whole build, because BuildSteps works on the catalogue's lists throughout.
        // It comes after FStateLock, which the caller already holds, and before FLock, which the
        // steps take for short stretches.
        auto catalogue = FCatalogue.Lock();
        return BuildSteps();
    }
    catch (const std::exception&)
    {
        return BuildResult::Exception;
    }
}

// Builds from the capture filter outwards: crossbar, tuner and TV audio upstream, then the
// optional encoder, the grabber, the rendered pictures, the format, the sound and at last the
// tuner's settings. The order matters, since later steps read members that earlier ones fill, such
// as FFormatList, FAppliedInput and FVideoDescription.
CATVTunerDevice::BuildResult CATVTunerDevice::BuildSteps()
{
    CaptureDeviceList& devices = FCatalogue.VideoDevices();
    if (FAppliedDevice >= devices.size())
    {
        SetLastError(-1, "Invalid device index.");
        StopAndReleaseGraph();
        return BuildResult::Failed;
    }
    if (!CreateGraphObjects())
        return BuildResult::Failed;
    // The shared pointer keeps the device's record alive for the build, whatever happens to its
    // place in the list.
    const std::shared_ptr<tagCaptureDevice> device = devices[FAppliedDevice];

    // The capture filter.
    HRESULT hr = S_OK;
    FCaptureFilter = CCaptureDeviceList::Bind(device->Moniker, &hr);
    if (!FCaptureFilter)
    {
        FailBuild(-128, "Can't bind to video device: hr=0x%X - %s\r\n", FAILED(hr) ? hr : E_POINTER);
        return BuildResult::Failed;
    }
    if (FAILED(hr = FGraph->AddFilter(FCaptureFilter, device->DisplayName.c_str())))
    {
        FailBuild(-130, "Can't add Capture filter: hr=0x%X - %s\r\n", hr);
        return BuildResult::Failed;
    }

    // The crossbar, then the tuner and its TV audio upstream of it.
    const CaptureDeviceList crossbars = FCatalogue.Crossbars();
    // Tries the crossbars in list order and keeps the first one that connects to the capture
    // filter. One that doesn't fit is taken out again, so that it isn't left loose in the graph
    // where a later rendering could pick it up.
    for (std::size_t i = 0; i < crossbars.size(); ++i)
    {
        ComPtr<IBaseFilter> crossbar = CCaptureDeviceList::Bind(crossbars[i]->Moniker);
        if (!crossbar || FAILED(FGraph->AddFilter(crossbar, crossbars[i]->DisplayName.c_str())))
            continue;
        if (CCaptureDeviceList::ConnectFiltersDirect(FGraph, crossbar, FCaptureFilter, false) == 0)
        {
            Log().WriteLog("Connected Crossbar filter: #%d - %s\r\n", static_cast<int>(i),
                           crossbars[i]->DisplayName.c_str());
            FCrossbarFilter = crossbar;
            break;
        }
        FGraph->RemoveFilter(crossbar);
    }
    // Tuners are tried only behind a connected crossbar, in the same way: the first that connects
    // to it stays, the others are removed. Finding no tuner here is not yet a failure, as the
    // builder is asked for the interface further down.
    if (FCrossbarFilter)
    {
        const CaptureDeviceList tuners = FCatalogue.TVTuners();
        for (std::size_t i = 0; i < tuners.size(); ++i)
        {
            ComPtr<IBaseFilter> tuner = CCaptureDeviceList::Bind(tuners[i]->Moniker);
            if (!tuner)
                continue;
            FGraph->AddFilter(tuner, tuners[i]->DisplayName.c_str());
            if (CCaptureDeviceList::ConnectFiltersDirect(FGraph, tuner, FCrossbarFilter, true) == 0)
            {
                Log().WriteLog("Connected TVTuner filter: #%d - %s\r\n", static_cast<int>(i),
                               tuners[i]->DisplayName.c_str());
                // Must be set before AttachTVAudio, which connects from this member.
                FTVTunerFilter = tuner;
                AttachTVAudio();
                break;
            }
            FGraph->RemoveFilter(tuner);
        }
    }
    else
    {
        // No listed crossbar fitted, so the builder has to find the interface from the capture
        // filter. The pointer is only a test and is dropped at the end of the block; without the
        // interface the build fails with -171.
        ComPtr<IAMCrossbar> found;
        hr = FBuilder->FindInterface(nullptr, nullptr, FCaptureFilter, IID_PPV_ARGS(&found));
        if (FAILED(hr) || !found)
        {
            FailBuild(-171, "IAMCrossbar interface not found: hr=0x%X - %s\r\n", FAILED(hr) ? hr : E_NOINTERFACE);
            return BuildResult::Failed;
        }
    }

    // The tuner's and the decoder's interfaces.
    if (FTVTunerFilter)
        hr = FTVTunerFilter->QueryInterface(IID_PPV_ARGS(&FTuner));
    else
        hr = FBuilder->FindInterface(nullptr, nullptr, FCaptureFilter, IID_PPV_ARGS(&FTuner));
    // A tuner interface is required, either from the tuner filter or through the builder. The null
    // text means that this failure sets -180 but writes no log line.
    if (FAILED(hr) || !FTuner)
    {
        FailBuild(-180, nullptr, FAILED(hr) ? hr : E_NOINTERFACE);
        return BuildResult::Failed;
    }
    if (FAILED(hr = FCaptureFilter->QueryInterface(IID_PPV_ARGS(&FDecoder))))
    {
        FailBuild(-172, "IAMAnalogVideoDecoder is not supported: hr=0x%X - %s\r\n", hr);
        return BuildResult::Failed;
    }

    // Runs once both the tuner and the decoder interfaces are held. The tables are needed below,
    // where the applied mode and country are looked up, and the routing may change FAppliedInput,
    // which the tuner is given at the end.
    BuildTuningTables();
    SwitchVideoStandard();
    RouteCrossbarToTuner();

    // A hardware encoder behind the capture filter gives the formats.
    FCatalogue.EnumerateEncoders(FCatalogue.Encoders());
    const CaptureDeviceList encoders = FCatalogue.Encoders();
    // The first encoder that connects and lists an output pin replaces the format list with that
    // of its first pin, so FAppliedOutputFormat then counts in the encoder's formats. If none
    // fits, the list set before the build stays in use.
    for (std::size_t i = 0; i < encoders.size(); ++i)
    {
        ComPtr<IBaseFilter> encoder = CCaptureDeviceList::Bind(encoders[i]->Moniker);
        if (!encoder || FGraph->AddFilter(encoder, encoders[i]->DisplayName.c_str()) != S_OK)
            continue;
        if (CCaptureDeviceList::ConnectFiltersDirect(FGraph, FCaptureFilter, encoder, false) == 0 &&
            !encoders[i]->OutputPins.empty())
        {
            // FFormatList is a bare pointer into this record, so the record has to be held for as
            // long as the pointer is used.
            FFormatOwner = encoders[i];
            FFormatList = &encoders[i]->OutputPins.front().MediaTypes;
            Log().WriteLog("Connected HWEncoder filter: #%d - %s\r\n", static_cast<int>(i),
                           encoders[i]->DisplayName.c_str());
            FEncoderFilter = encoder;
            break;
        }
        FGraph->RemoveFilter(encoder);
    }

    if (!LoadGrabber())
        return BuildResult::Failed;

    // The capture filter's controls.
    struct Control
    {
        // Slot is the address of the member itself, so the loop below fills FDroppedFrames,
        // FProcAmp and FVideoControl directly.
        REFIID Iid;
        void** Slot;
        const char* MissingText;
    };
    const Control controls[] = {
        {IID_Of<IAMDroppedFrames>(), reinterpret_cast<void**>(&FDroppedFrames),
         "IAMDroppedFrames interface is not supported: hr=0x%X\r\n"},
        {IID_Of<IAMVideoProcAmp>(), reinterpret_cast<void**>(&FProcAmp),
         "IAMVideoProcAmp interface is not supported: hr=0x%X\r\n"},
        {IID_Of<IAMVideoControl>(), reinterpret_cast<void**>(&FVideoControl),
         "IAMVideoControl interface is not supported: hr=0x%X\r\n"},
    };
    for (const Control& control : controls)
    {
        // Asks the capture filter first, then the filters upstream of it. These controls are
        // optional: a missing one is logged, its member stays null and the build goes on, so users
        // of the members must test them.
        hr = FCaptureFilter->QueryInterface(control.Iid, control.Slot);
        if (FAILED(hr) || !*control.Slot)
            hr = FBuilder->FindInterface(&LOOK_UPSTREAM_ONLY, nullptr, FCaptureFilter, control.Iid, control.Slot);
        if (FAILED(hr) || !*control.Slot)
            Log().WriteLog(control.MissingText, static_cast<int>(FAILED(hr) ? hr : E_NOINTERFACE));
    }
    FindVideoStreamConfig(FEncoderFilter);

    // The pictures into the grabber.
    if (device->OutputPins.empty())
        return BuildResult::Exception;
    // With an encoder in the graph the pictures leave from it, otherwise straight from the capture
    // filter. The category is taken from the capture device's first pin in both cases.
    IBaseFilter* source = FEncoderFilter ? FEncoderFilter.Get() : FCaptureFilter.Get();
    const GUID category = device->OutputPins.front().Category;
    const char* categoryText =
        "Can't render Capture filter to Skelly filter (category is set, major type is NULL): hr=0x%X - %s\r\n";
    // Goes from the narrow request to the wide one: by pin category, then by the format's major
    // type, then with neither, and last by category once more. Each step runs only if the one
    // before failed. If the last fails too, that is only logged and the build continues.
    hr = FBuilder->RenderStream(&category, nullptr, source, nullptr, FGrabberFilter);
    if (FAILED(hr))
    {
        LogResult(categoryText, hr);
        // The index is checked because the next line uses it directly. With two formats and an
        // applied index of 2 the build ends here as Exception, while the choice of format further
        // down would fall back to index 0.
        if (!FFormatList || FAppliedOutputFormat >= FFormatList->size())
            return BuildResult::Exception;
        const GUID major = (*FFormatList)[FAppliedOutputFormat].MediaType->majortype;
        hr = FBuilder->RenderStream(nullptr, &major, source, nullptr, FGrabberFilter);
        if (FAILED(hr))
        {
            LogResult("Can't render Capture filter to Skelly filter (category is NULL, major type is set): "
                      "hr=0x%X - %s\r\n",
                      hr);
            hr = FBuilder->RenderStream(nullptr, nullptr, source, nullptr, FGrabberFilter);
            if (FAILED(hr))
            {
                std::string text;
                LONG number = 0;
                LastError(number, text);
                Log().WriteLog("Can't render Capture filter to Skelly filter (category is NULL, major type is NULL): "
                               "hr=0x%X - %s\r\n",
                               static_cast<int>(hr), text.c_str());
                hr = FBuilder->RenderStream(&category, nullptr, source, nullptr, FGrabberFilter);
                if (FAILED(hr))
                    LogResult(categoryText, hr);
            }
        }
    }

    // The output format.
    if (!FFormatList || FFormatList->empty())
    {
        SetLastError(-138, "No supported video formats found on device!");
        Log().WriteLog("No supported video formats found on device!\r\n");
        StopAndReleaseGraph();
        return BuildResult::Failed;
    }
    // An index past the end means the first format. With three formats, 2 stays 2 and 5 becomes 0;
    // FAppliedOutputFormat itself is not corrected.
    const std::size_t formatIndex = FAppliedOutputFormat < FFormatList->size() ? FAppliedOutputFormat : 0;
    FCurrentVideoMediaType = (*FFormatList)[formatIndex].MediaType;
    // SetFormat takes a pointer to non-const, hence the cast. The result is not looked at, so a
    // refused format does not stop the build.
    if (FVideoConfig)
        FVideoConfig->SetFormat(const_cast<AM_MEDIA_TYPE*>(FCurrentVideoMediaType));
    {
        // The capture thread reaches FVideoDescription through Targets(), so it changes only under
        // FLock. It must be filled before BuildAudio, which reads the stream kind from it.
        std::lock_guard lock(FLock);
        FVideoDescription.SetMediaTypeVideo(FCurrentVideoMediaType);
        FVideoDescription.FillVideoFormat(FVideoFormat);
    }

    if (const BuildResult audio = BuildAudio(*device); audio != BuildResult::Built)
        return audio;

    // The tuner's settings and its first channel.
    if (FTuner)
    {
        // Unlike the country below, which is skipped when it lies outside its table, a bad mode
        // index ends the build.
        if (FAppliedTunerMode >= FTunerModes.size())
            return BuildResult::Exception;
        FTuner->put_Mode(FTunerModes[FAppliedTunerMode].Mode);
        // FAppliedInput may have been set by RouteCrossbarToTuner to the route it found.
        FTuner->put_ConnectInput(static_cast<LONG>(FAppliedInput));
        // An input type of 0 selects cable, any other value antenna.
        FTuner->put_InputType(static_cast<LONG>(FAppliedInput),
                              FAppliedInputType ? TunerInputAntenna : TunerInputCable);
        if (FAppliedCountry < FCountries.size())
            FTuner->put_CountryCode(FCountries[FAppliedCountry].Code);
        PutAppliedTuningSpace();
        LONG minimum = 0, maximum = 0;
        // The range is asked for after the mode and country are put. Each build starts on the
        // lowest channel, so a range of 2 to 69 gives channel 2; if the range can't be read,
        // FChannel keeps its value.
        if (SUCCEEDED(FTuner->ChannelMinMax(&minimum, &maximum)))
            FChannel = minimum;
        TuneChannel(FChannel);
    }
    Log().WriteLog("Device successfully initialized: #%d!\r\n", static_cast<int>(FAppliedDevice));
    // The graph is complete but nothing has started it yet.
    FGraphRunning = false;
    ComputePropertyPageFlags();
    return BuildResult::Built;
}

// Puts a TV audio filter between the tuner and the crossbar, so FTVTunerFilter and FCrossbarFilter
// must both be set. The first filter that the tuner connects to is kept, even if its way on to the
// crossbar fails. Nothing here makes the build fail.
void CATVTunerDevice::AttachTVAudio()
{
    const CaptureDeviceList audios = FCatalogue.TVAudio();
    for (std::size_t i = 0; i < audios.size(); ++i)
    {
        ComPtr<IBaseFilter> audio = CCaptureDeviceList::Bind(audios[i]->Moniker);
        if (!audio)
            continue;
        FGraph->AddFilter(audio, audios[i]->DisplayName.c_str());
        if (CCaptureDeviceList::ConnectFiltersDirect(FGraph, FTVTunerFilter, audio, false) != 0)
        {
            FGraph->RemoveFilter(audio);
            continue;
        }
        // The test for an empty pin list also protects the other branch, which reads the first
        // pin.
        if (CCaptureDeviceList::ConnectFiltersDirect(FGraph, audio, FCrossbarFilter, false) == 0 ||
            audios[i]->OutputPins.empty())
            Log().WriteLog("Connected TVAudio filter: #%d - %s\r\n", static_cast<int>(i),
                           audios[i]->DisplayName.c_str());
        else
        {
            // When the direct connection fails, the builder tries it instead, from the audio
            // filter's pin category to the crossbar as the target.
            const GUID category = audios[i]->OutputPins.front().Category;
            const HRESULT hr = FBuilder->RenderStream(&category, &MEDIATYPE_AnalogAudio, audio, nullptr,
                                                      FCrossbarFilter);
            if (SUCCEEDED(hr))
                Log().WriteLog("Connected TVAudio filter: #%d - %s\r\n", static_cast<int>(i),
                               audios[i]->DisplayName.c_str());
            else
                LogResult("Can't render TVAudio filter to Crossbar filter: hr=0x%X - %s\r\n", hr);
        }
        FTVAudioFilter = audio;
        break;
    }
}

// Finds where the sound comes from and sets FAudioType: 2 when the video stream is a program or
// transport stream, 1 for a separate audio stream whose configuration was found. Audio trouble
// does not stop the build; only a refused audio device gives Exception. The device with no sound
// of its own can thus return Built with -129, -131 or -136 as the last error.
CATVTunerDevice::BuildResult CATVTunerDevice::BuildAudio(const tagCaptureDevice& device)
{
    const LONG kind = FVideoDescription.StreamKind();
    bool configured = false; // the last audio step succeeded with a stream configuration
    if (kind == MT_STREAM_PROGRAM || kind == MT_STREAM_TRANSPORT)
        FAudioType = 2;
    else if (!FEncoderFilter)
    {
        FAudioType = 0;
        // The card delivers sound itself, so its own capture filter is rendered a second time, for
        // audio, into the same grabber.
        if (device.DeviceType == NOSTREAM_AUDIO_NORMAL)
        {
            HRESULT hr = FBuilder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, FCaptureFilter, nullptr,
                                                FGrabberFilter);
            if (FAILED(hr))
            {
                LogResult("Can't render Capture filter (audio) to Skelly filter (category is set, major type is set): "
                          "hr=0x%X - %s\r\n",
                          hr);
                hr = FBuilder->RenderStream(nullptr, &MEDIATYPE_Audio, FCaptureFilter, nullptr, FGrabberFilter);
                if (FAILED(hr))
                    LogResult("Can't render Capture filter (audio) to Skelly filter (category is NULL, major type is "
                              "set): hr=0x%X - %s\r\n",
                              hr);
            }
            if (SUCCEEDED(hr))
            {
                // Provisional: if all three searches for the stream configuration fail, the type
                // goes back to 0 although the sound was rendered.
                FAudioType = 1;
                hr = FBuilder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, FCaptureFilter,
                                             IID_PPV_ARGS(&FAudioConfig));
                if (FAILED(hr))
                {
                    LogResult("Can't find IAMStreamConfig interface (category is set, major type is set): "
                              "hr=0x%X - %s\r\n",
                              hr);
                    hr = FBuilder->FindInterface(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Audio, FCaptureFilter,
                                                 IID_PPV_ARGS(&FAudioConfig));
                }
                if (FAILED(hr))
                {
                    LogResult("Can't find IAMStreamConfig interface (category is DOWNSTREAM, major type is set): "
                              "hr=0x%X - %s\r\n",
                              hr);
                    hr = FBuilder->FindInterface(nullptr, &MEDIATYPE_Audio, FCaptureFilter,
                                                 IID_PPV_ARGS(&FAudioConfig));
                }
                if (FAILED(hr))
                {
                    LogResult("Can't find IAMStreamConfig interface (category is DOWNSTREAM, major type is NULL): "
                              "hr=0x%X - %s\r\n",
                              hr);
                    FAudioType = 0;
                }
                configured = SUCCEEDED(hr) && FAudioConfig;
            }
        }
        else if (device.DeviceType == NOSTREAM_AUDIO_NONE)
        {
            Log().WriteLog("AudioDeviceCount = %d\r\n", static_cast<int>(FCatalogue.AudioDevices().size()));
            // Must succeed before FAppliedAudioDevice is used as an index into the audio devices.
            if (FAILED(SelectAudioDevice(FPendingAudioDevice)))
                return BuildResult::Exception;
            FAppliedAudioInput = FPendingAudioInput;
            const std::shared_ptr<tagCaptureDevice> audioDevice = FCatalogue.AudioDevices()[FAppliedAudioDevice];
            HRESULT hr = S_OK;
            FAudioCaptureFilter = CCaptureDeviceList::Bind(audioDevice->Moniker, &hr);
            if (!FAudioCaptureFilter)
            {
                SetLastError(-129, FAILED(hr) ? hr : E_POINTER);
                LogResult("Can't Bind to Audio filter: hr=0x%X - %s\r\n", FAILED(hr) ? hr : E_POINTER);
            }
            // A filter that could not be bound gets E_POINTER here, which leads it into the same
            // failure branch as a refused AddFilter.
            hr = FAudioCaptureFilter ? FGraph->AddFilter(FAudioCaptureFilter, audioDevice->DisplayName.c_str())
                                     : E_POINTER;
            if (FAILED(hr))
            {
                SetLastError(-131, hr);
                LogResult("Can't add Audio filter to graph: hr=0x%X - %s\r\n", hr);
            }
            else
                SelectAudioInput(FAppliedAudioInput, true);
            hr = FBuilder->RenderStream(nullptr, &MEDIATYPE_Audio, FAudioCaptureFilter, nullptr, FGrabberFilter);
            if (FAILED(hr))
            {
                SetLastError(-136, hr);
                LogResult("Can't render Audio filter to Skelly filter: hr=0x%X - %s\r\n", hr);
            }
            hr = FBuilder->FindInterface(nullptr, &MEDIATYPE_Audio, FAudioCaptureFilter, IID_PPV_ARGS(&FAudioConfig));
            if (FAILED(hr) || !FAudioConfig)
                LogResult("IAMStreamConfig Audio interface is not supported: hr=0x%X - %s\r\n",
                          FAILED(hr) ? hr : E_NOINTERFACE);
            else
            {
                FAudioType = 1;
                configured = true;
            }
        }
    }

    // The sound formats and the one the buffers are told.
    FCurrentAudioMediaType = nullptr;
    FreeMediaTypes(FAudioFormats);
    // Without a configuration the list stays empty and no current audio format is set.
    if (configured)
        ListStreamCaps(FAudioConfig, FAudioFormats);
    Log().WriteLog("AudioFormatsCount = %d\r\n", static_cast<int>(FAudioFormats.size()));
    if (!FAudioFormats.empty())
        ChooseAudioFormat();
    return BuildResult::Built;
}

// Picks one entry of FAudioFormats, which must not be empty, and logs its description.
// FCurrentAudioMediaType only borrows the entry: the list still owns it, so freeing the list ends
// its life. FLock is needed because Targets() hands this pointer to the capture thread.
void CATVTunerDevice::ChooseAudioFormat()
{
    std::lock_guard lock(FLock);
    FCurrentAudioMediaType = FAudioFormats[analog::ChooseAudioFormat(FAudioFormats, FAudioDescription)];
    std::string text;
    FAudioDescription.GetAudioFormatString(&text);
    Log().WriteLog("AudioFormatString: %s\r\n", text.c_str());
}

// Looks for the capture filter's analog video input pin and builds the router from it, then
// switches to the first tuner route. Having no router or no tuner route is not an error;
// FAppliedInput then stays as it was.
void CATVTunerDevice::RouteCrossbarToTuner()
{
    FRouter.reset();
    for (const ComPtr<IPin>& pin : dshow::FilterPins(FCaptureFilter, PINDIR_INPUT))
    {
        GUID category = GUID_NULL;
        if (!CCaptureDeviceList::GetPinCategory(pin, category) || category != PIN_CATEGORY_ANALOGVIDEOIN)
            continue;
        HRESULT hr = S_OK;
        auto router = std::make_unique<analog::CCrossbarRouter>(FCaptureFilter, pin, hr);
        if (SUCCEEDED(hr))
        {
            FRouter = std::move(router);
            break;
        }
    }
    bool usable = FRouter != nullptr;
    if (!FRouter)
    {
        HRESULT hr = S_OK;
        // No pin gave a working router, so one is made without a starting pin. It stays in FRouter
        // even when hr reports failure, which is why usable, not the pointer, decides whether
        // routes are walked.
        FRouter = std::make_unique<analog::CCrossbarRouter>(FCaptureFilter, nullptr, hr);
        usable = SUCCEEDED(hr);
    }
    if (!usable)
        return;
    // Takes the first match only. If route 0 is composite and routes 1 and 2 are tuners, route 1
    // is switched on and FAppliedInput becomes 1.
    for (LONG route = 0; route < FRouter->RouteCount(); ++route)
        if (FRouter->PhysicalType(route) == PhysConn_Video_Tuner)
        {
            FRouter->Route(route);
            FAppliedInput = static_cast<ULONG>(route);
            Log().WriteLog("Crossbar route to index: #%d\r\n", static_cast<int>(route));
            break;
        }
}

// Searches the capture pins for a stream, interleaved or plain video type, in that order, then the
// video port pin, and stops at the first hit. The build passes the encoder filter, which is null
// without a hardware encoder; FVideoConfig is then not touched.
void CATVTunerDevice::FindVideoStreamConfig(IBaseFilter* filter)
{
    if (!filter)
        return;
    const GUID* const types[] = {&MEDIATYPE_Stream, &MEDIATYPE_Interleaved, &MEDIATYPE_Video};
    HRESULT hr = E_NOINTERFACE;
    for (const GUID* type : types)
        if (SUCCEEDED(hr = FBuilder->FindInterface(&PIN_CATEGORY_CAPTURE, type, filter, IID_PPV_ARGS(&FVideoConfig))))
            return;
    if (SUCCEEDED(hr = FBuilder->FindInterface(&PIN_CATEGORY_VIDEOPORT, &MEDIATYPE_Video, filter,
                                               IID_PPV_ARGS(&FVideoConfig))))
        return;
    Log().WriteLog("IAMStreamConfig video interface is not supported: hr=0x%X\r\n", static_cast<int>(hr));
}

// For lists that own their entries: DeleteMediaType frees the format block and the structure, and
// clearing the list keeps the dead pointers from being used or freed again.
void CATVTunerDevice::FreeMediaTypes(std::vector<AM_MEDIA_TYPE*>& list)
{
    for (AM_MEDIA_TYPE* mt : list)
        DeleteMediaType(mt);
    list.clear();
}

// Fills the list with media types that the caller then owns and must release with FreeMediaTypes.
// Entries that can't be read are left out, so a position in the list need not be the capability's
// own index. On any early return the list is empty.
void CATVTunerDevice::ListStreamCaps(IAMStreamConfig* config, std::vector<AM_MEDIA_TYPE*>& list)
{
    FreeMediaTypes(list);
    int count = 0, size = 0;
    if (!config || FAILED(config->GetNumberOfCapabilities(&count, &size)) || count <= 0 || size < 0)
        return;
    // Receives the capability block of each call and is overwritten every time, as only the media
    // type is kept. The extra byte makes the pointer valid even when size is 0.
    std::vector<BYTE> caps(static_cast<std::size_t>(size) + 1);
    for (int i = 0; i < count; ++i)
    {
        AM_MEDIA_TYPE* mt = nullptr;
        if (SUCCEEDED(config->GetStreamCaps(i, &mt, caps.data())) && mt)
            list.push_back(mt);
    }
}

ComPtr<ISpecifyPropertyPages> CATVTunerDevice::GetPropertyPages(IBaseFilter* filter, IBaseFilter** outFilter)
{
    if (!filter)
        return nullptr;
    ComPtr<ISpecifyPropertyPages> pages;
    if (FAILED(filter->QueryInterface(IID_PPV_ARGS(&pages))) || !pages)
    {
        Log().WriteLog("ISpecifyPropertyPages interface is not supported!\r\n");
        return nullptr;
    }
    if (outFilter)
    {
        // The caller gets its own reference and must release it. When null is returned, *outFilter
        // has not been written.
        filter->AddRef();
        *outFilter = filter;
    }
    return pages;
}

// First half of a teardown; both callers hold FLock. It stops the graph before filters are
// removed. FGraph stays for ReleaseCompanions, and the grabber pointers and the thread object stay
// until the caller has let FLock go.
void CATVTunerDevice::ReleaseCaptureSide()
{
    if (FMediaControl)
        FMediaControl->Stop();
    FGraphRunning = false;
    if (FCaptureThread)
        FCaptureThread->Stop();
    if (FGraph)
    {
        if (FCaptureFilter)
            FGraph->RemoveFilter(FCaptureFilter);
        if (FGrabberFilter)
            FGraph->RemoveFilter(FGrabberFilter);
        if (FAudioCaptureFilter)
            FGraph->RemoveFilter(FAudioCaptureFilter);
    }
    FAudioCaptureFilter = nullptr;
    FCaptureFilter = nullptr;
    FVideoConfig = nullptr;
    FDroppedFrames = nullptr;
    FProcAmp = nullptr;
    FVideoControl = nullptr;
    FAudioConfig = nullptr;
    FMediaControl = nullptr;
    FMediaEvent = nullptr;
    FBuilder = nullptr;
}

// Second half of a teardown, after ReleaseCaptureSide. FGraph is cleared last because the filters
// are removed through it; the next build then makes a new one.
void CATVTunerDevice::ReleaseCompanions()
{
    if (FGraph)
        for (IBaseFilter* filter :
             {FEncoderFilter.Get(), FCrossbarFilter.Get(), FTVTunerFilter.Get(), FTVAudioFilter.Get()})
            if (filter)
                FGraph->RemoveFilter(filter);
    FTuner = nullptr;
    FDecoder = nullptr;
    FCrossbarFilter = nullptr;
    FTVTunerFilter = nullptr;
    FTVAudioFilter = nullptr;
    FEncoderFilter = nullptr;
    FRouter.reset();
    FGraph = nullptr;
}

// Full teardown, also used for every failed build. Besides the graph it sets the applied and
// pending input, input type, output format and audio input to 0, so these choices do not survive a
// failed build. The audio device, tuner mode and country are kept.
void CATVTunerDevice::StopAndReleaseGraph()
{
    {
        std::lock_guard lock(FLock);
        if (FCaptureThread)
            Log().WriteLog("Device Stopped.\r\n");
        ReleaseCaptureSide();
        FAppliedInput = FAppliedInputType = FAppliedOutputFormat = 0;
        FPendingInput = FPendingInputType = FPendingOutputFormat = 0;
        FAppliedAudioInput = FPendingAudioInput = 0;
    }
    // The thread may be handing on a sample: it ends before what it uses goes.
    FCaptureThread.reset();
    {
        std::lock_guard lock(FLock);
        // The thread has ended by now, so nothing can still be taking a sample from the grabber.
        FGrabberFilter = nullptr;
        FGrabber = nullptr;
    }
    FPreviewSampleCount = 0;
    ReleaseCompanions();
    FPageTuner = FPageVideo = FPageEncoder = FPageAudio = false;
}

// Teardown for a graph that is to be built again with the current settings: unlike
// StopAndReleaseGraph it keeps the applied and pending selections and the sample count.
void CATVTunerDevice::ReleaseGraphForRebuild()
{
    {
        std::lock_guard lock(FLock);
        // ReleaseCaptureSide clears the flag, so it is saved and put back to let the caller see
        // whether the graph was running. A successful BuildSteps sets it to false, so it has to be
        // read before the new build.
        const bool running = FGraphRunning;
        ReleaseCaptureSide();
        FGraphRunning = running;
        ReleaseCompanions();
        FPageTuner = FPageVideo = FPageEncoder = FPageAudio = false;
    }
    // Done outside FLock, because SampleReady and ThreadEnding take that lock on the capture
    // thread; waiting for the thread while holding it would deadlock.
    FCaptureThread.reset();
    std::lock_guard lock(FLock);
    FGrabberFilter = nullptr;
    FGrabber = nullptr;
}
