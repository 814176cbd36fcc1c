#pragma once
// The registry: a tree of named keys holding typed values, in hives that live in text files.
// HKEY_LOCAL_MACHINE is the machine hive (SystemPaths::MachineHiveFile()), HKEY_CURRENT_USER the
// user's hive (SystemPaths::UserHiveFile()), and HKEY_CLASSES_ROOT the machine hive's key
// "Software\Classes". Key and value names are UTF-8 and compared without regard to ASCII case;
// they keep the case they were created with. Sub-key paths separate names with a backslash.
//
// Every call reads or updates the hive file itself, so several processes share one hive: writes
// are atomic and serialised by a lock beside the hive, and an open key handle names a key by its
// path, so it sees what other processes changed. All functions return Win32 error codes.

#include "win/AccessRights.h"
#include "win/WinTypes.h"

#include <string>

using LSTATUS = LONG;
using REGSAM = DWORD;

// Predefined keys.
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));

// Key access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = (STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) &
                            ~SYNCHRONIZE;
constexpr REGSAM KEY_WRITE = (STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = (STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                                   KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &
                                  ~SYNCHRONIZE;
static_assert(KEY_READ == 0x20019 && KEY_WRITE == 0x20006 && KEY_ALL_ACCESS == 0xF003F);

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;
constexpr DWORD REG_QWORD_LITTLE_ENDIAN = 11;

// Key creation.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key below hKey (an empty or null path opens hKey itself again).
LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);

// Opens a key below hKey, creating every missing key of the path first. Keys are always kept in
// the hive file; REG_OPTION_VOLATILE is refused with ERROR_NOT_SUPPORTED.
LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                       const SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);

LSTATUS RegCloseKey(HKEY hKey);

// Reads a value's type and data. With lpData null only the type and the size are returned; a
// buffer that is too small gives ERROR_MORE_DATA and the size needed in *lpcbData.
LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData);

// Stores a value; the data is kept byte for byte as given.
LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName);

// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED when it has some).
LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);

// Deletes a key with everything below it; with a null path, empties hKey itself.
LSTATUS RegDeleteTree(HKEY hKey, LPCSTR lpSubKey);

// Sub-keys are enumerated in name order; lpcchName holds the buffer size in characters including
// the terminating zero and receives the name's length without it.
LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                     LPDWORD lpcchClass, FILETIME* lpftLastWriteTime);

// Values are enumerated in the order they were first stored.
LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

// Counts and longest lengths of a key's sub-keys and values. Keys have no class text, security
// descriptor or write time here: those come back empty or zero.
LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                        FILETIME* lpftLastWriteTime);

// Every write already reaches the hive file before it returns; this only checks the handle.
LSTATUS RegFlushKey(HKEY hKey);

namespace registry
{
// Not of the Windows registry: what keeps the hive of a key (open or predefined) from being used,
// in words for the user that name the hive's file and give the system's reason ("Cannot write
// file \"/home/me/.config/qel/user.hive\". No space left on device").
// HiveReadProblem: why the hive cannot be read now (every call on it fails while that lasts);
// empty when it can be read or does not exist yet.
std::string HiveReadProblem(HKEY hKey);
// HiveWriteProblem: why the last write of the hive failed; empty when none failed since the last
// one that succeeded.
std::string HiveWriteProblem(HKEY hKey);
// HiveSetAside: the last time this process found the hive damaged, moved it aside and started it
// empty, naming the hive, the damage and the file it was moved to; empty when it never did.
std::string HiveSetAside(HKEY hKey);
} // namespace registry
