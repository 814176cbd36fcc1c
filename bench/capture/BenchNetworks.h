#pragma once
// The DVB-T networks and services the capture benchmarks measure. The tuning itself (network file
// loaded, network put in force, service chosen for preview and capture) is the tuner demo's,
// shared with its hosted test.

#include "DigitalTuning.h"

namespace capture_bench
{
using tuner_demo::DvbtTuner;
using tuner_demo::HavelTv;
using tuner_demo::SelectService;
using tuner_demo::ServiceCount;
using tuner_demo::SpreeTv;
// Two networks of the installation's file: the first (506000 kHz) and its third (570000 kHz).
constexpr LONG FirstNetwork = 0;
constexpr LONG OtherNetwork = 2;
constexpr LONG StadtTv = 0; // of the other network
} // namespace capture_bench
