#include "dshow/devices/CardFaults.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace dshow::devices
{
namespace
{
struct FaultTable
{
    std::mutex Lock; // guarded by Lock: ByPath, Held
    std::condition_variable Changed;
    std::map<std::string, CardFaults> ByPath;
    std::map<std::string, int> Held; // Runs held by a HoldRun fault now, by device path
};

FaultTable& Table()
{
    // Never destroyed: a thread whose Run a card holds may still wait on it as the process ends.
    static FaultTable& table = *new FaultTable;
    return table;
}
} // namespace

void SetCardFaults(const std::string& devicePath, const CardFaults& faults)
{
    FaultTable& table = Table();
    std::lock_guard lock(table.Lock);
    table.ByPath[devicePath] = faults;
    table.Changed.notify_all();
}

CardFaults GetCardFaults(const std::string& devicePath)
{
    FaultTable& table = Table();
    std::lock_guard lock(table.Lock);
    auto it = table.ByPath.find(devicePath);
    return it == table.ByPath.end() ? CardFaults{} : it->second;
}

void ClearCardFaults()
{
    FaultTable& table = Table();
    std::lock_guard lock(table.Lock);
    table.ByPath.clear();
    table.Changed.notify_all();
}

void WaitWhileRunHeld(const std::string& devicePath)
{
    FaultTable& table = Table();
    std::unique_lock lock(table.Lock);
    const auto held = [&] {
        const auto it = table.ByPath.find(devicePath);
        return it != table.ByPath.end() && it->second.HoldRun;
    };
    if (!held())
        return;
    ++table.Held[devicePath];
    table.Changed.wait(lock, [&] { return !held(); });
    --table.Held[devicePath];
}

int HeldRuns(const std::string& devicePath)
{
    FaultTable& table = Table();
    std::lock_guard lock(table.Lock);
    const auto it = table.Held.find(devicePath);
    return it == table.Held.end() ? 0 : it->second;
}
} // namespace dshow::devices
