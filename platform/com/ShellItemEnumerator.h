#pragma once
// The enumerator that a shell folder's EnumObjects hands out: the names of the folder's items as
// they were when the listing was taken, each given out as a new one-item list that the receiver
// frees.

#include "com/ComEnumerator.h"
#include "com/ShellFolder.h"
#include "com/ShellItemNames.h"
#include "win/TaskAllocator.h"

#include <string>

namespace com
{
struct ShellItemNameItems
{
    using Stored = std::string;
    using Item = PITEMID_CHILD;
    static bool HandOut(const std::string& name, PITEMID_CHILD& item)
    {
        item = shell::ListOf({name});
        return item != nullptr;
    }
    static void TakeBack(PITEMID_CHILD& item)
    {
        TaskAllocator::Instance().Free(item);
        item = nullptr;
    }
};

using ShellItemEnumerator = ComEnumerator<IEnumIDList, ShellItemNameItems>;
} // namespace com
