/*
 * Answers shell folder calls from the real file system. An item-ID list is turned into path
 * components, appended to the folder's own components and joined into a path, which is then
 * queried or listed. Lists for virtual folders such as My Computer have no path, so the methods
 * test for them first and, except when comparing, accept them only in the root folder, whose
 * component list is empty. Failures of the file system come back as Win32-style HRESULTs.
 */
#include "com/FileSystemFolder.h"

#include "com/ShellItemEnumerator.h"
#include "com/VirtualFolder.h"
#include "win/LastError.h"
#include "win/TaskAllocator.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Takes the value as an errno number, which is what std::filesystem reports on POSIX systems.
HRESULT FromErrorCode(const std::error_code& ec)
{
    return HRESULT_FROM_WIN32(Win32ErrorFromErrno(ec.value()));
}

// Whether a folder holds at least one folder (a link to a folder counts).
bool HasSubFolder(const std::string& path)
{
    // An unreadable folder counts as having no sub-folder. Each entry has its own error code
    // below, so one broken link does not end the search.
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code statusError;
        if (it->is_directory(statusError))
            return true;
    }
    return false;
}

// The attributes of those asked for that the object at path carries.
HRESULT AttributesOf(const std::string& path, SFGAOF requested, SFGAOF& attributes)
{
    SHFILEINFO info;
    if (SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES) == 0)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    attributes = info.dwAttributes;
    // Listing the folder is the costly part: only when it is asked for.
    if ((requested & SFGAO_HASSUBFOLDER) && (attributes & SFGAO_FOLDER) && HasSubFolder(path))
        attributes |= SFGAO_HASSUBFOLDER;
    // The shell may report more than was asked for; callers rely on getting a subset of the
    // requested bits.
    attributes &= requested;
    return S_OK;
}

// The kind of a list that is one virtual folder item (My Computer, Network, ...), else 0.
char VirtualFolderKind(LPCITEMIDLIST pidl)
{
    const char kind = ShellVirtual::KindOf(pidl);
    // A drive item is not treated as virtual here, so callers go on to resolve it through its
    // names.
    if (!kind || kind == ShellVirtual::kDrive)
        return 0;
    // An item starts with its own size in bytes, and a size of zero ends the list. If the size
    // found cb bytes further on is not zero, more items follow and the list is not a lone virtual
    // folder.
    USHORT cb = 0, next = 0;
    std::memcpy(&cb, pidl, sizeof cb);
    std::memcpy(&next, reinterpret_cast<const BYTE*>(pidl) + cb, sizeof next);
    return next == 0 ? kind : 0;
}

// Orders component by component; a parent comes before its contents. For {"a"} and {"a","b"} the
// first list runs out, giving -1; for {"a","c"} and {"a","b"} the components "c" and "b" decide,
// giving 1.
int Compare(const com::shell::ItemNames& first, const com::shell::ItemNames& second)
{
    const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    if (a == first.end() && b == second.end())
        return 0;
    if (a == first.end())
        return -1;
    if (b == second.end())
        return 1;
    return a->compare(*b) < 0 ? -1 : 1;
}
} // namespace

namespace com
{
// FPath is built from FNames, not from the moved-from parameter, so FNames must stay declared
// before FPath.
FileSystemFolder::FileSystemFolder(shell::ItemNames names) : FNames(std::move(names)), FPath(shell::PathOf(FNames)) {}

shell::ItemNames FileSystemFolder::AbsoluteNames(const shell::ItemNames& relative) const
{
    shell::ItemNames names = FNames;
    names.insert(names.end(), relative.begin(), relative.end());
    return names;
}

HRESULT FileSystemFolder::ParseDisplayName(HWND, IBindCtx*, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                           PIDLIST_RELATIVE* ppidl, ULONG* pdwAttributes)
{
    if (!ppidl)
        return E_POINTER;
    *ppidl = nullptr;
    if (!pszDisplayName || !*pszDisplayName)
        return E_INVALIDARG;
    const std::string name = pszDisplayName;
    if (const char kind = VirtualFolders::KindOfParsingName(name); kind && FNames.empty())
    {
        *ppidl = ShellVirtual::MakeFolderList(kind);
        if (!*ppidl)
            return E_OUTOFMEMORY;
        if (pchEaten)
            *pchEaten = static_cast<ULONG>(name.size());
        if (pdwAttributes)
            *pdwAttributes &= SFGAO_FOLDER;
        return S_OK;
    }
    // A leading slash makes the name absolute. Otherwise it is joined to this folder: "docs/a" in
    // "/home/u" becomes "/home/u/docs/a". The root's path already ends in a slash, so none is
    // added there.
    const std::string full = name.front() == '/' ? name : (FNames.empty() ? FPath : FPath + "/") + name;
    PIDLIST_ABSOLUTE absolute = nullptr;
    const HRESULT hr = SHParseDisplayName(full.c_str(), nullptr, &absolute, 0, nullptr);
    if (FAILED(hr))
        return hr;
    // The parsed list starts at the root. Once the prefix check passes, this folder's components
    // are dropped: {"home","u","docs","a"} seen from {"home","u"} leaves {"docs","a"}.
    const auto names = shell::NamesOf(absolute);
    TaskAllocator::Instance().Free(absolute);
    // The object must lie inside this folder ("../x" from a sub-folder does not).
    if (!names || names->size() < FNames.size() || !std::equal(FNames.begin(), FNames.end(), names->begin()))
        return E_INVALIDARG;
    *ppidl = shell::ListOf(shell::ItemNames(names->begin() + static_cast<std::ptrdiff_t>(FNames.size()), names->end()));
    if (!*ppidl)
        return E_OUTOFMEMORY;
    if (pchEaten)
        *pchEaten = static_cast<ULONG>(name.size());
    // On input the value is the set of attributes wanted; zero asks for none and saves the query.
    if (pdwAttributes && *pdwAttributes)
    {
        SFGAOF attributes = 0;
        if (FAILED(AttributesOf(shell::PathOf(*names), *pdwAttributes, attributes)))
            attributes = 0; // gone again since it was parsed
        *pdwAttributes = attributes;
    }
    return S_OK;
}

// Collects the matching names up front, so the enumerator works on a snapshot and does not follow
// later changes in the folder.
HRESULT FileSystemFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenumIDList)
{
    if (!ppenumIDList)
        return E_POINTER;
    *ppenumIDList = nullptr;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(FPath, ec), end; it != end; it.increment(ec))
    {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        // Names with a leading dot count as hidden, the Unix convention.
        if (name.front() == '.' && !(grfFlags & SHCONTF_INCLUDEHIDDEN))
            continue;
        std::error_code statusError;
        // Follows links, so a link to a folder is listed as a folder. If the status cannot be
        // read, the entry counts as a non-folder.
        const bool folder = it->is_directory(statusError);
        if (grfFlags & (folder ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS))
            names.push_back(std::move(name));
    }
    if (ec)
        return FromErrorCode(ec);
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return ShellItemEnumerator::Create(std::move(names), ppenumIDList);
}

