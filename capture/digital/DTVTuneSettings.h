#pragma once
// The tuning values of the four digital standards, as the settings interfaces write them (the
// pending copy) and as they were in force at the last InitDevice or effective ApplyDeviceSettings
// (the applied copy, which holds the fields from satelliteNum to physicalChannel). Frequencies in
// kHz; -1 means not set.

#include "win/WinTypes.h"

struct tagDTVTuneSettings
{
    // DVB-S
    LONG satelliteNum = -1;
    LONG transponderNum = -1;
    LONG transponderFrequency = -1;
    LONG transponderPolarization = -1; // 1 H, 2 V, 3 L, 4 R
    LONG transponderSymbolRate = -1;
    BYTE antennaLNBPower = 1;
    BYTE antennaLNBToneDataBurst = 0;
    LONG antennaLNBLowBand = 0;
    LONG antennaLNBHighBand = 0;
    LONG antennaLNBHiLoSwitch = 0;
    BYTE antennaF22KHzTone = 0;
    BYTE antennaDiSEqC = 0;
    // DVB-T, DVB-C, ATSC
    LONG providerNum = -1;
    LONG networkNum = -1;
    LONG networkFrequency = -1;
    LONG networkInversion = -1;
    LONG networkBandwidth = -1; // MHz
    LONG networkQAM = -1;
    LONG networkSymbolRate = -1;
    LONG networkModulation = 23; // 23 8-VSB, 24 16-VSB
    LONG physicalChannel = 0;
    // ATSC, not in the applied copy
    LONG minPhysicalChannel = 0;
    LONG maxPhysicalChannel = 0;
    BYTE tuneByChannelNumbers = 1;
    LONG channelFrequency = 0;
    LONG itemChannel = 0;
};
