/*
 * Presents the mounted file systems as drive items of a shell folder and answers binding,
 * comparison, attribute and name requests for them. Listing starts from VirtualFolders::Drives,
 * whose mount points DriveItems turns into item lists as they are handed out. Binding and naming
 * go the other way: shell::NamesOf turns a list back into path names, which are passed to the
 * desktop folder or returned as text. The kind given at construction affects only the listing; the
 * other methods judge the item lists they receive.
 */
#include "com/VirtualFolder.h"

#include "com/ComEnumerator.h"
#include "com/FileSystemFolder.h"
#include "com/ShellItemNames.h"
#include "win/Disks.h"
#include "win/TaskAllocator.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace com
{
namespace
{
// File systems that hold no user's files.
bool IsPseudoFileSystem(const Disks::MountEntry& entry)
{
    static const char* const Pseudo[] = {"proc",       "sysfs",    "devtmpfs",  "devpts", "cgroup",      "cgroup2",
                                         "securityfs", "debugfs",  "tracefs",   "mqueue", "pstore",      "bpf",
                                         "hugetlbfs",  "configfs", "fusectl",   "autofs", "binfmt_misc", "nsfs",
                                         "rpc_pipefs", "efivarfs", "selinuxfs", "ramfs"};
    // rfind with position 0 tests for a prefix. Mounts under these directories are dropped
    // whatever their type, so a tmpfs on /dev/shm is left out although tmpfs is not in the table,
    // while one on /tmp is kept.
    if (entry.MountPoint != "/" && (entry.MountPoint.rfind("/proc", 0) == 0 || entry.MountPoint.rfind("/sys", 0) == 0 ||
                                    entry.MountPoint.rfind("/dev", 0) == 0 || entry.MountPoint.rfind("/run", 0) == 0))
        return true;
    return std::any_of(std::begin(Pseudo), std::end(Pseudo),
                       [&](const char* Type) { return entry.FileSystemType == Type; });
}

// The three lookup functions below search this table, so a new kind needs just one row for them.
// Drives have no row, and their names come from the mount point.
const struct
{
    char Kind;
    const char* Name;
    const char* ParsingName;
} kFolders[] = {
    {ShellVirtual::kComputer, "My Computer", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
    {ShellVirtual::kNetwork, "Network", "::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}"},
    {ShellVirtual::kControlPanel, "Control Panel", "::{21EC2020-3AEA-1069-A2DD-08002B30309D}"},
    {ShellVirtual::kRecycleBin, "Recycle Bin", "::{645FF040-5081-101B-9F08-00AA002F954E}"},
};

// The drive items of My Computer: each mount point given out as a new one-item list that the
// receiver frees.
struct DriveItems
{
    using Stored = std::string;
    using Item = PITEMID_CHILD;
    // A null list is reported as false, so that no empty item is passed on as a drive.
    static bool HandOut(const std::string& mountPoint, PITEMID_CHILD& item)
    {
        item = ShellVirtual::MakeDriveList(mountPoint.c_str());
        return item != nullptr;
    }
    // Undoes HandOut; the pointer is cleared so that it no longer refers to freed memory.
    static void TakeBack(PITEMID_CHILD& item)
    {
        TaskAllocator::Instance().Free(item);
        item = nullptr;
    }
};
} // namespace

// Starting with "/" puts the root first and keeps it listed whatever the mount table says. The
// search drops repeated mount points, including the table's own "/". is_directory comes last as it
// has to ask the file system; with the error code it does not throw on a failed query but returns
// false, so that mount is skipped.
std::vector<std::string> VirtualFolders::Drives()
{
    std::vector<std::string> drives{"/"};
    std::error_code ec; // a file mounted over a file is no drive
    for (const auto& entry : Disks::MountTable())
        if (!IsPseudoFileSystem(entry) && std::find(drives.begin(), drives.end(), entry.MountPoint) == drives.end() &&
            std::filesystem::is_directory(entry.MountPoint, ec))
            drives.push_back(entry.MountPoint);
    return drives;
}

std::string VirtualFolders::NameOf(char kind)
{
    for (const auto& folder : kFolders)
        if (folder.Kind == kind)
            return folder.Name;
    return {};
}

std::string VirtualFolders::ParsingNameOf(char kind)
{
    for (const auto& folder : kFolders)
        if (folder.Kind == kind)
            return folder.ParsingName;
    return {};
}

// The comparison is exact, so the braces, the leading colons and the upper-case hex digits must
// all match.
char VirtualFolders::KindOfParsingName(const std::string& text)
{
    for (const auto& folder : kFolders)
        if (text == folder.ParsingName)
            return folder.Kind;
    return 0;
}

int VirtualFolders::CompareBytes(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    // Adds up the item sizes without the closing zero. The walk ends at an item of size 0, or once
    // the total has reached 0x10000.
    const auto size = [](LPCITEMIDLIST pidl) {
        std::size_t total = 0;
        for (const auto* item = reinterpret_cast<const BYTE*>(pidl); pidl && total < 0x10000;)
        {
            USHORT cb = 0;
            // Copied out because items follow each other at any byte offset, so the size field may
            // not be aligned for a direct read.
            std::memcpy(&cb, item, sizeof cb);
            if (cb == 0)
                break;
            total += cb;
            item += cb;
        }
        return total;
    };
    const std::size_t a = size(first), b = size(second);
    const int order = std::memcmp(first, second, std::min(a, b));
    // memcmp promises only a sign, and CompareIDs squeezes the result into 16 bits, hence the
    // fixed -1 and 1.
    if (order != 0)
        return order < 0 ? -1 : 1;
    // With equal leading bytes the shorter list sorts first, so a 20-byte list comes before a
    // 35-byte one that begins with it.
    return a == b ? 0 : a < b ? -1 : 1;
}

// The receiver owns the buffer and frees it through the task allocator. The extra byte holds the
// terminating zero, which memcpy copies along; on failure pName is not changed.
HRESULT VirtualFolders::ReturnName(const std::string& text, STRRET* pName)
{
    if (!pName)
        return E_POINTER;
    auto* buffer = static_cast<LPOLESTR>(TaskAllocator::Instance().Alloc(text.size() + 1));
    if (!buffer)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    pName->uType = STRRET_WSTR;
    pName->pOleStr = buffer;
    return S_OK;
}

VirtualFolder::VirtualFolder(char kind) : FKind(kind) {}

HRESULT VirtualFolder::ParseDisplayName(HWND, IBindCtx*, LPOLESTR, ULONG*, PIDLIST_RELATIVE* ppidl, ULONG*)
{
    // The output is set to null even though parsing is not offered, so the caller does not see a
    // stale pointer.
    if (ppidl)
        *ppidl = nullptr;
    return E_NOTIMPL;
}

// Kinds other than My Computer, or a request without SHCONTF_FOLDERS, get a working enumerator
// with no items rather than an error. The drives are read at this call, so later mounts show up
// only in a new enumeration.
HRESULT VirtualFolder::EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenumIDList)
{
    if (!ppenumIDList)
        return E_POINTER;
    std::vector<std::string> drives;
    if (FKind == ShellVirtual::kComputer && (grfFlags & SHCONTF_FOLDERS))
        drives = VirtualFolders::Drives();
    return ComEnumerator<IEnumIDList, DriveItems>::Create(std::move(drives), ppenumIDList);
}

HRESULT VirtualFolder::BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx*, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (ShellVirtual::KindOf(pidl) != ShellVirtual::kDrive)
        return E_INVALIDARG;
    // The drive's folder, or one below it, through the desktop's binding of full names.
    const auto names = shell::NamesOf(pidl);
    if (!names)
        return E_INVALIDARG;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return E_FAIL;
    HRESULT hr;
    // No names means the root file system, for which the desktop folder itself answers.
    if (names->empty())
        hr = desktop->QueryInterface(riid, ppv);
    else
    {
        // The list is rebuilt from the names alone, without the drive item, because the desktop
        // binds full names. It is temporary and is freed whether or not the binding worked.
        LPITEMIDLIST plain = shell::ListOf(*names);
        hr = plain ? desktop->BindToObject(plain, nullptr, riid, ppv) : E_OUTOFMEMORY;
        TaskAllocator::Instance().Free(plain);
    }
    desktop->Release();
    return hr;
}

