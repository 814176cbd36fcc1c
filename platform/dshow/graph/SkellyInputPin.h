#pragma once
// An input of the sample grabber filter: video (stream 1, any type but sound) or sound (stream 2).

#include "dshow/graph/BaseInputPin.h"

namespace dshow
{
class SkellyFilter;

class SkellyInputPin : public BaseInputPin
{
public:
    SkellyInputPin(SkellyFilter& filter, std::string name, LONG stream);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

protected:
    HRESULT OnReceive(IMediaSample* sample) override;
    void OnBeginFlush() override;

private:
    SkellyFilter& FGrabber;
    LONG FStream;
};
} // namespace dshow
