#pragma once
// The class library's registry object: a root key, an access mask and at most one open key, the
// "current key". Key paths are relative to the current key, or to the root key when none is open
// or when they begin with a backslash. Value reads and writes act on the current key and raise
// ERegistryException when the registry refuses them or the value has another type.

#include "vcl/System.h"
#include "win/Registry.h"

#include <cstddef>

class TStrings;

enum TRegDataType
{
    rdUnknown,
    rdString,
    rdExpandString,
    rdInteger,
    rdBinary,
};

struct TRegDataInfo
{
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

struct TRegKeyInfo
{
    int NumSubKeys = 0;
    int MaxSubKeyLen = 0;
    int NumValues = 0;
    int MaxValueLen = 0;
    int MaxDataLen = 0;
};

class TRegistry
{
public:
    // Root HKEY_CURRENT_USER, access KEY_ALL_ACCESS, no key open.
    TRegistry();
    explicit TRegistry(REGSAM access);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    // Changing the root closes the current key.
    void SetRootKey(HKEY value);
    REGSAM Access() const { return FAccess; }
    void SetAccess(REGSAM value) { FAccess = value; }
    HKEY CurrentKey() const { return FCurrentKey; }
    const String& CurrentPath() const { return FCurrentPath; }

    // Makes `key` the current key; with canCreate, missing keys of the path are created.
    bool OpenKey(const String& key, bool canCreate);
    // Opens for reading only, with the widest reading access the key grants; Access changes to it.
    bool OpenKeyReadOnly(const String& key);
    void CloseKey();

    bool KeyExists(const String& key);
    bool ValueExists(const String& name);
    bool HasSubKeys();
    // Deletes a key with all its sub-keys (from the last to the first).
    bool DeleteKey(const String& key);
    bool DeleteValue(const String& name);

    bool GetDataInfo(const String& valueName, TRegDataInfo& value);
    // The size of a value's data, or -1 when it does not exist.
    int GetDataSize(const String& valueName);
    TRegDataType GetDataType(const String& valueName);
    bool GetKeyInfo(TRegKeyInfo& value);
    void GetKeyNames(TStrings* strings);
    void GetValueNames(TStrings* strings);

    String ReadString(const String& name);
    int ReadInteger(const String& name);
    bool ReadBool(const String& name);
    double ReadFloat(const String& name);
    // Reads a binary (or untyped) value into a buffer; returns its size, 0 when it does not exist.
    int ReadBinaryData(const String& name, void* buffer, int bufSize);

    void WriteString(const String& name, const String& value);
    void WriteExpandString(const String& name, const String& value);
    void WriteInteger(const String& name, int value);
    void WriteBool(const String& name, bool value);
    void WriteFloat(const String& name, double value);
    void WriteBinaryData(const String& name, const void* buffer, int bufSize);

protected:
    void ChangeKey(HKEY value, const String& path);
    HKEY GetBaseKey(bool relative) const;
    // Opens `key` with the current access mask; 0 when it cannot be opened.
    HKEY GetKey(const String& key);
    void SetCurrentKey(HKEY value) { FCurrentKey = value; }
    int GetData(const String& name, void* buffer, DWORD bufSize, TRegDataType& regData);
    void PutData(const String& name, const void* buffer, DWORD bufSize, TRegDataType regData);

private:
    HKEY FRootKey;
    HKEY FCurrentKey = nullptr;
    String FCurrentPath;
    REGSAM FAccess;
};
