#pragma once
// The hardware MPEG-2 encoder of a program-stream card (category KSCATEGORY_ENCODER): its input is
// wired to the card's capture pin, its output delivers the card's program stream (with its sound)
// while the input is connected and the filter runs; the output's format is IAMStreamConfig. Its
// video bit rate (IEncoderAPI, ENCAPIPARAM_BITRATE) is the card's: a new rate reaches the running
// stream at the next step.

#include "dshow/analog/EncoderApi.h"
#include "dshow/devices/DeviceFilter.h"

namespace dshow::devices
{
class EncoderFilter : public DeviceFilter, public IEncoderAPI
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, ISpecifyPropertyPages, IEncoderAPI>;

    explicit EncoderFilter(std::shared_ptr<AnalogCard> card);

    // IEncoderAPI
    HRESULT STDMETHODCALLTYPE IsSupported(const GUID* Api) override;
    HRESULT STDMETHODCALLTYPE GetParameterRange(const GUID* Api, VARIANT* ValueMin, VARIANT* ValueMax,
                                                VARIANT* SteppingDelta) override;
    HRESULT STDMETHODCALLTYPE GetValue(const GUID* Api, VARIANT* Value) override;
    HRESULT STDMETHODCALLTYPE SetValue(const GUID* Api, VARIANT* Value) override;

protected:
    bool Streams(CaptureOutputPin& pin) const override;

private:
    BasePin* FInput = nullptr;
};
} // namespace dshow::devices
