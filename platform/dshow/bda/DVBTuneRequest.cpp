/*
 * Keeps the three ids of a DVB service beside the tuning space and locator of the base. The
 * setters accept any value, and an id that was never set reads as -1.
 */
#include "dshow/bda/DVBTuneRequest.h"

namespace dshow::bda
{
DVBTuneRequest::DVBTuneRequest(ITuningSpace* space) : TuneRequestBase(space) {}

HRESULT DVBTuneRequest::Clone(ITuneRequest** newRequest)
{
    if (!newRequest)
        return E_POINTER;
    *newRequest = nullptr;
    // The locator goes through CloneLocator before the new request is created, so a failure there
    // leaves no half-filled copy; the tuning space is passed on as the same pointer.
    ComPtr<ILocator> locator;
    if (const HRESULT hr = CloneLocator(locator); FAILED(hr))
        return hr;
    ComObject<DVBTuneRequest>* copy = nullptr;
    if (const HRESULT hr = ComObject<DVBTuneRequest>::CreateInstance(&copy, FSpace.Get()); FAILED(hr))
        return hr;
    // The new request starts with ids of -1, so each field has to be carried over here.
    copy->FLocator = locator;
    copy->FONID = FONID;
    copy->FTSID = FTSID;
    copy->FSID = FSID;
    return copy->QueryInterface(IID_ITuneRequest, reinterpret_cast<void**>(newRequest));
}

HRESULT DVBTuneRequest::get_ONID(LONG* onid)
{
    return com::Out(onid, FONID);
}
HRESULT DVBTuneRequest::put_ONID(LONG onid)
{
    FONID = onid;
    return S_OK;
}
HRESULT DVBTuneRequest::get_TSID(LONG* tsid)
{
    return com::Out(tsid, FTSID);
}
HRESULT DVBTuneRequest::put_TSID(LONG tsid)
{
    FTSID = tsid;
    return S_OK;
}
HRESULT DVBTuneRequest::get_SID(LONG* sid)
{
    return com::Out(sid, FSID);
}
HRESULT DVBTuneRequest::put_SID(LONG sid)
{
    FSID = sid;
    return S_OK;
}
} // namespace dshow::bda
