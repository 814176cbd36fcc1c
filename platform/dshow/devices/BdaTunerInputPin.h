#pragma once
// The antenna input of a simulated BDA tuner: it connects only to the output of the network
// provider of the tuner's own standard, which is how the digital server finds out a tuner's
// standard.

#include "dshow/graph/BasePin.h"

namespace dshow::devices
{
class BdaTunerInputPin : public BasePin
{
public:
    BdaTunerInputPin(BaseFilter& filter, const CLSID& provider);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

protected:
    HRESULT CheckConnect(IPin* peer) override;

private:
    CLSID FProvider;
};
} // namespace dshow::devices
