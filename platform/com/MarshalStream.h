#pragma once
// The stream that carries a marshalled interface from CoMarshalInterThreadInterfaceInStream to
// CoGetInterfaceAndReleaseStream: a memory stream that also holds the interface pointer, its IID
// and the thread that owns it. The pointer is released with the stream if nobody takes it out.

#include "com/ComPtr.h"
#include "com/MemoryStream.h"

class MarshalStream : public MemoryStream
{
public:
    MarshalStream(REFIID riid, IUnknown* target, DWORD ownerThread);

    // Takes the interface out once; false when it was taken already.
    bool Take(IID& riid, ComPtr<IUnknown>& target, DWORD& ownerThread);

private:
    std::mutex FMutex; // guarded by FMutex: FIid, FTarget, FOwner
    IID FIid;
    ComPtr<IUnknown> FTarget;
    DWORD FOwner;
};
