#pragma once
// A writable picture in planar YUV 4:2:0 (chroma at half width and height).
#include <cstdint>

namespace broadcast
{
struct YuvPlanes
{
    uint8_t* Y = nullptr;
    uint8_t* U = nullptr;
    uint8_t* V = nullptr;
    int StrideY = 0;
    int StrideU = 0;
    int StrideV = 0;
    int Width = 0;
    int Height = 0;
};
} // namespace broadcast
