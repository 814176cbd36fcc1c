// The device catalogue's probes: the tuner test with its two temporary graphs (tuner input,
// hardware encoder), the device-type probe, the live probe, and connecting filters pin by pin.
// Errors of these graphs change only the probe's result and are logged with their message text.
#include "analog/CCaptureDeviceList.h"

#include "analog/IVantorATV.h"
#include "analog/ProbeGraph.h"
#include "com/ClassObjects.h"
#include "common/MTConverter.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/Crossbar.h"
#include "dshow/analog/StreamConfig.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/PinQueries.h"
#include "media/grabber/QELSkelly.h"

using analog::ProbeGraph;

namespace
{
// How the converter reads one media type of a device.
struct TypeReading
{
    bool Recognised = false;
    LONG Kind = MT_STREAM_ELEMENTARY;
    // Set only for a recognised type, so it can be tested alone.
    bool Uncompressed = false;
};

// Uses a new converter for each type, so nothing from the previous type affects the reading. Kind
// is copied even when the type was not recognised; code that needs a recognised type has to test
// both.
TypeReading Read(const AM_MEDIA_TYPE* mt)
{
    MTConverter description;
    description.Reset();
    TypeReading reading;
    reading.Recognised = description.SetMediaTypeVideo(mt);
    reading.Kind = description.StreamKind();
    reading.Uncompressed = reading.Recognised && description.InternalCodecType() == QEL_CODEC_UNCOMPRESSED;
    return reading;
}
} // namespace

// Both filters must already be in the graph, as ConnectDirect requires. No intermediate filters
// are inserted. Note the inverted result: 0 means at least one connection was made.
int CCaptureDeviceList::ConnectFiltersDirect(IFilterGraph* graph, IBaseFilter* upstream, IBaseFilter* downstream,
                                             bool stopAtFirst)
{
    if (!graph || !upstream || !downstream)
        return 1;
    ComPtr<IEnumPins> outputs, inputs;
    if (FAILED(upstream->EnumPins(&outputs)) || FAILED(downstream->EnumPins(&inputs)))
        return 1;
    bool connected = false;
    ComPtr<IPin> out;
    while (outputs->Next(1, &out, nullptr) == S_OK)
    {
        if (!dshow::PinDirectionIs(out, PINDIR_OUTPUT))
            continue;
        // Each output starts again at the first input. An input that is already taken refuses the
        // connection and the search moves on. For video and audio outputs facing video and audio
        // inputs, the audio output fails on the video input and then connects to the audio one.
        inputs->Reset();
        ComPtr<IPin> in;
        bool thisOne = false;
        while (!thisOne && inputs->Next(1, &in, nullptr) == S_OK)
            if (dshow::PinDirectionIs(in, PINDIR_INPUT) && SUCCEEDED(graph->ConnectDirect(out, in, nullptr)))
                thisOne = true;
        connected = connected || thisOne;
        // Without stopAtFirst the remaining outputs are tried too, each getting at most one
        // connection.
        if (thisOne && stopAtFirst)
            break;
    }
    return connected ? 0 : 1;
}

ComPtr<IPin> CCaptureDeviceList::GetPin(IBaseFilter* filter, PIN_DIRECTION direction, ULONG index)
{
    if (!filter)
        return nullptr;
    const std::vector<ComPtr<IPin>> pins = dshow::FilterPins(filter, direction);
    // Counts in the filter's own pin order, not in the reordered vectors of EnumeratePins. A
    // position past the end gives null.
    return index < pins.size() ? pins[index] : nullptr;
}

