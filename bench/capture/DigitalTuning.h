#pragma once
// The digital server as the tuner control hands it out, for the capture benchmarks: the
// installation's DVB-T network file loaded and a network put in force, and a service of the tuned
// multiplex chosen for preview and capture as the program chooses it (one-element VT_UI1
// arrays). Kept apart from the control's header, which declares the same mask numbers.

#include "com/ComPtr.h"

namespace capture_bench
{
// The DVB-T tuner of the simulated air; services by position in their multiplex (their test
// cards' tints follow it): two of the first network of the installation's file (506000 kHz),
// one of its third (570000 kHz).
inline constexpr const char* DvbtTuner = "Terratek Cinergy T";
constexpr LONG FirstNetwork = 0;
constexpr LONG OtherNetwork = 2;
constexpr LONG SpreeTv = 0;
constexpr LONG HavelTv = 1;
constexpr LONG StadtTv = 0; // of the other network

// The network file loaded into the server's DVB-T settings (once) and the network at that
// position of the first provider put in force for the next ApplyTunerSettings.
bool ChooseDvbtNetwork(IUnknown* server, LONG network);
// The number of services the stream control knows.
LONG ServiceCount(IUnknown* streamControl);
// The service (with its first audio stream) becomes the previewed and the recorded one.
bool SelectService(IUnknown* streamControl, LONG service);
} // namespace capture_bench