HRESULT FileSystemFolder::BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx*, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (const char kind = VirtualFolderKind(pidl); kind && FNames.empty())
        return ComObject<VirtualFolder>::CreateInstance(riid, ppv, kind);
    const auto relative = shell::NamesOf(pidl);
    if (!relative || relative->empty())
        return E_INVALIDARG;
    shell::ItemNames names = AbsoluteNames(*relative);
    std::error_code ec;
    const auto status = fs::status(shell::PathOf(names), ec);
    if (ec)
        return FromErrorCode(ec);
    // Only folders can be bound to; a plain file is refused.
    if (!fs::is_directory(status))
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    return ComObject<FileSystemFolder>::CreateInstance(riid, ppv, std::move(names));
}

// The order travels in the low 16 bits of a success code, to be read back as a signed short: -1
// becomes 0x0000FFFF, which still passes SUCCEEDED.
HRESULT FileSystemFolder::CompareIDs(LPARAM, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2)
{
    const auto first = shell::NamesOf(pidl1);
    const auto second = shell::NamesOf(pidl2);
    if ((!first || !second) && pidl1 && pidl2 && (ShellVirtual::KindOf(pidl1) || ShellVirtual::KindOf(pidl2)))
    {
        // A virtual folder is equal only to itself.
        const int order = VirtualFolders::CompareBytes(pidl1, pidl2);
        return MAKE_HRESULT(0, 0, static_cast<USHORT>(static_cast<SHORT>(order)));
    }
    if (!first || !second)
        return E_INVALIDARG;
    return MAKE_HRESULT(0, 0, static_cast<USHORT>(static_cast<SHORT>(Compare(*first, *second))));
}

// Returns the attributes that all the items share. The caller's value is written only at the end,
// so a failure on any item leaves it as it was.
HRESULT FileSystemFolder::GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut)
{
    if (!rgfInOut || cidl == 0 || !apidl)
        return E_INVALIDARG;
    SFGAOF common = *rgfInOut;
    for (UINT i = 0; i < cidl; ++i)
    {
        if (VirtualFolderKind(apidl[i]) && FNames.empty())
        {
            common &= SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
            continue;
        }
        const auto relative = shell::NamesOf(apidl[i]);
        if (!relative)
            return E_INVALIDARG;
        SFGAOF attributes = 0;
        // Asks only for the bits still in common. Once a plain file has removed
        // SFGAO_HASSUBFOLDER, later folders are no longer listed to find it.
        const HRESULT hr = AttributesOf(shell::PathOf(AbsoluteNames(*relative)), common, attributes);
        if (FAILED(hr))
            return hr;
        common &= attributes;
    }
    *rgfInOut = common;
    return S_OK;
}

HRESULT FileSystemFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName)
{
    if (!pName)
        return E_POINTER;
    if (const char kind = VirtualFolderKind(pidl); kind && FNames.empty())
        return VirtualFolders::ReturnName(
            (uFlags & SHGDN_FORPARSING) ? VirtualFolders::ParsingNameOf(kind) : VirtualFolders::NameOf(kind), pName);
    const auto relative = shell::NamesOf(pidl);
    if (!relative)
        return E_INVALIDARG;
    // Parsing names are full paths; other forms give the last component. An empty list means this
    // folder itself, and the root, having no component, shows its path.
    std::string text;
    if (uFlags & SHGDN_FORPARSING)
        text = shell::PathOf(AbsoluteNames(*relative));
    else if (!relative->empty())
        text = relative->back();
    else
        text = FNames.empty() ? FPath : FNames.back();
    // On success the buffer passes to the caller through pName, who must free it with the task
    // allocator.
    auto* buffer = static_cast<LPOLESTR>(TaskAllocator::Instance().Alloc(text.size() + 1));
    if (!buffer)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    pName->uType = STRRET_WSTR;
    pName->pOleStr = buffer;
    return S_OK;
}
} // namespace com
