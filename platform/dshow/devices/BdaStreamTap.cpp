#include "dshow/devices/BdaStreamTap.h"

#include <map>
#include <mutex>

namespace dshow::devices
{
namespace
{
struct TapTable
{
    std::mutex Lock; // guarded by Lock: ByPath
    std::map<std::string, BdaStreamTap> ByPath;
};

TapTable& TapsTable()
{
    static TapTable table;
    return table;
}
} // namespace

void SetBdaStreamTap(const std::string& devicePath, BdaStreamTap tap)
{
    TapTable& table = TapsTable();
    std::lock_guard lock(table.Lock);
    if (tap)
        table.ByPath[devicePath] = std::move(tap);
    else
        table.ByPath.erase(devicePath);
}

void ClearBdaStreamTaps()
{
    TapTable& table = TapsTable();
    std::lock_guard lock(table.Lock);
    table.ByPath.clear();
}

void TapBdaStream(const std::string& devicePath, const std::vector<uint8_t>& bytes)
{
    BdaStreamTap tap;
    {
        TapTable& table = TapsTable();
        std::lock_guard lock(table.Lock);
        auto it = table.ByPath.find(devicePath);
        if (it == table.ByPath.end())
            return;
        tap = it->second;
    }
    tap(bytes);
}
} // namespace dshow::devices
