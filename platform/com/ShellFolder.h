#pragma once
// The shell namespace: folders that list, name, describe and parse their items, and the desktop
// folder at the namespace's root. The namespace is the file system: the desktop is "/", and an
// item-ID list names a path one component per item (win/ShellItemIds.h). Lists that a folder
// hands out are allocated with the task allocator (SHGetMalloc) and freed by the receiver.

#include "com/ShellTypes.h"
#include "com/Unknown.h"

// Hands out item-ID lists one at a time.
struct IEnumIDList : public IUnknown
{
    // The next celt items as new one-item lists relative to the enumerated folder, which the
    // receiver frees. S_OK when all celt were given, S_FALSE when the listing ended first.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumIDList** ppenum) = 0;
};
QEL_DECLARE_IID(IEnumIDList, "{000214F2-0000-0000-C000-000000000046}");
using LPENUMIDLIST = IEnumIDList*;

struct IShellFolder : public IUnknown
{
    // The list, relative to this folder, of an existing object named by a path relative to the
    // folder or by a full path inside it. *pchEaten receives the characters read; on entry
    // *pdwAttributes holds the attributes asked for, on return those of them that are set.
    virtual HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPOLESTR pszDisplayName,
                                                       ULONG* pchEaten, PIDLIST_RELATIVE* ppidl,
                                                       ULONG* pdwAttributes) = 0;
    // An enumerator over the folder's items of the kinds grfFlags names (SHCONTF_...).
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenumIDList) = 0;
    // The folder object of a sub-folder given by a list relative to this folder.
    virtual HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx* pbc, REFIID riid, void** ppv) = 0;
    // The order of two relative lists: the code of the result, read as a signed 16-bit number,
    // is negative, zero or positive. The low 16 bits of lParam name the column; there is only the
    // name column (0).
    virtual HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) = 0;
    // The attributes (SFGAO_...) asked for in *rgfInOut that all cidl items carry.
    virtual HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) = 0;
    // The name of an item: SHGDN_NORMAL its own name, SHGDN_FORPARSING its full path.
    virtual HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) = 0;
};
QEL_DECLARE_IID(IShellFolder, "{000214E6-0000-0000-C000-000000000046}");
using LPSHELLFOLDER = IShellFolder*;

// The desktop folder, the namespace's root "/", with a reference for the caller.
HRESULT SHGetDesktopFolder(IShellFolder** ppshf);
