#pragma once
// Paints a channel's test card: colour bars, the channel's name, a running clock and a bar that
// moves from frame to frame, so that a viewer sees live pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "broadcast/YuvPlanes.h"

namespace broadcast
{
class TestCard
{
public:
    TestCard(int width, int height, std::string name, unsigned colourSeed);

    // frame counts pictures since the start; clockText is printed under the name.
    void Paint(YuvPlanes& picture, int64_t frame, const std::string& clockText) const;
    // Random grey noise: the picture of a tuner that receives nothing.
    static void PaintNoise(YuvPlanes& picture, uint32_t& seed);
    // Text at (x, y), each font pixel scale x scale picture pixels, in luma value luma.
    static void PaintText(YuvPlanes& picture, int x, int y, int scale, const std::string& text, uint8_t luma);

    // Where Paint prints the clock text on a card of the height given: the left edge and top of
    // its first character, each font pixel TextScale x TextScale picture pixels, one blank font
    // column between characters.
    static constexpr int TextScale = 4;
    static constexpr int TextLeft = 40;
    static int ClockTop(int height);

private:
    int FWidth;
    int FHeight;
    std::string FName;
    std::vector<uint8_t> FBackY; // the unchanging part, painted once
    std::vector<uint8_t> FBackU;
    std::vector<uint8_t> FBackV;
};
} // namespace broadcast
