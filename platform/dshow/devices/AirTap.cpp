#include "dshow/devices/AirTap.h"

#include <map>
#include <mutex>

namespace dshow::devices
{
namespace
{
struct AirTapTable
{
    std::mutex Lock; // guarded by Lock: ByPath
    std::map<std::string, AirTap> ByPath;
};

AirTapTable& AirTaps()
{
    static AirTapTable table;
    return table;
}
} // namespace

void SetAirTap(const std::string& devicePath, AirTap tap)
{
    AirTapTable& table = AirTaps();
    std::lock_guard lock(table.Lock);
    if (tap)
        table.ByPath[devicePath] = std::move(tap);
    else
        table.ByPath.erase(devicePath);
}

void ClearAirTaps()
{
    AirTapTable& table = AirTaps();
    std::lock_guard lock(table.Lock);
    table.ByPath.clear();
}

bool AirTapped(const std::string& devicePath)
{
    AirTapTable& table = AirTaps();
    std::lock_guard lock(table.Lock);
    return table.ByPath.count(devicePath) != 0;
}

void TapAir(const std::string& devicePath, const AirPicture& picture)
{
    AirTap tap;
    {
        AirTapTable& table = AirTaps();
        std::lock_guard lock(table.Lock);
        auto it = table.ByPath.find(devicePath);
        if (it == table.ByPath.end())
            return;
        tap = it->second;
    }
    tap(picture);
}
} // namespace dshow::devices
