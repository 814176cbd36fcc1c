// The device catalogue's lists: enumerating categories and pins, detection, device arrival and
// removal, and the read accessors. The probes of the tuner test are in CCaptureDeviceListProbes.cpp.
#include "analog/CCaptureDeviceList.h"

#include "analog/GuidNames.h"
#include "analog/IVantorATV.h"
#include "com/ClassObjects.h"
#include "common/MTConverter.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/KsInterfaces.h"
#include "dshow/graph/PropertyBagText.h"

#include <algorithm>

using analog::GetGuidName;

namespace
{
// The one device of the simulated cards whose graph the catalogue runs once: a card that is listed
// by the system while it is unplugged.
constexpr const char* LiveProbeName = "Compro VideoMate Live Source";
} // namespace

// Takes no lock, so no other thread may still be inside the catalogue when it is destroyed.
CCaptureDeviceList::~CCaptureDeviceList()
{
    ClearDeviceList(FVideoDevices);
    ClearDeviceList(FAudioDevices);
    FLog.Close();
    ClearDeviceList(FEncoders);
    ClearDeviceList(FCrossbars);
    ClearDeviceList(FTVTuners);
    ClearDeviceList(FTVAudio);
}

void CCaptureDeviceList::ClearDeviceList(CaptureDeviceList& list)
{
    // Drops the list's shared references. A record that someone else still holds through its
    // shared_ptr outlives the list.
    list.clear();
}

void CCaptureDeviceList::LogResult(const char* format, HRESULT hr)
{
    // The format must take exactly an integer and then a string, in that order, because both are
    // passed as variadic arguments.
    FLog.WriteLog(format, static_cast<int>(hr), dshow::ErrorText(hr).c_str());
}

// Gives a null filter on any failure. A null moniker is reported as E_POINTER through result, so a
// caller that passes result can tell the reason while others just test the pointer.
ComPtr<IBaseFilter> CCaptureDeviceList::Bind(IMoniker* moniker, HRESULT* result)
{
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = moniker ? moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter)) : E_POINTER;
    if (result)
        *result = hr;
    if (FAILED(hr))
        filter = nullptr;
    return filter;
}

bool CCaptureDeviceList::EnumerateCategory(CaptureDeviceList& list, const GUID& category)
{
    // The mutex is recursive, so this also works when the caller, such as DetectDevices, already
    // holds it.
    std::lock_guard lock(FLock);
    // Cleared before anything can fail: after a false return the list is empty and holds no
    // leftovers of an earlier run.
    ClearDeviceList(list);
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))))
        return false;
    ComPtr<IEnumMoniker> monikers;
    // For a category without devices CreateClassEnumerator returns S_FALSE and no enumerator. That
    // is a success code, so the test is against S_OK and not FAILED.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK || !monikers)
        return false;
    monikers->Reset();
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, &moniker, nullptr) == S_OK)
    {
        ComPtr<IPropertyBag> bag;
        // An entry whose property bag can't be opened is left out; the remaining monikers are
        // still read.
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))) || !bag)
            continue;
        auto device = std::make_shared<tagCaptureDevice>();
        // Vendor plus model is preferred, then the description, then the friendly name. With
        // VendorText "V" and ModelText "M" the name becomes "V M". With a vendor but no model the
        // friendly name stays, because the description is tried only when there is no vendor.
        // Without a friendly name none of the others is read and the name stays empty.
        if (const std::optional<std::string> name = dshow::ReadBagText(bag, "FriendlyName"))
        {
            device->DisplayName = *name;
            if (const std::optional<std::string> vendor = dshow::ReadBagText(bag, "VendorText"))
            {
                if (const std::optional<std::string> model = dshow::ReadBagText(bag, "ModelText"))
                    device->DisplayName = *vendor + " " + *model;
            }
            else if (const std::optional<std::string> description = dshow::ReadBagText(bag, "Description"))
                device->DisplayName = *description;
        }
        // Stored in lower case because DeviceArrived and DeviceRemoved lower-case the interface
        // name and then compare with plain equality.
        if (const std::optional<std::string> path = dshow::ReadBagText(bag, "DevicePath"))
            device->DevicePath = analog::LowerAscii(*path);
        device->Moniker = moniker;
        list.push_back(std::move(device));
    }
    return !list.empty();
}

