#pragma once
// The shell's task allocator: the memory that item-ID lists and other shell results live in.
// Reference counted; SHGetMalloc hands out the process's one allocator.

#include "win/WinTypes.h"

class IMalloc
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // A block of cb bytes, or null.
    virtual void* Alloc(SIZE_T cb) = 0;
    // The block resized to cb bytes (contents kept), or null with the old block untouched.
    virtual void* Realloc(void* pv, SIZE_T cb) = 0;
    // Frees a block of this allocator; null is ignored.
    virtual void Free(void* pv) = 0;
    // The size a block was allocated with; (SIZE_T)-1 for null.
    virtual SIZE_T GetSize(void* pv) = 0;

protected:
    ~IMalloc() = default;
};
using LPMALLOC = IMalloc*;
