/*
 * Converts between names and item-ID lists, where each item is a two-byte count that includes
 * itself, then the name's bytes without a zero, and a zero count ends the list. NamesOf checks
 * each item before accepting its name, and ListOf writes the same layout.
 */
#include "com/ShellItemNames.h"

#include "win/TaskAllocator.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kMaxListSize = 0x10000;
} // namespace

namespace com::shell
{
std::optional<ItemNames> NamesOf(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return std::nullopt;
    ItemNames names;
    // A drive of My Computer stands for its mount point's path.
    char mount[MAX_PATH];
    if (ShellVirtual::SplitDrivePrefix(pidl, mount, sizeof mount, &pidl))
    {
        std::string path = mount;
        // For "/mnt/usb" this yields "mnt" and "usb"; a mount point of "/" yields no names, and
        // empty components are skipped.
        for (std::size_t start = 1; start < path.size();)
        {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            if (slash > start)
                names.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
    }
    else if (ShellVirtual::KindOf(pidl))
        return std::nullopt;
    const auto* item = reinterpret_cast<const BYTE*>(pidl);
    std::size_t total = 0;
    for (;;)
    {
        USHORT cb = 0;
        // Names of odd length leave the next count unaligned, hence the copy.
        std::memcpy(&cb, item, sizeof cb);
        if (cb == 0)
            return names;
        total += cb;
        // A count of 1 or 2 leaves no room for a name, and 1 would make the length below wrap
        // around.
        if (cb <= sizeof(USHORT) || total > kMaxListSize)
            return std::nullopt;
        std::string name(reinterpret_cast<const char*>(item + sizeof(USHORT)), cb - sizeof(USHORT));
        // Such names would change meaning once PathOf joins them: a slash adds a component and
        // ".." climbs out of the folder.
        if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name == "." || name == "..")
            return std::nullopt;
        names.push_back(std::move(name));
        item += cb;
    }
}

LPITEMIDLIST ListOf(const ItemNames& names)
{
    // Starts with the terminator's two bytes: "usr" and "lib" need 2 + 5 + 5 = 12.
    std::size_t size = sizeof(USHORT);
    for (const auto& name : names)
        size += sizeof(USHORT) + name.size();
    if (size > kMaxListSize)
        return nullptr;
    auto* block = static_cast<BYTE*>(TaskAllocator::Instance().Alloc(size));
    if (!block)
        return nullptr;
    BYTE* item = block;
    for (const auto& name : names)
    {
        // The count fits, because the size limit leaves a name at most 65532 bytes, making cb at
        // most 65534.
        const auto cb = static_cast<USHORT>(sizeof(USHORT) + name.size());
        std::memcpy(item, &cb, sizeof cb);
        std::memcpy(item + sizeof cb, name.data(), name.size());
        item += cb;
    }
    const USHORT terminator = 0;
    std::memcpy(item, &terminator, sizeof terminator);
    return reinterpret_cast<LPITEMIDLIST>(block);
}

std::string PathOf(const ItemNames& names)
{
    if (names.empty())
        return "/";
    std::string path;
    for (const auto& name : names)
        path += "/" + name;
    return path;
}
} // namespace com::shell
