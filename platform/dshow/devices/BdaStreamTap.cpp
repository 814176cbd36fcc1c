/*
 * Keeps a single table of test taps by device path, which setting, clearing and calling all share.
 */
#include "dshow/devices/BdaStreamTap.h"

#include "dshow/devices/DeviceTaps.h"

namespace dshow::devices
{
namespace
{
// The local static is built on first use, so it is ready however early a tap is set.
DeviceTaps<std::vector<uint8_t>>& StreamTaps()
{
    static DeviceTaps<std::vector<uint8_t>> taps;
    return taps;
}
} // namespace

void SetBdaStreamTap(const std::string& devicePath, BdaStreamTap tap)
{
    StreamTaps().Set(devicePath, std::move(tap));
}

void ClearBdaStreamTaps()
{
    StreamTaps().Clear();
}

void TapBdaStream(const std::string& devicePath, const std::vector<uint8_t>& bytes)
{
    StreamTaps().Call(devicePath, bytes);
}
} // namespace dshow::devices
