#pragma once
// Skins built in memory for the skinned-control tests: a picture of coloured 16 x 16 blocks that
// records point into, and skin data loaded from a text and such pictures.

#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPicture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ctl_tests
{
// Block colours as platform colours 0x00BBGGRR, block i at (16 * (i % 4), 16 * (i / 4)).
inline constexpr std::uint32_t BlockColors[8] = {0x0000C000, 0x00C00000, 0x000000C0, 0x0000C0C0,
                                                 0x00C000C0, 0x00C0C000, 0x00404040, 0x00808080};

// Tint changes every block's colour, so that a second skin tells itself apart.
inline TspSkinPicture BlockPicture(std::uint32_t Tint = 0)
{
    TspSkinPicture P(64, 32);
    for (int I = 0; I < 8; ++I)
    {
        const std::uint32_t C = BlockColors[I] ^ Tint;
        const std::uint32_t Argb = 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X)
                P.SetPixel(16 * (I % 4) + X, 16 * (I / 4) + Y, Argb);
    }
    return P;
}

// "l,t,r,b" of block i.
inline String BlockRect(int I)
{
    const int L = 16 * (I % 4), T = 16 * (I / 4);
    return std::to_string(L) + "," + std::to_string(T) + "," + std::to_string(L + 16) + "," + std::to_string(T + 16);
}

inline std::unique_ptr<TspSkinData> MakeSkin(const String& Text, std::uint32_t Tint = 0)
{
    TspCompressedStoredSkin Stored(nullptr);
    Stored.SetSkin(Text, {BlockPicture(Tint)});
    auto Skin = std::make_unique<TspSkinData>(nullptr);
    Skin->LoadCompressedStoredSkin(&Stored);
    return Skin;
}
} // namespace ctl_tests
