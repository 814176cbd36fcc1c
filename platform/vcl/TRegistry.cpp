/*
 * Wraps the registry calls around one owned key handle and its path. Each path is first split into
 * relative or absolute, GetBaseKey then picks the handle it starts from, and opening a key hands
 * the new handle to ChangeKey, which closes the old one. Typed reads and writes go through GetData
 * and PutData, which raise ERegistryException on failure, while the key functions and queries
 * report failure by their result. A key must be open before values are used, since those calls
 * pass the current key and do not fall back to the root.
 */
#include "vcl/TRegistry.h"

#include "vcl/ERegistryException.h"
#include "vcl/TStrings.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// Numbers are stored in the registry in little-endian order, as this machine holds them.
static_assert(std::endian::native == std::endian::little);

namespace
{
const char* const SInvalidRegType = "Invalid data type for '%s'";
const char* const SRegGetDataFailed = "Failed to get data for '%s'";
const char* const SRegSetDataFailed = "Failed to set data for '%s'";

// The pattern must contain %s: without it find returns npos and replace throws std::out_of_range
// instead.
[[noreturn]] void RaiseRegistryError(const char* pattern, const String& name)
{
    String message = pattern;
    message.replace(message.find("%s"), 2, name);
    throw ERegistryException(message);
}

[[noreturn]] void ReadError(const String& name)
{
    RaiseRegistryError(SInvalidRegType, name);
}

// An empty path counts as relative and so names the base key itself.
bool IsRelative(const String& key)
{
    return key.empty() || key.front() != '\\';
}

// Types without a counterpart, such as REG_MULTI_SZ, become rdUnknown, which is also what a
// missing value reports.
TRegDataType DataTypeToRegData(DWORD type)
{
    switch (type)
    {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

DWORD RegDataToDataType(TRegDataType value)
{
    switch (value)
    {
    case rdString:
        return REG_SZ;
    case rdExpandString:
        return REG_EXPAND_SZ;
    case rdInteger:
        return REG_DWORD;
    case rdBinary:
        return REG_BINARY;
    default:
        return REG_NONE;
    }
}
} // namespace

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(REGSAM access) : FRootKey(HKEY_CURRENT_USER), FAccess(access) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(HKEY value)
{
    // Setting the same root again keeps the current key open.
    if (FRootKey == value)
        return;
    FRootKey = value;
    CloseKey();
}

// Takes ownership of the handle: CloseKey or the destructor closes it later. The old key is closed
// first because CloseKey also clears the path.
void TRegistry::ChangeKey(HKEY value, const String& path)
{
    CloseKey();
    FCurrentKey = value;
    FCurrentPath = path;
}

// A relative path starts at the current key if one is open; everything else starts at the root.
HKEY TRegistry::GetBaseKey(bool relative) const
{
    return FCurrentKey == nullptr || !relative ? FRootKey : FCurrentKey;
}

void TRegistry::CloseKey()
{
    // Clearing the handle after closing makes a second call do nothing, so the destructor may
    // follow an explicit CloseKey.
    if (FCurrentKey)
    {
        RegCloseKey(FCurrentKey);
        FCurrentKey = nullptr;
        FCurrentPath.clear();
    }
}

// The new key is opened while the old one is still open, since a relative path needs the old
// handle. On failure the current key and its path stay as they were.
bool TRegistry::OpenKey(const String& key, bool canCreate)
{
    String s = key;
    const bool relative = IsRelative(s);
    if (!relative)
        s.erase(0, 1);
    HKEY tempKey = nullptr;
    LSTATUS status;
    // An empty path is opened even with canCreate, as there is no name to create.
    if (!canCreate || s.empty())
        status = RegOpenKeyEx(GetBaseKey(relative), s.c_str(), 0, FAccess, &tempKey);
    else
    {
        DWORD disposition = 0;
        status = RegCreateKeyEx(GetBaseKey(relative), s.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess, nullptr,
                                &tempKey, &disposition);
    }
    if (status != ERROR_SUCCESS)
        return false;
    // With "Software" current, "App" gives the path "Software\App", while "\Other" gives just
    // "Other". This must come before ChangeKey, which clears FCurrentPath.
    if (FCurrentKey && relative)
        s = FCurrentPath + "\\" + s;
    ChangeKey(tempKey, s);
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key)
{
    String s = key;
    const bool relative = IsRelative(s);
    if (!relative)
        s.erase(0, 1);
    // The widest reading access first, then less for keys that grant only part of it.
    for (REGSAM access : {KEY_READ, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, KEY_QUERY_VALUE})
    {
        HKEY tempKey = nullptr;
        if (RegOpenKeyEx(GetBaseKey(relative), s.c_str(), 0, access, &tempKey) == ERROR_SUCCESS)
        {
            // The narrower mask stays in force for later OpenKey and GetKey calls on this object;
            // if no attempt succeeds, FAccess is unchanged.
            FAccess = access;
            if (FCurrentKey && relative)
                s = FCurrentPath + "\\" + s;
            ChangeKey(tempKey, s);
            return true;
        }
    }
    return false;
}

// The caller owns the returned handle and must close it; the current key is not touched.
HKEY TRegistry::GetKey(const String& key)
{
    String s = key;
    const bool relative = IsRelative(s);
    if (!relative)
        s.erase(0, 1);
    HKEY result = nullptr;
    if (RegOpenKeyEx(GetBaseKey(relative), s.c_str(), 0, FAccess, &result) != ERROR_SUCCESS)
        return nullptr;
    return result;
}

// FAccess is swapped for a reading mask while GetKey runs, so a key that refuses writing is still
// found. A key that refuses this reading access gives false as well.
bool TRegistry::KeyExists(const String& key)
{
    const REGSAM oldAccess = FAccess;
    FAccess = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    HKEY tempKey = GetKey(key);
    FAccess = oldAccess;
    if (tempKey)
        RegCloseKey(tempKey);
    return tempKey != nullptr;
}

bool TRegistry::GetDataInfo(const String& valueName, TRegDataInfo& value)
{
    DWORD dataType = REG_NONE;
    DWORD dataSize = 0;
    value = TRegDataInfo{};
    // With a null data pointer the call returns only type and size, so no buffer is needed. On
    // failure the caller is left with rdUnknown and size 0.
    if (RegQueryValueEx(FCurrentKey, valueName.c_str(), nullptr, &dataType, nullptr, &dataSize) != ERROR_SUCCESS)
        return false;
    value.RegData = DataTypeToRegData(dataType);
    value.DataSize = static_cast<int>(dataSize);
    return true;
}

bool TRegistry::ValueExists(const String& name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info);
}

int TRegistry::GetDataSize(const String& valueName)
{
    TRegDataInfo info;
    // The size is in bytes and, for text, includes the terminating zero if one was stored.
    return GetDataInfo(valueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const String& valueName)
{
    TRegDataInfo info;
    return GetDataInfo(valueName, info) ? info.RegData : rdUnknown;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& value)
{
    value = TRegKeyInfo{};
    DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueLen = 0, maxDataLen = 0;
    if (RegQueryInfoKey(FCurrentKey, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr, &values, &maxValueLen,
                        &maxDataLen, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    value.NumSubKeys = static_cast<int>(subKeys);
    value.MaxSubKeyLen = static_cast<int>(maxSubKeyLen);
    value.NumValues = static_cast<int>(values);
    value.MaxValueLen = static_cast<int>(maxValueLen);
    value.MaxDataLen = static_cast<int>(maxDataLen);
    return true;
}

bool TRegistry::HasSubKeys()
{
    TRegKeyInfo info;
    return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* strings)
{
    strings->BeginUpdate();
    // The list is cleared before the query, so a key that cannot be queried leaves it empty and
    // not with old names.
    strings->Clear();
    TRegKeyInfo info;
    if (GetKeyInfo(info))
    {
        // The reported maximum does not count the terminating zero, hence the extra character.
        std::vector<char> name(static_cast<std::size_t>(info.MaxSubKeyLen) + 1);
        for (int i = 0; i < info.NumSubKeys; ++i)
        {
            // The call overwrites length with the size of the name it found, so the full capacity
            // has to be set again for each key.
            DWORD length = static_cast<DWORD>(name.size());
            // Another process may remove keys meanwhile: the list ends where the key does.
            if (RegEnumKeyEx(FCurrentKey, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr,
                             nullptr) != ERROR_SUCCESS)
                break;
            strings->Add(String(name.data(), length));
        }
    }
    strings->EndUpdate();
}

void TRegistry::GetValueNames(TStrings* strings)
{
    strings->BeginUpdate();
    strings->Clear();
    TRegKeyInfo info;
    if (GetKeyInfo(info))
    {
        // MaxValueLen is the longest value name, again without its terminating zero; the size of
        // the data is MaxDataLen.
        std::vector<char> name(static_cast<std::size_t>(info.MaxValueLen) + 1);
        for (int i = 0; i < info.NumValues; ++i)
        {
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumValue(FCurrentKey, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr,
                             nullptr) != ERROR_SUCCESS)
                break;
            // The key's default value, when set, appears here as an empty name.
            strings->Add(String(name.data(), length));
        }
    }
    strings->EndUpdate();
}

// Works by recursion, because RegDeleteKey refuses a key that still has sub-keys. Results of the
// inner calls are not checked: a sub-key that stays makes the final delete of its parent fail, and
// that gives false.
bool TRegistry::DeleteKey(const String& key)
{
    String s = key;
    const bool relative = IsRelative(s);
    if (!relative)
        s.erase(0, 1);
    // The old handle is kept open and put back later. SetCurrentKey is used for the switch because
    // ChangeKey would close it.
    const HKEY oldKey = FCurrentKey;
    const HKEY deleteKey = GetKey(key);
    if (deleteKey)
    {
        // The sub-keys go first, from the last to the first, each with its own sub-keys.
        SetCurrentKey(deleteKey);
        // With deleteKey as the current key, GetKeyInfo counts its sub-keys and the inner
        // DeleteKey calls resolve their bare names below it.
        TRegKeyInfo info;
        if (GetKeyInfo(info) && info.MaxSubKeyLen > 0)
        {
            std::vector<char> name(static_cast<std::size_t>(info.MaxSubKeyLen) + 1);
            // Going down keeps the remaining indexes valid: of sub-keys 0, 1 and 2, deleting 2
            // leaves 0 and 1 in place, while deleting 0 first would shift the others.
            for (int i = info.NumSubKeys - 1; i >= 0; --i)
            {
                DWORD length = static_cast<DWORD>(name.size());
                if (RegEnumKeyEx(deleteKey, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr,
                                 nullptr) == ERROR_SUCCESS)
                    DeleteKey(String(name.data(), length));
            }
        }
        // The old key must be current again before the last line, where a relative path is
        // resolved from it once more.
        SetCurrentKey(oldKey);
        RegCloseKey(deleteKey);
    }
    return RegDeleteKey(GetBaseKey(relative), s.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const String& name)
{
    return RegDeleteValue(FCurrentKey, name.c_str()) == ERROR_SUCCESS;
}

// bufSize is the capacity going in, and the result is the number of bytes stored. A buffer that is
// too small raises like any other failure; checking the type is left to the caller.
int TRegistry::GetData(const String& name, void* buffer, DWORD bufSize, TRegDataType& regData)
{
    DWORD dataType = REG_NONE;
    if (RegQueryValueEx(FCurrentKey, name.c_str(), nullptr, &dataType, static_cast<BYTE*>(buffer), &bufSize) !=
        ERROR_SUCCESS)
        RaiseRegistryError(SRegGetDataFailed, name);
    regData = DataTypeToRegData(dataType);
    return static_cast<int>(bufSize);
}

void TRegistry::PutData(const String& name, const void* buffer, DWORD bufSize, TRegDataType regData)
{
    if (RegSetValueEx(FCurrentKey, name.c_str(), 0, RegDataToDataType(regData), static_cast<const BYTE*>(buffer),
                      bufSize) != ERROR_SUCCESS)
        RaiseRegistryError(SRegSetDataFailed, name);
}

String TRegistry::ReadString(const String& name)
{
    const int length = GetDataSize(name);
    // A missing value and one without data both give an empty string, before any type check.
    if (length <= 0)
        return String();
    std::vector<char> data(static_cast<std::size_t>(length));
    TRegDataType regData = rdUnknown;
    const int read = GetData(name, data.data(), static_cast<DWORD>(length), regData);
    // Expandable text is returned as stored, with names like %PATH% still in it.
    if (regData != rdString && regData != rdExpandString)
        ReadError(name);
    // The text ends at its first zero; a value stored without one ends with its data.
    const std::size_t size = static_cast<std::size_t>(read);
    // The four bytes of "abc" and its zero give three characters; three bytes without a zero give
    // the same text.
    const void* zero = std::memchr(data.data(), 0, size);
    return String(data.data(), zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - data.data()) : size);
}

int TRegistry::ReadInteger(const String& name)
{
    std::int32_t result = 0;
    TRegDataType regData = rdUnknown;
    // The buffer holds four bytes, so a longer value already raises in GetData, before its type is
    // looked at.
    GetData(name, &result, sizeof result, regData);
    if (regData != rdInteger)
        ReadError(name);
    return result;
}

bool TRegistry::ReadBool(const String& name)
{
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const String& name)
{
    double result = 0;
    TRegDataType regData = rdUnknown;
    const int length = GetData(name, &result, sizeof result, regData);
    // The length is checked too, since a shorter binary value would fill only part of the double.
    if (regData != rdBinary || length != static_cast<int>(sizeof result))
        ReadError(name);
    return result;
}

int TRegistry::ReadBinaryData(const String& name, void* buffer, int bufSize)
{
    TRegDataInfo info;
    if (!GetDataInfo(name, info))
        return 0;
    TRegDataType regData = info.RegData;
    // Types that map to rdUnknown are let through as raw bytes. A value larger than the buffer
    // raises the same error as a wrong type, before anything is copied.
    if ((regData != rdBinary && regData != rdUnknown) || info.DataSize > bufSize)
        ReadError(name);
    return GetData(name, buffer, static_cast<DWORD>(info.DataSize), regData);
}

void TRegistry::WriteString(const String& name, const String& value)
{
    // The extra byte stores the terminating zero, so "abc" takes four bytes.
    PutData(name, value.c_str(), static_cast<DWORD>(value.size() + 1), rdString);
}

void TRegistry::WriteExpandString(const String& name, const String& value)
{
    PutData(name, value.c_str(), static_cast<DWORD>(value.size() + 1), rdExpandString);
}

void TRegistry::WriteInteger(const String& name, int value)
{
    const std::int32_t data = value;
    PutData(name, &data, sizeof data, rdInteger);
}

void TRegistry::WriteBool(const String& name, bool value)
{
    // Stored as the number 1 or 0; ReadBool takes any number but 0 as true.
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const String& name, double value)
{
    // The eight bytes of the double are stored as they are in memory, the form ReadFloat expects.
    PutData(name, &value, sizeof value, rdBinary);
}

void TRegistry::WriteBinaryData(const String& name, const void* buffer, int bufSize)
{
    PutData(name, buffer, static_cast<DWORD>(bufSize), rdBinary);
}
