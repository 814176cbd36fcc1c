#pragma once
// The memory allocator of a pin connection: a pool of cBuffers samples of cbBuffer bytes each.
// GetBuffer waits for a free sample while the allocator is committed; Decommit wakes the waiters
// (VFW_E_NOT_COMMITTED) and the samples are freed once all are back. While samples are out, each
// holds a reference on the allocator, so it lives until the last one returns.

#include "com/ComObject.h"
#include "dshow/graph/FilterInterfaces.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace dshow
{
class MediaSample;

class MemAllocator : public ComObjectRoot, public IMemAllocator
{
public:
    using Interfaces = InterfaceList<IMemAllocator>;

    MemAllocator();
    ~MemAllocator();

    // A new allocator with one reference.
    static HRESULT Create(IMemAllocator** out);

    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    HRESULT STDMETHODCALLTYPE Commit() override;
    HRESULT STDMETHODCALLTYPE Decommit() override;
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                        DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample* pBuffer) override;

    // Called by a sample whose last reference went.
    void ReturnSample(MediaSample* sample);

private:
    void FreeIfIdle(); // FLock held

    std::mutex FLock; // guarded by FLock: everything below
    std::condition_variable FFree;
    ALLOCATOR_PROPERTIES FProps{0, 0, 1, 0};
    bool FPropertiesSet = false;
    bool FCommitted = false;
    std::vector<std::unique_ptr<MediaSample>> FSamples; // all samples made
    std::vector<MediaSample*> FIdle;                    // those in the pool
};
} // namespace dshow
