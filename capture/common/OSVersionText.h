#pragma once
// The Windows version text of the capture logs' header, built from the system's version record.
// This system runs on no Windows version: the record cannot be had, and the text is then empty.

#include "win/SystemVersion.h"

#include <string>

struct OSVersionRecord
{
    bool Available = false; // false: both version queries failed
    OSVERSIONINFOEX Info{}; // from the extended query; only the basic fields when it failed
    WORD ProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    bool ServerR2 = false; // the system metric of the R2 release
};

// Asks the system: the extended record, then the basic one.
OSVersionRecord QueryOSVersionRecord();

std::string GetOSVersionText(const OSVersionRecord& record);
std::string GetOSVersionText();
