#pragma once
// The play state of the recorded file being played: the file record plus a state bit set, the
// last position read and the file's index in the screen window's list.

#include "core/__tagFileInfo.h"

#include <cstdint>

struct __tagPlayInfo : __tagFileInfo
{
    // Empty file record, no index, state {0} (idle).
    void Reset();

    // Bit 0 idle, 1 a file is open, 2 running, 3 paused, 6 the index changed, 7 played to its end.
    std::uint8_t State = 1;
    double Position = 0;
    std::int32_t Index = -1;
};
