#pragma once
// A test hook: tells, for every picture a simulated tuner or analog card hands to its running
// outputs, when it left the device (the system clock's tick) and which picture it was: its time
// stamp and the time of day its test card shows (broadcast::StreamClock). A test reads the air's
// present from it, to compare with what a player shows.

#include "win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace dshow::devices
{
struct AirPicture
{
    ULONGLONG Tick = 0;        // GetTickCount64 when the step was handed over
    int64_t Pts = 0;           // 90 kHz time stamp of the step's picture
    int64_t TimeOfDayMs = 0;   // the clock on its card, ms since 1970 UTC
    int64_t FrameTicks = 3600; // 90 kHz ticks of one picture period
    bool Picture = true;       // false: the step carried no picture (no station, no lock)
};
using AirTap = std::function<void(const AirPicture& picture)>;

// Called on the device's pump thread after each step was delivered; an empty function removes it.
void SetAirTap(const std::string& devicePath, AirTap tap);
void ClearAirTaps();
// For the devices: hands a delivered step's picture to the tap of its path, if there is one.
void TapAir(const std::string& devicePath, const AirPicture& picture);
bool AirTapped(const std::string& devicePath);
} // namespace dshow::devices
