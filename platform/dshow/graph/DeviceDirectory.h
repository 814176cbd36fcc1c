#pragma once
// What the system device enumerator lists: the devices of a category, each with its property bag
// and the way to make its filter. This layer's graph side declares it; the device side (the
// simulated hardware, devices/) implements it and installs it when the library loads, and a test
// may install another one. Without a directory every category is empty.
//
// Devices() and Bind may be called from any thread.

#include "com/Guid.h"
#include "com/Unknown.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct IBaseFilter;

namespace dshow
{
struct DeviceEntry
{
    // Text properties of the device's property bag, as (name, value): "FriendlyName",
    // "VendorText", "ModelText", "Description", "DevicePath" (those a device has).
    std::vector<std::pair<std::string, std::string>> Properties;
    // Makes a new filter object for the device, with one reference. Fails with
    // E_DEVICE_NOT_CONNECTED once the device is gone.
    std::function<HRESULT(IBaseFilter** filter)> Bind;
};

class DeviceDirectory
{
public:
    virtual ~DeviceDirectory() = default;
    // The devices of a category present now, in the order the system lists them.
    virtual std::vector<DeviceEntry> Devices(const GUID& category) = 0;
};

// Installs the directory (null removes it) and returns the one it replaced.
std::shared_ptr<DeviceDirectory> SetDeviceDirectory(std::shared_ptr<DeviceDirectory> directory);
std::shared_ptr<DeviceDirectory> CurrentDeviceDirectory();
} // namespace dshow
