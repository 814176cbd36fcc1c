#pragma once
// The devices of one kind alive in the process (cards or tuners), so that a test on a fake clock
// can ask whether every one of them has handed over what was due.

#include <algorithm>
#include <mutex>
#include <set>

namespace dshow::devices
{
template <class Device>
class LiveDevices
{
public:
    void Add(const Device* device)
    {
        std::lock_guard lock(FLock);
        FDevices.insert(device);
    }
    void Remove(const Device* device)
    {
        std::lock_guard lock(FLock);
        FDevices.erase(device);
    }
    // Whether `test` holds for every device alive; asked under the lock, so no device goes meanwhile.
    template <class Test>
    bool AllOf(Test test)
    {
        std::lock_guard lock(FLock);
        return std::all_of(FDevices.begin(), FDevices.end(), test);
    }

private:
    std::mutex FLock; // guards FDevices
    std::set<const Device*> FDevices;
};
} // namespace dshow::devices
