#pragma once
// The TV audio filter of a simulated card with sound: between the tuner's sound and the crossbar's
// tuner sound input; its sound mode (IAMTVAudio) is kept but the card's sound is always stereo.

#include "dshow/analog/AudioControls.h"
#include "dshow/devices/DeviceFilter.h"

namespace dshow::devices
{
class TVAudioFilter : public DeviceFilter, public IAMTVAudio
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, IAMTVAudio, ISpecifyPropertyPages>;

    explicit TVAudioFilter(std::shared_ptr<AnalogCard> card);

    HRESULT STDMETHODCALLTYPE GetHardwareSupportedTVAudioModes(LONG* plModes) override;
    HRESULT STDMETHODCALLTYPE GetAvailableTVAudioModes(LONG* plModes) override;
    HRESULT STDMETHODCALLTYPE get_TVAudioMode(LONG* plMode) override;
    HRESULT STDMETHODCALLTYPE put_TVAudioMode(LONG lMode) override;
    HRESULT STDMETHODCALLTYPE RegisterNotificationCallBack(IAMTunerNotification* pNotify, LONG lEvents) override;
    HRESULT STDMETHODCALLTYPE UnRegisterNotificationCallBack(IAMTunerNotification* pNotify) override;

private:
    static constexpr LONG Modes = AMTVAUDIO_MODE_MONO | AMTVAUDIO_MODE_STEREO | AMTVAUDIO_MODE_LANG_A;
    std::mutex FModeLock; // guarded by FModeLock: FMode
    LONG FMode = AMTVAUDIO_MODE_STEREO | AMTVAUDIO_MODE_LANG_A;
};
} // namespace dshow::devices
