#pragma once
// The input of a card's hardware encoder: wired to the card's capture pin (the same medium), it
// takes the raw picture formats the capture pin offers. The encoder makes its stream from the
// card itself, so no samples pass through this connection.

#include "dshow/graph/BasePin.h"

namespace dshow::devices
{
class EncoderInputPin : public BasePin
{
public:
    EncoderInputPin(BaseFilter& filter, std::string name, const REGPINMEDIUM& medium);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

protected:
    // Only the card's own capture pin, which has the same medium.
    HRESULT CheckConnect(IPin* peer) override;
};
} // namespace dshow::devices