bool CCaptureDeviceList::GetPinCategory(IPin* pin, GUID& category)
{
    // Set first, so that every failing path leaves GUID_NULL. The property is read into a separate
    // variable and copied only after success.
    category = GUID_NULL;
    ComPtr<IKsPropertySet> properties;
    if (!pin || FAILED(pin->QueryInterface(IID_PPV_ARGS(&properties))))
        return false;
    GUID value = GUID_NULL;
    DWORD returned = 0;
    if (FAILED(properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &value, sizeof value, &returned)))
        return false;
    category = value;
    return true;
}

// Takes no lock itself; its callers here hold FLock while it fills the pin vectors of listed
// records. A null filter or a failed enumeration leaves pins empty.
void CCaptureDeviceList::EnumeratePins(IBaseFilter* filter, int direction, std::vector<tagCapturePin>& pins)
{
    pins.clear();
    ComPtr<IEnumPins> all;
    if (!filter || FAILED(filter->EnumPins(&all)))
        return;
    ComPtr<IPin> pin;
    while (all->Next(1, &pin, nullptr) == S_OK)
    {
        PIN_INFO info{};
        if (FAILED(pin->QueryPinInfo(&info)))
            continue;
        // QueryPinInfo hands out a counted reference to the owning filter. Without this Release,
        // each pin examined would keep the filter alive. It comes before the direction test so
        // that skipped pins are released too.
        if (info.pFilter)
            info.pFilter->Release();
        // The parameter is compared directly with the PIN_DIRECTION value of the pin, so the
        // PIN_LIST constants must have the same values as PINDIR_INPUT and PINDIR_OUTPUT.
        if (info.dir != direction)
            continue;
        tagCapturePin record;
        record.Name = info.achName;
        FLog.WriteLog("Found PIN: %d - %s\r\n", direction, record.Name.c_str());
        ComPtr<IEnumMediaTypes> types;
        if (SUCCEEDED(pin->EnumMediaTypes(&types)) && types)
        {
            types->Reset();
            AM_MEDIA_TYPE* mt = nullptr;
            while (types->Next(1, &mt, nullptr) == S_OK && mt)
            {
                // The media type pointer goes into the record and is not freed here. It is cleared
                // below so that the loop condition tests a fresh result each time.
                tagPinMediaType entry(GetGuidName(mt->majortype), GetGuidName(mt->subtype), mt);
                FLog.WriteLog("Found Media Type: %s   ", entry.MajorTypeName.c_str());
                FLog.WriteLog("Subtype: %s\r\n", entry.SubtypeName.c_str());
                record.MediaTypes.push_back(std::move(entry));
                mt = nullptr;
            }
        }
        // The result is ignored on purpose: a pin without a category keeps GUID_NULL and is still
        // listed.
        GetPinCategory(pin, record.Category);
        FLog.WriteLog("Pin Category: %s\r\n", GetGuidName(record.Category).c_str());
        // Numbered before the reordering below, so Index keeps the pin's place among the listed
        // pins of its direction, even when its place in the vector changes.
        record.Index = static_cast<ULONG>(pins.size());
        pins.push_back(std::move(record));
    }
    // The capture pin first.
    const auto capture = std::find_if(pins.begin(), pins.end(),
                                      [](const tagCapturePin& p) { return p.Category == PIN_CATEGORY_CAPTURE; });
    // Moves one pin to the front and keeps the order of the others. Pins preview, capture, VBI
    // with Index 0, 1, 2 become capture, preview, VBI with Index 1, 0, 2. IsSupportedTVTuner,
    // DetectDeviceType and EnumerateEncoders rely on this when they look at the first output pin.
    if (capture != pins.end() && capture != pins.begin())
        std::rotate(pins.begin(), capture, capture + 1);
}

void CCaptureDeviceList::EnumerateCompanions(CaptureDeviceList& list, const GUID& category, const char* foundText)
{
    // Held over both steps, so that another thread using the lock can't see new entries whose pins
    // are still missing.
    std::lock_guard lock(FLock);
    EnumerateCategory(list, category);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        tagCaptureDevice& entry = *list[i];
        ComPtr<IBaseFilter> filter = Bind(entry.Moniker);
        // An entry that can't be bound stays in the list with empty pin vectors, so a listed
        // device is no proof that its filter can be created.
        if (!filter)
            continue;
        FLog.WriteLog(foundText, static_cast<int>(i), entry.DisplayName.c_str());
        EnumeratePins(filter, PIN_LIST_INPUT, entry.InputPins);
        EnumeratePins(filter, PIN_LIST_OUTPUT, entry.OutputPins);
    }
}

