#pragma once
// Conversions between item-ID lists and the path components they hold, used by the shell
// folders. A list is read only as far as its counts are sound: an item without a name, a name
// with a slash or a zero, "." or "..", or a list longer than 64 KiB makes it invalid.

#include "win/ShellItemIds.h"

#include <optional>
#include <string>
#include <vector>

namespace com::shell
{
using ItemNames = std::vector<std::string>;

// The names a list holds, in order; nothing for a null or invalid list. A list beginning with a
// drive of My Computer gives the names of the drive's mount point first; other virtual folders
// hold no names (nothing).
std::optional<ItemNames> NamesOf(LPCITEMIDLIST pidl);

// A new list holding one item per name, in the task allocator's memory; null when memory runs
// out or the list would exceed 64 KiB.
LPITEMIDLIST ListOf(const ItemNames& names);

// The path of names below the root: "/" for none, otherwise "/" before each name.
std::string PathOf(const ItemNames& names);
} // namespace com::shell
