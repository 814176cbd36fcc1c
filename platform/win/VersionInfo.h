#pragma once
// Version blocks of this system's own binaries. The build stores a block in the ELF section
// ".qel_version" of a program or shared library (cmake: qel_version_info). The section holds
// text lines: "QELVERSION 1", then "@FileVersion=a.b.c.d", "@ProductVersion=a.b.c.d",
// "@Translation=<4 hex language><4 hex code page>" and one "<key>=<value>" line per string.
// GetFileVersionInfo turns it into a block that VerQueryValue reads:
//   "\"                               -> VS_FIXEDFILEINFO
//   "\VarFileInfo\Translation"        -> array of (WORD language, WORD code page)
//   "\StringFileInfo\<8 hex>\<key>"   -> zero-terminated text; length in characters with the zero
// Path parts compare without regard to letter case. A file without the section has no version
// block: size 0 and ERROR_RESOURCE_TYPE_NOT_FOUND.

#include "win/WinTypes.h"

#include <string>

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VOS__WINDOWS32 = 0x00000004;
constexpr DWORD VFT_APP = 0x00000001;
constexpr DWORD VFT_DLL = 0x00000002;

struct VS_FIXEDFILEINFO
{
    DWORD dwSignature = VS_FFI_SIGNATURE;
    DWORD dwStrucVersion = VS_FFI_STRUCVERSION;
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0x3F;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = VOS__WINDOWS32;
    DWORD dwFileType = VFT_APP;
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};

DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);

// The name of a language ("English (United States)" for 0x0409), cut to the buffer. Returns the
// length of the name copied, without the zero; 0 for a language without a name.
DWORD VerLanguageName(DWORD wLang, LPSTR szLang, DWORD cchLang);

namespace VersionInfo
{
// The raw text of a file's ".qel_version" section; false when the file is no ELF file or has no
// such section.
bool ReadSection(const std::string& fileName, std::string& text);
} // namespace VersionInfo
