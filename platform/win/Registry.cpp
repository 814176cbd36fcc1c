/*
 * Carries out the registry calls on trees of keys kept in hive files. A call turns its HKEY into a
 * KeyLocation (hive, path of key names, rights, predefined or not) through Locate, then works on
 * the tree in a callback given to HiveFile::Read or HiveFile::Modify. The key is looked up by its
 * path again inside the callback, so a key deleted since the handle was opened is noticed there.
 * Callbacks for Modify report through their changed argument whether they altered the tree.
 * Handles for opened keys live in the shared RegistryHandles table until RegCloseKey removes them.
 */
#include "win/Registry.h"

#include "win/RegistryHandles.h"

#include <algorithm>
#include <cstring>

using registry::HiveFile;
using registry::KeyLocation;
using registry::MaxKeyDepth;
using registry::MaxKeyNameLength;
using registry::MaxValueDataSize;
using registry::MaxValueNameLength;
using registry::RegistryHandles;
using registry::RegistryKey;
using registry::RegistryValue;

namespace
{
// Asking for even one of these rights makes an open call check that the hive can be written.
constexpr REGSAM WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

LSTATUS Status(DWORD code)
{
    return static_cast<LSTATUS>(code);
}

// Splits a sub-key path into key names. A trailing backslash is allowed; a leading one or an
// empty name inside the path is not.
LSTATUS SplitPath(LPCSTR subKey, std::vector<std::string>& names)
{
    if (!subKey || !*subKey)
        return ERROR_SUCCESS;
    std::string_view path(subKey);
    // Tested before the trailing backslashes are cut, so a path of a single backslash is refused
    // rather than taken as empty.
    if (path.front() == '\\')
        return Status(ERROR_BAD_PATHNAME);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    // Takes one name per round: "Software\App" gives "Software", then "App". In "A\\B", with two
    // backslashes, the second round finds an empty name and fails. Names found before a failure
    // stay in the list, so callers must not use it then.
    while (!path.empty())
    {
        const std::size_t at = path.find('\\');
        const std::string_view name = path.substr(0, at);
        if (name.empty())
            return Status(ERROR_BAD_PATHNAME);
        if (name.size() > MaxKeyNameLength)
            return Status(ERROR_INVALID_PARAMETER);
        names.emplace_back(name);
        // The last name has no backslash after it. Without the npos case, at + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        path.remove_prefix(at == std::string_view::npos ? path.size() : at + 1);
    }
    return ERROR_SUCCESS;
}

// The key a location names. A predefined key always exists, even before its hive holds anything.
const RegistryKey* Resolve(const RegistryKey& root, const KeyLocation& location)
{
    // Static because a pointer to it is returned. It stands in for a predefined key whose path is
    // not in the hive yet, so that reads find a key without values or sub-keys.
    static const RegistryKey empty;
    const RegistryKey* key = root.Find(location.Path);
    return key ? key : (location.Predefined ? &empty : nullptr);
}

// Finds the key to change. For a predefined key the missing part of its path is created, as
// "Software\Classes" is for HKEY_CLASSES_ROOT in a new hive. For any other key the result is null
// when it is gone, so a write through an old handle does not bring a deleted key back.
RegistryKey* ResolveForWrite(RegistryKey& root, const KeyLocation& location)
{
    if (location.Predefined)
    {
        RegistryKey* key = &root;
        for (const auto& name : location.Path)
            key = &key->CreateSubKey(name);
        return key;
    }
    return root.Find(location.Path);
}

// The open key behind a handle, checked for the rights an operation needs.
LSTATUS Locate(HKEY hKey, REGSAM needed, KeyLocation& location)
{
    // Passing 0 as needed checks only that the handle is valid. The location is filled in only on
    // success, and it is the caller's own copy, so closing the handle in another thread does not
    // disturb a call already past this point.
    if (!hKey)
        return Status(ERROR_INVALID_HANDLE);
    auto found = RegistryHandles::Instance().Find(hKey);
    if (!found)
        return Status(ERROR_INVALID_HANDLE);
    // All the needed rights must be present, not just one of them.
    if ((found->Access & needed) != needed)
        return Status(ERROR_ACCESS_DENIED);
    location = std::move(*found);
    return ERROR_SUCCESS;
}

// Follows the size protocol shared by RegQueryValueEx and RegEnumValue. Both pointers null is
// fine, for a caller that wants only the type. With a null buffer just the size is returned. For
// 10 bytes of data and a 4-byte buffer nothing is copied, *lpcbData becomes 10 and the result is
// ERROR_MORE_DATA.
LSTATUS CopyData(const std::vector<BYTE>& data, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpcbData)
        return lpData ? Status(ERROR_INVALID_PARAMETER) : ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(data.size());
    if (lpData)
    {
        if (*lpcbData < size)
        {
            *lpcbData = size;
            return Status(ERROR_MORE_DATA);
        }
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (size)
            std::memcpy(lpData, data.data(), size);
    }
    *lpcbData = size;
    return ERROR_SUCCESS;
}

