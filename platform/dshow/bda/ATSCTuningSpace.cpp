/*
 * Exposes the channel limits of an ATSC tuning space and creates the tune requests that belong to
 * it. The limits live in FRecord of the base: getters copy a field out through com::Out, setters
 * pass the field and the new value to SetSpaceValue and return its result. A tune request gets
 * this space through its constructor, so it can hand the same space on to its clones.
 */
#include "dshow/bda/ATSCTuningSpace.h"

#include "com/ObjectMap.h"
#include "dshow/bda/ATSCChannelTuneRequest.h"
#include "dshow/bda/BdaGuids.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_ATSCTuningSpace, ATSCTuningSpace);

ATSCTuningSpace::ATSCTuningSpace() : TuningSpaceBase(TuningSpaceRecord{TuningSpaceKind::ATSC}) {}

// The record is passed on as it is; its kind is not compared with ATSC here.
ATSCTuningSpace::ATSCTuningSpace(const TuningSpaceRecord& record) : TuningSpaceBase(record) {}

HRESULT ATSCTuningSpace::CreateTuneRequest(ITuneRequest** request)
{
    // A null pointer is refused before the write that clears the result.
    if (!request)
        return E_POINTER;
    *request = nullptr;
    // Self() becomes the constructor argument of the request, and the caller gets the request as
    // ITuneRequest, whatever its class.
    return ComObject<ATSCChannelTuneRequest>::CreateInstance(IID_ITuneRequest, reinterpret_cast<void**>(request),
                                                             Self());
}

HRESULT ATSCTuningSpace::get_MinChannel(LONG* value)
{
    return com::Out(value, FRecord.MinChannel);
}
HRESULT ATSCTuningSpace::put_MinChannel(LONG value)
{
    // Each limit is set on its own; nothing in these setters compares a minimum with its maximum.
    return SetSpaceValue(FRecord.MinChannel, value);
}
HRESULT ATSCTuningSpace::get_MaxChannel(LONG* value)
{
    return com::Out(value, FRecord.MaxChannel);
}
HRESULT ATSCTuningSpace::put_MaxChannel(LONG value)
{
    return SetSpaceValue(FRecord.MaxChannel, value);
}
HRESULT ATSCTuningSpace::get_MinMinorChannel(LONG* value)
{
    return com::Out(value, FRecord.MinMinorChannel);
}
HRESULT ATSCTuningSpace::put_MinMinorChannel(LONG value)
{
    return SetSpaceValue(FRecord.MinMinorChannel, value);
}
HRESULT ATSCTuningSpace::get_MaxMinorChannel(LONG* value)
{
    return com::Out(value, FRecord.MaxMinorChannel);
}
HRESULT ATSCTuningSpace::put_MaxMinorChannel(LONG value)
{
    return SetSpaceValue(FRecord.MaxMinorChannel, value);
}
HRESULT ATSCTuningSpace::get_MinPhysicalChannel(LONG* value)
{
    return com::Out(value, FRecord.MinPhysicalChannel);
}
HRESULT ATSCTuningSpace::put_MinPhysicalChannel(LONG value)
{
    return SetSpaceValue(FRecord.MinPhysicalChannel, value);
}
HRESULT ATSCTuningSpace::get_MaxPhysicalChannel(LONG* value)
{
    return com::Out(value, FRecord.MaxPhysicalChannel);
}
HRESULT ATSCTuningSpace::put_MaxPhysicalChannel(LONG value)
{
    return SetSpaceValue(FRecord.MaxPhysicalChannel, value);
}
} // namespace dshow::bda
