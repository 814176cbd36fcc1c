// The tuning side of the engine: the three tables, pending and applied values, channels,
// frequencies through the tuner and its kernel-streaming property, the video standard with its
// two fallbacks, and property pages.
#include "analog/CATVTunerDevice.h"

#include "com/PropertyPages.h"
#include "common/QELVantorDevice.h"
#include "dshow/analog/TunerProperties.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/KsInterfaces.h"

namespace
{
// Keeps the tables of video standards, tuner modes and countries, and drives the tuner and video
// decoder. Pending and applied values are positions in those tables; the setters store pending
// ones, and the apply step moves them over and calls PutAppliedTuningSpace, SwitchVideoStandard
// and TuneChannel. FManualFrequency decides whether the video frequency is read from the tuner
// interface or through the kernel-streaming property, so tuning a channel and tuning by hand both
// maintain it. The public methods take FStateLock, while several helpers take no lock and rely on
// their caller holding it.
constexpr LONG KsPropertyError = 3000;
constexpr LONG StandardError = -173;

// Reads (or writes) a tuner property through the object's property set. A property the object
// does not report as readable (writable) is left alone, and that counts as done.
template <class Property>
HRESULT KsProperty(IUnknown* object, ULONG id, Property& property, bool write)
{
    ComPtr<IKsPropertySet> set;
    if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&set))))
        return E_NOINTERFACE;
    // Support is asked separately for reading and writing, so a read-only property can be read
    // while a write to it is skipped with S_OK.
    DWORD support = 0;
    if (FAILED(set->QuerySupported(PROPSETID_TUNER, id, &support)) ||
        !(support & (write ? KSPROPERTY_SUPPORT_SET : KSPROPERTY_SUPPORT_GET)))
        return S_OK;
    property.Property.Set = PROPSETID_TUNER;
    property.Property.Id = id;
    property.Property.Flags = write ? KSPROPERTY_TYPE_SET : KSPROPERTY_TYPE_GET;
    // Property must begin with a KSPROPERTY member named Property. The instance data is what
    // follows that header, while the data buffer is the whole structure, so the same memory is
    // passed twice with two different sizes.
    BYTE* instance = reinterpret_cast<BYTE*>(&property) + sizeof(KSPROPERTY);
    const DWORD instanceSize = sizeof(Property) - sizeof(KSPROPERTY);
    if (write)
        return set->Set(PROPSETID_TUNER, id, instance, instanceSize, &property, sizeof property);
    DWORD returned = 0;
    return set->Get(PROPSETID_TUNER, id, instance, instanceSize, &property, sizeof property, &returned);
}
} // namespace

// --- Tables ---

void CATVTunerDevice::BuildTuningTables()
{
    LONG available = 0;
    // The decoder's answer is preferred and the tuner is asked only if there is no decoder or it
    // fails. With neither, the mask stays 0.
    if (!FDecoder || FAILED(FDecoder->get_AvailableTVFormats(&available)))
    {
        available = 0;
        if (FTuner)
            FTuner->get_AvailableTVFormats(&available);
    }
    // Pending and applied standards are positions in this list and not the standard's own bit
    // value, so a list with other contents gives a stored index another meaning. The same holds
    // for the mode list below.
    FVideoStandards = analog::VideoStandardsOf(available);
    for (std::size_t i = 0; i < FVideoStandards.size(); ++i)
        Log().WriteLog("Video standard supported: #%d - %s\r\n", static_cast<int>(i), FVideoStandards[i].Name);
    LONG modes = 0;
    if (FTuner)
        FTuner->GetAvailableModes(&modes);
    FTunerModes = analog::TunerModesOf(modes);
    for (std::size_t i = 0; i < FTunerModes.size(); ++i)
        Log().WriteLog("Mode supported: #%d - %s\n", static_cast<int>(i), FTunerModes[i].Name);
    const auto countries = analog::Countries();
    // FCountries is empty until this copy is made, which is why the methods that index it check
    // its size and do not rely on the fixed table.
    FCountries.assign(countries.begin(), countries.end());
}

ULONG CATVTunerDevice::TunerModeCount()
{
    std::lock_guard state(FStateLock);
    return static_cast<ULONG>(FTunerModes.size());
}

