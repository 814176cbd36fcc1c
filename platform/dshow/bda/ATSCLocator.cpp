/*
 * Serves the physical channel and the transport stream id from the record that the base's other
 * members share. A default locator starts from a record of kind ATSC, while a given record goes to
 * the base without a check of its kind.
 */
#include "dshow/bda/ATSCLocator.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_ATSCLocator, ATSCLocator);

ATSCLocator::ATSCLocator() : LocatorBase(LocatorRecord{LocatorKind::ATSC}) {}

ATSCLocator::ATSCLocator(const LocatorRecord& record) : LocatorBase(record) {}

HRESULT ATSCLocator::get_PhysicalChannel(LONG* channel)
{
    return com::Out(channel, FRecord.PhysicalChannel);
}

HRESULT ATSCLocator::put_PhysicalChannel(LONG channel)
{
    FRecord.PhysicalChannel = channel;
    return S_OK;
}

HRESULT ATSCLocator::get_TSID(LONG* tsid)
{
    return com::Out(tsid, FRecord.TSID);
}

HRESULT ATSCLocator::put_TSID(LONG tsid)
{
    FRecord.TSID = tsid;
    return S_OK;
}
} // namespace dshow::bda
