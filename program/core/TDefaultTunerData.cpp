#include "core/TDefaultTunerData.h"

#include <algorithm>

namespace
{
std::int32_t Int32At(const std::vector<std::uint8_t>& Bytes, std::size_t Offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bytes[Offset]) |
                                     static_cast<std::uint32_t>(Bytes[Offset + 1]) << 8 |
                                     static_cast<std::uint32_t>(Bytes[Offset + 2]) << 16 |
                                     static_cast<std::uint32_t>(Bytes[Offset + 3]) << 24);
}

void PutInt32(std::vector<std::uint8_t>& Bytes, std::int32_t Value)
{
    for (int Shift = 0; Shift < 32; Shift += 8)
        Bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(Value) >> Shift));
}
} // namespace

bool TDefaultTunerData::Read(const std::vector<std::uint8_t>& Bytes)
{
    const std::size_t Size = std::min(Bytes.size(), MaxBytes);
    if (Size < 8)
        return false;
    const std::int32_t Length = Int32At(Bytes, 0);
    if (Length == 0)
        return false;
    TypeWord = Int32At(Bytes, 4);
    std::size_t End = 8 + (Length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(Length), Size - 8) : Size - 8);
    const auto First = Bytes.begin() + 8;
    const auto Zero = std::find(First, Bytes.begin() + static_cast<std::ptrdiff_t>(End), std::uint8_t{0});
    Name.assign(First, Zero);
    return true;
}

std::vector<std::uint8_t> TDefaultTunerData::Write() const
{
    const std::size_t Length = Name.size();
    std::vector<std::uint8_t> Bytes;
    Bytes.reserve(4 * (Length / 4 + 3));
    PutInt32(Bytes, static_cast<std::int32_t>(Length));
    PutInt32(Bytes, TypeWord);
    Bytes.insert(Bytes.end(), Name.begin(), Name.end());
    Bytes.resize(4 * (Length / 4 + 3), 0);
    return Bytes;
}
