/*
 * Keeps one process-wide device directory behind a mutex. Readers get a shared_ptr, so a directory
 * still in use outlives its replacement.
 */
#include "dshow/graph/DeviceDirectory.h"

#include <mutex>

namespace dshow
{
namespace
{
struct Installed
{
    std::mutex Lock; // guarded by Lock: Directory
    std::shared_ptr<DeviceDirectory> Directory;
};

Installed& TheInstalled()
{
    // Made on the first call, so it is ready even for code that installs a directory during static
    // initialization.
    static Installed installed;
    return installed;
}
} // namespace

std::shared_ptr<DeviceDirectory> SetDeviceDirectory(std::shared_ptr<DeviceDirectory> directory)
{
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.Lock);
    std::swap(installed.Directory, directory);
    return directory;
}

std::shared_ptr<DeviceDirectory> CurrentDeviceDirectory()
{
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.Lock);
    return installed.Directory;
}
} // namespace dshow