// Copies a name into a caller's buffer of *length characters (with room for the zero).
LSTATUS CopyName(const std::string& name, LPSTR buffer, LPDWORD length)
{
    if (!buffer || !length)
        return Status(ERROR_INVALID_PARAMETER);
    // The name "Run" needs *length to be at least 4 and sets it to 3. When the buffer is too
    // small, *length is left as it was, so unlike CopyData this does not tell the caller the size
    // needed.
    if (name.size() + 1 > *length)
        return Status(ERROR_MORE_DATA);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The rights a handle receives: MAXIMUM_ALLOWED gives all the hive allows.
REGSAM GrantedRights(REGSAM desired, const HiveFile& hive)
{
    // MAXIMUM_ALLOWED overrides the other bits asked for. On a hive that is not writable it falls
    // back to KEY_READ, which holds none of WriteRights, so such an open is not refused by the
    // write check.
    if (desired & MAXIMUM_ALLOWED)
        return hive.Writable() ? KEY_ALL_ACCESS : KEY_READ;
    return desired;
}

// Last step of opening an ordinary key: settles the rights, then adds the location to the handle
// table. The caller must already have checked that the key exists; *result is written only on
// success.
LSTATUS OpenHandle(KeyLocation location, REGSAM desired, PHKEY result)
{
    const REGSAM granted = GrantedRights(desired, *location.Hive);
    // Write access to a key of a hive this process cannot write is refused at once, as for a
    // machine-wide key opened for writing without administrator rights.
    if (granted & WriteRights)
        if (const LSTATUS status = location.Hive->CheckWritable(); status != ERROR_SUCCESS)
            return status;
    location.Access = granted;
    // The location may have been copied from a predefined key. Left set, the flag would make
    // Resolve report this key as existing even after its deletion.
    location.Predefined = false;
    *result = RegistryHandles::Instance().Add(std::move(location));
    return ERROR_SUCCESS;
}
} // namespace