ULONG CATVTunerDevice::PendingTunerMode()
{
    std::lock_guard state(FStateLock);
    return FPendingTunerMode;
}

void CATVTunerDevice::SetPendingTunerMode(ULONG mode)
{
    std::lock_guard state(FStateLock);
    // Stored without a range check, since the table may not be built yet. TunerModeName and
    // ApplyPendingSettings check the index before they use it.
    FPendingTunerMode = mode;
}

HRESULT CATVTunerDevice::TunerModeName(std::string& name)
{
    std::lock_guard state(FStateLock);
    if (FPendingTunerMode >= FTunerModes.size())
        return E_INVALIDARG;
    // The name belongs to the pending mode, which can differ from the one the tuner is using.
    name = FTunerModes[FPendingTunerMode].Name;
    return S_OK;
}

ULONG CATVTunerDevice::AppliedTunerMode()
{
    std::lock_guard state(FStateLock);
    return FAppliedTunerMode;
}

ULONG CATVTunerDevice::PendingInputType()
{
    std::lock_guard state(FStateLock);
    return FPendingInputType;
}

ULONG CATVTunerDevice::CountryCount()
{
    std::lock_guard state(FStateLock);
    return static_cast<ULONG>(FCountries.size());
}

ULONG CATVTunerDevice::PendingCountry()
{
    std::lock_guard state(FStateLock);
    return FPendingCountry;
}

HRESULT CATVTunerDevice::SetPendingCountry(ULONG country)
{
    std::lock_guard state(FStateLock);
    // An index outside the fixed table is refused before anything is stored.
    if (country >= analog::Countries().size())
        return E_INVALIDARG;
    FPendingCountry = country;
    // Choosing a country also chooses its standard, replacing any pending one. Position 0 is the
    // fallback when no standard is known or none matches.
    FPendingVideoStandard = 0;
    if (FVideoStandards.empty())
        return S_OK;
    if (country >= FCountries.size())
        return E_INVALIDARG;
    // Finds the position of the country's standard among those the device supports. If it is the
    // third entry, the pending standard becomes 2.
    for (std::size_t i = 0; i < FVideoStandards.size(); ++i)
        if (FVideoStandards[i].Standard == FCountries[country].Standard)
        {
            FPendingVideoStandard = static_cast<ULONG>(i);
            break;
        }
    return S_OK;
}

HRESULT CATVTunerDevice::CountryName(std::string& name)
{
    std::lock_guard state(FStateLock);
    if (FPendingCountry >= FCountries.size())
        return E_INVALIDARG;
    name = FCountries[FPendingCountry].Name;
    return S_OK;
}

HRESULT CATVTunerDevice::CountryCode(ULONG& code)
{
    std::lock_guard state(FStateLock);
    if (FPendingCountry >= FCountries.size())
        return E_INVALIDARG;
    code = static_cast<ULONG>(FCountries[FPendingCountry].Code);
    return S_OK;
}

bool CATVTunerDevice::PendingTuningSpace()
{
    std::lock_guard state(FStateLock);
    return FPendingTuningSpace;
}

void CATVTunerDevice::SetPendingTuningSpace(bool on)
{
    std::lock_guard state(FStateLock);
    FPendingTuningSpace = on;
}

ULONG CATVTunerDevice::AppliedCountry()
{
    std::lock_guard state(FStateLock);
    return FAppliedCountry;
}

bool CATVTunerDevice::AppliedTuningSpace()
{
    std::lock_guard state(FStateLock);
    return FAppliedTuningSpace;
}

void CATVTunerDevice::PutAppliedTuningSpace()
{
    if (!FTuner)
        return;
    // A country entry with Code 49 puts 49 while the tuning space is on. When it is off, or the
    // country index lies outside the table, 0 is put.
    const LONG space = FAppliedTuningSpace && FAppliedCountry < FCountries.size() ? FCountries[FAppliedCountry].Code
                                                                                  : 0;
    FTuner->put_TuningSpace(space);
}

ULONG CATVTunerDevice::VideoStandardCount()
{
    std::lock_guard state(FStateLock);
    return static_cast<ULONG>(FVideoStandards.size());
}

