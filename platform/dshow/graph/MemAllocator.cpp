/*
 * Lends media samples from a pool and takes them back. SetProperties must come first, then Commit
 * builds the pool, and GetBuffer and ReturnSample move samples out of and into the idle list under
 * one lock. FSamples owns the samples while FIdle only points at those not lent out, so equal
 * sizes mean that nothing is outstanding. Decommit and ReturnSample both try to free the pool, and
 * whichever finds it complete does so.
 */
#include "dshow/graph/MemAllocator.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaSample.h"
#include "win/Invariant.h"

#include <algorithm>

namespace dshow
{
MemAllocator::MemAllocator() = default;
MemAllocator::~MemAllocator() = default;

HRESULT MemAllocator::Create(IMemAllocator** out)
{
    return ComObject<MemAllocator>::CreateInstance(IID_IMemAllocator, reinterpret_cast<void**>(out));
}

HRESULT MemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
{
    if (!pRequest || !pActual)
        return E_POINTER;
    std::lock_guard lock(FLock);
    if (FCommitted)
        return VFW_E_ALREADY_COMMITTED;
    // After a Decommit samples may still be out; their sizes can't change until the last one is
    // back.
    if (FIdle.size() != FSamples.size())
        return VFW_E_BUFFERS_OUTSTANDING;
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 12 & 11 is 8 and
    // is refused.
    if (pRequest->cbAlign != 0 && (pRequest->cbAlign & (pRequest->cbAlign - 1)) != 0)
        return VFW_E_BADALIGN;
    FProps.cBuffers = std::max<LONG>(pRequest->cBuffers, 1);
    FProps.cbBuffer = std::max<LONG>(pRequest->cbBuffer, 1);
    FProps.cbAlign = pRequest->cbAlign > 0 ? pRequest->cbAlign : 1;
    FProps.cbPrefix = std::max<LONG>(pRequest->cbPrefix, 0);
    FPropertiesSet = true;
    // New sizes: the old pool goes.
    FSamples.clear();
    FIdle.clear();
    *pActual = FProps;
    return S_OK;
}

HRESULT MemAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProps)
{
    if (!pProps)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *pProps = FProps;
    return S_OK;
}

HRESULT MemAllocator::Commit()
{
    std::lock_guard lock(FLock);
    if (!FPropertiesSet)
        return VFW_E_SIZENOTSET;
    if (FCommitted)
        return S_OK;
    // A Commit that follows a Decommit while samples are still out finds the old pool and goes on
    // with it.
    if (FSamples.empty())
    {
        try
        {
            for (LONG i = 0; i < FProps.cBuffers; ++i)
            {
                FSamples.push_back(std::make_unique<MediaSample>(this, FProps.cbBuffer));
                FIdle.push_back(FSamples.back().get());
            }
        }
        catch (const std::bad_alloc&)
        {
            // A half-built pool is dropped whole, so the next Commit starts from nothing.
            FSamples.clear();
            FIdle.clear();
            return E_OUTOFMEMORY;
        }
    }
    FCommitted = true;
    return S_OK;
}

HRESULT MemAllocator::Decommit()
{
    std::lock_guard lock(FLock);
    FCommitted = false;
    FreeIfIdle();
    // Every waiter has to wake, since each must see that the allocator is no longer committed.
    FFree.notify_all();
    return S_OK;
}

HRESULT MemAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                DWORD dwFlags)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = nullptr;
    MediaSample* sample = nullptr;
    {
        std::unique_lock lock(FLock);
        if (!FCommitted)
            return VFW_E_NOT_COMMITTED;
        if (FIdle.empty() && (dwFlags & AM_GBF_NOWAIT))
            return VFW_E_TIMEOUT;
        FFree.wait(lock, [this] { return !FCommitted || !FIdle.empty(); });
        // The wait also ends on Decommit, even when a sample is idle, so the state is tested again
        // before one is taken.
        if (!FCommitted)
            return VFW_E_NOT_COMMITTED;
        sample = FIdle.back();
        FIdle.pop_back();
    }
    sample->ResetProperties();
    sample->SetTime(pStartTime, pEndTime);
    // The sample keeps its allocator alive until it comes back.
    AddRef();
    sample->AddRef();
    *ppBuffer = sample;
    return S_OK;
}

HRESULT MemAllocator::ReleaseBuffer(IMediaSample* pBuffer)
{
    // Samples come back by themselves when their last reference goes; a sample is never handed
    // back through here.
    return pBuffer ? E_UNEXPECTED : E_POINTER;
}

void MemAllocator::ReturnSample(MediaSample* sample)
{
    {
        std::lock_guard lock(FLock);
        FIdle.push_back(sample);
        QEL_INVARIANT(FIdle.size() <= FSamples.size());
        // When decommitted, the last sample to return is destroyed here, so it must not be used
        // after this call.
        FreeIfIdle();
        FFree.notify_one();
    }
    // Done outside the lock's scope, because the last reference takes FLock with it.
    Release(); // the reference GetBuffer took; may end this allocator
}

void MemAllocator::FreeIfIdle()
{
    if (!FCommitted && FIdle.size() == FSamples.size())
    {
        FIdle.clear();
        FSamples.clear();
    }
}
} // namespace dshow
