#pragma once
// Texts of the service information tables, decoded to UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

namespace media
{
// A DVB text field (service, provider, network and event names, event texts): the first byte
// may select the character table (0x01-0x0B ISO 8859-5..15, 0x10 + table number ISO 8859-N,
// 0x11 UCS-2 big endian, 0x15 UTF-8); without one the text is in the default table (ISO 6937,
// with its non-spacing diacritics composed onto the next letter). Control codes are dropped,
// except the line break (0x8A), which becomes '\n'. Malformed bytes become U+FFFD.
std::string DecodeDvbText(const uint8_t* bytes, std::size_t length);

// UTF-16 big endian (ATSC channel names) to UTF-8; zero code units are dropped.
std::string DecodeUtf16Be(const uint8_t* bytes, std::size_t length);
} // namespace media
