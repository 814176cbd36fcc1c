/*
 * Runs a folder picker with selectable restrictions, asks the system to shut down, handles shell
 * item-ID lists and reads names, icons and attributes of shell items. Such a list is a run of
 * items, each led by a two-byte count of its own length, and ends with a count of zero.
 * SelectDirectory hands the dialog a record, through which CALLBACK_BrowseProc tests each new
 * selection with SelectDirectoryRefuses. PIDLSize checks a list's counts before CopyPIDL and
 * ConcatPIDLs copy it. DisplayNameABS finds the parent folder by cutting the list for a moment,
 * and DisplayName turns the shell's answer into text with TextOf.
 */
#include "utils/QELUTILSShell.h"

#include "com/ComPtr.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/ShellBrowseForFolder.h"
#include "win/Disks.h"
#include "win/LastError.h"
#include "win/Power.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
// Limit on the summed item counts of a walk, so that a list without a terminator is not followed
// endlessly.
constexpr UINT kMaxListSize = 0x10000;

USHORT CountOf(LPCITEMIDLIST pidl)
{
    // Items may have odd lengths, so a count can lie at an unaligned address; copying its bytes
    // avoids reading it through a USHORT pointer.
    USHORT cb = 0;
    std::memcpy(&cb, pidl, sizeof cb);
    return cb;
}

void WriteTerminator(void* at)
{
    const USHORT zero = 0;
    std::memcpy(at, &zero, sizeof zero);
}

// The shell's allocator, released when the holder goes.
class Allocator
{
public:
    Allocator()
    {
        // On failure the pointer is null, which the destructor skips and users of Get must test
        // for.
        if (SHGetMalloc(&FMalloc) != 0)
            FMalloc = nullptr;
    }
    ~Allocator()
    {
        if (FMalloc)
            FMalloc->Release();
    }
    // A copy would release the same reference a second time.
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;
    LPMALLOC Get() const { return FMalloc; }

private:
    LPMALLOC FMalloc = nullptr;
};
} // namespace

namespace QELUTILS
{
bool SelectDirectoryRefuses(const std::string& folder, const QELSelDirParam& options)
{
    std::string path = folder;
    // Trailing slashes go so that the comparison with the drive part below can match; a lone "/"
    // stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::string drive = DrivePart(path);
    // The drive type is asked of the path itself when DrivePart finds no drive.
    switch (GetDriveType(drive.empty() ? path.c_str() : drive.c_str()))
    {
    case DRIVE_REMOVABLE:
        if (options[sdpNoRemovable])
            return true;
        break;
    case DRIVE_CDROM:
        if (options[sdpNoCDROM])
            return true;
        break;
    case DRIVE_RAMDISK:
        if (options[sdpNoRAMDisk])
            return true;
        break;
    case DRIVE_REMOTE:
    case DRIVE_NO_ROOT_DIR:
        if (options[sdpNoRemote])
            return true;
        break;
    default:
        break;
    }
    if (options[sdpNoRoot] && path == drive)
        return true;
    // The link and read-only options refuse a folder only if the shell returns its attributes;
    // when the query fails, neither applies.
    SHFILEINFO info;
    if (SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES) != 0)
    {
        if (options[sdpNoLink] && (info.dwAttributes & SFGAO_LINK))
            return true;
        if (options[sdpNoReadOnly] && (info.dwAttributes & SFGAO_READONLY))
            return true;
    }
    return false;
}