ULONG CATVTunerDevice::PendingVideoStandard()
{
    std::lock_guard state(FStateLock);
    return FPendingVideoStandard;
}

void CATVTunerDevice::SetPendingVideoStandard(ULONG standard)
{
    std::lock_guard state(FStateLock);
    // Not checked here. VideoStandardName refuses an index outside the table, and
    // SwitchVideoStandard returns without touching the decoder.
    FPendingVideoStandard = standard;
}

HRESULT CATVTunerDevice::VideoStandardName(std::string& name)
{
    std::lock_guard state(FStateLock);
    if (FPendingVideoStandard >= FVideoStandards.size())
        return E_INVALIDARG;
    name = FVideoStandards[FPendingVideoStandard].Name;
    return S_OK;
}

ULONG CATVTunerDevice::AppliedVideoStandard()
{
    std::lock_guard state(FStateLock);
    return FAppliedVideoStandard;
}

// --- Video standard ---

bool CATVTunerDevice::WriteStandardProperty(LONG standard)
{
    KSPROPERTY_TUNER_STANDARD_S property{};
    // The property is read first so that its other fields hold the filter's current values when it
    // is written back with only Standard changed.
    HRESULT hr = KsProperty(FCaptureFilter.Get(), KSPROPERTY_TUNER_STANDARD, property, false);
    if (FAILED(hr))
        return false;
    property.Standard = static_cast<ULONG>(standard);
    hr = KsProperty(FCaptureFilter.Get(), KSPROPERTY_TUNER_STANDARD, property, true);
    return SUCCEEDED(hr);
}

void CATVTunerDevice::SwitchVideoStandard()
{
    // Cleared at the start so that an error found afterwards comes from this switch.
    ClearLastError();
    if (FAppliedVideoStandard >= FVideoStandards.size())
        return;
    const LONG standard = FVideoStandards[FAppliedVideoStandard].Standard;
    if (FDecoder)
    {
        // Three ways are tried in turn, each only if the one before failed: the decoder interface,
        // the kernel-streaming property of the capture filter, and the decoder again with the
        // grabber taken out.
        HRESULT hr = FDecoder->put_TVFormat(standard);
        if (FAILED(hr))
        {
            LogResult("Can't switch video standard using IAMAnalogVideoDecoder: 0x%X - %s\r\n", hr);
            if (!WriteStandardProperty(standard))
            {
                // The last way: without the grabber in the graph. A built graph is built again in
                // both outcomes, so that it has its grabber back.
                const bool rebuild = (FState & DEVICE_STATE_INITIALIZED) && FGraph && FGrabberFilter;
                if (rebuild)
                    FGraph->RemoveFilter(FGrabberFilter);
                hr = FDecoder->put_TVFormat(standard);
                std::string failure;
                if (FAILED(hr))
                {
                    // The text is kept in a local as well, because the rebuild below goes through
                    // SetDeviceState, which clears the last error.
                    failure = dshow::ErrorText(hr);
                    SetLastError(StandardError, failure);
                    LogResult("Can't switch video standard using KsProp: 0x%X - %s\r\n", hr);
                }
                else
                    FPendingVideoStandard = FAppliedVideoStandard;
                if (rebuild)
                {
                    ReleaseGraphForRebuild();
                    // SetDeviceState returns at once when the state is unchanged and builds only
                    // from a state without the INITIALIZED bit. Without this reset the released
                    // graph would not be built again.
                    FState = 0;
                    SetDeviceState(DEVICE_STATE_INITIALIZED);
                    // An error from the rebuild itself takes precedence; otherwise the failed
                    // switch is reported again.
                    if (!failure.empty() && LastErrorNumber() == 0)
                        SetLastError(StandardError, failure);
                }
            }
        }
    }
    Log().WriteLog("Video standard selected: #%d\r\n", static_cast<int>(FAppliedVideoStandard));
}

// --- Channels and frequencies ---

