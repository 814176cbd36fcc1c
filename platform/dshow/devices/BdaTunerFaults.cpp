#include "dshow/devices/BdaTunerFaults.h"

#include <map>
#include <mutex>

namespace dshow::devices
{
namespace
{
struct FaultTable
{
    std::mutex Lock; // guarded by Lock: ByPath
    std::map<std::string, BdaTunerFaults> ByPath;
};

FaultTable& FaultsTable()
{
    static FaultTable table;
    return table;
}
} // namespace

void SetBdaTunerFaults(const std::string& devicePath, const BdaTunerFaults& faults)
{
    FaultTable& table = FaultsTable();
    std::lock_guard lock(table.Lock);
    table.ByPath[devicePath] = faults;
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
}
} // namespace dshow::devices
