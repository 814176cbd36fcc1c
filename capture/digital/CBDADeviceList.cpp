// The tuner list: detection, the standard test, arrival and removal, and the log.
#include "digital/CBDADeviceList.h"

#include "com/ClassObjects.h"
#include "digital/CBDADeviceEngine.h"
#include "digital/CVantorDTV.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/PropertyBagText.h"
#include "win/DeviceNotification.h"

#include <algorithm>
#include <cctype>

namespace
{
// Paths are compared byte for byte and ParseDevicePath looks for lower-case keys, so a stored path
// and a broadcast path both pass through here: "USB#VID_12AB" becomes "usb#vid_12ab".
std::string LowerAscii(std::string text)
{
    // The unsigned char parameter keeps bytes above 0x7F from reaching std::tolower as negative
    // values, for which its behaviour is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* StandardWord(LONG standard)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return "ATSC";
    case DTV_TYPE_DVBS:
        return "DVBS";
    case DTV_TYPE_DVBT:
        return "DVBT";
    case DTV_TYPE_DVBC:
        return "DVBC";
    default:
        return "unknown";
    }
}

// An unknown standard gives 0, which no mask can match, so EnumerateBDATuners drops it. The
// default mask 30 is 2 + 4 + 8 + 16 and lets all four standards through.
LONG MaskBit(LONG standard)
{
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        return TUNER_MASK_ATSC;
    case DTV_TYPE_DVBS:
        return TUNER_MASK_DVBS;
    case DTV_TYPE_DVBT:
        return TUNER_MASK_DVBT;
    case DTV_TYPE_DVBC:
        return TUNER_MASK_DVBC;
    default:
        return 0;
    }
}

// The device path of a device-interface broadcast of the tuner class; nothing for others.
std::optional<std::string> TunerBroadcastPath(LPARAM lParam)
{
    // The common header is read first; the cast to the larger structure is valid just after its
    // device type has been checked.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return std::nullopt;
    const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(lParam);
    if (device->dbcc_classguid != KSCATEGORY_BDA_NETWORK_TUNER)
        return std::nullopt;
    return std::string(device->dbcc_name);
}
} // namespace

CBDADeviceList::CBDADeviceList() = default;

CBDADeviceList::~CBDADeviceList()
{
    ClearTunerList();
    log.Close();
}

// The engine pointer must be set before this is called: it is dereferenced without a test, and
// error reports and pending settings both come through here.
CVantorDTV& CBDADeviceList::Owner() const
{
    return *engine->owner;
}

// Enumeration fills a local vector with the lock free, so readers on other threads find an empty
// list, not a blocked one, while the tuners are tested. An enumeration error and a machine without
// tuners both end in the "No BDA DTV devices" line and false.
bool CBDADeviceList::DetectDevicesAndLog()
{
    log.Open();
    log.WriteLog("DetectDevices...\r\n");
    ClearTunerList();
    std::vector<tagBDATunerDevice> found;
    EnumerateBDATuners(found, KSCATEGORY_BDA_NETWORK_TUNER);
    {
        std::lock_guard lock(FTunersLock);
        tuners = found;
    }
    if (found.empty())
    {
        log.WriteLog("No BDA DTV devices.\r\n");
        return false;
    }
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        log.WriteLog("Detected ");
        log.WriteLog("%s", StandardWord(found[i].standard));
        // The number logged is the position in the list, the same index that TunerAt and
        // SetOutputPin take.
        log.WriteLog(" tuner #%d: ", static_cast<int>(i));
        log.WriteLog("%s\r\n", found[i].friendlyName.c_str());
    }
    return true;
}

