#pragma once
// A digital tuner of the control tuned as the program tunes it: the digital server (as the control
// hands it out) given a DVB-T network description file and a network, and a service of the tuned
// multiplex chosen for preview and capture on the stream control (one-element VT_UI1 arrays).
// Kept apart: the digital server's header and the control's declare the same mask numbers, so
// these take both objects as IUnknown.

#include "com/ComPtr.h"

#include <string>

namespace tuner_demo
{
// The DVB-T tuner of the simulated air and its first multiplex's services, by position (their
// test cards' tints follow it).
inline constexpr const char* DvbtTuner = "Tervane Wavelet T";
constexpr LONG SpreeTv = 0;
constexpr LONG HavelTv = 1;
constexpr LONG PremiumKino = 2; // scrambled

// The network file loaded into the server's DVB-T settings (when none is yet) and the network at
// that position of the first provider put in force for the next ApplyTunerSettings.
bool ChooseDvbtNetwork(IUnknown* server, const std::string& networkFile, LONG network);
// The number of services the stream control knows (0 before a tuning).
LONG ServiceCount(IUnknown* streamControl);
// The name of the service at that position.
std::string ServiceName(IUnknown* streamControl, LONG service);
// The service (with its first audio stream) becomes the previewed and the recorded one.
bool SelectService(IUnknown* streamControl, LONG service);
} // namespace tuner_demo
