#pragma once
// The shell's pictures: the system image list behind the icon indexes SHGetFileInfo gives (five
// kinds: file, folder, open folder, program, drive, painted here at 16 and 32 pixels), and the
// system library "shell32.dll" with the one icon resource the program loads from it: 255, a folder
// with an arrow up (the "level up" picture). Icons are made with CreateIcon; the receiver frees
// them with DestroyIcon.

#include "win/Cursors.h"
#include "win/VersionInfo.h"
#include "win/WinTypes.h"
#include "win/WindowTypes.h"

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

// The handles SHGetFileInfo returns for SHGFI_SYSICONINDEX: the small (16) and large (32) list.
HIMAGELIST SystemImageList(bool large);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// A new icon of image i (ILD_NORMAL); null with ERROR_INVALID_PARAMETER for another list or index.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;

// Only the system library "shell32.dll" (any case, with or without its folder) is known; other
// names fail with ERROR_MOD_NOT_FOUND. Program modules are loaded by the component layer.
HMODULE LoadLibrary(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
// Icon 255 of "shell32.dll" at cx x cy (16 x 16 for 0); null with
// ERROR_RESOURCE_TYPE_NOT_FOUND for anything else.
HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
