#pragma once
// One BDA network tuner of the digital server's list: its moniker, the ids read from its device
// path, its names, the transport-stream output of its last device filter (filled when its graph is
// built) and the standard the standard test found.
//
// Media types are held through shared records, so the pointer deviceOutputMediaType hands out stays
// valid while any copy of the record lives, also when the list grows.

#include "com/ComPtr.h"
#include "dshow/graph/DeviceEnumInterfaces.h"
#include "dshow/graph/MediaType.h"

#include <memory>
#include <string>
#include <vector>

struct tagBDAMediaTypeEntry
{
    std::string text1; // left empty by this server
    std::string text2;
    std::shared_ptr<const dshow::MediaType> mediaType;
};

struct tagBDAOutputPin
{
    LONG pinIndex = -1;                           // among the filter's pins of the direction asked, from 0
    std::string pinName;                          // UTF-8
    std::vector<tagBDAMediaTypeEntry> mediaTypes; // the transport-stream type (one entry)
    GUID pinCategory = GUID_NULL;                 // zero when the pin does not tell
};

struct tagBDATunerDevice
{
    ComPtr<IMoniker> moniker;
    std::string vendorId;          // four characters after "ven_" (PCI) or "vid_" (USB)
    std::string deviceId;          // four characters after "dev_" (PCI) or "pid_" (USB)
    std::string subsystemVendorId; // characters 5 to 8 after "subsys_" (PCI)
    std::string subsystemId;       // characters 1 to 4 after "subsys_" (PCI)
    std::string spare;             // always empty
    std::string friendlyName;
    std::string devicePath; // lower case
    tagBDAOutputPin outputPin;
    LONG standard = 0; // DTV_TYPE_ATSC .. DTV_TYPE_DVBC, 0 none
};
