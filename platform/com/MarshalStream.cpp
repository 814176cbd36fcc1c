/*
 * Hands over the stored interface pointer at most once: moving it out empties FTarget, which later
 * calls see.
 */
#include "com/MarshalStream.h"

MarshalStream::MarshalStream(REFIID riid, IUnknown* target, DWORD ownerThread)
    : FIid(riid), FTarget(target), FOwner(ownerThread)
{}

bool MarshalStream::Take(IID& riid, ComPtr<IUnknown>& target, DWORD& ownerThread)
{
    std::lock_guard lock(FMutex);
    if (!FTarget)
        return false;
    riid = FIid;
    target = std::move(FTarget);
    ownerThread = FOwner;
    return true;
}
