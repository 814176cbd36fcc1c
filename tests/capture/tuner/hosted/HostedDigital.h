#pragma once
// The digital half of the hosted control: the digital server (as the control hands it out)
// loaded with the installation's DVB-T network file and set to a network, and a service of the
// tuned multiplex chosen for preview and capture on the stream control as the program chooses it
// (one-element VT_UI1 arrays). Kept apart: the digital server's header and the control's declare
// the same mask numbers, so this file takes both objects as IUnknown.

#include "com/ComPtr.h"

namespace hosted_test
{
// The DVB-T tuner of the simulated air and its first multiplex's services, by position.
inline constexpr const char* DvbtTuner = "Terratek Cinergy T";
constexpr LONG SpreeTv = 0;
constexpr LONG HavelTv = 1;
constexpr LONG PremiumKino = 2; // scrambled

// The network file loaded into the server's DVB-T settings, the network at that position of the
// first provider put in force for the next ApplyTunerSettings; false when a step fails.
bool ChooseDvbtNetwork(IUnknown* server, LONG network);
// The number of services the stream control knows (0 before a tuning).
LONG ServiceCount(IUnknown* streamControl);
// The service (with its first audio stream) becomes the previewed and the recorded one.
bool SelectService(IUnknown* streamControl, LONG service);
} // namespace hosted_test
