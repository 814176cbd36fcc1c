#pragma once
// The program's data module and four windows made as the program makes them, in the benchmark's
// process, on the headless display and the simulated air in real time: the tuner control's and
// both capture servers' modules registered into a fresh root (QEL_ROOT), the devices of the air
// reduced to one tuner, a "favorites.xml" written for it before the start. The tuner's snapshot
// tells which channel's card the live picture shows.

#include "windows/AppWindowTargets.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TAppDataModule;

namespace windows_bench
{
class WindowsBenchRig
{
public:
    // Keeps only the devices whose friendly name or model contains KeepDevice.
    explicit WindowsBenchRig(const std::string& KeepDevice);
    // The windows and the data module go, the devices come back, the root is removed.
    ~WindowsBenchRig();
    WindowsBenchRig(const WindowsBenchRig&) = delete;
    WindowsBenchRig& operator=(const WindowsBenchRig&) = delete;

    // The data folder's "favorites.xml" (before Start).
    std::string FavoritesPath() const;
    // When the making of the data module began: the program's start.
    std::chrono::steady_clock::time_point StartedAt() const { return FStartedAt; }
    // Makes the data module and the windows, shows the screen window and waits (up to Timeout)
    // for the started tuner's moving picture with no selection running.
    bool Start(std::chrono::milliseconds Timeout);
    // Handles messages until the live picture shows the card of that tint or Timeout passes.
    static bool WaitForTint(unsigned Tint, std::chrono::milliseconds Timeout);
    // Handles messages until no channel selection runs.
    static void WaitForSelection();

private:
    std::string FRoot;
    std::string FPreviousRoot;
    bool FHadPreviousRoot = false;
    bool FInitialized = false;
    std::chrono::steady_clock::time_point FStartedAt;
    std::vector<std::string> FUnplugged;
    TAppWindowTargets FTargets;
    std::unique_ptr<TAppDataModule> FModule;
};

// Three DVB-T favourites: two services of the first multiplex (tints 0 and 1) and one of the
// third (tint 0); the first is saved as the last selected.
void WriteDvbtFavourites(const std::string& Path);
// Makes the rig's DVB-T tuner the data module's device, as the long-list benchmarks need before
// the favourites window is made.
void UseDvbtDevice();
// Writes a favourites file of the DVB-T tuner with one group (GroupUid) of channels: Channel
// writes the element of channel I (a line "<channel .../>") and returns true, or writes nothing
// and returns false once the list is long enough. Returns the number of channels written.
long WriteOneGroupFavourites(const std::string& Path, long GroupUid,
                             const std::function<bool(std::ostream& Out, long I)>& Channel);
// Peak resident memory of the process in bytes since the last ResetPeakResident.
long long PeakResidentBytes();
void ResetPeakResident();
} // namespace windows_bench
