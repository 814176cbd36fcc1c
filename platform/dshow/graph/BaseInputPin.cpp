/*
 * Takes samples pushed by an upstream pin and passes on those that the filter state and the flush
 * flag let through. The allocator is created on first request or handed in by NotifyAllocator, and
 * is dropped when the connection breaks. Its mutex is separate from the filter lock, and Receive
 * takes neither: it reads only atomics before calling OnReceive.
 */
#include "dshow/graph/BaseInputPin.h"

#include "dshow/graph/BaseFilter.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MemAllocator.h"

namespace dshow
{
BaseInputPin::BaseInputPin(BaseFilter& filter, std::string name) : BasePin(filter, std::move(name), PINDIR_INPUT) {}

HRESULT BaseInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    if (!ppAllocator)
        return E_POINTER;
    std::lock_guard lock(FAllocatorLock);
    if (!FAllocator)
        if (const HRESULT hr = MemAllocator::Create(&FAllocator); FAILED(hr))
            return hr;
    return FAllocator.CopyTo(ppAllocator);
}

HRESULT BaseInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL)
{
    if (!pAllocator)
        return E_POINTER;
    std::lock_guard lock(FAllocatorLock);
    FAllocator = pAllocator;
    return S_OK;
}

HRESULT BaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

HRESULT BaseInputPin::Receive(IMediaSample* pSample)
{
    if (!pSample)
        return E_POINTER;
    if (Filter().State() == State_Stopped)
        return VFW_E_WRONG_STATE;
    if (FFlushing)
        return S_FALSE;
    return OnReceive(pSample);
}

HRESULT BaseInputPin::ReceiveMultiple(IMediaSample** pSamples, LONG nSamples, LONG* nSamplesProcessed)
{
    if (!pSamples || !nSamplesProcessed)
        return E_POINTER;
    *nSamplesProcessed = 0;
    HRESULT hr = S_OK;
    while (*nSamplesProcessed < nSamples)
    {
        hr = Receive(pSamples[*nSamplesProcessed]);
        // S_FALSE from a flushing pin ends the batch as well. If the third of five samples is
        // refused, the count is 2 and that sample's result is returned.
        if (hr != S_OK)
            break;
        ++*nSamplesProcessed;
    }
    return hr;
}

HRESULT BaseInputPin::ReceiveCanBlock()
{
    return S_OK;
}

HRESULT BaseInputPin::BeginFlush()
{
    // The flag goes up before the hook, so samples arriving while OnBeginFlush runs are already
    // refused.
    FFlushing = true;
    OnBeginFlush();
    return S_OK;
}

HRESULT BaseInputPin::EndFlush()
{
    FFlushing = false;
    return S_OK;
}

void BaseInputPin::BreakConnect()
{
    std::lock_guard lock(FAllocatorLock);
    FAllocator = nullptr;
}
} // namespace dshow
