#pragma once
// A test hook: sees every step a simulated BDA tuner hands to its running outputs, as it leaves the
// tuner (after any damage the faults add), so a test can compare what reached a consumer with what
// was sent.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dshow::devices
{
using BdaStreamTap = std::function<void(const std::vector<uint8_t>& bytes)>;

// Called on the tuner's pump thread after each step was delivered; an empty function removes it.
void SetBdaStreamTap(const std::string& devicePath, BdaStreamTap tap);
void ClearBdaStreamTaps();
// For the tuner: hands a delivered step to the tap of its path, if there is one.
void TapBdaStream(const std::string& devicePath, const std::vector<uint8_t>& bytes);
} // namespace dshow::devices
