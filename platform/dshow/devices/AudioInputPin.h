#pragma once
// One input of an audio capture device (tuner, line, microphone): a physical connector that
// takes no pin connection, switched on and off through IAMAudioInputMixer.

#include "com/Property.h"
#include "dshow/analog/AudioControls.h"
#include "dshow/devices/AnalogCard.h"
#include "dshow/graph/BasePin.h"

#include <memory>

namespace dshow::devices
{
class AudioInputPin : public BasePin, public IAMAudioInputMixer
{
public:
    using Interfaces = InterfaceList<IPin, IAMAudioInputMixer, IKsPropertySet, IKsPin>;

    AudioInputPin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name, LONG index);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

    HRESULT STDMETHODCALLTYPE put_Enable(BOOL fEnable) override;
    HRESULT STDMETHODCALLTYPE get_Enable(BOOL* pfEnable) override;
    HRESULT STDMETHODCALLTYPE put_Mono(BOOL fMono) override;
    HRESULT STDMETHODCALLTYPE get_Mono(BOOL* pfMono) override;
    HRESULT STDMETHODCALLTYPE put_MixLevel(double Level) override;
    HRESULT STDMETHODCALLTYPE get_MixLevel(double* pLevel) override;
    HRESULT STDMETHODCALLTYPE put_Pan(double Pan) override;
    HRESULT STDMETHODCALLTYPE get_Pan(double* pPan) override;

private:
    HRESULT Check() const;

    std::shared_ptr<AnalogCard> FCard;
    LONG FIndex;
    std::mutex FLock; // guarded by FLock: FMono, FLevel, FPan
    bool FMono = false;
    com::Property<double> FLevel{1.0, 0.0, 1.0};
    com::Property<double> FPan{0.0, -1.0, 1.0};
};
} // namespace dshow::devices
