#pragma once
// Faults a test can give a simulated card, to see how the capture servers survive them. They take
// effect at once, also on a card that is streaming, and stay until changed.

#include "win/WinTypes.h"

#include <string>

namespace dshow::devices
{
struct CardFaults
{
    int DropEvery = 0;                   // every n-th step is dropped (counted as dropped frames); 0: none
    int GarbageEvery = 0;                // every n-th step has its bytes overwritten with noise; 0: none
    bool ContinuityErrors = false;       // each step of a stream loses one 188-byte packet
    bool Stall = false;                  // the card keeps running but delivers nothing
    bool FailRun = false;                // the capture filter refuses to run (E_FAIL)
    bool HoldRun = false;                // a driver slow to start: the capture filter's Run returns
                                         // only once the fault is taken away
    bool RefuseTVFormat = false;         // IAMAnalogVideoDecoder::put_TVFormat fails (E_FAIL)
    bool RefuseStandardProperty = false; // the KSPROPERTY_TUNER_STANDARD write fails (E_FAIL)
};

// Sets the faults of the card with that device path (its companions and audio device share them).
void SetCardFaults(const std::string& devicePath, const CardFaults& faults);
CardFaults GetCardFaults(const std::string& devicePath);
// Takes every fault away.
void ClearCardFaults();
// Returns once the card with that device path does not hold its Run (at once when it does not).
void WaitWhileRunHeld(const std::string& devicePath);
// How many Runs of the card with that device path its HoldRun fault holds now.
int HeldRuns(const std::string& devicePath);
} // namespace dshow::devices
