#pragma once
// Values and records that the shell namespace interfaces exchange: display-name kinds, the
// returned-name record STRRET, enumeration flags and the attribute mask type.

#include "com/Guid.h"
#include "win/ShellItemIds.h"
#include "win/WinTypes.h"

// Item-ID lists relative to a folder (one or more items) and single child items.
using PIDLIST_RELATIVE = ITEMIDLIST*;
using PCUIDLIST_RELATIVE = const ITEMIDLIST*;
using PITEMID_CHILD = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;
using PCUITEMID_CHILD_ARRAY = const PCUITEMID_CHILD*;

using SFGAOF = ULONG;

// Kinds of display name (GetDisplayNameOf).
using SHGDNF = DWORD;
constexpr SHGDNF SHGDN_NORMAL = 0x0000;     // the item's own name
constexpr SHGDNF SHGDN_FORPARSING = 0x8000; // the full path, which ParseDisplayName reads back

// What EnumObjects lists.
using SHCONTF = DWORD;
constexpr SHCONTF SHCONTF_INIT_ON_FIRST_NEXT = 0x0100;
constexpr SHCONTF SHCONTF_FOLDERS = 0x0020;
constexpr SHCONTF SHCONTF_NONFOLDERS = 0x0040;
constexpr SHCONTF SHCONTF_INCLUDEHIDDEN = 0x0080; // names beginning with a dot

// A name handed back by the shell, in one of three forms.
constexpr UINT STRRET_WSTR = 0x0000;   // pOleStr: text in the task allocator's memory (SHGetMalloc),
                                       // which the receiver frees with that allocator
constexpr UINT STRRET_OFFSET = 0x0001; // uOffset: a zero-terminated text at this byte offset in the item
constexpr UINT STRRET_CSTR = 0x0002;   // cStr: the text itself

struct STRRET
{
    UINT uType = STRRET_CSTR;
    union
    {
        LPOLESTR pOleStr = nullptr;
        UINT uOffset;
        char cStr[MAX_PATH];
    };
};

// Bind contexts are accepted where the platform takes them and always passed as null.
struct IBindCtx;
