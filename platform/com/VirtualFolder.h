#pragma once
// The virtual folders of the namespace (win/ShellItemIds.h, ShellVirtual): My Computer lists the
// mounted file systems as drives (pseudo file systems such as proc, sysfs and cgroup left out);
// Network, Control Panel and Recycle Bin list nothing. A drive's parsing name is its mount point,
// and it binds to that file-system folder. The desktop names, parses and binds the folders
// themselves (VirtualFolders below).

#include "com/ComObject.h"
#include "com/ShellFolder.h"

#include <string>
#include <vector>

namespace com
{
class VirtualFolder : public ComObjectRoot, public IShellFolder
{
public:
    using Interfaces = InterfaceList<IShellFolder>;

    explicit VirtualFolder(char kind);

    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                               PIDLIST_RELATIVE* ppidl, ULONG* pdwAttributes) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenumIDList) override;
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx* pbc, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override;
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override;
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override;

private:
    char FKind;
};

namespace VirtualFolders
{
// The mount points My Computer lists, "/" first.
std::vector<std::string> Drives();
// The name ("My Computer") and the parsing name ("::{20D04FE0-...}") of a virtual folder kind;
// empty for another kind.
std::string NameOf(char kind);
std::string ParsingNameOf(char kind);
// The kind a parsing name reads back, or 0.
char KindOfParsingName(const std::string& text);
// Byte order of two lists (for lists the names cannot compare): -1, 0 or 1.
int CompareBytes(LPCITEMIDLIST first, LPCITEMIDLIST second);
// A name handed back in the task allocator's memory.
HRESULT ReturnName(const std::string& text, STRRET* pName);
} // namespace VirtualFolders
} // namespace com
