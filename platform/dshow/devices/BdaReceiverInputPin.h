#pragma once
// The input of a simulated BDA receiver component: wired to its own tuner's transport output only
// (the same medium on both sides), it passes each sample and flush on to the component's output.

#include "dshow/graph/BaseInputPin.h"

namespace dshow::devices
{
class BdaReceiverFilter;

class BdaReceiverInputPin : public BaseInputPin
{
public:
    BdaReceiverInputPin(BdaReceiverFilter& filter, const REGPINMEDIUM& medium);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

protected:
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT OnReceive(IMediaSample* sample) override;
    void OnBeginFlush() override;

private:
    BdaReceiverFilter& FReceiver;
};
} // namespace dshow::devices
