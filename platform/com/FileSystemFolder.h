#pragma once
// A folder of the shell namespace: one folder of the file system, named by the path components
// from the root (none for the desktop, "/"). Item-ID lists passed in are relative to it.
// The object never changes after construction, so it may be used from any thread.

#include "com/ComObject.h"
#include "com/ShellFolder.h"
#include "com/ShellItemNames.h"

#include <string>

namespace com
{
class FileSystemFolder : public ComObjectRoot, public IShellFolder
{
public:
    using Interfaces = InterfaceList<IShellFolder>;

    explicit FileSystemFolder(shell::ItemNames names);

    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND hwnd, IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                               PIDLIST_RELATIVE* ppidl, ULONG* pdwAttributes) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND hwnd, SHCONTF grfFlags, IEnumIDList** ppenumIDList) override;
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx* pbc, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM lParam, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2) override;
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut) override;
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName) override;

private:
    // The components of a list relative to this folder appended to the folder's own.
    shell::ItemNames AbsoluteNames(const shell::ItemNames& relative) const;

    shell::ItemNames FNames;
    std::string FPath;
};
} // namespace com
