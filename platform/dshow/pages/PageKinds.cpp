/*
 * Supplies the functions behind each kind of page. A Read function first asks the object for the
 * interface its page needs and returns false without it, which is how a page refuses the wrong
 * filter; after that, most single values that can't be read are shown as a default or left out.
 * Only the encoder kind can be edited: its Check turns typed text into a clean number, and its
 * Write relies on that form. PageKindOf finds a kind by its place in the table.
 */
#include "dshow/pages/PageKind.h"

#include "com/ComPtr.h"
#include "com/Variant.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/AudioControls.h"
#include "dshow/analog/CaptureControls.h"
#include "dshow/analog/EncoderApi.h"
#include "dshow/analog/StreamConfig.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/graph/AmMediaType.h"
#include "dshow/graph/PinQueries.h"

#include <charconv>
#include <cstdio>

namespace dshow::pages
{
namespace
{
std::string PageNumber(LONG value)
{
    return std::to_string(value);
}

// Null both for a null filter and for an interface the filter doesn't answer, so callers need a
// single test.
template <class Itf>
ComPtr<Itf> PageInterface(IUnknown* filter)
{
    ComPtr<Itf> itf;
    if (!filter || FAILED(filter->QueryInterface(IID_PPV_ARGS(&itf))))
        return nullptr;
    return itf;
}

bool ReadTunerPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto tuner = PageInterface<IAMTVTuner>(filter);
    if (!tuner)
        return false;
    // The results of the getters are not checked, so these starting values are what the page shows
    // for one that fails.
    LONG country = 0, input = 0, channel = 0, video = 0, audio = 0;
    LONG subVideo = 0, subAudio = 0;
    TunerInputType type = TunerInputCable;
    tuner->get_CountryCode(&country);
    tuner->get_ConnectInput(&input);
    // Needs the input number from the line before, as the type is asked per input.
    tuner->get_InputType(input, &type);
    tuner->get_Channel(&channel, &subVideo, &subAudio);
    tuner->get_VideoFrequency(&video);
    tuner->get_AudioFrequency(&audio);
    char mhz[2][32];
    // The tuner's value is in hertz: 55250000 is shown as "55.250 MHz".
    std::snprintf(mhz[0], sizeof mhz[0], "%.3f MHz", video / 1e6);
    std::snprintf(mhz[1], sizeof mhz[1], "%.3f MHz", audio / 1e6);
    fields = {{"Country code", PageNumber(country)},
              {"Input", PageNumber(input) + (type == TunerInputCable ? " (cable)" : " (antenna)")},
              {"Channel", PageNumber(channel)},
              {"Video frequency", mhz[0]},
              {"Audio frequency", mhz[1]}};
    return true;
}

// The standard's name as the decoder lists it ("PAL_B"), or its bits in hexadecimal.
std::string StandardName(LONG standard)
{
    // Only an exact match gives a name; a value with several standards' bits set is shown in
    // hexadecimal unless the list has that very combination.
    for (const AnalogVideoStandardName& named : AnalogVideoStandardNames)
        if (named.Standard == standard)
            return named.Name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(standard));
    return hex;
}

bool ReadDecoderPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto decoder = PageInterface<IAMAnalogVideoDecoder>(filter);
    if (!decoder)
        return false;
    LONG standard = 0, lines = 0, locked = 0;
    decoder->get_TVFormat(&standard);
    decoder->get_NumberOfLines(&lines);
    decoder->get_HorizontalLocked(&locked);
    fields = {{"Video standard", StandardName(standard)},
              {"Lines", PageNumber(lines)},
              {"Horizontal lock", locked ? "Yes" : "No"}};
    return true;
}

bool ReadTVAudioPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto audio = PageInterface<IAMTVAudio>(filter);
    if (!audio)
        return false;
    LONG mode = 0;
    audio->get_TVAudioMode(&mode);
    // Mode bits can be set together: stereo wins over mono and language B over C, so stereo with B
    // reads "Stereo, language B".
    std::string text = (mode & AMTVAUDIO_MODE_STEREO) ? "Stereo" : (mode & AMTVAUDIO_MODE_MONO) ? "Mono" : "-";
    if (mode & AMTVAUDIO_MODE_LANG_B)
        text += ", language B";
    else if (mode & AMTVAUDIO_MODE_LANG_C)
        text += ", language C";
    fields = {{"Sound", text}};
    return true;
}

