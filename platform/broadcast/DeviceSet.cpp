/*
 * Keeps the known devices with a plugged flag each and tells listeners, then windows, when one
 * comes or goes. FLock guards the device and listener lists, while FNotifyLock keeps notification
 * rounds from overlapping. Plug, Unplug and Add change the state under FLock, release it and then
 * call Notify. Where both locks are held, FNotifyLock is taken first, and new code must keep that
 * order to avoid deadlock.
 */
#include "broadcast/DeviceSet.h"

#include "com/Guid.h"
#include "win/DeviceNotification.h"

#include <algorithm>

#include "broadcast/BroadcastDescription.h"

namespace broadcast
{
DeviceSet::DeviceSet(std::vector<DeviceInfo> devices)
{
    for (DeviceInfo& d : devices)
        FDevices.push_back({std::move(d), true});
}

// The description is loaded on the first call. If that throws, the static stays uninitialised and
// the next call tries again.
DeviceSet& DeviceSet::Instance()
{
    static DeviceSet set(BroadcastDescription::LoadDefault().Devices());
    return set;
}

std::vector<DeviceInfo> DeviceSet::PluggedDevices() const
{
    std::lock_guard guard(FLock);
    std::vector<DeviceInfo> result;
    for (const Entry& e : FDevices)
        if (e.Plugged)
            result.push_back(e.Info);
    return result;
}

std::vector<DeviceInfo> DeviceSet::PluggedDevices(DeviceKind kind) const
{
    // The overload locks for itself and returns copies, so the filtering needs no lock.
    std::vector<DeviceInfo> result = PluggedDevices();
    std::erase_if(result, [kind](const DeviceInfo& d) { return d.Kind != kind; });
    return result;
}

// Finds unplugged devices too; use IsPlugged for the state.
std::optional<DeviceInfo> DeviceSet::Find(const std::string& devicePath) const
{
    std::lock_guard guard(FLock);
    for (const Entry& e : FDevices)
        if (e.Info.DevicePath == devicePath)
            return e.Info;
    return std::nullopt;
}

bool DeviceSet::IsPlugged(const std::string& devicePath) const
{
    std::lock_guard guard(FLock);
    for (const Entry& e : FDevices)
        if (e.Info.DevicePath == devicePath)
            return e.Plugged;
    return false;
}

// Returns false, and notifies nobody, when the path is unknown or the device is already plugged.
bool DeviceSet::Plug(const std::string& devicePath)
{
    std::optional<DeviceInfo> changed;
    {
        std::lock_guard guard(FLock);
        for (Entry& e : FDevices)
            if (e.Info.DevicePath == devicePath && !e.Plugged)
            {
                e.Plugged = true;
                changed = e.Info;
            }
    }
    // Called with FLock released, so a listener can query this set from its callback.
    if (changed)
        Notify(*changed, true);
    return changed.has_value();
}

bool DeviceSet::Unplug(const std::string& devicePath)
{
    std::optional<DeviceInfo> changed;
    {
        std::lock_guard guard(FLock);
        for (Entry& e : FDevices)
            if (e.Info.DevicePath == devicePath && e.Plugged)
            {
                e.Plugged = false;
                changed = e.Info;
            }
    }
    if (changed)
        Notify(*changed, false);
    return changed.has_value();
}

bool DeviceSet::Add(DeviceInfo device)
{
    {
        std::lock_guard guard(FLock);
        // An unplugged device still owns its path, so adding it again is refused; Plug brings it
        // back.
        for (const Entry& e : FDevices)
            if (e.Info.DevicePath == device.DevicePath)
                return false;
        FDevices.push_back({device, true});
    }
    Notify(device, true);
    return true;
}

void DeviceSet::AddListener(DeviceListener* listener)
{
    std::lock_guard notifying(FNotifyLock);
    std::lock_guard guard(FLock);
    FListeners.push_back(listener);
}

// Waits for a round running on another thread, so after the return that round can no longer call
// the listener.
void DeviceSet::RemoveListener(DeviceListener* listener)
{
    std::lock_guard notifying(FNotifyLock);
    std::lock_guard guard(FLock);
    std::erase(FListeners, listener);
}

void DeviceSet::Notify(const DeviceInfo& device, bool arrival)
{
    std::lock_guard notifying(FNotifyLock);
    std::vector<DeviceListener*> listeners;
    {
        std::lock_guard guard(FLock);
        // Iterating over a copy lets callbacks add or remove listeners without invalidating the
        // loop. One added during the round first hears of the next change.
        listeners = FListeners;
    }
    for (DeviceListener* l : listeners)
    {
        {
            // A listener removed by an earlier one in this round is not called any more.
            std::lock_guard guard(FLock);
            if (std::find(FListeners.begin(), FListeners.end(), l) == FListeners.end())
                continue;
        }
        if (arrival)
            l->OnDeviceArrival(device);
        else
            l->OnDeviceRemoval(device);
    }
    // Windows registered for the device's interface class hear of it as the system tells them.
    WinDevices::BroadcastDeviceInterfaceChange(arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                                               com::MakeGuid(InterfaceClass(device)), device.DevicePath);
}

const char* DeviceSet::InterfaceClass(const DeviceInfo& device)
{
    switch (device.Kind)
    {
    case DeviceKind::DigitalTuner:
        return KSCATEGORY_BDA_NETWORK_TUNER_TEXT;
    case DeviceKind::AudioCapture:
        return KSCATEGORY_AUDIO_TEXT;
    // Analog tuners and cameras share the general capture class.
    default:
        return KSCATEGORY_CAPTURE_TEXT;
    }
}
} // namespace broadcast
