#pragma once
// Faults a test can give a simulated BDA tuner, to see how the digital server survives them. They
// take effect at once, also on a tuner that is streaming, and stay until changed.

#include "win/WinTypes.h"

#include <optional>
#include <string>

namespace dshow::devices
{
struct BdaTunerFaults
{
    int GarbageEvery = 0;          // every n-th step has a stretch of its bytes overwritten with noise
    bool ContinuityErrors = false; // each step loses one 188-byte packet
    bool Stall = false;            // locked and running, but nothing is delivered
    bool FailStatistics = false;   // every read of the signal statistics fails (E_FAIL)
    bool Hang = false;             // a driver that does not answer: a Run, Pause or Stop of the tuner's filter
                                   // returns only once the fault is taken away
    bool HangAfterStop = false;    // the driver answers until its filter has stopped once more, then hangs
    unsigned SlowMs = 0;           // a slow driver: each Run, Pause or Stop of the tuner's filter takes this long
    std::optional<LONG> Quality;   // reported by the statistics instead of the signal's
    std::optional<LONG> StrengthDb;
};

// Sets the faults of the tuner with that device path (its receiver component shares them).
void SetBdaTunerFaults(const std::string& devicePath, const BdaTunerFaults& faults);
BdaTunerFaults GetBdaTunerFaults(const std::string& devicePath);
// Takes every fault away.
void ClearBdaTunerFaults();
// Returns once the tuner with that device path does not hang (at once when it does not), and its
// SlowMs after.
void WaitWhileHung(const std::string& devicePath);
// How many calls to the tuner with that device path its Hang fault holds now.
int HungCalls(const std::string& devicePath);
// The tuner's filter has stopped: a HangAfterStop fault of the tuner becomes Hang.
void NoteBdaTunerStopped(const std::string& devicePath);
} // namespace dshow::devices