// Checks the base key and the path inside one Read, then hands out a new handle. No right is
// needed on hKey itself; the new handle's rights come from samDesired.
LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return Status(ERROR_INVALID_PARAMETER);
    *phkResult = nullptr;
    KeyLocation base;
    if (const LSTATUS status = Locate(hKey, 0, base); status != ERROR_SUCCESS)
        return status;
    std::vector<std::string> names;
    if (const LSTATUS status = SplitPath(lpSubKey, names); status != ERROR_SUCCESS)
        return status;
    // The base is kept beside the target because the callback tests both. Opening "App" below
    // HKEY_CLASSES_ROOT gives the target path Software, Classes, App.
    KeyLocation target = base;
    target.Path.insert(target.Path.end(), names.begin(), names.end());
    const LSTATUS status = base.Hive->Read([&](const RegistryKey& root) -> LSTATUS {
        // Tested first to tell a deleted base key (ERROR_KEY_DELETED) from a path that does not
        // exist below a live one (ERROR_FILE_NOT_FOUND).
        if (!Resolve(root, base))
            return Status(ERROR_KEY_DELETED);
        if (names.empty())
            return ERROR_SUCCESS;
        return root.Find(target.Path) ? ERROR_SUCCESS : Status(ERROR_FILE_NOT_FOUND);
    });
    if (status != ERROR_SUCCESS)
        return status;
    // The flag survives only when no name was added. OpenHandle would clear it, and a reopened
    // HKEY_CLASSES_ROOT would then count as deleted while "Software\Classes" is not in the hive.
    target.Predefined = base.Predefined && names.empty();
    if (target.Predefined)
    {
        // A predefined key opened again names the same root, which always exists.
        target.Access = GrantedRights(samDesired, *target.Hive);
        if (target.Access & WriteRights)
            if (const LSTATUS refused = target.Hive->CheckWritable(); refused != ERROR_SUCCESS)
                return refused;
        *phkResult = RegistryHandles::Instance().Add(std::move(target));
        return ERROR_SUCCESS;
    }
    return OpenHandle(std::move(target), samDesired, phkResult);
}