HRESULT VirtualFolder::CompareIDs(LPARAM, PCUIDLIST_RELATIVE pidl1, PCUIDLIST_RELATIVE pidl2)
{
    if (!pidl1 || !pidl2)
        return E_INVALIDARG;
    // The order travels in the low 16 bits of a success code: -1 becomes 0xFFFF, giving the
    // HRESULT 0x0000FFFF, which the caller reads back as a signed short.
    return MAKE_HRESULT(0, 0, static_cast<USHORT>(static_cast<SHORT>(VirtualFolders::CompareBytes(pidl1, pidl2))));
}

HRESULT VirtualFolder::GetAttributesOf(UINT cidl, PCUITEMID_CHILD_ARRAY apidl, SFGAOF* rgfInOut)
{
    if (!rgfInOut || cidl == 0 || !apidl)
        return E_INVALIDARG;
    // The items are all checked before the mask is touched; a single one that is not a drive fails
    // the whole call. Afterwards only requested bits that apply to drives remain.
    for (UINT i = 0; i < cidl; ++i)
        if (ShellVirtual::KindOf(apidl[i]) != ShellVirtual::kDrive)
            return E_INVALIDARG;
    *rgfInOut &= SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER;
    return S_OK;
}

HRESULT VirtualFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF uFlags, STRRET* pName)
{
    char mount[MAX_PATH];
    LPCITEMIDLIST rest = nullptr;
    // Serves as the check that the list begins with a drive; the name itself is built from NamesOf
    // below.
    if (!ShellVirtual::SplitDrivePrefix(pidl, mount, sizeof mount, &rest))
        return E_INVALIDARG;
    const auto names = shell::NamesOf(pidl);
    if (!names)
        return E_INVALIDARG;
    // For parsing the full path is returned, so a drive mounted at /mnt/data gives "/mnt/data"
    // here and "data" otherwise.
    if (uFlags & SHGDN_FORPARSING)
        return VirtualFolders::ReturnName(shell::PathOf(*names), pName);
    // A drive's own name: its mount point's last part ("/" for the root file system).
    if (names->empty())
        return VirtualFolders::ReturnName("/", pName);
    return VirtualFolders::ReturnName(names->back(), pName);
}
} // namespace com
