// The ids a tuner's device path carries (PCI vendor, device and subsystem; USB vendor and product).
#include "digital/CBDADeviceList.h"

#include <cstring>

namespace
{
// `length` characters from `skip` characters after `key` in `path`: as many of them as the path
// still has (a short path gives a short or empty text, never a read past its end).
std::string After(const std::string& path, const char* key, std::size_t skip, std::size_t length)
{
    const std::size_t at = path.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + std::strlen(key) + skip;
    return from < path.size() ? path.substr(from, length) : std::string();
}
} // namespace

void CBDADeviceList::ParseDevicePath(tagBDATunerDevice& record)
{
    const std::string& path = record.devicePath;
    if (path.find("pci#") != std::string::npos)
    {
        if (path.find("ven_") != std::string::npos)
            record.vendorId = After(path, "ven_", 0, 4);
        if (path.find("dev_") != std::string::npos)
            record.deviceId = After(path, "dev_", 0, 4);
        if (path.find("subsys_") != std::string::npos)
        {
            record.subsystemId = After(path, "subsys_", 0, 4);
            record.subsystemVendorId = After(path, "subsys_", 4, 4);
        }
    }
    else if (path.find("usb#") != std::string::npos)
    {
        if (path.find("vid_") != std::string::npos)
            record.vendorId = After(path, "vid_", 0, 4);
        if (path.find("pid_") != std::string::npos)
            record.deviceId = After(path, "pid_", 0, 4);
        record.subsystemId.clear();
        record.subsystemVendorId.clear();
    }
}