// Looks for the key with a Read and turns to Modify only when it is missing, so opening an
// existing key also works on a hive that cannot be written, as long as samDesired asks for no
// write right.
LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD dwOptions,
                       REGSAM samDesired, const SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, PHKEY phkResult,
                       LPDWORD lpdwDisposition)
{
    // The result is nulled before anything else can fail, so the caller never finds a stale handle
    // in it after an error.
    if (!phkResult)
        return Status(ERROR_INVALID_PARAMETER);
    *phkResult = nullptr;
    if (dwOptions & REG_OPTION_VOLATILE)
        return Status(ERROR_NOT_SUPPORTED);
    // Without a sub-key there is nothing to create, so this is a plain reopening of hKey.
    if (!lpSubKey || !*lpSubKey)
    {
        if (lpdwDisposition)
            *lpdwDisposition = REG_OPENED_EXISTING_KEY;
        return RegOpenKeyEx(hKey, lpSubKey, 0, samDesired, phkResult);
    }
    KeyLocation base;
    if (const LSTATUS status = Locate(hKey, 0, base); status != ERROR_SUCCESS)
        return status;
    std::vector<std::string> names;
    if (const LSTATUS status = SplitPath(lpSubKey, names); status != ERROR_SUCCESS)
        return status;
    KeyLocation target = base;
    target.Path.insert(target.Path.end(), names.begin(), names.end());
    target.Predefined = false;
    // The limit applies to the path from the hive's root: below HKEY_CLASSES_ROOT, Software and
    // Classes already use two levels.
    if (target.Path.size() > MaxKeyDepth)
        return Status(ERROR_INVALID_PARAMETER);

    // An existing key is only opened: that needs no write to the hive.
    bool exists = false;
    LSTATUS status = base.Hive->Read([&](const RegistryKey& root) -> LSTATUS {
        if (!Resolve(root, base))
            return Status(ERROR_KEY_DELETED);
        exists = root.Find(target.Path) != nullptr;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    if (!exists)
    {
        // The right to create is asked of the parent handle, and only once a key is really
        // missing.
        if (!(base.Access & KEY_CREATE_SUB_KEY))
            return Status(ERROR_ACCESS_DENIED);
        if (const LSTATUS refused = base.Hive->CheckWritable(); refused != ERROR_SUCCESS)
            return refused;
        status = base.Hive->Modify([&](RegistryKey& root, bool& changed) -> LSTATUS {
            RegistryKey* key = ResolveForWrite(root, base);
            if (!key)
                return Status(ERROR_KEY_DELETED);
            // The path is walked again from the base, since another process may have created some
            // of it after the Read. Each name is entered whether it is old or new, and changed
            // becomes true once at least one was created.
            for (const auto& name : names)
            {
                bool created = false;
                key = &key->CreateSubKey(name, &created);
                changed = changed || created;
            }
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS)
            return status;
        disposition = REG_CREATED_NEW_KEY;
    }
    status = OpenHandle(std::move(target), samDesired, phkResult);
    if (status == ERROR_SUCCESS && lpdwDisposition)
        *lpdwDisposition = disposition;
    return status;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    // Predefined keys are not in the handle table, so Remove would report them as invalid. Handles
    // got by reopening one are in the table and need closing like the rest.
    if (RegistryHandles::IsPredefined(hKey))
        return ERROR_SUCCESS;
    return RegistryHandles::Instance().Remove(hKey) ? ERROR_SUCCESS : Status(ERROR_INVALID_HANDLE);
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData)
{
    // Refused before the hive is read, so that not even *lpType is written for a call that cannot
    // succeed.
    if (lpData && !lpcbData)
        return Status(ERROR_INVALID_PARAMETER);
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, KEY_QUERY_VALUE, location); status != ERROR_SUCCESS)
        return status;
    const std::string_view name = lpValueName ? lpValueName : "";
    return location.Hive->Read([&](const RegistryKey& root) -> LSTATUS {
        const RegistryKey* key = Resolve(root, location);
        if (!key)
            return Status(ERROR_KEY_DELETED);
        const RegistryValue* value = key->FindValue(name);
        if (!value)
            return Status(ERROR_FILE_NOT_FOUND);
        // Set before the data is copied, so the caller learns the type even when the result is
        // ERROR_MORE_DATA.
        if (lpType)
            *lpType = value->Type;
        return CopyData(value->Data, lpData, lpcbData);
    });
}

LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    // A null pointer with a size of 0 is allowed and stores a value without data.
    if (!lpData && cbData)
        return Status(ERROR_INVALID_PARAMETER);
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, KEY_SET_VALUE, location); status != ERROR_SUCCESS)
        return status;
    const std::string_view name = lpValueName ? lpValueName : "";
    if (name.size() > MaxValueNameLength || cbData > MaxValueDataSize)
        return Status(ERROR_INVALID_PARAMETER);
    // Copied only after the size limit was checked. The callback moves this vector into the key,
    // so it can serve a single run.
    std::vector<BYTE> data(lpData, lpData + cbData);
    return location.Hive->Modify([&](RegistryKey& root, bool& changed) -> LSTATUS {
        RegistryKey* key = ResolveForWrite(root, location);
        if (!key)
            return Status(ERROR_KEY_DELETED);
        // Through a predefined key, ResolveForWrite has created the missing path by now, so the
        // first value can be stored in an empty hive. Storing counts as a change even when the
        // value already held the same data.
        key->SetValue(name, dwType, std::move(data));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName)
{
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, KEY_SET_VALUE, location); status != ERROR_SUCCESS)
        return status;
    const std::string_view name = lpValueName ? lpValueName : "";
    return location.Hive->Modify([&](RegistryKey& root, bool& changed) -> LSTATUS {
        // Uses Find rather than ResolveForWrite, as a deletion has no reason to create the path of
        // a predefined key. When that path is missing the key merely has no values, hence
        // ERROR_FILE_NOT_FOUND.
        RegistryKey* key = root.Find(location.Path);
        if (!key)
            return Status(location.Predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED);
        if (!key->RemoveValue(name))
            return Status(ERROR_FILE_NOT_FOUND);
        changed = true;
        return ERROR_SUCCESS;
    });
}

