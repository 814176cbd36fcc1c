#pragma once
#include "broadcast/BroadcastTypes.h"

namespace broadcast
{
// Told when a device is plugged in or pulled out. Called on the thread that plugged or unplugged.
class DeviceListener
{
public:
    virtual ~DeviceListener() = default;
    virtual void OnDeviceArrival(const DeviceInfo& device) = 0;
    virtual void OnDeviceRemoval(const DeviceInfo& device) = 0;
};
} // namespace broadcast
