#pragma once
// The hardware MPEG-2 encoder of a program-stream card (category KSCATEGORY_ENCODER): its input is
// wired to the card's capture pin, its output delivers the card's program stream (with its sound)
// while the input is connected and the filter runs; the output's format is IAMStreamConfig.

#include "dshow/devices/DeviceFilter.h"

namespace dshow::devices
{
class EncoderFilter : public DeviceFilter
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, ISpecifyPropertyPages>;

    explicit EncoderFilter(std::shared_ptr<AnalogCard> card);

protected:
    bool Streams(CaptureOutputPin& pin) const override;

private:
    BasePin* FInput = nullptr;
};
} // namespace dshow::devices
