#pragma once
// The colour of the lower band of a simulated channel's test card: its tint follows the channel
// (an analog channel's number, a digital service's position in its multiplex). BT.601 from the
// band's Y, U and V, as blue, green, red. Header only.

#include <algorithm>
#include <array>
#include <cmath>

namespace testing_support
{
inline std::array<int, 3> TestCardBand(unsigned tint)
{
    const double y = 1.164 * (48 - 16);
    const double u = 96 + tint * 37 % 64 - 128.0;
    const double v = 96 + tint * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return {clamp(y + 2.017 * u), clamp(y - 0.392 * u - 0.813 * v), clamp(y + 1.596 * v)};
}
} // namespace testing_support