namespace
{
// Deletes the key at `lpSubKey` below hKey (hKey's own key when empty); with `wholeTree` its
// sub-keys go with it, otherwise a key that has sub-keys is refused.
LSTATUS DeleteKey(HKEY hKey, LPCSTR lpSubKey, bool wholeTree)
{
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, 0, location); status != ERROR_SUCCESS)
        return status;
    std::vector<std::string> names;
    if (const LSTATUS status = SplitPath(lpSubKey, names); status != ERROR_SUCCESS)
        return status;
    if (names.empty() && location.Predefined)
        return Status(ERROR_ACCESS_DENIED); // a hive's root cannot be deleted
    std::vector<std::string> path = location.Path;
    path.insert(path.end(), names.begin(), names.end());
    // The callback takes the last name off the path, which needs at least one name to be there.
    if (path.empty())
        return Status(ERROR_ACCESS_DENIED);
    return location.Hive->Modify([&](RegistryKey& root, bool& changed) -> LSTATUS {
        // A handle whose own key is gone gives ERROR_KEY_DELETED; a missing key below a live one
        // gives ERROR_FILE_NOT_FOUND further down.
        if (!Resolve(root, location))
            return Status(ERROR_KEY_DELETED);
        // A key is removed through its parent. For "Software\App\Old" the last name is Old and the
        // shortened path finds Software\App. The name is copied because pop_back destroys the
        // original, and since the path is altered the callback can run only once.
        const std::string last = path.back();
        path.pop_back();
        RegistryKey* parent = root.Find(path);
        RegistryKey* key = parent ? parent->FindSubKey(last) : nullptr;
        if (!key)
            return Status(ERROR_FILE_NOT_FOUND);
        if (!wholeTree && key->SubKeyCount() > 0)
            return Status(ERROR_ACCESS_DENIED);
        // The key pointer must not be used after this. Other open handles to the key stay in the
        // table, but calls that look it up report it as deleted unless a key is created at the
        // same path again.
        parent->RemoveSubKey(last);
        changed = true;
        return ERROR_SUCCESS;
    });
}
} // namespace

LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey)
{
    return DeleteKey(hKey, lpSubKey, false);
}

LSTATUS RegDeleteTree(HKEY hKey, LPCSTR lpSubKey)
{
    if (lpSubKey && *lpSubKey)
        return DeleteKey(hKey, lpSubKey, true);
    // Without a sub-key the key itself stays and loses everything it holds.
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, 0, location); status != ERROR_SUCCESS)
        return status;
    return location.Hive->Modify([&](RegistryKey& root, bool& changed) -> LSTATUS {
        RegistryKey* key = root.Find(location.Path);
        // A predefined key whose path is not in the hive is already empty, so there is nothing to
        // do and the call succeeds.
        if (!key)
            return location.Predefined ? ERROR_SUCCESS : Status(ERROR_KEY_DELETED);
        // Worked out before Clear, after which both tests would find nothing. Emptying an empty
        // key is no change.
        changed = key->SubKeyCount() > 0 || !key->Values().empty();
        key->Clear();
        return ERROR_SUCCESS;
    });
}

// Callers count dwIndex up from 0 until ERROR_NO_MORE_ITEMS. The tree is consulted anew at each
// call, so deleting a sub-key moves the later ones down by one; delete from the highest index, or
// keep asking for index 0.
LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD /*lpReserved*/, LPSTR lpClass,
                     LPDWORD lpcchClass, FILETIME* lpftLastWriteTime)
{
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, KEY_ENUMERATE_SUB_KEYS, location); status != ERROR_SUCCESS)
        return status;
    return location.Hive->Read([&](const RegistryKey& root) -> LSTATUS {
        const RegistryKey* key = Resolve(root, location);
        if (!key)
            return Status(ERROR_KEY_DELETED);
        if (dwIndex >= key->SubKeyCount())
            return Status(ERROR_NO_MORE_ITEMS);
        // The name comes first: if it does not fit, the class and time outputs are left untouched.
        if (const LSTATUS status = CopyName(key->SubKeyAt(dwIndex).Name(), lpName, lpcchName); status != ERROR_SUCCESS)
            return status;
        if (lpClass && lpcchClass && *lpcchClass > 0)
            *lpClass = '\0';
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = FILETIME{};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD /*lpReserved*/,
                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData && !lpcbData)
        return Status(ERROR_INVALID_PARAMETER);
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, KEY_QUERY_VALUE, location); status != ERROR_SUCCESS)
        return status;
    return location.Hive->Read([&](const RegistryKey& root) -> LSTATUS {
        const RegistryKey* key = Resolve(root, location);
        if (!key)
            return Status(ERROR_KEY_DELETED);
        if (dwIndex >= key->Values().size())
            return Status(ERROR_NO_MORE_ITEMS);
        const RegistryValue& value = key->Values()[dwIndex];
        // On success this replaces the buffer size with the name's length. If the data then fails
        // with ERROR_MORE_DATA, the size must be set again before a retry: a buffer of 64 that
        // received "Path" now says 4, too small for the 5 characters needed.
        if (const LSTATUS status = CopyName(value.Name, lpValueName, lpcchValueName); status != ERROR_SUCCESS)
            return status;
        if (lpType)
            *lpType = value.Type;
        return CopyData(value.Data, lpData, lpcbData);
    });
}

