#pragma once
// The program's tuner wrapper over the tuner control on a headless form, as the screen window
// holds them, over the servers registered in the build's installation root, on the simulated air
// in real time. StartTuner starts a tuner as the screen window does: every kind detected, the
// tuner found by name and type word, the installation's network files handed over, the tuner
// started and its preview asked for.

#include "devices/CHestanWrapper.h"

#include <chrono>
#include <memory>

class TCHestan4;
class TForm;

namespace devices_bench
{
class DevicesBenchRig
{
public:
    DevicesBenchRig();
    ~DevicesBenchRig();
    DevicesBenchRig(const DevicesBenchRig&) = delete;
    DevicesBenchRig& operator=(const DevicesBenchRig&) = delete;

    CHestanWrapper& Wrapper() { return *FWrapper; }
    bool StartTuner(const char* name, int typeWord);
    // Handles messages until the wrapper's snapshot shows the test card of that tint (a digital
    // service's position in its multiplex) or the timeout passes.
    bool WaitForTint(unsigned tint, std::chrono::milliseconds timeout);

private:
    bool Shows(unsigned tint);

    bool FInitialized = false;
    std::unique_ptr<TForm> FForm;
    TCHestan4* FHost = nullptr;
    std::unique_ptr<CHestanWrapper> FWrapper;
};
} // namespace devices_bench
