/*
 * Joins an input and an output pin into a pass-through: samples and flushes arriving at the input
 * are sent on by the same call, without a queue in between. The tuner supplies the input's medium
 * at construction and is asked for its presence when the filter starts.
 */
#include "dshow/devices/BdaReceiverFilter.h"

#include "dshow/analog/PropertyPageIds.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/OwnedObject.h"

namespace dshow::devices
{
// FTuner must stay declared before FInput, whose construction reads the medium through it.
BdaReceiverFilter::BdaReceiverFilter(std::shared_ptr<BdaTuner> tuner)
    : BaseFilter(CLSID_Proxy), FTuner(std::move(tuner)),
      FInput(std::make_unique<OwnedObject<BdaReceiverInputPin>>(Owner(), *this, FTuner->ReceiverMedium())),
      FOutput(std::make_unique<OwnedObject<BdaTransportPin>>(Owner(), *this, "MPEG2 Transport",
                                                             MEDIASUBTYPE_MPEG2_TRANSPORT, std::nullopt))
{}

BdaReceiverFilter::~BdaReceiverFilter() = default;

std::vector<BasePin*> BdaReceiverFilter::Pins()
{
    return {FInput.get(), FOutput.get()};
}

HRESULT BdaReceiverFilter::GetPages(CAUUID* pPages)
{
    if (!pPages)
        return E_POINTER;
    pPages->cElems = 0;
    pPages->pElems = nullptr;
    return S_OK;
}

HRESULT BdaReceiverFilter::PassOn(IMediaSample* sample)
{
    // While the output is not streaming, the sample is dropped with success, so the sender sees no
    // error.
    return FOutput->Streams() ? FOutput->Deliver(sample) : S_OK;
}

void BdaReceiverFilter::FlushOutput(bool begin)
{
    if (begin)
        FOutput->DeliverBeginFlush();
    else
        FOutput->DeliverEndFlush();
}

HRESULT BdaReceiverFilter::OnPause()
{
    // Only leaving the stopped state needs the tuner; a running filter can still be paused after
    // the tuner was pulled out.
    return State() == State_Stopped ? FTuner->Check() : S_OK;
}

HRESULT BdaReceiverFilter::OnRun(REFERENCE_TIME)
{
    return FTuner->Check();
}
} // namespace dshow::devices