HRESULT CATVTunerDevice::TuneChannel(LONG channel)
{
    // S_FALSE is a success code, so a caller that tests with SUCCEEDED does not take a missing
    // tuner for an error.
    if (!FTuner)
        return S_FALSE;
    Log().WriteLog("put_Channel(#%d)...\r\n", static_cast<int>(channel));
    const HRESULT hr = FTuner->put_Channel(channel, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT);
    // Only S_OK itself counts as tuned; another success code takes the error branch. FChannelSet
    // records the outcome for IsSignalPresent.
    if (hr == S_OK)
    {
        Log().WriteLog("put_Channel(#%d) - Ok\r\n", static_cast<int>(channel));
        FChannelSet = true;
        FManualFrequency = false;
    }
    else
    {
        Log().WriteLog("put_Channel(#%d) - Error\r\n", static_cast<int>(channel));
        FChannelSet = false;
    }
    // Remembered even if the tuner refused it, and used by AutoTune as the channel to search.
    FChannel = channel;
    // Read after FManualFrequency has been updated, because that flag selects the source of the
    // value. After a successful put_Channel it comes from the tuner interface.
    FDefaultVideoFrequency = VideoFrequency();
    return hr;
}

HRESULT CATVTunerDevice::SetChannel(LONG channel)
{
    std::lock_guard state(FStateLock);
    Log().WriteLog("\r\nput_channelNum(#%d)\r\n", static_cast<int>(channel));
    return TuneChannel(channel);
}

LONG CATVTunerDevice::Channel()
{
    std::lock_guard state(FStateLock);
    LONG channel = 0, video = 0, audio = 0;
    // The tuner is asked each time instead of returning FChannel, which may hold a channel it
    // refused. 0 stands for no tuner or a failed read.
    if (!FTuner || FAILED(FTuner->get_Channel(&channel, &video, &audio)))
        return 0;
    return channel;
}

