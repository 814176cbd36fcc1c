/*
 * Negotiates an allocator at connection time and then pushes samples through it. A successful
 * CompleteConnect with a sample-taking peer sets FAllocator, FInput and FStreamPeer, and
 * BreakConnect clears all three. On a connection of device wiring they stay null: Active and
 * Inactive then do nothing, and GetDeliveryBuffer and Deliver return errors. Active commits the
 * allocator before streaming takes buffers from it, and Inactive decommits it.
 */
#include "dshow/graph/BaseOutputPin.h"

#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MemAllocator.h"

#include <algorithm>
#include <cstring>

namespace dshow
{
BaseOutputPin::BaseOutputPin(BaseFilter& filter, std::string name) : BasePin(filter, std::move(name), PINDIR_OUTPUT) {}

HRESULT BaseOutputPin::Active()
{
    return FAllocator ? FAllocator->Commit() : S_OK;
}

HRESULT BaseOutputPin::Inactive()
{
    return FAllocator ? FAllocator->Decommit() : S_OK;
}

HRESULT BaseOutputPin::CompleteConnect(IPin* peer)
{
    ComPtr<IMemInputPin> input;
    if (FAILED(peer->QueryInterface(IID_PPV_ARGS(&input))) || !input)
        return S_OK; // a connection of device wiring: nothing flows through it here
    const HRESULT hr = DecideAllocator(input);
    if (SUCCEEDED(hr))
    {
        FInput = input;
        FStreamPeer = peer;
    }
    return hr;
}

HRESULT BaseOutputPin::DecideAllocator(IMemInputPin* input)
{
    ALLOCATOR_PROPERTIES request{};
    // The result is ignored: a receiver that answers E_NOTIMPL, as BaseInputPin does, leaves
    // request zeroed for DecideBufferSize to fill.
    input->GetAllocatorRequirements(&request);
    DecideBufferSize(request);
    ComPtr<IMemAllocator> allocator;
    // The receiver's allocator is tried first, then one of our own; a refusal at any step moves on
    // to the next attempt.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        allocator = nullptr;
        const HRESULT made = attempt == 0 ? input->GetAllocator(&allocator) : MemAllocator::Create(&allocator);
        if (FAILED(made) || !allocator)
            continue;
        ALLOCATOR_PROPERTIES actual{};
        // Larger buffers than asked for are accepted, smaller ones are not; the buffer count
        // granted is not compared.
        if (FAILED(allocator->SetProperties(&request, &actual)) || actual.cbBuffer < request.cbBuffer)
            continue;
        if (SUCCEEDED(input->NotifyAllocator(allocator, FALSE)))
        {
            FAllocator = allocator;
            return S_OK;
        }
    }
    return VFW_E_NO_ALLOCATOR;
}

void BaseOutputPin::BreakConnect()
{
    // Decommit comes first, since the receiver may still hold the same allocator after our
    // reference is gone.
    if (FAllocator)
        FAllocator->Decommit();
    FAllocator = nullptr;
    FInput = nullptr;
    FStreamPeer = nullptr;
}

HRESULT BaseOutputPin::GetDeliveryBuffer(IMediaSample** sample)
{
    if (!FAllocator)
        return VFW_E_NO_ALLOCATOR;
    return FAllocator->GetBuffer(sample, nullptr, nullptr, 0);
}

HRESULT BaseOutputPin::Deliver(IMediaSample* sample)
{
    if (!FInput)
        return VFW_E_NOT_CONNECTED;
    return FInput->Receive(sample);
}

void BaseOutputPin::DeliverBytes(const BYTE* data, std::size_t size, REFERENCE_TIME start, REFERENCE_TIME stop,
                                 bool syncPoint, bool discontinuity, std::size_t chunk)
{
    // With size 10 and chunk 4 the offsets are 0, 4 and 8, carrying 4, 4 and 2 bytes. chunk must
    // be above zero, as it is the step of the loop.
    for (std::size_t offset = 0; offset < size; offset += chunk)
    {
        IMediaSample* sample = nullptr;
        if (FAILED(GetDeliveryBuffer(&sample)) || !sample)
            return;
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        const std::size_t n = std::min({size - offset, chunk, static_cast<std::size_t>(sample->GetSize())});
        std::memcpy(buffer, data + offset, n);
        sample->SetActualDataLength(static_cast<LONG>(n));
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(offset == 0 && syncPoint);
        sample->SetDiscontinuity(offset == 0 && discontinuity);
        // The result is not looked at, so a refused sample does not end the loop.
        Deliver(sample);
        sample->Release();
    }
}

void BaseOutputPin::DeliverBeginFlush()
{
    if (FStreamPeer)
        FStreamPeer->BeginFlush();
}

void BaseOutputPin::DeliverEndFlush()
{
    if (FStreamPeer)
        FStreamPeer->EndFlush();
}
} // namespace dshow
