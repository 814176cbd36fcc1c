#pragma once
// The kernel object behind a file HANDLE: an open file descriptor, closed with the last handle.

#include "win/KernelObject.h"

class FileObject : public KernelObject
{
public:
    FileObject(int descriptor, bool canRead, bool canWrite)
        : FDescriptor(descriptor), FCanRead(canRead), FCanWrite(canWrite)
    {}
    ~FileObject() override;

    int Descriptor() const { return FDescriptor; }
    bool CanRead() const { return FCanRead; }
    bool CanWrite() const { return FCanWrite; }

private:
    int FDescriptor;
    bool FCanRead;
    bool FCanWrite;
};
