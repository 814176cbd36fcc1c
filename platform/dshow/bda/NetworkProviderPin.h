#pragma once
// The output of a network provider: the antenna connection to a network tuner's input. Nothing
// streams through it; when it connects, the provider hands the tuner the tuning it holds.

#include "dshow/graph/BasePin.h"

namespace dshow::bda
{
class NetworkProviderFilter;

class NetworkProviderPin : public BasePin
{
public:
    explicit NetworkProviderPin(NetworkProviderFilter& filter);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

protected:
    HRESULT CompleteConnect(IPin* peer) override;

private:
    NetworkProviderFilter& FProvider;
};
} // namespace dshow::bda
