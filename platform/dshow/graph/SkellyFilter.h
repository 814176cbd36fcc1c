#pragma once
// The sample grabber as a filter (class CLSID_Skelly): a sink with a video input and a sound input
// whose samples go to the grabber's hand-shake (CSkelly::Deliver) with stream 1 (video) or 2
// (sound); a graph with one input in use reads 1 as "valid". The filter is a CSkelly, so ISkelly
// is answered by the same object as IBaseFilter.
//
// Samples are taken only while the filter runs. Stopping it or flushing an input lets go of a
// sample the consumer has not taken yet, so a stop never waits for the consumer.

#include "dshow/graph/BaseFilter.h"
#include "dshow/graph/SkellyInputPin.h"
#include "media/grabber/CSkelly.h"

#include <atomic>
#include <memory>

namespace dshow
{
class SkellyFilter : public BaseFilter, public CSkelly
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, ISkelly>;

    SkellyFilter();
    ~SkellyFilter();

    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease();

    std::vector<BasePin*> Pins() override;

    // Called by the inputs on the upstream streaming thread.
    HRESULT DeliverSample(IMediaSample* sample, LONG stream, const std::atomic<bool>& flushing);
    // Lets go of the sample in hand until no delivery is under way.
    void ReleaseDeliveries();

    // How long a delivery waits for the consumer before the sample is dropped.
    static constexpr DWORD DeliveryTimeoutMs = 2000;

protected:
    HRESULT OnPause() override;
    HRESULT OnRun(REFERENCE_TIME start) override;
    HRESULT OnStop() override;

private:
    std::unique_ptr<SkellyInputPin> FVideo;
    std::unique_ptr<SkellyInputPin> FAudio;
    std::atomic<bool> FAccepting{false};
    std::atomic<int> FInFlight{0};
};
} // namespace dshow
