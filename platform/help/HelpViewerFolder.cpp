/*
 * Asks the dynamic linker which loaded file holds this function and returns that file's folder.
 */
#include "help/HelpViewerFolder.h"

#include "win/LastError.h"

#include <cstring>
#include <dlfcn.h>
#include <string>

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&GetWindowsDirectory), &info) || !info.dli_fname)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::string folder = info.dli_fname;
    const auto slash = folder.rfind('/');
    // "/a.so" keeps its root "/", and a bare "a.so" gives ".".
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    // For "/opt" this reports 5, while a successful copy returns 4.
    if (!lpBuffer || folder.size() + 1 > uSize)
        return static_cast<UINT>(folder.size() + 1);
    std::memcpy(lpBuffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}
