#pragma once
// An output pin that pushes samples: when it connects to a pin with IMemInputPin it agrees on an
// allocator (the receiver's, else one of its own) of the size DecideBufferSize asks for; the
// allocator is committed while the filter is active. The streaming thread takes buffers, fills
// them and delivers them; it never takes the filter lock (the connection does not change while the
// filter is active).

#include "dshow/graph/BasePin.h"

namespace dshow
{
class BaseOutputPin : public BasePin
{
public:
    BaseOutputPin(BaseFilter& filter, std::string name);

    HRESULT Active() override;
    HRESULT Inactive() override;

    // True when the connection carries samples (the peer takes them through IMemInputPin).
    bool Streams() const { return FInput != nullptr; }
    HRESULT GetDeliveryBuffer(IMediaSample** sample);
    HRESULT Deliver(IMediaSample* sample);
    // size bytes copied into samples of chunk bytes each (the last one shorter; what does not fit a
    // buffer is dropped) and delivered, all with the times start and stop, the first with the
    // sync-point and discontinuity flags. Stops at the first buffer it cannot get.
    void DeliverBytes(const BYTE* data, std::size_t size, REFERENCE_TIME start, REFERENCE_TIME stop, bool syncPoint,
                      bool discontinuity, std::size_t chunk);
    // Tells the peer to drop what it holds and refuse samples / to take samples again.
    void DeliverBeginFlush();
    void DeliverEndFlush();

protected:
    // Sets the buffer count and size the connection needs (request holds the receiver's wishes).
    virtual void DecideBufferSize(ALLOCATOR_PROPERTIES& request) = 0;
    HRESULT CompleteConnect(IPin* peer) override;
    void BreakConnect() override;

private:
    HRESULT DecideAllocator(IMemInputPin* input);

    ComPtr<IMemInputPin> FInput;      // set while connected to a sample-taking pin
    ComPtr<IMemAllocator> FAllocator; // the agreed allocator
    ComPtr<IPin> FStreamPeer;         // the peer of FInput, for flushing without the filter lock
};
} // namespace dshow