// Every output is optional. KEY_QUERY_VALUE is enough, even for the figures about sub-keys.
LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD /*lpReserved*/, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                        FILETIME* lpftLastWriteTime)
{
    KeyLocation location;
    if (const LSTATUS status = Locate(hKey, KEY_QUERY_VALUE, location); status != ERROR_SUCCESS)
        return status;
    return location.Hive->Read([&](const RegistryKey& root) -> LSTATUS {
        const RegistryKey* key = Resolve(root, location);
        if (!key)
            return Status(ERROR_KEY_DELETED);
        // Lengths are in bytes and leave out the terminating zero. With sub-keys "App" and
        // "Settings" the longest is 8, so a buffer for RegEnumKeyEx needs 9. A key without
        // sub-keys or values gives 0.
        DWORD maxSubKey = 0;
        for (std::size_t i = 0; i < key->SubKeyCount(); ++i)
            maxSubKey = std::max(maxSubKey, static_cast<DWORD>(key->SubKeyAt(i).Name().size()));
        DWORD maxName = 0;
        DWORD maxData = 0;
        for (const auto& value : key->Values())
        {
            maxName = std::max(maxName, static_cast<DWORD>(value.Name.size()));
            // The raw data size, usable as a buffer size for RegEnumValue without adding anything.
            maxData = std::max(maxData, static_cast<DWORD>(value.Data.size()));
        }
        if (lpClass && lpcchClass && *lpcchClass > 0)
            *lpClass = '\0';
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpcSubKeys)
            *lpcSubKeys = static_cast<DWORD>(key->SubKeyCount());
        if (lpcbMaxSubKeyLen)
            *lpcbMaxSubKeyLen = maxSubKey;
        if (lpcbMaxClassLen)
            *lpcbMaxClassLen = 0;
        if (lpcValues)
            *lpcValues = static_cast<DWORD>(key->Values().size());
        if (lpcbMaxValueNameLen)
            *lpcbMaxValueNameLen = maxName;
        if (lpcbMaxValueLen)
            *lpcbMaxValueLen = maxData;
        if (lpcbSecurityDescriptor)
            *lpcbSecurityDescriptor = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = FILETIME{};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegFlushKey(HKEY hKey)
{
    KeyLocation location;
    return Locate(hKey, 0, location);
}

namespace registry
{
// An invalid or closed handle also gives an empty string, here and in the two functions below, so
// an empty answer does not prove that the handle is good. No access right is needed to ask.
std::string HiveReadProblem(HKEY hKey)
{
    KeyLocation location;
    return Locate(hKey, 0, location) == ERROR_SUCCESS ? location.Hive->ReadProblem() : std::string();
}

std::string HiveWriteProblem(HKEY hKey)
{
    KeyLocation location;
    return Locate(hKey, 0, location) == ERROR_SUCCESS ? location.Hive->WriteProblem() : std::string();
}

std::string HiveSetAside(HKEY hKey)
{
    KeyLocation location;
    return Locate(hKey, 0, location) == ERROR_SUCCESS ? location.Hive->SetAside() : std::string();
}
} // namespace registry
