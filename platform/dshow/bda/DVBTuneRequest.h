#pragma once
// The tune request of a DVB tuning space (satellite, terrestrial or cable): the ids of a service
// and the locator.

#include "dshow/bda/TuneRequestBase.h"

namespace dshow::bda
{
class DVBTuneRequest : public TuneRequestBase<IDVBTuneRequest>
{
public:
    using Interfaces = InterfaceList<IDVBTuneRequest, InterfaceVia<ITuneRequest, IDVBTuneRequest>>;

    explicit DVBTuneRequest(ITuningSpace* space);

    HRESULT STDMETHODCALLTYPE Clone(ITuneRequest** newRequest) override;
    HRESULT STDMETHODCALLTYPE get_ONID(LONG* onid) override;
    HRESULT STDMETHODCALLTYPE put_ONID(LONG onid) override;
    HRESULT STDMETHODCALLTYPE get_TSID(LONG* tsid) override;
    HRESULT STDMETHODCALLTYPE put_TSID(LONG tsid) override;
    HRESULT STDMETHODCALLTYPE get_SID(LONG* sid) override;
    HRESULT STDMETHODCALLTYPE put_SID(LONG sid) override;

private:
    LONG FONID = -1;
    LONG FTSID = -1;
    LONG FSID = -1;
};
} // namespace dshow::bda
