#pragma once
// The table behind HKEY values: an open key is a hive, a path of key names from the hive's root
// and the access it was opened with. Keys are found again by their path at every call, so a key
// that another handle or process deleted is noticed (ERROR_KEY_DELETED) instead of being used.
// The predefined keys need no entry: they always name their hive's root (HKEY_CLASSES_ROOT the
// machine hive's "Software\Classes"), with full access.

#include "win/HiveFile.h"
#include "win/Registry.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace registry
{
struct KeyLocation
{
    std::shared_ptr<HiveFile> Hive;
    std::vector<std::string> Path;
    REGSAM Access = 0;
    bool Predefined = false;
};

class RegistryHandles
{
public:
    static RegistryHandles& Instance();

    HKEY Add(KeyLocation key);
    bool Remove(HKEY key);
    // The key a handle names, or nothing when the handle is not open.
    std::optional<KeyLocation> Find(HKEY key) const;

    static bool IsPredefined(HKEY key);

private:
    mutable std::mutex FMutex; // guarded by FMutex: FKeys, FNext
    std::unordered_map<ULONG_PTR, KeyLocation> FKeys;
    ULONG_PTR FNext = 0x1000;
};
} // namespace registry
