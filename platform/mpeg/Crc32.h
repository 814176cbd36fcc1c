#pragma once
// The CRC-32 of MPEG-2 sections (polynomial 0x04C11DB7, initial value all ones, no final
// inversion, most significant bit first). Run over a whole section including its CRC, it gives 0.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpeg
{
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

// Appends the CRC-32 of everything in section, most significant byte first.
void AppendCrc32(std::vector<std::uint8_t>& section);
} // namespace mpeg
