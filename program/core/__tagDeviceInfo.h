#pragma once
// Which tuner is in use: the data module holds it twice, for the current and the default tuner.

#include "vcl/System.h"

#include <cstdint>

struct __tagDeviceInfo
{
    // Back to the initial values: no tuner.
    void Clear();

    // 0 none, 1 analog, 2 digital.
    std::int32_t Type = 0;
    // Type in bits 0-7, the subtype (analog device type or digital standard) in bits 8-15.
    std::int32_t TypeWord = 0;
    // Index in the tuner control's list; -1 none.
    std::int32_t Number = -1;
    String Name;
    // For an analog device with a separate audio capture device: that device and its input.
    std::int32_t AudioDevice = -1;
    std::int32_t AudioInput = -1;
};
