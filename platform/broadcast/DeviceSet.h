#pragma once
// The devices of the machine: every device of the description, each plugged in or not. Devices can
// be plugged and unplugged at run time; listeners hear of it.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "broadcast/BroadcastTypes.h"
#include "broadcast/DeviceListener.h"

namespace broadcast
{
// Device interface classes reported with arrivals and removals.
constexpr const char* KSCATEGORY_CAPTURE_TEXT = "{65E8773D-8F56-11D0-A3B9-00A0C9223196}";
constexpr const char* KSCATEGORY_BDA_NETWORK_TUNER_TEXT = "{71985F48-1CA1-11D3-9CC8-00C04F7971E0}";
constexpr const char* KSCATEGORY_AUDIO_TEXT = "{6994AD04-93EF-11D0-A3CC-00A0C9223196}";

class DeviceSet
{
public:
    // All given devices start plugged in.
    explicit DeviceSet(std::vector<DeviceInfo> devices);

    // The devices of this process, from the broadcast description (throws DescriptionError).
    static DeviceSet& Instance();

    // Plugged devices in description order (devices added later come last).
    std::vector<DeviceInfo> PluggedDevices() const;
    std::vector<DeviceInfo> PluggedDevices(DeviceKind kind) const;
    std::optional<DeviceInfo> Find(const std::string& devicePath) const;
    bool IsPlugged(const std::string& devicePath) const;

    // False when the path is unknown or the device is already in that state.
    bool Plug(const std::string& devicePath);
    bool Unplug(const std::string& devicePath);
    // A device not in the description, plugged in now; false when its path is taken.
    bool Add(DeviceInfo device);

    // The listener stays registered until removed; RemoveListener waits for a notification that
    // is being delivered on another thread, so the listener may be destroyed right after it.
    void AddListener(DeviceListener* listener);
    void RemoveListener(DeviceListener* listener);

    // The interface class a device announces itself with.
    static const char* InterfaceClass(const DeviceInfo& device);

private:
    struct Entry
    {
        DeviceInfo Info;
        bool Plugged = true;
    };
    void Notify(const DeviceInfo& device, bool arrival);

    mutable std::mutex FLock; // guarded by FLock: FDevices, FListeners. Taken inside FNotifyLock
    std::vector<Entry> FDevices;
    std::vector<DeviceListener*> FListeners;
    std::recursive_mutex FNotifyLock; // held while listeners are called
};
} // namespace broadcast