namespace
{
// What the folder browser's callback is handed: the folder to preselect and the options.
struct SelectDirectoryRecord
{
    char path[MAX_PATH];
    // Points to the caller's options, which outlive the dialog because SelectDirectory waits for
    // it to close.
    const QELSelDirParam* options;
};

int CALLBACK_BrowseProc(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    auto* record = reinterpret_cast<SelectDirectoryRecord*>(lpData);
    // The preselection waits for this message because the dialog's folder tree is not ready
    // earlier. TRUE marks the last argument as a path text, not an item-ID list.
    if (uMsg == BFFM_INITIALIZED)
    {
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(record->path));
    }
    else if (uMsg == BFFM_SELCHANGED)
    {
        char path[MAX_PATH] = {};
        // Items without a file system path, such as virtual folders, disable OK just as refused
        // folders do.
        if (!lParam || !SHGetPathFromIDList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            SendMessage(hwnd, BFFM_ENABLEOK, 0, 0);
        else if (SelectDirectoryRefuses(path, *record->options))
            SendMessage(hwnd, BFFM_ENABLEOK, 0, 0);
        else
            SendMessage(hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}
} // namespace

bool SelectDirectory(const std::string& title, std::string& path, const QELSelDirParam& options, HWND owner)
{
    try
    {
        // The record holds at most MAX_PATH - 1 characters; a longer folder is refused rather
        // than cut to a different one.
        if (path.size() >= MAX_PATH)
            return false;
        // The dialog gets the address of this local record, which is valid for its whole run since
        // SHBrowseForFolder returns after the dialog closes.
        SelectDirectoryRecord record{};
        std::memcpy(record.path, path.c_str(), path.size() + 1);
        record.options = &options;
        BROWSEINFO info;
        info.hwndOwner = owner;
        info.pidlRoot = nullptr;
        info.lpszTitle = title.c_str();
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;
        info.lpfn = &CALLBACK_BrowseProc;
        info.lParam = reinterpret_cast<LPARAM>(&record);
        LPITEMIDLIST chosen = SHBrowseForFolder(&info);
        if (!chosen)
            return false;
        char chosenPath[MAX_PATH] = {};
        const bool ok = SHGetPathFromIDList(chosen, chosenPath) != FALSE;
        // The returned list belongs to the caller and is freed before the result is tested, so
        // both outcomes release it.
        DisposePIDL(chosen);
        if (!ok)
            return false;
        // Written on success alone; after a cancel or failure the caller's path is unchanged.
        path = chosenPath;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool ShutdownWindows(bool restart, bool force)
{
    const UINT flags = (restart ? EWX_REBOOT : EWX_POWEROFF) | (force ? EWX_FORCE : 0u);
    return ExitWindowsEx(flags, 0) != FALSE;
}

LPITEMIDLIST CreatePIDL(UINT size)
{
    Allocator allocator;
    if (!allocator.Get())
        return nullptr;
    auto* pidl = static_cast<BYTE*>(allocator.Get()->Alloc(size));
    // A zero count at the start makes the new block read as an empty list. Bytes after the first
    // four are not initialised, so the caller has to fill them.
    if (pidl)
        std::memset(pidl, 0, size < 4 ? size : 4);
    return reinterpret_cast<LPITEMIDLIST>(pidl);
}

void DisposePIDL(LPITEMIDLIST pidl)
{
    if (!pidl)
        return;
    Allocator allocator;
    if (allocator.Get())
        allocator.Get()->Free(pidl);
}

LPITEMIDLIST NextPIDL(LPCITEMIDLIST pidl)
{
    // On the terminator the step is zero and the same address comes back, so a loop must test the
    // count before moving on.
    auto* bytes = reinterpret_cast<BYTE*>(const_cast<ITEMIDLIST*>(pidl));
    return reinterpret_cast<LPITEMIDLIST>(bytes + CountOf(pidl));
}

UINT PIDLSize(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return 0;
    UINT size = 0;
    // Items of 20 and 10 bytes give 20 + 10 + 2 = 32, and an empty list gives 2, which keeps it
    // apart from the 0 for a null or damaged list. A count of 1 is damaged, as it would not even
    // cover its own field.
    for (USHORT cb = CountOf(pidl); cb != 0; cb = CountOf(pidl))
    {
        if (cb < sizeof(USHORT) || size + cb > kMaxListSize)
            return 0;
        size += cb;
        pidl = NextPIDL(pidl);
    }
    return size + sizeof(USHORT);
}

LPITEMIDLIST CopyPIDL(LPCITEMIDLIST pidl)
{
    const UINT size = PIDLSize(pidl);
    if (size == 0)
        return nullptr;
    LPITEMIDLIST copy = CreatePIDL(size);
    if (copy)
        std::memcpy(copy, pidl, size);
    return copy;
}

LPITEMIDLIST CopyITEMID(LPMALLOC malloc, LPCITEMIDLIST pidl)
{
    if (!malloc || !pidl)
        return nullptr;
    const USHORT cb = CountOf(pidl);
    // The copy comes from the allocator passed in and has to be freed with the same one. The two
    // extra bytes hold the terminator that makes the single item a list.
    auto* copy = static_cast<BYTE*>(malloc->Alloc(cb + sizeof(USHORT)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, pidl, cb);
    WriteTerminator(copy + cb);
    return reinterpret_cast<LPITEMIDLIST>(copy);
}

LPITEMIDLIST StripLastID(LPITEMIDLIST pidl)
{
    if (!pidl)
        return nullptr;
    LPITEMIDLIST last = pidl;
    UINT walked = 0;
    for (LPITEMIDLIST item = pidl; CountOf(item) != 0; item = NextPIDL(item))
    {
        walked += CountOf(item);
        // The count is tested before last moves on, so a damaged list yields the last item before
        // the damage, or its start if the first item is bad.
        if (CountOf(item) < sizeof(USHORT) || walked > kMaxListSize)
            break;
        last = item;
    }
    return last;
}

LPITEMIDLIST ConcatPIDLs(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    if (!second)
        return nullptr;
    const UINT firstSize = first ? PIDLSize(first) : 0;
    const UINT secondSize = PIDLSize(second);
    // A null first list counts as empty and the result is a copy of the second; a first list that
    // is present but damaged fails.
    if (secondSize == 0 || (first && firstSize == 0))
        return nullptr;
    // The first list's terminator is left out, as it would end the result early, and the second
    // one's closes it. Lists of 32 and 12 bytes give 30 + 12 = 42.
    const UINT firstItems = firstSize ? firstSize - sizeof(USHORT) : 0;
    LPITEMIDLIST result = CreatePIDL(firstItems + secondSize);
    if (!result)
        return nullptr;
    auto* bytes = reinterpret_cast<BYTE*>(result);
    if (firstItems)
        std::memcpy(bytes, first, firstItems);
    std::memcpy(bytes + firstItems, second, secondSize);
    return result;
}
} // namespace QELUTILS

namespace
{
// The text a returned name record holds, released as its form requires; "0" when it holds none.
std::string TextOf(STRRET& name, LPCITEMIDLIST pidl)
{
    switch (name.uType)
    {
    case STRRET_WSTR:
    {
        // The text is copied before the shell's string is freed, and the pointer is then cleared
        // so that the record no longer refers to freed memory.
        std::string text = name.pOleStr ? name.pOleStr : "";
        Allocator allocator;
        if (allocator.Get())
            allocator.Get()->Free(name.pOleStr);
        name.pOleStr = nullptr;
        return text;
    }
    case STRRET_OFFSET:
    {
        // The text lies inside the item's own bytes: read no further than the list goes.
        const UINT size = QELUTILS::PIDLSize(pidl);
        if (name.uOffset >= size)
            return "0";
        const char* text = reinterpret_cast<const char*>(pidl) + name.uOffset;
        return std::string(text, strnlen(text, size - name.uOffset));
    }
    case STRRET_CSTR:
        // The buffer has a fixed size, and strnlen stops at its end if no zero is found.
        return std::string(name.cStr, strnlen(name.cStr, sizeof name.cStr));
    default:
        return "0";
    }
}

bool HasAttribute(IShellFolder* folder, LPCITEMIDLIST pidl, SFGAOF attribute)
{
    if (!folder || !pidl)
        return false;
    // GetAttributesOf reads the requested bits from this variable and writes the item's bits back,
    // so the bit is tested again after the call.
    SFGAOF attributes = attribute;
    const PCUITEMID_CHILD items[] = {pidl};
    return SUCCEEDED(folder->GetAttributesOf(1, items, &attributes)) && (attributes & attribute) != 0;
}
} // namespace

namespace QELUTILS
{
int ImageIndex(LPCITEMIDLIST pidl, bool large, bool open)
{
    try
    {
        // SHGFI_PIDL makes the shell read the first argument as an item-ID list, which is why the
        // list is cast to a text pointer below.
        const UINT flags = SHGFI_SYSICONINDEX | SHGFI_PIDL | (large ? 0u : SHGFI_SMALLICON) |
                           (open ? SHGFI_OPENICON : 0u);
        SHFILEINFO info;
        if (SHGetFileInfo(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info, flags) == 0)
            return 0;
        return info.iIcon;
    }
    catch (...)
    {
        return -1;
    }
}

bool IsFolder(IShellFolder* folder, LPCITEMIDLIST pidl)
{
    return HasAttribute(folder, pidl, SFGAO_FOLDER);
}

bool HasChildrenFolders(IShellFolder* folder, LPCITEMIDLIST pidl)
{
    return HasAttribute(folder, pidl, SFGAO_HASSUBFOLDER);
}

std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST pidl, bool parsing)
{
    if (!folder)
        return "0";
    STRRET name;
    if (FAILED(folder->GetDisplayNameOf(pidl, parsing ? SHGDN_FORPARSING : SHGDN_NORMAL, &name)))
        return "0";
    return TextOf(name, pidl);
}

std::string DisplayNameABS(IShellFolder* folder, LPITEMIDLIST pidl, bool parsing)
{
    if (folder && pidl)
    {
        LPITEMIDLIST last = StripLastID(pidl);
        // With the last count set to zero the same memory reads as the parent's list. The count is
        // put back right after binding, before any return, because DisplayName needs the last item
        // whole and the caller needs its list unchanged.
        const USHORT count = last->mkid.cb;
        last->mkid.cb = 0;
        ComPtr<IShellFolder> parent;
        const HRESULT hr = folder->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&parent));
        last->mkid.cb = count;
        if (SUCCEEDED(hr) && parent)
            return DisplayName(parent.Get(), last, parsing);
    }
    return DisplayName(folder, pidl, parsing);
}
std::string OpenableWebAddress(const std::string& text)
{
    // One blank, quote or control character rejects the whole text. The unsigned type lets UTF-8
    // bytes above 0x7F pass the comparison.
    for (unsigned char c : text)
        if (c <= ' ' || c == '"' || c == 0x7F)
            return {};
    // The lower-case copy serves the comparisons alone; the returned address keeps its spelling,
    // since paths can depend on case.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (lower.size() > std::strlen(scheme) && lower.compare(0, std::strlen(scheme), scheme) == 0)
            return text;
    if (lower.size() > 4 && lower.compare(0, 4, "www.") == 0)
        return "http://" + text;
    return {};
}

} // namespace QELUTILS