bool ReadProcAmpPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto amp = PageInterface<IAMVideoProcAmp>(filter);
    if (!amp)
        return false;
    static constexpr std::pair<LONG, const char*> Properties[] = {{VideoProcAmp_Brightness, "Brightness"},
                                                                  {VideoProcAmp_Contrast, "Contrast"},
                                                                  {VideoProcAmp_Hue, "Hue"},
                                                                  {VideoProcAmp_Saturation, "Saturation"},
                                                                  {VideoProcAmp_Sharpness, "Sharpness"}};
    fields.clear();
    for (const auto& [property, label] : Properties)
    {
        LONG value = 0, flags = 0;
        // A property the filter can't report is left out, so a row's index doesn't tell which
        // property it is.
        if (SUCCEEDED(amp->Get(property, &value, &flags)))
            fields.push_back({label, PageNumber(value)});
    }
    return true;
}

bool ReadStreamConfigPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto base = PageInterface<IBaseFilter>(filter);
    if (!base)
        return false;
    fields.clear();
    for (const ComPtr<IPin>& pin : FilterPins(base.Get(), PINDIR_OUTPUT))
    {
        ComPtr<IAMStreamConfig> config;
        // Pins that can't be configured or give no format are passed over; the first that gives
        // one decides the page.
        if (FAILED(pin.As(config)))
            continue;
        AM_MEDIA_TYPE* type = nullptr;
        if (FAILED(config->GetFormat(&type)) || !type)
            continue;
        // A format other than VIDEOINFOHEADER adds no fields here and ends as the "Format" row
        // below.
        if (const auto* info = FormatBlock<VIDEOINFOHEADER>(*type))
        {
            char size[32], rate[32];
            std::snprintf(size, sizeof size, "%ld x %ld", static_cast<long>(info->bmiHeader.biWidth),
                          static_cast<long>(info->bmiHeader.biHeight));
            // The frame time is in units of 100 ns, 1e7 to a second: 333667 gives "29.97 fps".
            // Zero or less is shown as 0.00 and never divided by.
            std::snprintf(rate, sizeof rate, "%.2f fps",
                          info->AvgTimePerFrame > 0 ? 1e7 / static_cast<double>(info->AvgTimePerFrame) : 0.0);
            fields.push_back({"Picture size", size});
            fields.push_back({"Frame rate", rate});
        }
        // Freed only now, because info points into this record's format block.
        DeleteMediaType(type);
        break;
    }
    if (fields.empty())
        fields.push_back({"Format", "-"});
    return true;
}

bool ReadAudioMixerPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto base = PageInterface<IBaseFilter>(filter);
    if (!base)
        return false;
    fields.clear();
    int index = 0;
    for (const ComPtr<IPin>& pin : FilterPins(base.Get(), PINDIR_INPUT))
    {
        ComPtr<IAMAudioInputMixer> mixer;
        if (FAILED(pin.As(mixer)))
            continue;
        BOOL enabled = FALSE;
        mixer->get_Enable(&enabled);
        // Counts just the inputs that have a mixer, so the numbers run on without gaps and can
        // differ from the pin's position in the filter.
        fields.push_back({"Input " + std::to_string(++index), enabled ? "On" : "Off"});
    }
    return true;
}

// The encoder's page shows and edits the video bit rate in kbit/s.
constexpr std::size_t EncoderRateField = 0;

bool EncoderRange(IEncoderAPI* encoder, ULONG& low, ULONG& high, ULONG& step)
{
    VARIANT min, max, delta;
    VariantInit(&min);
    VariantInit(&max);
    VariantInit(&delta);
    // Each of the three must be VT_UI4 before ulVal is read, and the outputs are set only when all
    // are.
    if (FAILED(encoder->GetParameterRange(&ENCAPIPARAM_BITRATE, &min, &max, &delta)) || min.vt != VT_UI4 ||
        max.vt != VT_UI4 || delta.vt != VT_UI4)
        return false;
    low = min.ulVal;
    high = max.ulVal;
    step = delta.ulVal;
    return true;
}

