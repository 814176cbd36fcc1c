#pragma once
// An input pin that takes pushed samples (IMemInputPin). Receive refuses samples while the filter
// is stopped or the pin is flushing, and hands the others to OnReceive on the caller's (the
// upstream streaming) thread. Receive never takes the filter lock.

#include "dshow/graph/BasePin.h"

#include <atomic>
#include <mutex>

namespace dshow
{
class BaseInputPin : public BasePin, public IMemInputPin
{
public:
    using Interfaces = InterfaceList<IPin, IMemInputPin, IKsPropertySet, IKsPin>;

    BaseInputPin(BaseFilter& filter, std::string name);

    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** ppAllocator) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* pSample) override;
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** pSamples, LONG nSamples, LONG* nSamplesProcessed) override;
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

    // IPin
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

    bool Flushing() const { return FFlushing.load(); }
    const std::atomic<bool>& FlushingFlag() const { return FFlushing; }

protected:
    virtual HRESULT OnReceive(IMediaSample* sample) = 0;
    // A flush begins: a sample being handed on must be let go at once.
    virtual void OnBeginFlush() {}
    void BreakConnect() override;

private:
    std::mutex FAllocatorLock; // guarded by FAllocatorLock: FAllocator
    ComPtr<IMemAllocator> FAllocator;
    std::atomic<bool> FFlushing{false};
};
} // namespace dshow