// Each moniker becomes a record in three steps: names and path from its property bag, ids from the
// path, then the standard, taken from `known` or found by a test. The result is false for an empty
// list as well as for an error.
bool CBDADeviceList::EnumerateBDATuners(std::vector<tagBDATunerDevice>& list, const GUID& category,
                                        const std::vector<tagBDATunerDevice>* known)
{
    list.clear();
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))) ||
        !devices)
    {
        log.WriteLog("\tError: Can't CoCreate ICreateDevEnum.\r\n");
        return false;
    }
    ComPtr<IEnumMoniker> monikers;
    // For a category without devices the call returns S_FALSE, which is a success code, so the
    // test is against S_OK and not FAILED.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK || !monikers)
    {
        log.WriteLog("\tError: CreateClassEnumerator failed.\r\n");
        return false;
    }
    IMoniker* next = nullptr;
    while (monikers->Next(1, &next, nullptr) == S_OK)
    {
        ComPtr<IMoniker> moniker;
        // Next hands over a reference that is already counted; Attach takes it without adding
        // another, so each `continue` below releases the moniker too.
        moniker.Attach(next);
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))) || !bag)
            continue;
        tagBDATunerDevice record;
        // Vendor and model replace the friendly name when both are there; with one of them missing
        // the friendly name stays.
        if (std::optional<std::string> name = dshow::ReadBagText(bag, "FriendlyName"))
        {
            record.friendlyName = *name;
            const std::optional<std::string> vendor = dshow::ReadBagText(bag, "VendorText");
            const std::optional<std::string> model = dshow::ReadBagText(bag, "ModelText");
            if (vendor && model)
                record.friendlyName = *vendor + " " + *model;
        }
        if (std::optional<std::string> path = dshow::ReadBagText(bag, "DevicePath"))
            record.devicePath = LowerAscii(*path);
        // Must follow the lower-casing of the path, as the keys it searches for are lower-case.
        ParseDevicePath(record);
        LONG standard = 0;
        bool tested = false;
        // A match takes over just the standard; name, ids and moniker are the ones read above, and
        // the output pin is not carried over. Empty paths are left out, or two devices without a
        // path would pass for the same one.
        if (known)
            for (const tagBDATunerDevice& k : *known)
                if (!record.devicePath.empty() && k.devicePath == record.devicePath)
                {
                    standard = k.standard;
                    tested = true;
                }
        if (!tested)
            standard = DetectTunerStandard(moniker);
        // The mask holds for known tuners as well. With a mask of 0x02, a DVB-T tuner gives 0x02 &
        // 0x08 = 0 and is left out.
        if (standard == 0 || (deviceMask & MaskBit(standard)) == 0)
            continue;
        record.standard = standard;
        record.moniker = moniker;
        list.push_back(std::move(record));
    }
    return !list.empty();
}

// A standard counts as found when the tuner filter connects behind that standard's network
// provider. The standards are tried in numeric order, the first that connects wins, and 0 means
// that none did or that no graph could be made. The loop needs the DTV_TYPE values to be
// consecutive.
LONG CBDADeviceList::DetectTunerStandard(IMoniker* moniker)
{
    ComPtr<IGraphBuilder> graph;
    ComPtr<IUnknown> spare;
    if (FAILED(InitializeGraphBuilder(graph, spare)) || !graph)
    {
        log.WriteLog("\tError: Can't initialize GraphBuilder.\r\n");
        return 0;
    }
    LONG found = 0;
    for (LONG s = DTV_TYPE_ATSC; s <= DTV_TYPE_DVBC && found == 0; ++s)
    {
        // Declared inside the loop so that every standard starts with empty pointers.
        ComPtr<ITuningSpace> space;
        ComPtr<ITuneRequest> request;
        ComPtr<IBaseFilter> tuner;
        ComPtr<ITuner> tuning;
        ComPtr<IBaseFilter> provider;
        // A space made here is also stored in the system container, so the next test finds it by
        // name.
        if (FAILED(LoadTuningSpace(s, space)) && FAILED(CreateTuningSpace(s, space)))
            space = nullptr;
        if (!space)
        {
            log.WriteLog("\tError: Can't create QEL tuning space.\r\n");
            continue;
        }
        if (FAILED(LoadNetworkProvider(s, graph, provider)) || !provider)
        {
            log.WriteLog("\tError: Can't load Network Provider.\r\n");
            continue;
        }
        if (FAILED(provider->QueryInterface(IID_PPV_ARGS(&tuning))) || !tuning)
        {
            log.WriteLog("\tError: Can't get IScanningTuner interface.\r\n");
            // The provider is already in the graph at this point; left there, it would stay beside
            // the provider of the next standard.
            graph->RemoveFilter(provider);
            continue;
        }
        if (FAILED(CreateTuneRequest(s, space, request)) || !request || FAILED(tuning->put_TuneRequest(request)))
        {
            graph->RemoveFilter(provider);
            continue;
        }
        // The connection is the test itself, with the provider upstream. On failure the call takes
        // the tuner filter out of the graph, which leaves just the provider to remove.
        if (SUCCEEDED(LoadCurrentTunerFilter(moniker, tuner, graph, provider, true)))
            found = s;
        else
            graph->RemoveFilter(provider);
    }
    // The private graph goes last, with everything still in it.
    return found;
}