bool ReadEncoderPage(IUnknown* filter, std::vector<PageField>& fields)
{
    auto encoder = PageInterface<IEncoderAPI>(filter);
    // S_FALSE is a success code too, so the test is for S_OK itself.
    if (!encoder || encoder->IsSupported(&ENCAPIPARAM_BITRATE) != S_OK)
        return false;
    VARIANT rate;
    VariantInit(&rate);
    ULONG low = 0, high = 0, step = 0;
    const bool known = SUCCEEDED(encoder->GetValue(&ENCAPIPARAM_BITRATE, &rate)) && rate.vt == VT_UI4;
    const bool ranged = EncoderRange(encoder.Get(), low, high, step);
    // The rate row must stay at index EncoderRateField, where Check and Write look for it. The
    // division drops the rest: 1500500 bit/s is shown as 1500.
    fields = {{"Video bit rate (kbit/s)", known ? std::to_string(rate.ulVal / 1000) : "", true},
              {"Range (kbit/s)", ranged ? std::to_string(low / 1000) + " - " + std::to_string(high / 1000) : "-"}};
    return true;
}

bool CheckEncoderPage(IUnknown* filter, std::size_t field, const std::string& text, std::string& value)
{
    auto encoder = PageInterface<IEncoderAPI>(filter);
    ULONG low = 0, high = 0, step = 0;
    if (field != EncoderRateField || !encoder || !EncoderRange(encoder.Get(), low, high, step))
        return false;
    // Strips spaces at both ends, and no other white space.
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    unsigned long kbits = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, kbits);
    // The number must fill the whole text, so "6000k" is refused, and so is "-1", as from_chars
    // takes no sign for an unsigned type. Testing against high / 1000 first keeps the
    // multiplication below within high, so it can't overflow.
    if (error != std::errc() || stop != end || kbits > high / 1000)
        return false;
    const unsigned long bits = kbits * 1000;
    // A step of 0 means no grid and must not reach the remainder. With a step of 400000, 6000
    // passes (6000000 is 15 steps), while 6100 leaves 100000 and is refused.
    if (bits < low || (step > 0 && bits % step != 0))
        return false;
    // Written anew from the number, which drops spaces and leading zeros: " 06000 " becomes
    // "6000".
    value = std::to_string(kbits);
    return true;
}

HRESULT WriteEncoderPage(IUnknown* filter, const std::vector<PageField>& fields)
{
    auto encoder = PageInterface<IEncoderAPI>(filter);
    if (!encoder || fields.size() <= EncoderRateField)
        return E_UNEXPECTED;
    VARIANT rate;
    VariantInit(&rate);
    rate.vt = VT_UI4;
    // std::stoul throws on text without digits, so the value must have passed CheckEncoderPage;
    // the page sees to this by writing only after an accepted edit. "6000" is sent as 6000000.
    rate.ulVal = static_cast<ULONG>(std::stoul(fields[EncoderRateField].Value) * 1000);
    return encoder->SetValue(&ENCAPIPARAM_BITRATE, &rate);
}

// Entries stand in the order of PageKindId, which indexes this table; a new kind must go in at the
// same place in both.
const PageKind PageKinds[] = {
    {"Tuner", &ReadTunerPage, nullptr, nullptr},
    {"Video Decoder", &ReadDecoderPage, nullptr, nullptr},
    {"TV Audio", &ReadTVAudioPage, nullptr, nullptr},
    {"Video Proc Amp", &ReadProcAmpPage, nullptr, nullptr},
    {"Video Format", &ReadStreamConfigPage, nullptr, nullptr},
    {"Audio Input", &ReadAudioMixerPage, nullptr, nullptr},
    {"Encoder", &ReadEncoderPage, &CheckEncoderPage, &WriteEncoderPage},
};
} // namespace

const PageKind& PageKindOf(PageKindId id)
{
    // No range check: id has to be one of the enumerators.
    return PageKinds[static_cast<std::size_t>(id)];
}
} // namespace dshow::pages
