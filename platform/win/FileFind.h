#pragma once
// Listing a folder: FindFirstFile takes a folder and a name mask ("folder/*.*", "folder/*.mem");
// the mask's '*' matches any run of characters and '?' any one character, without regard to
// letter case; "*" and "*.*" match every name. A folder's listing begins with its "." and ".."
// entries when the mask matches them. Names are reported as in the folder; a symbolic link is
// reported with FILE_ATTRIBUTE_REPARSE_POINT plus the kind of its target.

#include "win/FileTypes.h"
#include "win/KernelObject.h"

#include <string>

HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData);
BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

namespace FileFind
{
// Whether a name matches a mask by the rules above.
bool MatchesMask(const std::string& name, const std::string& mask);
} // namespace FileFind
