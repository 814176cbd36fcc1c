#pragma once
// Little-endian 32-bit words inside the byte layouts of binary registry values.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RegistryBytes
{
// The word at Offset; the caller makes sure that four bytes are there.
inline std::uint32_t WordAt(const std::vector<std::uint8_t>& Bytes, std::size_t Offset)
{
    return static_cast<std::uint32_t>(Bytes[Offset]) | static_cast<std::uint32_t>(Bytes[Offset + 1]) << 8 |
           static_cast<std::uint32_t>(Bytes[Offset + 2]) << 16 | static_cast<std::uint32_t>(Bytes[Offset + 3]) << 24;
}

inline void PutWord(std::vector<std::uint8_t>& Bytes, std::uint32_t Word)
{
    for (int Shift = 0; Shift < 32; Shift += 8)
        Bytes.push_back(static_cast<std::uint8_t>(Word >> Shift));
}
} // namespace RegistryBytes
