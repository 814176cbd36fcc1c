#pragma once
// Reads the description of the plugged devices and of the air ("broadcast.xml").
// The file in use is named by QEL_BROADCAST when set; else it is "broadcast/broadcast.xml" in the
// installation folder, falling back to the copy this build installed.
#include <stdexcept>
#include <string>

#include "broadcast/BroadcastTypes.h"

namespace broadcast
{
// A description that cannot be used: the message names the file and what is wrong with it.
class DescriptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BroadcastDescription
{
public:
    // Throws DescriptionError.
    static BroadcastDescription LoadFile(const std::string& path);
    static BroadcastDescription LoadText(const std::string& text, const std::string& nameForErrors);
    // The description in use for this process (see above); throws DescriptionError.
    static BroadcastDescription LoadDefault();
    static std::string DefaultPath();

    const std::vector<DeviceInfo>& Devices() const { return FDevices; }
    const AirInfo& Air() const { return FAir; }

private:
    std::vector<DeviceInfo> FDevices;
    AirInfo FAir;
};
} // namespace broadcast
