#pragma once
// The kernel object behind a process HANDLE: the shared record of the program and the access
// rights the handle was opened with.

#include "win/ChildProcessRecord.h"
#include "win/KernelObject.h"

#include <memory>

class ProcessObject : public KernelObject
{
public:
    ProcessObject(std::shared_ptr<ChildProcessRecord> record, DWORD access)
        : FRecord(std::move(record)), FAccess(access)
    {}

    ChildProcessRecord& Record() const { return *FRecord; }
    bool Allows(DWORD access) const { return (FAccess & access) != 0; }

private:
    std::shared_ptr<ChildProcessRecord> FRecord;
    DWORD FAccess;
};
