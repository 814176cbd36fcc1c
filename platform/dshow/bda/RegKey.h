#pragma once
// An open registry key, closed when the holder goes.

#include "win/Registry.h"

#include <utility>

namespace dshow::bda
{
class RegKey
{
public:
    RegKey() = default;
    ~RegKey()
    {
        if (FKey)
            RegCloseKey(FKey);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // For the Reg* call that opens or creates the key.
    PHKEY Address() { return &FKey; }
    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
};
} // namespace dshow::bda