// Rejects cheaply first (binding, decoder interface, tuner input), then lists the pins and
// classifies the first output pin's types. The caller must pass type as 0, and FCrossbars must be
// filled. The pin vectors are rewritten only once the early checks have passed.
CCaptureDeviceList::TunerTest CCaptureDeviceList::IsSupportedTVTuner(IMoniker* moniker,
                                                                     std::vector<tagCapturePin>& inputs,
                                                                     std::vector<tagCapturePin>& outputs,
                                                                     const CaptureDeviceList& encoders, BYTE& type)
{
    std::lock_guard lock(FLock);
    if (!moniker)
    {
        FLog.WriteLog("Error: pIMoniker = NULL\r\n");
        return TunerTest::Failed;
    }
    HRESULT hr = S_OK;
    ComPtr<IBaseFilter> filter = Bind(moniker, &hr);
    if (FAILED(hr))
    {
        FLog.WriteLog("Error: pIMoniker->BindToObject(IID_IBaseFilter), hr=0x%X\r\n", static_cast<int>(hr));
        return TunerTest::Failed;
    }
    if (!filter)
    {
        FLog.WriteLog("Error: pFilter = NULL\r\n");
        return TunerTest::Failed;
    }
    ComPtr<IAMAnalogVideoDecoder> decoder;
    // The analog decoder interface is what separates TV capture hardware from other video capture
    // devices, such as ordinary cameras.
    hr = filter->QueryInterface(IID_PPV_ARGS(&decoder));
    if (FAILED(hr))
    {
        FLog.WriteLog("Error hr=0x%X: Device has not IAMAnalogVideoDecoder interface.\r\n", static_cast<int>(hr));
        return TunerTest::Failed;
    }
    if (!decoder)
    {
        FLog.WriteLog("Error: pAnalogVideoDecoder = NULL\r\n");
        return TunerTest::Failed;
    }
    if (!CheckVideoInputPins(moniker))
    {
        FLog.WriteLog("Error: CheckVideoInputPins(pIMoniker)\r\n");
        return TunerTest::Failed;
    }
    FLog.WriteLog("Enum INPUT device pins:\r\n");
    EnumeratePins(filter, PIN_LIST_INPUT, inputs);
    FLog.WriteLog("Enum OUTPUT device pins:\r\n");
    EnumeratePins(filter, PIN_LIST_OUTPUT, outputs);
    // The code below takes the first output pin, so an empty vector has to end here.
    if (outputs.empty())
        return TunerTest::Failed;

    // What the first output pin offers: each type read by a fresh converter.
    std::vector<tagPinMediaType>& types = outputs.front().MediaTypes;
    std::vector<TypeReading> readings;
    for (const tagPinMediaType& entry : types)
    {
        readings.push_back(Read(entry.MediaType));
        const LONG kind = readings.back().Kind;
        // A program stream wins whatever the order: transport then program gives MPEG2_PS, and so
        // does program then transport, because transport can't replace it.
        if (kind == MT_STREAM_PROGRAM)
            type = MPEG2_PS;
        else if (kind == MT_STREAM_TRANSPORT && type != MPEG2_PS)
            type = MPEG2_TS;
    }
    // The encoders are tried only when the pin itself offers no MPEG stream. Their result replaces
    // type, so it is 0 if none delivers one.
    if (type != MPEG2_PS && type != MPEG2_TS)
        type = ProbeHWEncoder(filter, encoders);
    const bool mpeg = type == MPEG2_PS || type == MPEG2_TS;

    // Without full-format mode an MPEG device keeps only its stream types; a device with pictures
    // only keeps the uncompressed types the converter knows. The count numbers every type examined.
    bool uncompressedKept = false;
    if (!FFullFormatMode)
    {
        std::size_t at = 0;
        // Two positions are needed because types shrinks while readings does not. For keep, drop,
        // keep: count 0 moves at to 1, count 1 erases types[1], and count 2 then finds its type at
        // types[1] and moves at to 2.
        for (std::size_t count = 0; count < readings.size(); ++count)
        {
            const TypeReading& r = readings[count];
            const bool keep = mpeg ? r.Recognised && (r.Kind == MT_STREAM_PROGRAM || r.Kind == MT_STREAM_TRANSPORT)
                                   : r.Uncompressed;
            if (keep)
            {
                uncompressedKept = uncompressedKept || r.Uncompressed;
                ++at;
                continue;
            }
            FLog.WriteLog("Delete Media Type: #%d\r\n", static_cast<int>(count));
            types.erase(types.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    else
        for (const TypeReading& r : readings)
            uncompressedKept = uncompressedKept || r.Uncompressed;
    // Passes without looking at what was kept. If the stream comes from an encoder, the capture
    // pin has no stream type of its own and its list is empty by now, unless full-format mode is
    // on.
    if (mpeg)
        return TunerTest::Passed;
    return uncompressedKept ? TunerTest::NoMpegStream : TunerTest::Failed;
}

// Builds a temporary graph with a filter bound for this purpose, finds the crossbar in front of it
// and looks for a tuner input there. Any failure to build the graph counts as no tuner.
bool CCaptureDeviceList::CheckVideoInputPins(IMoniker* moniker)
{
    std::lock_guard lock(FLock);
    ProbeGraph probe;
    if (!probe.Ok())
        return false;
    ComPtr<IBaseFilter> capture = Bind(moniker);
    if (!capture || FAILED(probe.Graph()->AddFilter(capture, nullptr)))
        return false;
    ComPtr<IBaseFilter> crossbarFilter;
    for (const std::shared_ptr<tagCaptureDevice>& entry : FCrossbars)
    {
        ComPtr<IBaseFilter> crossbar = Bind(entry->Moniker);
        if (!crossbar || probe.Graph()->AddFilter(crossbar, nullptr) != S_OK)
            continue;
        // The first crossbar that connects is taken as the card's own, and the search stops.
        if (ConnectFiltersDirect(probe.Graph(), crossbar, capture, false) == 0)
        {
            crossbarFilter = crossbar;
            break;
        }
        // A crossbar that did not fit is taken out again, so it can't influence the next attempt
        // or the builder's search below.
        probe.Graph()->RemoveFilter(crossbar);
    }
    ComPtr<IAMCrossbar> crossbar;
    if (crossbarFilter)
        crossbarFilter->QueryInterface(IID_PPV_ARGS(&crossbar));
    else
        probe.Builder()->FindInterface(nullptr, nullptr, capture, IID_PPV_ARGS(&crossbar));
    bool tunerInput = false;
    if (crossbar)
    {
        LONG outputCount = 0, inputCount = 0;
        // One tuner input is enough. With composite, S-Video and tuner inputs, i = 2 sets the flag
        // and ends the loop. If a crossbar exists but has no such input, the device fails and the
        // tuner interface is not consulted.
        if (SUCCEEDED(crossbar->get_PinCounts(&outputCount, &inputCount)))
            for (LONG i = 0; i < inputCount && !tunerInput; ++i)
            {
                LONG related = 0, physical = 0;
                if (SUCCEEDED(crossbar->get_CrossbarPinInfo(TRUE, i, &related, &physical)))
                    tunerInput = physical == PhysConn_Video_Tuner;
            }
    }
    else
    {
        // Without a crossbar interface, a reachable TV tuner interface stands as proof of a tuner
        // input.
        ComPtr<IAMTVTuner> tuner;
        tunerInput = SUCCEEDED(probe.Builder()->FindInterface(nullptr, nullptr, capture, IID_PPV_ARGS(&tuner))) &&
                     tuner;
    }
    return tunerInput;
}

// Connects each encoder to the capture filter in a temporary graph and reads the types on the
// encoder's first output. The capture filter belongs to the caller, so both exits after it was
// added remove it from the graph again.
BYTE CCaptureDeviceList::ProbeHWEncoder(IBaseFilter* captureFilter, const CaptureDeviceList& encoders)
{
    std::lock_guard lock(FLock);
    ProbeGraph probe;
    if (!probe.Ok() || !captureFilter || FAILED(probe.Graph()->AddFilter(captureFilter, "Capture filter")))
        return 0;
    BYTE result = 0;
    for (const std::shared_ptr<tagCaptureDevice>& entry : encoders)
    {
        ComPtr<IBaseFilter> encoder = Bind(entry->Moniker);
        if (!encoder || probe.Graph()->AddFilter(encoder, entry->DisplayName.c_str()) != S_OK)
            continue;
        if (ConnectFiltersDirect(probe.Graph(), captureFilter, encoder, false) != 0)
        {
            // An encoder that can't be connected leaves the graph before the next one is tried.
            probe.Graph()->RemoveFilter(encoder);
            continue;
        }
        ComPtr<IPin> out = GetPin(encoder, PINDIR_OUTPUT, 0);
        ComPtr<IEnumMediaTypes> types;
        if (out && SUCCEEDED(out->EnumMediaTypes(&types)) && types)
        {
            AM_MEDIA_TYPE* mt = nullptr;
            while (types->Next(1, &mt, nullptr) == S_OK && mt)
            {
                const TypeReading r = Read(mt);
                // The enumerator's caller owns each media type. It is freed right after reading,
                // ahead of the continue and the return below; r holds plain values and does not
                // point into it.
                DeleteMediaType(mt);
                mt = nullptr;
                if (!r.Recognised && !FFullFormatMode)
                    continue;
                if (r.Kind == MT_STREAM_PROGRAM)
                {
                    probe.Graph()->RemoveFilter(captureFilter);
                    // A program stream is the preferred answer, so it ends the search. A transport
                    // stream is only remembered, because a later type or encoder may still offer a
                    // program stream.
                    return MPEG2_PS;
                }
                if (r.Kind == MT_STREAM_TRANSPORT)
                    result = MPEG2_TS;
            }
        }
    }
    probe.Graph()->RemoveFilter(captureFilter);
    return result;
}

// Tries to render the capture filter into the grabber and decides by sound. Without an audio
// stream the result is NOSTREAM_AUDIO_NONE, with a configurable one NOSTREAM_AUDIO_NORMAL. A 0
// makes the callers reject the device.
BYTE CCaptureDeviceList::DetectDeviceType(ULONG index)
{
    std::lock_guard lock(FLock);
    if (index >= FVideoDevices.size())
        return 0;
    const std::shared_ptr<tagCaptureDevice> entry = FVideoDevices[index];
    ComPtr<IBaseFilter> capture = Bind(entry->Moniker);
    if (!capture)
        return 0;
    ProbeGraph probe;
    ComPtr<IBaseFilter> grabber;
    if (!probe.Ok() || probe.Graph()->AddFilter(capture, entry->DisplayName.c_str()) != S_OK ||
        FAILED(CoCreateInstance(CLSID_Skelly, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&grabber))) ||
        probe.Graph()->AddFilter(grabber, "Skelly") != S_OK)
        return 0;
    ICaptureGraphBuilder2* builder = probe.Builder();
    // The first recorded output pin is the capture pin if there is one, so its category selects
    // the main video stream. The pointer refers into the record, which the shared entry keeps
    // alive.
    const GUID* category = entry->OutputPins.empty() ? nullptr : &entry->OutputPins.front().Category;
    HRESULT hr = builder->RenderStream(category, nullptr, capture, nullptr, grabber);
    // A video failure is only logged; the result depends on the audio steps that follow.
    if (FAILED(hr))
        LogResult("Can't render Capture filter (video) to Skelly filter (category is set, major type is NULL): "
                  "hr=0x%X - %s\r\n",
                  hr);
    hr = builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, capture, nullptr, grabber);
    if (FAILED(hr))
    {
        LogResult("Can't render Capture filter (audio) to Skelly filter (category is set, major type is set): "
                  "hr=0x%X - %s\r\n",
                  hr);
        // Some filters don't put their audio pin in the capture category, so a pin of any category
        // is accepted on the second try.
        hr = builder->RenderStream(nullptr, &MEDIATYPE_Audio, capture, nullptr, grabber);
        if (FAILED(hr))
        {
            LogResult("Can't render Capture filter (audio) to Skelly filter (category is NULL, major type is set): "
                      "hr=0x%X - %s\r\n",
                      hr);
            return NOSTREAM_AUDIO_NONE;
        }
    }
    ComPtr<IAMStreamConfig> config;
    hr = builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, capture, IID_PPV_ARGS(&config));
    if (FAILED(hr))
    {
        LogResult("Can't find IAMStreamConfig interface (category is set, major type is set): hr=0x%X - %s\r\n", hr);
        // The same widening as for rendering: capture category first, then any.
        hr = builder->FindInterface(nullptr, &MEDIATYPE_Audio, capture, IID_PPV_ARGS(&config));
        if (FAILED(hr))
        {
            LogResult("Can't find IAMStreamConfig interface (category is NULL, major type is set): hr=0x%X - %s\r\n",
                      hr);
            // Sound that renders but offers no stream configuration gives 0, not one of the two
            // types.
            return 0;
        }
    }
    return NOSTREAM_AUDIO_NORMAL;
}

// Takes no lock itself; DetectDevices calls it with FLock held. The name serves only as the
// filter's name in the graph.
bool CCaptureDeviceList::LiveProbe(IMoniker* moniker, const std::string& name)
{
    ComPtr<IBaseFilter> capture = Bind(moniker);
    if (!capture)
        return false;
    ProbeGraph probe;
    if (!probe.Ok())
        return false;
    ComPtr<IMediaControl> control;
    ComPtr<IBaseFilter> grabber;
    // The steps depend on one another, and && stops at the first that fails. Each must return
    // exactly S_OK, so another success code, such as S_FALSE from Run, also counts as not running.
    return probe.Graph()->QueryInterface(IID_PPV_ARGS(&control)) == S_OK &&
           probe.Graph()->AddFilter(capture, name.c_str()) == S_OK &&
           CoCreateInstance(CLSID_Skelly, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&grabber)) == S_OK &&
           probe.Graph()->AddFilter(grabber, "Skelly") == S_OK &&
           probe.Builder()->RenderStream(nullptr, nullptr, capture, nullptr, grabber) == S_OK &&
           control->Run() == S_OK && control->Stop() == S_OK;
}