void CBDADeviceList::ClearTunerList()
{
    std::lock_guard lock(FTunersLock);
    tuners.clear();
}

// `action` becomes 1 for an added tuner, 2 for a removed one, and stays 0 otherwise; `deviceIndex`
// is written just with 1 or 2.
void CBDADeviceList::OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG& action, ULONG& deviceIndex)
{
    action = 0;
    if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE)
        return;
    const std::optional<std::string> name = TunerBroadcastPath(lParam);
    if (!name)
        return;
    if (wParam == DBT_DEVICEARRIVAL)
    {
        log.WriteLog("\r\nDevice inserted: %s\r\n", name->c_str());
        const std::string path = LowerAscii(*name);
        // The tuners present now; the ones listed already keep their records (no second test of a
        // tuner that may be streaming). A tuner is new when its path is not listed, whatever the
        // counts say, so a swap of one tuner for another is seen.
        std::vector<tagBDATunerDevice> listed;
        {
            std::lock_guard lock(FTunersLock);
            listed = tuners;
        }
        std::vector<tagBDATunerDevice> present;
        EnumerateBDATuners(present, KSCATEGORY_BDA_NETWORK_TUNER, &listed);
        const bool known = std::any_of(listed.begin(), listed.end(),
                                       [&](const tagBDATunerDevice& t) { return t.devicePath == path; });
        // A repeated arrival message for a listed tuner ends here with action 0, so it is not
        // added twice.
        if (known)
            return;
        Owner().ClearLastError();
        // An arrived tuner that failed the test or the mask is missing from `present`, and the
        // action stays 0.
        for (auto it = present.rbegin(); it != present.rend(); ++it)
            if (it->devicePath == path)
            {
                std::size_t index = 0;
                {
                    std::lock_guard lock(FTunersLock);
                    tuners.push_back(*it);
                    // Read under the same lock as the push, so the index belongs to this record:
                    // with two tuners listed, the new one gets 2.
                    index = tuners.size() - 1;
                }
                deviceIndex = static_cast<ULONG>(index);
                log.WriteLog("Device ADDED: #%d - %s\r\n", static_cast<int>(index), it->friendlyName.c_str());
                action = 1;
                return;
            }
        return;
    }
    log.WriteLog("\r\nDevice removed: %s\r\n", name->c_str());
    // The device is gone, so removal works from the stored paths alone and enumerates nothing.
    const std::string path = LowerAscii(*name);
    Owner().ClearLastError();
    std::lock_guard lock(FTunersLock);
    for (std::size_t i = 0; i < tuners.size(); ++i)
        if (tuners[i].devicePath == path)
        {
            log.WriteLog("Device REMOVED: #%d - %s\r\n", static_cast<int>(i), tuners[i].friendlyName.c_str());
            // Later tuners move down by one: after #0 of three goes, the old #1 is #0. The index
            // reported is the position before the removal.
            tuners.erase(tuners.begin() + static_cast<std::ptrdiff_t>(i));
            deviceIndex = static_cast<ULONG>(i);
            action = 2;
            return;
        }
}

std::size_t CBDADeviceList::TunerCount() const
{
    std::lock_guard lock(FTunersLock);
    return tuners.size();
}

// Gives a copy, which stays usable when the list changes after the lock is released. The range is
// tested here because a count read earlier may be out of date.
std::optional<tagBDATunerDevice> CBDADeviceList::TunerAt(std::size_t index) const
{
    std::lock_guard lock(FTunersLock);
    if (index >= tuners.size())
        return std::nullopt;
    return tuners[index];
}

// An index past the end is ignored, as the tuner may have been removed since the caller looked it
// up.
void CBDADeviceList::SetOutputPin(std::size_t index, const tagBDAOutputPin& pin)
{
    std::lock_guard lock(FTunersLock);
    if (index < tuners.size())
        tuners[index].outputPin = pin;
}
