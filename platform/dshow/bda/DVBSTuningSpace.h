#pragma once
// A satellite DVB tuning space (class CLSID_DVBSTuningSpace): the LNB's oscillators and band
// switch besides the DVB members; its tune requests are DVB tune requests.

#include "dshow/bda/TuningSpaceBase.h"

namespace dshow::bda
{
class DVBSTuningSpace : public TuningSpaceBase<IDVBSTuningSpace>
{
public:
    using Interfaces = InterfaceList<IDVBSTuningSpace, InterfaceVia<IDVBTuningSpace, IDVBSTuningSpace>,
                                     InterfaceVia<ITuningSpace, IDVBSTuningSpace>, ITuningSpaceRecord>;

    DVBSTuningSpace();
    explicit DVBSTuningSpace(const TuningSpaceRecord& record);

    HRESULT STDMETHODCALLTYPE CreateTuneRequest(ITuneRequest** request) override;
    HRESULT STDMETHODCALLTYPE get_SystemType(DVBSystemType* type) override;
    HRESULT STDMETHODCALLTYPE put_SystemType(DVBSystemType type) override;
    HRESULT STDMETHODCALLTYPE get_LowOscillator(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_LowOscillator(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_HighOscillator(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_HighOscillator(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_LNBSwitch(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_LNBSwitch(LONG frequency) override;
};
} // namespace dshow::bda
