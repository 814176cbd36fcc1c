#include "dshow/bda/SystemTuningSpaces.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/bda/RegKey.h"
#include "dshow/bda/TuningRecords.h"
#include "win/FileLock.h"
#include "win/SystemPaths.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_SystemTuningSpaces, SystemTuningSpaces);

namespace
{
// How many ids an Add tries when other processes take the next ones at the same time.
constexpr int AddAttempts = 64;

// The id a variant names; 0 when it names none.
LONG IdOf(const VARIANT& index)
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
        return 0;
    return number.lVal > 0 ? number.lVal : 0;
}

// The lock over the store across processes: an Add tests the names and writes its space's values
// one by one under the exclusive lock, readers take it shared, so no process reads a space half
// written or stores a name twice. Without a lock file (a machine hive that cannot be written) the
// store goes unlocked, and a write fails and tells why.
void LockStore(Files::FileLock& lock, bool exclusive)
{
    lock.Acquire(SystemPaths::MachineHiveFile() + ".tuningspaces.lock", exclusive, true);
}

// The ids stored now, in ascending order, with their spaces; the caller holds the store's lock.
std::vector<std::pair<LONG, TuningSpaceRecord>> StoredSpaces()
{
    std::vector<std::pair<LONG, TuningSpaceRecord>> spaces;
    RegKey store;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SystemTuningSpaces::StoreKey, 0, KEY_READ, store.Address()) != ERROR_SUCCESS)
        return spaces;
    for (DWORD i = 0;; ++i)
    {
        char name[64];
        DWORD length = sizeof(name);
        const LSTATUS status = RegEnumKeyEx(store.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            continue;
        LONG id = 0;
        const auto [end, error] = std::from_chars(name, name + length, id);
        if (error != std::errc() || end != name + length || id <= 0)
            continue;
        RegKey item;
        if (RegOpenKeyEx(store.Get(), name, 0, KEY_READ, item.Address()) != ERROR_SUCCESS)
            continue;
        if (std::optional<TuningSpaceRecord> record = ReadTuningSpace(item.Get()))
            spaces.emplace_back(id, std::move(*record));
    }
    std::sort(spaces.begin(), spaces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return spaces;
}
} // namespace

HRESULT SystemTuningSpaces::get_Count(LONG* count)
{
    if (!count)
        return E_POINTER;
    Files::FileLock lock;
    LockStore(lock, false);
    *count = static_cast<LONG>(StoredSpaces().size());
    return S_OK;
}

HRESULT SystemTuningSpaces::get_Item(VARIANT varIndex, ITuningSpace** space)
{
    if (!space)
        return E_POINTER;
    *space = nullptr;
    const LONG id = IdOf(varIndex);
    if (id == 0)
        return E_INVALIDARG;
    Files::FileLock lock;
    LockStore(lock, false);
    RegKey item;
    const std::string path = std::string(StoreKey) + "\\" + std::to_string(id);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, item.Address()) != ERROR_SUCCESS)
        return E_INVALIDARG;
    const std::optional<TuningSpaceRecord> record = ReadTuningSpace(item.Get());
    if (!record)
        return E_INVALIDARG;
    return MakeTuningSpace(*record, space);
}

HRESULT SystemTuningSpaces::Add(ITuningSpace* space, VARIANT* newIndex)
{
    if (!space)
        return E_POINTER;
    const std::optional<TuningSpaceRecord> record = RecordOf(space);
    if (!record || record->UniqueName.empty())
        return E_INVALIDARG;
    // Programs that start together on a machine without the space each find it missing and add it:
    // the test for the name and the store are one step for all processes, so the second is refused
    // as a duplicate.
    Files::FileLock lock;
    LockStore(lock, true);
    LONG last = 0;
    for (const auto& [id, stored] : StoredSpaces())
    {
        if (stored.UniqueName == record->UniqueName)
            return HRESULT_FROM_WIN32(ERROR_DUP_NAME);
        last = id;
    }
    RegKey store;
    LSTATUS status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, StoreKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, store.Address(), nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(status);
    // A key another process made in the meantime is left to it: the next id is tried.
    for (int attempt = 0; attempt < AddAttempts; ++attempt)
    {
        const LONG id = last + 1 + attempt;
        const std::string name = std::to_string(id);
        RegKey item;
        DWORD disposition = 0;
        status = RegCreateKeyEx(store.Get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                item.Address(), &disposition);
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
        if (disposition != REG_CREATED_NEW_KEY)
            continue;
        status = WriteTuningSpace(item.Get(), *record);
        if (status != ERROR_SUCCESS)
        {
            RegDeleteTree(store.Get(), name.c_str());
            return HRESULT_FROM_WIN32(status);
        }
        if (newIndex)
        {
            VariantClear(newIndex);
            newIndex->vt = VT_I4;
            newIndex->lVal = id;
        }
        return S_OK;
    }
    return E_FAIL;
}

HRESULT SystemTuningSpaces::Remove(VARIANT varIndex)
{
    const LONG id = IdOf(varIndex);
    if (id == 0)
        return E_INVALIDARG;
    Files::FileLock lock;
    LockStore(lock, true);
    RegKey store;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, StoreKey, 0, KEY_ALL_ACCESS, store.Address()) != ERROR_SUCCESS)
        return E_INVALIDARG;
    return RegDeleteTree(store.Get(), std::to_string(id).c_str()) == ERROR_SUCCESS ? S_OK : E_INVALIDARG;
}
} // namespace dshow::bda
