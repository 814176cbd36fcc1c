/*
 * Creates the desktop as a file system folder with an empty name list, which stands for the root.
 */
#include "com/ShellFolder.h"

#include "com/FileSystemFolder.h"

HRESULT SHGetDesktopFolder(IShellFolder** ppshf)
{
    if (!ppshf)
        return E_INVALIDARG;
    *ppshf = nullptr;
    return ComObject<com::FileSystemFolder>::CreateInstance(IID_IShellFolder, reinterpret_cast<void**>(ppshf),
                                                            com::shell::ItemNames{});
}
