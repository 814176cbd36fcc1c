#pragma once
// The separate audio capture device of a card without sound of its own: one input pin per input
// the device has (named by the description, each with IAMAudioInputMixer) and a PCM capture pin
// that carries the card's sound while the first input (the tuner's) is enabled, else silence.
// The device is answered for by its own presence: pulling it out ends its calls, not the card's.

#include "dshow/devices/DeviceFilter.h"

namespace dshow::devices
{
class AudioCaptureFilter : public DeviceFilter
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, ISpecifyPropertyPages>;

    explicit AudioCaptureFilter(std::shared_ptr<AnalogCard> card);

protected:
    HRESULT Check() const override;
};
} // namespace dshow::devices
