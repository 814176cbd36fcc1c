#pragma once
// The process's task allocator behind SHGetMalloc. Every block carries its size in front of it.
// The one instance lives for the whole process, whatever its reference count says.

#include "win/IMalloc.h"

#include <atomic>

class TaskAllocator final : public IMalloc
{
public:
    static TaskAllocator& Instance();

    ULONG AddRef() override;
    ULONG Release() override;
    void* Alloc(SIZE_T cb) override;
    void* Realloc(void* pv, SIZE_T cb) override;
    void Free(void* pv) override;
    SIZE_T GetSize(void* pv) override;

private:
    TaskAllocator() = default;
    std::atomic<ULONG> FReferences{1};
};
