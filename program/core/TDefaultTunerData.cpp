/*
 * Converts the default tuner between its fields and its binary registry value; Read accepts a
 * damaged length word, and Write produces the padded form.
 */
#include "core/TDefaultTunerData.h"

#include "core/RegistryBytes.h"

#include <algorithm>

bool TDefaultTunerData::Read(const std::vector<std::uint8_t>& Bytes)
{
    const std::size_t Size = std::min(Bytes.size(), MaxBytes);
    if (Size < 8)
        return false;
    const std::int32_t Length = static_cast<std::int32_t>(RegistryBytes::WordAt(Bytes, 0));
    if (Length == 0)
        return false;
    TypeWord = static_cast<std::int32_t>(RegistryBytes::WordAt(Bytes, 4));
    // A negative length word means the name may run to the end of the value; a positive one is cut
    // to the bytes present.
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
    RegistryBytes::PutWord(Bytes, static_cast<std::uint32_t>(Length));
    RegistryBytes::PutWord(Bytes, static_cast<std::uint32_t>(TypeWord));
    Bytes.insert(Bytes.end(), Name.begin(), Name.end());
    // A 5-byte name gives 4 * (1 + 3) = 16 bytes: 8 for the words, 5 for the name and 3 zeros.
    Bytes.resize(4 * (Length / 4 + 3), 0);
    return Bytes;
}
