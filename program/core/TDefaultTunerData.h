#pragma once
// The default tuner as the registry value "DefaultTunerInfo" keeps it: the name's length n in
// bytes (int32), the tuner type word (int32), the n bytes of the name, then zero bytes up to a
// multiple of 4, at least one: 4 * (n / 4 + 3) bytes in all.

#include "vcl/System.h"

#include <cstdint>
#include <vector>

struct TDefaultTunerData
{
    // The longest value a reader takes.
    static constexpr std::size_t MaxBytes = 2048;

    // Reads a saved value; false when it is shorter than its two words or its length word is 0.
    // The name ends at its first zero byte, at its length word, or at the end of the value,
    // whichever comes first; bytes past MaxBytes are not read.
    bool Read(const std::vector<std::uint8_t>& Bytes);
    std::vector<std::uint8_t> Write() const;

    std::int32_t TypeWord = 0;
    String Name;
};
