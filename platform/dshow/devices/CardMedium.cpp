/*
 * Derives the medium for one connection of one card from a hash of the device path and the
 * connection's number, so the same pair gives an equal medium on every call.
 */
#include "dshow/devices/CardMedium.h"

namespace dshow::devices
{
REGPINMEDIUM CardMedium(const std::string& devicePath, CardConnection connection)
{
    // FNV-1a over the path, spread over the medium's GUID.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : devicePath)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    REGPINMEDIUM medium{};
    medium.clsMedium.Data1 = static_cast<DWORD>(hash >> 32);
    medium.clsMedium.Data2 = static_cast<WORD>(hash >> 16);
    medium.clsMedium.Data3 = static_cast<WORD>(hash);
    const BYTE tag[8] = {'Q', 'E', 'L', 'C', 'A', 'R', 'D', 0};
    for (int i = 0; i < 8; ++i)
        medium.clsMedium.Data4[i] = tag[i];
    // The GUID is shared by all connections of a card; dw1 tells them apart.
    medium.dw1 = static_cast<DWORD>(connection);
    medium.dw2 = 0;
    return medium;
}
} // namespace dshow::devices
