/*
 * Keeps one process-wide table of faults keyed by device path, with a single mutex over every
 * access. SetBdaTunerFaults and ClearBdaTunerFaults change the table and wake whatever waits on
 * it; WaitWhileHung is where a filter's call blocks until the Hang of its path is gone.
 * NoteBdaTunerStopped turns a pending HangAfterStop into Hang, so the stop that triggers it still
 * returns and a later call is caught.
 */
#include "dshow/devices/BdaTunerFaults.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace dshow::devices
{
namespace
{
struct FaultTable
{
    std::mutex Lock; // guarded by Lock: ByPath, Held
    std::condition_variable Changed;
    std::map<std::string, BdaTunerFaults> ByPath;
    std::map<std::string, int> Held; // calls held by a Hang fault now, by device path
};

FaultTable& FaultsTable()
{
    // Never destroyed: a thread held by a hanging tuner may still wait on it as the process ends.
    static FaultTable& table = *new FaultTable;
    return table;
}
} // namespace

void SetBdaTunerFaults(const std::string& devicePath, const BdaTunerFaults& faults)
{
    FaultTable& table = FaultsTable();
    std::lock_guard lock(table.Lock);
    table.ByPath[devicePath] = faults;
    table.Changed.notify_all();
}

BdaTunerFaults GetBdaTunerFaults(const std::string& devicePath)
{
    FaultTable& table = FaultsTable();
    std::lock_guard lock(table.Lock);
    auto it = table.ByPath.find(devicePath);
    return it == table.ByPath.end() ? BdaTunerFaults{} : it->second;
}

void ClearBdaTunerFaults()
{
    FaultTable& table = FaultsTable();
    std::lock_guard lock(table.Lock);
    table.ByPath.clear();
    table.Changed.notify_all();
}

void WaitWhileHung(const std::string& devicePath)
{
    FaultTable& table = FaultsTable();
    std::unique_lock lock(table.Lock);
    // Looks the path up afresh each time, because the map may change while the wait has released
    // the lock. A path without an entry does not hang, so clearing the table lets its callers go.
    const auto hung = [&] {
        const auto it = table.ByPath.find(devicePath);
        return it != table.ByPath.end() && it->second.Hang;
    };
    if (hung())
    {
        ++table.Held[devicePath];
        table.Changed.wait(lock, [&] { return !hung(); });
        --table.Held[devicePath];
    }
    // Read after the wait, so a replaced entry counts with its new SlowMs. The value is copied and
    // the lock released before the sleep, or a slow tuner would hold up calls for other paths.
    const auto it = table.ByPath.find(devicePath);
    const unsigned slowMs = it == table.ByPath.end() ? 0 : it->second.SlowMs;
    lock.unlock();
    if (slowMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
}

void NoteBdaTunerStopped(const std::string& devicePath)
{
    FaultTable& table = FaultsTable();
    std::lock_guard lock(table.Lock);
    const auto it = table.ByPath.find(devicePath);
    if (it == table.ByPath.end() || !it->second.HangAfterStop)
        return;
    it->second.HangAfterStop = false;
    // No wake-up is needed: waiters wait for Hang to end, and setting it releases none of them.
    it->second.Hang = true;
}

int HungCalls(const std::string& devicePath)
{
    FaultTable& table = FaultsTable();
    std::lock_guard lock(table.Lock);
    const auto it = table.Held.find(devicePath);
    return it == table.Held.end() ? 0 : it->second;
}
} // namespace dshow::devices
