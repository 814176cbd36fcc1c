/*
 * Hands out malloc blocks with the byte count stored in a header just before the address the
 * caller gets. Alloc and Realloc write that count; Realloc, Free and GetSize step back over the
 * header, so they work only on addresses that came from here. A zero-byte Alloc still yields a
 * block, with size 0.
 */
#include "win/TaskAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace
{
// The size header keeps the block aligned as malloc would.
constexpr std::size_t kHeader = alignof(std::max_align_t);

unsigned char* HeaderOf(void* pv)
{
    return static_cast<unsigned char*>(pv) - kHeader;
}

SIZE_T StoredSize(void* pv)
{
    SIZE_T size = 0;
    std::memcpy(&size, HeaderOf(pv), sizeof size);
    return size;
}
} // namespace

TaskAllocator& TaskAllocator::Instance()
{
    static auto* allocator = new TaskAllocator; // never destroyed: blocks may be freed during exit
    return *allocator;
}

ULONG TaskAllocator::AddRef()
{
    return ++FReferences;
}

ULONG TaskAllocator::Release()
{
    const ULONG count = --FReferences;
    if (count == 0)
        FReferences = 1; // the process's allocator never goes away
    return count;
}

void* TaskAllocator::Alloc(SIZE_T cb)
{
    // Keeps kHeader + cb from wrapping: with a 16-byte header, a cb of the largest SIZE_T minus 15
    // would ask malloc for 0 bytes.
    if (cb > static_cast<SIZE_T>(-1) - kHeader)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + cb));
    if (!block)
        return nullptr;
    std::memcpy(block, &cb, sizeof cb);
    return block + kHeader;
}

void* TaskAllocator::Realloc(void* pv, SIZE_T cb)
{
    if (!pv)
        return Alloc(cb);
    if (cb == 0)
    {
        Free(pv);
        return nullptr;
    }
    if (cb > static_cast<SIZE_T>(-1) - kHeader)
        return nullptr;
    // On failure the old block stays valid, with its old size.
    auto* block = static_cast<unsigned char*>(std::realloc(HeaderOf(pv), kHeader + cb));
    if (!block)
        return nullptr;
    std::memcpy(block, &cb, sizeof cb);
    return block + kHeader;
}

void TaskAllocator::Free(void* pv)
{
    if (pv)
        std::free(HeaderOf(pv));
}

SIZE_T TaskAllocator::GetSize(void* pv)
{
    return pv ? StoredSize(pv) : static_cast<SIZE_T>(-1);
}
