#pragma once
// The TV tuner of a simulated card (IAMTVTuner) on the country's channel plan: two inputs (an
// antenna and a cable input at first), channels in the range of the connected input's type
// (put_Channel fails outside it with E_INVALIDARG), a signal only where the air has a station,
// auto tuning within 1 MHz of the channel's carrier, and the tuned frequency as the
// kernel-streaming property KSPROPERTY_TUNER_FREQUENCY (fine tuning to any frequency).
// Outputs: the picture (and on cards with sound the sound) wired to the card's crossbar / TV audio.

#include "dshow/analog/TVTuner.h"
#include "dshow/devices/DeviceFilter.h"
#include "dshow/graph/KsInterfaces.h"

namespace dshow::devices
{
class TVTunerFilter : public DeviceFilter, public IAMTVTuner, public IKsPropertySet
{
public:
    using Interfaces =
        InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>, InterfaceVia<IPersist, IBaseFilter>,
                      IAMTVTuner, InterfaceVia<IAMTuner, IAMTVTuner>, IKsPropertySet, ISpecifyPropertyPages>;

    explicit TVTunerFilter(std::shared_ptr<AnalogCard> card);

    // IAMTuner
    HRESULT STDMETHODCALLTYPE put_Channel(LONG lChannel, LONG lVideoSubChannel, LONG lAudioSubChannel) override;
    HRESULT STDMETHODCALLTYPE get_Channel(LONG* plChannel, LONG* plVideoSubChannel, LONG* plAudioSubChannel) override;
    HRESULT STDMETHODCALLTYPE ChannelMinMax(LONG* lChannelMin, LONG* lChannelMax) override;
    HRESULT STDMETHODCALLTYPE put_CountryCode(LONG lCountryCode) override;
    HRESULT STDMETHODCALLTYPE get_CountryCode(LONG* plCountryCode) override;
    HRESULT STDMETHODCALLTYPE put_TuningSpace(LONG lTuningSpace) override;
    HRESULT STDMETHODCALLTYPE get_TuningSpace(LONG* plTuningSpace) override;
    HRESULT STDMETHODCALLTYPE Logon(HANDLE hCurrentUser) override;
    HRESULT STDMETHODCALLTYPE Logout() override;
    HRESULT STDMETHODCALLTYPE SignalPresent(LONG* plSignalStrength) override;
    HRESULT STDMETHODCALLTYPE put_Mode(AMTunerModeType lMode) override;
    HRESULT STDMETHODCALLTYPE get_Mode(AMTunerModeType* plMode) override;
    HRESULT STDMETHODCALLTYPE GetAvailableModes(LONG* plModes) override;
    HRESULT STDMETHODCALLTYPE RegisterNotificationCallBack(IAMTunerNotification* pNotify, LONG lEvents) override;
    HRESULT STDMETHODCALLTYPE UnRegisterNotificationCallBack(IAMTunerNotification* pNotify) override;

    // IAMTVTuner
    HRESULT STDMETHODCALLTYPE get_AvailableTVFormats(LONG* lAnalogVideoStandard) override;
    HRESULT STDMETHODCALLTYPE get_TVFormat(LONG* plAnalogVideoStandard) override;
    HRESULT STDMETHODCALLTYPE AutoTune(LONG lChannel, LONG* plFoundSignal) override;
    HRESULT STDMETHODCALLTYPE StoreAutoTune() override;
    HRESULT STDMETHODCALLTYPE get_NumInputConnections(LONG* plNumInputConnections) override;
    HRESULT STDMETHODCALLTYPE put_InputType(LONG lIndex, TunerInputType InputType) override;
    HRESULT STDMETHODCALLTYPE get_InputType(LONG lIndex, TunerInputType* pInputType) override;
    HRESULT STDMETHODCALLTYPE put_ConnectInput(LONG lIndex) override;
    HRESULT STDMETHODCALLTYPE get_ConnectInput(LONG* plIndex) override;
    HRESULT STDMETHODCALLTYPE get_VideoFrequency(LONG* lFreq) override;
    HRESULT STDMETHODCALLTYPE get_AudioFrequency(LONG* lFreq) override;

    // IKsPropertySet: PROPSETID_TUNER, KSPROPERTY_TUNER_FREQUENCY
    HRESULT STDMETHODCALLTYPE Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                                  LPVOID pPropData, DWORD cbPropData) override;
    HRESULT STDMETHODCALLTYPE Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                                  LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

private:
    HRESULT CheckFrequencyProperty(REFGUID set, DWORD id, LPVOID data, DWORD size) const;
};
} // namespace dshow::devices
