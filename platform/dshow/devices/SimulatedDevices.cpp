/*
 * Turns the plugged devices into directory entries, each a set of properties and a Bind function
 * that makes the filter on demand. Devices builds the list for a category; nothing is opened until
 * Bind runs, which asks again whether the device is plugged in and then fetches the shared card or
 * tuner. The caches hold weak pointers, so a card or tuner lives only as long as something else,
 * such as its filters, holds it. Resolve must succeed before FDevices is used, and it takes FLock
 * itself, so it must be called before that lock is taken.
 */
#include "dshow/devices/SimulatedDevices.h"

#include "dshow/bda/BdaComponentFilter.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/devices/AudioCaptureFilter.h"
#include "dshow/devices/BdaReceiverFilter.h"
#include "dshow/devices/BdaTunerFilter.h"
#include "dshow/devices/CameraFilter.h"
#include "dshow/devices/CaptureFilter.h"
#include "dshow/devices/CrossbarFilter.h"
#include "dshow/devices/EncoderFilter.h"
#include "dshow/devices/TVAudioFilter.h"
#include "dshow/devices/TVTunerFilter.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"

#include "com/ComObject.h"

#include <algorithm>
#include <cctype>

namespace dshow::devices
{
using broadcast::AnalogDeviceType;
using broadcast::DeviceInfo;
using broadcast::DeviceKind;

namespace
{
using Properties = std::vector<std::pair<std::string, std::string>>;

// The card's own properties as the device reports them.
Properties DeviceProperties(const DeviceInfo& d)
{
    Properties p{{"FriendlyName", d.FriendlyName}};
    // Empty texts are left out altogether, so a reader finds the property missing instead of
    // blank.
    if (!d.VendorText.empty())
        p.emplace_back("VendorText", d.VendorText);
    if (!d.ModelText.empty())
        p.emplace_back("ModelText", d.ModelText);
    if (!d.Description.empty())
        p.emplace_back("Description", d.Description);
    p.emplace_back("DevicePath", d.DevicePath);
    return p;
}

// A companion filter of a card: its own name and a path of its own category.
Properties CompanionProperties(const DeviceInfo& card, const char* suffix, const GUID& category)
{
    // The path is the card's own with the capture class GUID swapped for the category in lower
    // case, so each companion category gets a distinct path. The search is case-sensitive; a path
    // without that GUID gets "#" and the category appended instead.
    std::string categoryText = com::GuidToString(category);
    std::transform(categoryText.begin(), categoryText.end(), categoryText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string path = card.DevicePath;
    const std::string captureClass = "{65e8773d-8f56-11d0-a3b9-00a0c9223196}";
    if (const std::size_t at = path.find(captureClass); at != std::string::npos)
        path.replace(at, captureClass.size(), categoryText);
    else
        path += "#" + categoryText;
    return {{"FriendlyName", card.FriendlyName + " " + suffix}, {"DevicePath", path}};
}

// The receiver component of a tuner: its capture filter, named after the tuner.
Properties ReceiverProperties(const DeviceInfo& tuner)
{
    std::string name = tuner.FriendlyName;
    const std::string tunerWord = " Tuner";
    // "Foo Tuner" gives "Foo Capture", while "Foo" without the ending gives the same. The strict
    // size test keeps a name that is nothing but the ending from being cut to an empty one.
    if (name.size() > tunerWord.size() &&
        name.compare(name.size() - tunerWord.size(), tunerWord.size(), tunerWord) == 0)
        name.resize(name.size() - tunerWord.size());
    Properties p = CompanionProperties(tuner, "", KSCATEGORY_BDA_RECEIVER_COMPONENT);
    // Relies on FriendlyName being the first pair CompanionProperties returns; the name built
    // there with the empty suffix is overwritten.
    p[0].second = name + " Capture";
    return p;
}

// One of the system's BDA components: not a device, always there.
DeviceEntry ComponentEntry(bda::BdaComponent component, const char* name, const CLSID& clsid)
{
    DeviceEntry entry;
    entry.Properties = {{"FriendlyName", name}, {"CLSID", com::GuidToString(clsid)}};
    // Captures only the component kind, so unlike the device entries this one binds without asking
    // for a plugged device or a living directory.
    entry.Bind = [component](IBaseFilter** filter) -> HRESULT {
        if (!filter)
            return E_POINTER;
        *filter = nullptr;
        return bda::BdaComponentFilter::Create(component, filter);
    };
    return entry;
}

bool HasSound(const DeviceInfo& d)
{
    return d.AnalogType != AnalogDeviceType::NOSTREAM_AUDIO_NONE;
}

// The library's own directory, installed when it loads.
[[maybe_unused]] const bool installed = [] {
    // Runs during static initialization. The default constructor leaves FDevices null, so loading
    // the library does not yet read the process's devices; the first Resolve does.
    SetDeviceDirectory(std::make_shared<SimulatedDevices>());
    return true;
}();
} // namespace

SimulatedDevices::SimulatedDevices() = default;

// The set is kept as a plain pointer and must outlive this directory. With FDevices already set,
// Resolve returns true at once and never turns to the process's instances.
SimulatedDevices::SimulatedDevices(broadcast::DeviceSet& devices, std::shared_ptr<const broadcast::Air> air)
    : FDevices(&devices), FAir(std::move(air))
{}

bool SimulatedDevices::Resolve()
{
    std::lock_guard lock(FLock);
    if (FDevices)
        return true;
    try
    {
        // FDevices is assigned last because it marks success: if either Instance call throws, it
        // stays null and the next call tries again from the start.
        FAir = broadcast::Air::Instance();
        FDevices = &broadcast::DeviceSet::Instance();
        return true;
    }
    catch (const std::exception&)
    {
        FAir.reset();
        return false;
    }
}

std::optional<DeviceInfo> SimulatedDevices::AudioDeviceOf(const DeviceInfo& card) const
{
    // A card without an audio device must not match a device whose name happens to be empty.
    if (card.AudioDeviceName.empty())
        return std::nullopt;
    // Card and audio device are linked by friendly name alone, and the first plugged match wins.
    // Card calls this while holding FLock, so it must not take that lock.
    for (const DeviceInfo& d : FDevices->PluggedDevices(DeviceKind::AudioCapture))
        if (d.FriendlyName == card.AudioDeviceName)
            return d;
    return std::nullopt;
}

std::optional<DeviceInfo> SimulatedDevices::CardOfAudioDevice(const DeviceInfo& audio) const
{
    // The reverse link: the first plugged analog tuner that names this audio device is its owner.
    for (const DeviceInfo& d : FDevices->PluggedDevices(DeviceKind::AnalogTuner))
        if (d.AudioDeviceName == audio.FriendlyName)
            return d;
    return std::nullopt;
}

std::shared_ptr<AnalogCard> SimulatedDevices::Card(const DeviceInfo& device)
{
    if (!Resolve())
        return nullptr;
    // Held over both lookup and creation, so two filters bound at the same time cannot end up with
    // two cards for one device path.
    std::lock_guard lock(FLock);
    // A path seen for the first time gets an empty weak pointer here, which locks to null. A card
    // that was pulled out is passed over even while old filters still hold it; those keep the old
    // card and new filters get the fresh one.
    if (std::shared_ptr<AnalogCard> card = FCards[device.DevicePath].lock(); card && card->Plugged())
        return card;
    auto card = std::make_shared<AnalogCard>(*FDevices, FAir, device, AudioDeviceOf(device));
    FCards[device.DevicePath] = card;
    return card;
}

std::shared_ptr<BdaTuner> SimulatedDevices::Tuner(const DeviceInfo& device)
{
    if (!Resolve())
        return nullptr;
    // Same scheme as Card: one lock over lookup and creation, and an unplugged tuner is replaced,
    // not revived.
    std::lock_guard lock(FLock);
    if (std::shared_ptr<BdaTuner> tuner = FTuners[device.DevicePath].lock(); tuner && tuner->Plugged())
        return tuner;
    auto tuner = std::make_shared<BdaTuner>(*FDevices, FAir, device);
    FTuners[device.DevicePath] = tuner;
    return tuner;
}

template <class Filter>
DeviceEntry SimulatedDevices::TunerEntry(const DeviceInfo& device, Properties properties)
{
    DeviceEntry entry;
    entry.Properties = std::move(properties);
    // A weak pointer, so that entries kept by a caller do not keep the directory alive. It needs
    // the directory to be owned by a shared_ptr; otherwise the lock in Bind fails and each bind
    // answers E_DEVICE_NOT_CONNECTED.
    std::weak_ptr<SimulatedDevices> self = weak_from_this();
    entry.Bind = [self, device](IBaseFilter** filter) -> HRESULT {
        if (!filter)
            return E_POINTER;
        *filter = nullptr;
        std::shared_ptr<SimulatedDevices> devices = self.lock();
        // An entry may be bound long after it was listed, so the device's presence is asked again
        // now.
        if (!devices || !devices->FDevices->IsPlugged(device.DevicePath))
            return E_DEVICE_NOT_CONNECTED;
        std::shared_ptr<BdaTuner> tuner = devices->Tuner(device);
        if (!tuner)
            return E_DEVICE_NOT_CONNECTED;
        return ComObject<Filter>::CreateInstance(IID_IBaseFilter, reinterpret_cast<void**>(filter), tuner);
    };
    return entry;
}

void SimulatedDevices::AddBdaEntries(const GUID& category, std::vector<DeviceEntry>& entries)
{
    for (const DeviceInfo& d : FDevices->PluggedDevices(DeviceKind::DigitalTuner))
    {
        if (category == KSCATEGORY_BDA_NETWORK_TUNER)
            entries.push_back(TunerEntry<BdaTunerFilter>(d, DeviceProperties(d)));
        else if (category == KSCATEGORY_BDA_RECEIVER_COMPONENT && BdaTuner::HasReceiver(d))
            entries.push_back(TunerEntry<BdaReceiverFilter>(d, ReceiverProperties(d)));
    }
    // The system's components follow the tuners' own receivers in the list and are there even with
    // no digital tuner plugged in.
    if (category == KSCATEGORY_BDA_RECEIVER_COMPONENT)
    {
        entries.push_back(
            ComponentEntry(bda::BdaComponent::SlipDeframer, BDA_SLIP_DEFRAMER_NAME, CLSID_BDA_SlipDeframer));
        entries.push_back(ComponentEntry(bda::BdaComponent::Mpe, BDA_MPE_NAME, CLSID_BDA_MPE));
    }
    else if (category == KSCATEGORY_BDA_TRANSPORT_INFORMATION)
        entries.push_back(ComponentEntry(bda::BdaComponent::TransportInformation, BDA_TIF_NAME, CLSID_BDA_TIF));
    else if (category == KSCATEGORY_IP_SINK)
        entries.push_back(ComponentEntry(bda::BdaComponent::IPSink, BDA_IPSINK_NAME, CLSID_BDA_IPSink));
}

template <class Filter>
DeviceEntry SimulatedDevices::Entry(const DeviceInfo& device, Properties properties)
{
    DeviceEntry entry;
    entry.Properties = std::move(properties);
    std::weak_ptr<SimulatedDevices> self = weak_from_this();
    // The device description is captured by value, so the entry stays usable after the list it
    // came from is gone.
    entry.Bind = [self, device](IBaseFilter** filter) -> HRESULT {
        if (!filter)
            return E_POINTER;
        *filter = nullptr;
        std::shared_ptr<SimulatedDevices> devices = self.lock();
        if (!devices || !devices->FDevices->IsPlugged(device.DevicePath))
            return E_DEVICE_NOT_CONNECTED;
        std::shared_ptr<AnalogCard> card;
        if (device.Kind == DeviceKind::AudioCapture)
        {
            // The audio device lives on its card: without the card it has nothing to give.
            const std::optional<DeviceInfo> owner = devices->CardOfAudioDevice(device);
            // The owner is looked up at bind time: an audio device that is still plugged in cannot
            // be bound once its card has left.
            if (!owner)
                return E_DEVICE_NOT_CONNECTED;
            card = devices->Card(*owner);
        }
        else
            card = devices->Card(device);
        if (!card)
            return E_DEVICE_NOT_CONNECTED;
        return ComObject<Filter>::CreateInstance(IID_IBaseFilter, reinterpret_cast<void**>(filter), card);
    };
    return entry;
}

std::vector<DeviceEntry> SimulatedDevices::Devices(const GUID& category)
{
    std::vector<DeviceEntry> entries;
    // Without a readable description the list is empty for every category, the system's BDA
    // components included.
    if (!Resolve())
        return entries;
    AddBdaEntries(category, entries);
    for (const DeviceInfo& d : FDevices->PluggedDevices())
    {
        // The companion categories below are for analog cards only; this flag makes cameras, audio
        // devices and digital tuners skip them. Digital tuners were already handled by
        // AddBdaEntries.
        const bool card = d.Kind == DeviceKind::AnalogTuner;
        if (category == CLSID_VideoInputDeviceCategory)
        {
            if (card)
                entries.push_back(Entry<CaptureFilter>(d, DeviceProperties(d)));
            else if (d.Kind == DeviceKind::Camera)
                entries.push_back(Entry<CameraFilter>(d, DeviceProperties(d)));
        }
        else if (category == CLSID_AudioInputDeviceCategory)
        {
            if (d.Kind == DeviceKind::AudioCapture)
                entries.push_back(Entry<AudioCaptureFilter>(d, DeviceProperties(d)));
        }
        else if (!card)
            continue;
        else if (category == AM_KSCATEGORY_CROSSBAR)
            entries.push_back(Entry<CrossbarFilter>(d, CompanionProperties(d, "Crossbar", category)));
        else if (category == AM_KSCATEGORY_TVTUNER)
            entries.push_back(Entry<TVTunerFilter>(d, CompanionProperties(d, "TV Tuner", category)));
        else if (category == AM_KSCATEGORY_TVAUDIO && HasSound(d))
            entries.push_back(Entry<TVAudioFilter>(d, CompanionProperties(d, "TV Audio", category)));
        else if (category == KSCATEGORY_ENCODER && d.AnalogType == AnalogDeviceType::MPEG2_PS)
            entries.push_back(Entry<EncoderFilter>(d, CompanionProperties(d, "MPEG Encoder", category)));
    }
    return entries;
}
} // namespace dshow::devices
