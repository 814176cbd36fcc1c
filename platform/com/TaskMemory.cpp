#include "com/TaskMemory.h"

#include <cstdlib>

// Plain malloc underneath: every module of the process shares one C runtime here, so a block
// allocated in one server can be freed in another. A zero-byte request still yields a block.
LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb)
{
    if (cb == 0 && pv)
    {
        std::free(pv);
        return nullptr;
    }
    return std::realloc(pv, cb ? cb : 1);
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
