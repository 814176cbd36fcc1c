#include "win/RegistryHandles.h"

#include "win/SystemPaths.h"

namespace registry
{
RegistryHandles& RegistryHandles::Instance()
{
    static RegistryHandles handles;
    return handles;
}

bool RegistryHandles::IsPredefined(HKEY key)
{
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

HKEY RegistryHandles::Add(KeyLocation key)
{
    std::lock_guard guard(FMutex);
    // Handle values are never reused, so a handle closed twice is refused rather than taken for
    // another key.
    const ULONG_PTR value = FNext;
    FNext += 4;
    FKeys.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

bool RegistryHandles::Remove(HKEY key)
{
    std::lock_guard guard(FMutex);
    return FKeys.erase(reinterpret_cast<ULONG_PTR>(key)) == 1;
}

std::optional<KeyLocation> RegistryHandles::Find(HKEY key) const
{
    // The hive files are looked up at each use, so a process that points QEL_ROOT elsewhere
    // reaches the hives there from then on.
    if (key == HKEY_CURRENT_USER)
        return KeyLocation{HiveFile::For(SystemPaths::UserHiveFile()), {}, KEY_ALL_ACCESS, true};
    if (key == HKEY_LOCAL_MACHINE)
        return KeyLocation{HiveFile::For(SystemPaths::MachineHiveFile()), {}, KEY_ALL_ACCESS, true};
    if (key == HKEY_CLASSES_ROOT)
        return KeyLocation{
            HiveFile::For(SystemPaths::MachineHiveFile()), {"Software", "Classes"}, KEY_ALL_ACCESS, true};
    std::lock_guard guard(FMutex);
    auto it = FKeys.find(reinterpret_cast<ULONG_PTR>(key));
    if (it == FKeys.end())
        return std::nullopt;
    return it->second;
}
} // namespace registry