void CATVTunerDevice::ChannelRange(LONG* minimum, LONG* maximum)
{
    std::lock_guard state(FStateLock);
    LONG low = 0, high = 0;
    // On failure neither output is written, so the caller has to give its variables a starting
    // value. Either pointer may be null if that limit is not wanted.
    if (!FTuner || FAILED(FTuner->ChannelMinMax(&low, &high)))
        return;
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

LONG CATVTunerDevice::VideoFrequency()
{
    std::lock_guard state(FStateLock);
    if (!FTuner)
        return 0;
    // After a channel was tuned the tuner interface gives the frequency. After ManualTune the
    // value was written past that interface, so it is read back through the same property.
    if (!FManualFrequency)
    {
        LONG frequency = 0;
        return SUCCEEDED(FTuner->get_VideoFrequency(&frequency)) ? frequency : 0;
    }
    KSPROPERTY_TUNER_FREQUENCY_S property{};
    IUnknown* filter = FTVTunerFilter ? static_cast<IUnknown*>(FTVTunerFilter.Get()) : FTuner.Get();
    // If the property is not reported as readable, KsProperty succeeds without filling it in, and
    // the zero-initialized structure gives a frequency of 0.
    const HRESULT hr = KsProperty(filter, KSPROPERTY_TUNER_FREQUENCY, property, false);
    if (FAILED(hr))
    {
        SetLastError(KsPropertyError, hr);
        return 0;
    }
    return static_cast<LONG>(property.Frequency);
}

LONG CATVTunerDevice::AudioFrequency()
{
    std::lock_guard state(FStateLock);
    LONG frequency = 0;
    if (!FTuner || FAILED(FTuner->get_AudioFrequency(&frequency)))
        return 0;
    return frequency;
}

LONG CATVTunerDevice::DefaultVideoFrequency()
{
    std::lock_guard state(FStateLock);
    return FDefaultVideoFrequency;
}

void CATVTunerDevice::ManualTune(LONG frequency)
{
    std::lock_guard state(FStateLock);
    if (!FTuner)
        return;
    IUnknown* filter = FTVTunerFilter ? static_cast<IUnknown*>(FTVTunerFilter.Get()) : FTuner.Get();
    KSPROPERTY_TUNER_FREQUENCY_S property{};
    // Reads the current values first, so that the write below changes only the frequency and the
    // tuning flag.
    HRESULT hr = KsProperty(filter, KSPROPERTY_TUNER_FREQUENCY, property, false);
    if (SUCCEEDED(hr))
    {
        property.Frequency = static_cast<ULONG>(frequency);
        property.TuningFlags = KS_TUNER_TUNING_FINE;
        hr = KsProperty(filter, KSPROPERTY_TUNER_FREQUENCY, property, true);
    }
    if (FAILED(hr))
    {
        SetLastError(KsPropertyError, hr);
        return;
    }
    // Set only after both steps succeeded, so a failed attempt leaves VideoFrequency reading from
    // its previous source. A later successful TuneChannel or an AutoTune clears it.
    FManualFrequency = true;
}

bool CATVTunerDevice::IsSignalPresent()
{
    std::lock_guard state(FStateLock);
    LONG signal = AMTUNER_NOSIGNAL;
    // The tuner is asked only once a channel has been put successfully. A failed query counts as
    // no signal, just like a missing tuner.
    return FChannelSet && FTuner && SUCCEEDED(FTuner->SignalPresent(&signal)) && signal == AMTUNER_SIGNALPRESENT;
}

LONG CATVTunerDevice::AutoTune()
{
    std::lock_guard state(FStateLock);
    LONG found = 0;
    if (!FTuner)
        return found;
    // The search works on the channel last passed to TuneChannel. Its result code is not looked
    // at; the caller judges by the returned value, which starts at 0.
    FTuner->AutoTune(FChannel, &found);
    FManualFrequency = false;
    return found;
}

void CATVTunerDevice::StoreTune()
{
    std::lock_guard state(FStateLock);
    if (FTuner)
        FTuner->StoreAutoTune();
}

// --- Property pages ---

IBaseFilter* CATVTunerDevice::PageFilterOf(PageFilter which) const
{
    // Gives out the plain pointer without adding a reference, so it is valid only while the device
    // keeps the filter. It is null when the device has no such filter.
    switch (which)
    {
    case PageFilter::Tuner:
        return FTVTunerFilter.Get();
    case PageFilter::Video:
        return FCaptureFilter.Get();
    case PageFilter::Encoder:
        return FEncoderFilter.Get();
    case PageFilter::Audio:
        return FAudioCaptureFilter.Get();
    }
    return nullptr;
}

void CATVTunerDevice::ComputePropertyPageFlags()
{
    // The two arrays are matched by position: a page kind added to one must be added at the same
    // place in the other, and the count in the loop raised.
    bool* const flags[] = {&FPageTuner, &FPageVideo, &FPageEncoder, &FPageAudio};
    const PageFilter filters[] = {PageFilter::Tuner, PageFilter::Video, PageFilter::Encoder, PageFilter::Audio};
    for (std::size_t i = 0; i < 4; ++i)
        *flags[i] = GetPropertyPages(PageFilterOf(filters[i]), nullptr) != nullptr;
}

bool CATVTunerDevice::PropertyPageAvailable(PageFilter which)
{
    std::lock_guard state(FStateLock);
    // Answers from the flags stored by ComputePropertyPageFlags and does not ask the filter, so
    // the answer is as old as that method's last run.
    switch (which)
    {
    case PageFilter::Tuner:
        return FPageTuner;
    case PageFilter::Video:
        return FPageVideo;
    case PageFilter::Encoder:
        return FPageEncoder;
    case PageFilter::Audio:
        return FPageAudio;
    }
    return false;
}

HRESULT CATVTunerDevice::GetFilterPropertyPage(PageFilter which, IUnknown** filter, IUnknown** page)
{
    // Only page is required. The filter pointer may be null, in which case the filter is not asked
    // for below.
    if (!page)
        return E_POINTER;
    std::lock_guard state(FStateLock);
    *page = nullptr;
    IBaseFilter* found = nullptr;
    ComPtr<ISpecifyPropertyPages> pages = GetPropertyPages(PageFilterOf(which), filter ? &found : nullptr);
    // A filter without property pages is no error: the result is S_OK with a null page and *filter
    // left unwritten, so the caller has to test the page. Otherwise Detach hands the reference to
    // the caller, who must release it.
    if (!pages)
        return S_OK;
    *page = pages.Detach();
    if (filter)
        *filter = found;
    return S_OK;
}
