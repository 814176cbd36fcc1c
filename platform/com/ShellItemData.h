#pragma once
// What the shell knows of an item beyond its name (SHGetDataFromIDList): its find record (size,
// times, attributes) or its description id, the kind of object it is.

#include "com/ShellFolder.h"
#include "win/FileTypes.h"

constexpr int SHGDFIL_FINDDATA = 1;
constexpr int SHGDFIL_DESCRIPTIONID = 3;

// Description ids (SHDESCRIPTIONID::dwDescriptionId).
constexpr DWORD SHDID_FS_FILE = 2;
constexpr DWORD SHDID_FS_DIRECTORY = 3;
constexpr DWORD SHDID_FS_OTHER = 4;
constexpr DWORD SHDID_COMPUTER_REMOVABLE = 7;
constexpr DWORD SHDID_COMPUTER_FIXED = 8;
constexpr DWORD SHDID_COMPUTER_NETDRIVE = 9;
constexpr DWORD SHDID_COMPUTER_CDROM = 10;
constexpr DWORD SHDID_COMPUTER_RAMDISK = 11;

struct SHDESCRIPTIONID
{
    DWORD dwDescriptionId = 0;
    GUID clsid{};
};

// Fills pv (cb bytes) for the item pidl of the folder psf:
//  - SHGDFIL_FINDDATA: a WIN32_FIND_DATA with the item's attributes, creation, access and
//    last-write times, its 64-bit size split into high and low words, and its name;
//  - SHGDFIL_DESCRIPTIONID: a SHDESCRIPTIONID: a mount point is a drive of its file system's kind
//    (removable, fixed, network, CD, RAM disk), another folder SHDID_FS_DIRECTORY, a file
//    SHDID_FS_FILE, anything else SHDID_FS_OTHER.
// E_INVALIDARG for a missing argument, a buffer too small or another format; the error of the
// folder or of the file system when the item cannot be read.
HRESULT SHGetDataFromIDList(IShellFolder* psf, PCUITEMID_CHILD pidl, int nFormat, void* pv, int cb);
