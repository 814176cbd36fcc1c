#include "com/TaskMemory.h"

#include "win/TaskAllocator.h"

// The task allocator of the shell (SHGetMalloc) and these functions are one heap, so a block
// from either may be freed by the other, as callers of both expect.
LPVOID CoTaskMemAlloc(SIZE_T cb)
{
    return TaskAllocator::Instance().Alloc(cb);
}

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb)
{
    return TaskAllocator::Instance().Realloc(pv, cb);
}

void CoTaskMemFree(LPVOID pv)
{
    TaskAllocator::Instance().Free(pv);
}
