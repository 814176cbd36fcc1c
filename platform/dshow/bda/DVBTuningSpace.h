#pragma once
// A terrestrial or cable DVB tuning space (class CLSID_DVBTuningSpace, SystemType DVB_Terrestrial
// or DVB_Cable); its tune requests are DVB tune requests.

#include "dshow/bda/TuningSpaceBase.h"

namespace dshow::bda
{
class DVBTuningSpace : public TuningSpaceBase<IDVBTuningSpace>
{
public:
    using Interfaces = InterfaceList<IDVBTuningSpace, InterfaceVia<ITuningSpace, IDVBTuningSpace>, ITuningSpaceRecord>;

    DVBTuningSpace();
    explicit DVBTuningSpace(const TuningSpaceRecord& record);

    HRESULT STDMETHODCALLTYPE CreateTuneRequest(ITuneRequest** request) override;
    HRESULT STDMETHODCALLTYPE get_SystemType(DVBSystemType* type) override;
    HRESULT STDMETHODCALLTYPE put_SystemType(DVBSystemType type) override;
};
} // namespace dshow::bda
