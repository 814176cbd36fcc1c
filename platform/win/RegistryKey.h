#pragma once
// One key of a registry hive held in memory: its name, its sub-keys (kept in name order) and its
// values (kept in the order they were first stored). Names compare without regard to ASCII case.

#include "win/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace registry
{
// The bounds of the registry every hive keeps, as the platform's registry documents them: a key
// name of at most 255 characters, keys at most 512 levels below a hive's root, a value name of at
// most 16 383 characters; and value data of at most 1 MiB (the platform's standard hive format).
// Names are counted in bytes of their UTF-8 text. Calls that would go beyond them are refused and
// a hive file beyond them is damaged.
inline constexpr std::size_t MaxKeyNameLength = 255;
inline constexpr std::size_t MaxKeyDepth = 512;
inline constexpr std::size_t MaxValueNameLength = 16383;
inline constexpr std::size_t MaxValueDataSize = std::size_t{1} << 20;

// True when two names are equal ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b);

struct RegistryValue
{
    std::string Name;
    DWORD Type = 0;
    std::vector<BYTE> Data;
};

class RegistryKey
{
public:
    explicit RegistryKey(std::string name = {});
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::string& Name() const { return FName; }

    // The key at a path of names below this one (an empty path is this key), or null.
    RegistryKey* Find(const std::vector<std::string>& path);
    const RegistryKey* Find(const std::vector<std::string>& path) const;

    RegistryKey* FindSubKey(std::string_view name);
    const RegistryKey* FindSubKey(std::string_view name) const;
    // The sub-key of that name, created when missing.
    RegistryKey& CreateSubKey(std::string_view name, bool* created = nullptr);
    bool RemoveSubKey(std::string_view name);
    std::size_t SubKeyCount() const { return FSubKeys.size(); }
    const RegistryKey& SubKeyAt(std::size_t index) const { return *FSubKeys[index]; }

    const RegistryValue* FindValue(std::string_view name) const;
    // Stores a value; an existing value of the same name keeps its place and its name's case.
    void SetValue(std::string_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::string_view name);
    const std::vector<RegistryValue>& Values() const { return FValues; }

    // Removes every sub-key and value.
    void Clear();

private:
    // Index of the first sub-key whose name does not sort before `name`.
    std::size_t LowerBound(std::string_view name) const;

    std::string FName;
    std::vector<std::unique_ptr<RegistryKey>> FSubKeys;
    std::vector<RegistryValue> FValues;
    // Position of each value in FValues by its name in lower case, so that a key of many values
    // is read and written in time in proportion to their number.
    std::unordered_map<std::string, std::size_t> FValueIndex;
};
} // namespace registry
