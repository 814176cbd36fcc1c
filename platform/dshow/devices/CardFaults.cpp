#include "dshow/devices/CardFaults.h"

#include <map>
#include <mutex>

namespace dshow::devices
{
namespace
{
struct FaultTable
{
    std::mutex Lock; // guarded by Lock: ByPath
    std::map<std::string, CardFaults> ByPath;
};

FaultTable& Table()
{
    static FaultTable table;
    return table;
}
} // namespace

void SetCardFaults(const std::string& devicePath, const CardFaults& faults)
{
    FaultTable& table = Table();
    std::lock_guard lock(table.Lock);
    table.ByPath[devicePath] = faults;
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
}
} // namespace dshow::devices
