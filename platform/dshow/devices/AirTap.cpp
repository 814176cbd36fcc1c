/*
 * Keeps one table of taps by device path, created on first use, and forwards setting, clearing,
 * asking and calling to it, so that tests and devices meet at the same taps.
 */
#include "dshow/devices/AirTap.h"

#include "dshow/devices/DeviceTaps.h"

namespace dshow::devices
{
namespace
{
DeviceTaps<AirPicture>& AirTaps()
{
    static DeviceTaps<AirPicture> taps;
    return taps;
}
} // namespace

void SetAirTap(const std::string& devicePath, AirTap tap)
{
    AirTaps().Set(devicePath, std::move(tap));
}

void ClearAirTaps()
{
    AirTaps().Clear();
}

bool AirTapped(const std::string& devicePath)
{
    return AirTaps().Has(devicePath);
}

void TapAir(const std::string& devicePath, const AirPicture& picture)
{
    AirTaps().Call(devicePath, picture);
}
} // namespace dshow::devices
