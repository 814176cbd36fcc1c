#pragma once
// Appends big-endian fields to a byte vector, as the MPEG and DVB tables lay them out.
#include <cstdint>
#include <string_view>
#include <vector>

namespace mpeg
{
class ByteWriter
{
public:
    void U8(unsigned v) { FBytes.push_back(static_cast<uint8_t>(v)); }
    void U16(unsigned v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U24(uint32_t v)
    {
        U8(v >> 16);
        U16(v & 0xFFFF);
    }
    void U32(uint32_t v)
    {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Bytes(const std::vector<uint8_t>& b) { FBytes.insert(FBytes.end(), b.begin(), b.end()); }
    void Text(std::string_view s) { FBytes.insert(FBytes.end(), s.begin(), s.end()); }
    // Reserves a length field of 12 (mask 0x0FFF) or 10 bits in two bytes with the given high bits;
    // EndLength fills it with the number of bytes written since.
    std::size_t BeginLength(unsigned highBits)
    {
        const std::size_t at = FBytes.size();
        U16(highBits);
        return at;
    }
    void EndLength(std::size_t at, unsigned mask = 0x0FFF)
    {
        const std::size_t length = FBytes.size() - at - 2;
        FBytes[at] = static_cast<uint8_t>((FBytes[at] & ~(mask >> 8)) | ((length >> 8) & (mask >> 8)));
        FBytes[at + 1] = static_cast<uint8_t>(length & 0xFF);
    }
    std::size_t Size() const { return FBytes.size(); }
    const std::vector<uint8_t>& Data() const { return FBytes; }
    std::vector<uint8_t> Take() { return std::move(FBytes); }

private:
    std::vector<uint8_t> FBytes;
};
} // namespace mpeg
