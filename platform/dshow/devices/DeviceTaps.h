#pragma once
// A table of test hooks by device path: a simulated device hands what it delivered to the hook of
// its path, if a test set one. The hook is copied out under the lock and called outside it, so a
// hook may set or clear hooks itself.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace dshow::devices
{
template <class Delivered>
class DeviceTaps
{
public:
    using Tap = std::function<void(const Delivered&)>;

    // An empty function removes the path's hook.
    void Set(const std::string& devicePath, Tap tap)
    {
        std::lock_guard lock(FLock);
        if (tap)
            FByPath[devicePath] = std::move(tap);
        else
            FByPath.erase(devicePath);
    }

    void Clear()
    {
        std::lock_guard lock(FLock);
        FByPath.clear();
    }

    bool Has(const std::string& devicePath) const
    {
        std::lock_guard lock(FLock);
        return FByPath.count(devicePath) != 0;
    }

    void Call(const std::string& devicePath, const Delivered& delivered) const
    {
        Tap tap;
        {
            std::lock_guard lock(FLock);
            auto it = FByPath.find(devicePath);
            if (it == FByPath.end())
                return;
            tap = it->second;
        }
        tap(delivered);
    }

private:
    mutable std::mutex FLock; // guarded by FLock: FByPath
    std::map<std::string, Tap> FByPath;
};
} // namespace dshow::devices
