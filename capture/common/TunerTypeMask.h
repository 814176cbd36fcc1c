#pragma once
// The tuner-type mask: which kinds of tuner a detection looks for. The tuner control takes it in
// DetectTuners and hands the digital bits on to the digital server's deviceMask.

#include "win/WinTypes.h"

constexpr LONG TUNER_MASK_ATV = 0x01;  // analog tuners (the analog server)
constexpr LONG TUNER_MASK_ATSC = 0x02; // digital tuners of these standards (the digital server)
constexpr LONG TUNER_MASK_DVBS = 0x04;
constexpr LONG TUNER_MASK_DVBT = 0x08;
constexpr LONG TUNER_MASK_DVBC = 0x10;
constexpr LONG TUNER_MASK_DTV = TUNER_MASK_ATSC | TUNER_MASK_DVBS | TUNER_MASK_DVBT | TUNER_MASK_DVBC;