// Has to run before any tuner test, because CheckVideoInputPins tries the entries of FCrossbars.
void CCaptureDeviceList::EnumerateCrossbars()
{
    EnumerateCompanions(FCrossbars, AM_KSCATEGORY_CROSSBAR, "\r\nFound Crossbar filter: %d - %s\r\n");
}

void CCaptureDeviceList::EnumerateTVTuners()
{
    EnumerateCompanions(FTVTuners, AM_KSCATEGORY_TVTUNER, "\r\nFound TVTuner filter: %d - %s\r\n");
}

void CCaptureDeviceList::EnumerateTVAudio()
{
    EnumerateCompanions(FTVAudio, AM_KSCATEGORY_TVAUDIO, "\r\nFound TVAudio filter: %d - %s\r\n");
}

// The input pins recorded here are what AudioDeviceInputCount and AudioDeviceInputName report
// later.
void CCaptureDeviceList::EnumerateAudioDevices()
{
    EnumerateCompanions(FAudioDevices, CLSID_AudioInputDeviceCategory, "\r\nFound Audio Capture filter: %d - %s\r\n");
}

// Fills the list passed in, so DetectDevices can refresh FEncoders while DeviceArrived uses a
// temporary list for its test.
void CCaptureDeviceList::EnumerateEncoders(CaptureDeviceList& list)
{
    std::lock_guard lock(FLock);
    EnumerateCategory(list, KSCATEGORY_ENCODER);
    CaptureDeviceList multiplexers;
    EnumerateCategory(multiplexers, KSCATEGORY_MULTIPLEXER);
    // Multiplexers follow the encoders, so ProbeHWEncoder tries encoders first. The records are
    // shared, and survive the local list.
    list.insert(list.end(), multiplexers.begin(), multiplexers.end());
    // The index advances only when an entry stays. After an erase the next entry has moved into
    // position i and must be examined there.
    for (std::size_t i = 0; i < list.size();)
    {
        tagCaptureDevice& entry = *list[i];
        ComPtr<IBaseFilter> filter = Bind(entry.Moniker);
        if (!filter)
        {
            ++i;
            continue;
        }
        FLog.WriteLog("\r\nFound HWEncoder filter: %d - %s\r\n", static_cast<int>(i), entry.DisplayName.c_str());
        EnumeratePins(filter, PIN_LIST_INPUT, entry.InputPins);
        EnumeratePins(filter, PIN_LIST_OUTPUT, entry.OutputPins);
        // An entry without outputs can't supply a stream. Dropping it also makes the front() call
        // below valid.
        if (entry.OutputPins.empty())
        {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Only the stream formats stay.
        std::vector<tagPinMediaType>& types = entry.OutputPins.front().MediaTypes;
        for (std::size_t t = 0; t < types.size();)
        {
            MTConverter description;
            description.Reset();
            const bool recognised = description.SetMediaTypeVideo(types[t].MediaType);
            // Elementary streams go in either mode. Full-format mode spares only types the
            // converter did not recognise, and these must still report another stream kind.
            if ((recognised || FFullFormatMode) && description.StreamKind() != MT_STREAM_ELEMENTARY)
                ++t;
            else
                types.erase(types.begin() + static_cast<std::ptrdiff_t>(t));
        }
        ++i;
    }
}

// Order matters: encoders and crossbars are listed before the loop because the tuner test uses
// both lists. The video list starts with every device of the category, and the loop then removes
// those that fail.
bool CCaptureDeviceList::DetectDevices()
{
    std::lock_guard lock(FLock);
    FLog.Open();
    if (FFullFormatMode)
        FLog.WriteLog("Full Format Mode Enabled.\r\n");
    // Taken before the filtering, so the result says that devices existed, not that one was
    // accepted. With two capture devices that both fail the test, this returns true and
    // VideoDeviceCount gives 0.
    const bool found = EnumerateCategory(FVideoDevices, CLSID_VideoInputDeviceCategory);
    EnumerateEncoders(FEncoders);
    EnumerateCrossbars();
    for (std::size_t i = 0; i < FVideoDevices.size();)
    {
        tagCaptureDevice& entry = *FVideoDevices[i];
        // Positions refer to the shrinking list: if device 0 is rejected, the next one is logged
        // as 0 as well.
        const int position = static_cast<int>(i);
        FLog.WriteLog("\r\nFound Video Capture filter: %d - %s\r\n", position, entry.DisplayName.c_str());
        // Must start at 0 for each device, because IsSupportedTVTuner reads the value passed in
        // and does not reset it.
        BYTE type = 0;
        entry.DeviceType = 0;
        const TunerTest test = IsSupportedTVTuner(entry.Moniker, entry.InputPins, entry.OutputPins, FEncoders, type);
        // DetectDeviceType looks the device up by position and uses the output pins the test has
        // just recorded, so it can't run earlier.
        if (test == TunerTest::NoMpegStream)
            type = DetectDeviceType(static_cast<ULONG>(i));
        if (test == TunerTest::Failed || type == 0)
        {
            FLog.WriteLog("Device is not a supported TV Tuner\r\n");
            FVideoDevices.erase(FVideoDevices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (entry.DisplayName == LiveProbeName)
        {
            if (!LiveProbe(entry.Moniker, entry.DisplayName))
            {
                // Logged before the erase, which may destroy the record that entry refers to.
                FLog.WriteLog("Device is a supported TV Tuner but is unplugged: %d - %s\r\n", position,
                              entry.DisplayName.c_str());
                FVideoDevices.erase(FVideoDevices.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            FLog.WriteLog("Device is a supported TV Tuner: %d - %s\r\n", position, entry.DisplayName.c_str());
        }
        else
        {
            FLog.WriteLog("Device is a supported TV Tuner: %d - %s\r\n", position, entry.DisplayName.c_str());
            FLog.WriteLog("Device path: %s\r\n", entry.DevicePath.c_str());
        }
        entry.DeviceType = type;
        FLog.WriteLog("Video Device type: %s\r\n", analog::DeviceTypeName(type));
        ++i;
    }
    EnumerateTVTuners();
    EnumerateTVAudio();
    EnumerateAudioDevices();
    return found;
}

ULONG CCaptureDeviceList::DeviceArrived(const std::string& interfaceName, ULONG& index)
{
    std::lock_guard lock(FLock);
    FLog.WriteLog("Device inserted: %s\r\n", interfaceName.c_str());
    const std::string path = analog::LowerAscii(interfaceName);
    CaptureDeviceList present;
    EnumerateCategory(present, CLSID_VideoInputDeviceCategory);
    // Searched from the end, so the last entry wins if several have the same path.
    const auto match = std::find_if(present.rbegin(), present.rend(),
                                    [&](const std::shared_ptr<tagCaptureDevice>& d) { return d->DevicePath == path; });
    if (match == present.rend())
        return DEVICE_CHANGE_NONE;
    // The companion lists are rebuilt before the test, since a new card can bring its own
    // crossbar, tuner and encoder filters.
    CaptureDeviceList encoders;
    EnumerateEncoders(encoders);
    EnumerateCrossbars();
    EnumerateTVTuners();
    EnumerateTVAudio();
    EnumerateAudioDevices();
    const ULONG n = static_cast<ULONG>(FVideoDevices.size());
    auto entry = std::make_shared<tagCaptureDevice>();
    entry->Moniker = (*match)->Moniker;
    entry->DisplayName = (*match)->DisplayName;
    entry->DevicePath = (*match)->DevicePath;
    // Appended before the test because DetectDeviceType finds the device by its position n. The
    // lock is held throughout, so users of the lock don't see the provisional entry, which is
    // popped again on rejection.
    FVideoDevices.push_back(entry);
    FLog.WriteLog("Device name: #%d - %s\r\n", static_cast<int>(n), entry->DisplayName.c_str());
    BYTE type = 0;
    const TunerTest test = IsSupportedTVTuner(entry->Moniker, entry->InputPins, entry->OutputPins, encoders, type);
    // A card with an MPEG stream keeps the type the test found; a card with pictures only is
    // typed by whether its capture filter has sound.
    if (test == TunerTest::NoMpegStream)
        type = DetectDeviceType(n);
    if (test == TunerTest::Failed || type == 0)
    {
        FLog.WriteLog("Device is not a supported TV Tuner\r\n");
        FVideoDevices.pop_back();
        return DEVICE_CHANGE_NONE;
    }
    // Written only on success; on DEVICE_CHANGE_NONE the caller's index keeps its old value.
    index = n;
    FLog.WriteLog("Device ADDED: #%d - %s\r\n", static_cast<int>(n), entry->DisplayName.c_str());
    entry->DeviceType = type;
    FLog.WriteLog("Video Device type: %s\r\n", analog::DeviceTypeName(type));
    return DEVICE_CHANGE_ADDED;
}

ULONG CCaptureDeviceList::DeviceRemoved(const std::string& interfaceName, ULONG& index)
{
    std::lock_guard lock(FLock);
    FLog.WriteLog("Device has been removed: %s\r\n", interfaceName.c_str());
    const std::string path = analog::LowerAscii(interfaceName);
    const auto match = std::find_if(FVideoDevices.begin(), FVideoDevices.end(),
                                    [&](const std::shared_ptr<tagCaptureDevice>& d) { return d->DevicePath == path; });
    if (match == FVideoDevices.end())
        return DEVICE_CHANGE_NONE;
    const ULONG position = static_cast<ULONG>(match - FVideoDevices.begin());
    FLog.WriteLog("Device REMOVED: #%d - %s\r\n", static_cast<int>(position), (*match)->DisplayName.c_str());
    // The record itself lives on while the engine's graph still uses its formats.
    FVideoDevices.erase(match);
    index = position;
    return DEVICE_CHANGE_REMOVED;
}

// The lock ends with the call. A caller that loops from this count over the names should hold
// Lock() around the loop, or the list may change in between.
ULONG CCaptureDeviceList::VideoDeviceCount()
{
    std::lock_guard lock(FLock);
    return static_cast<ULONG>(FVideoDevices.size());
}

// The name is copied under the lock, so the caller's string does not depend on the record. An
// invalid index leaves it unchanged.
HRESULT CCaptureDeviceList::VideoDeviceName(ULONG index, std::string& name)
{
    std::lock_guard lock(FLock);
    if (index >= FVideoDevices.size())
        return E_INVALIDARG;
    name = FVideoDevices[index]->DisplayName;
    return S_OK;
}

HRESULT CCaptureDeviceList::VideoDeviceType(ULONG index, BYTE& type)
{
    std::lock_guard lock(FLock);
    if (index >= FVideoDevices.size())
        return E_INVALIDARG;
    type = FVideoDevices[index]->DeviceType;
    return S_OK;
}

ULONG CCaptureDeviceList::AudioDeviceCount()
{
    std::lock_guard lock(FLock);
    return static_cast<ULONG>(FAudioDevices.size());
}

HRESULT CCaptureDeviceList::AudioDeviceName(ULONG index, std::string& name)
{
    std::lock_guard lock(FLock);
    if (index >= FAudioDevices.size())
        return E_INVALIDARG;
    name = FAudioDevices[index]->DisplayName;
    return S_OK;
}

HRESULT CCaptureDeviceList::AudioDeviceInputCount(ULONG index, ULONG& count)
{
    std::lock_guard lock(FLock);
    if (index >= FAudioDevices.size())
        return E_INVALIDARG;
    // Also 0 for a device whose filter could not be bound during enumeration.
    count = static_cast<ULONG>(FAudioDevices[index]->InputPins.size());
    return S_OK;
}

HRESULT CCaptureDeviceList::AudioDeviceInputName(ULONG index, ULONG input, std::string& name)
{
    std::lock_guard lock(FLock);
    // The device index is tested first, which keeps the second test from reading outside the list.
    if (index >= FAudioDevices.size() || input >= FAudioDevices[index]->InputPins.size())
        return E_INVALIDARG;
    // input is the place in the stored vector, which can differ from the pin's Index if a capture
    // pin was moved to the front.
    name = FAudioDevices[index]->InputPins[input].Name;
    return S_OK;
}
