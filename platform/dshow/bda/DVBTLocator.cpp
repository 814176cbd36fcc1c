/*
 * Adds the bandwidth to the members of the base and keeps it in the shared record.
 */
#include "dshow/bda/DVBTLocator.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBTLocator, DVBTLocator);

DVBTLocator::DVBTLocator() : LocatorBase(LocatorRecord{LocatorKind::DVBT}) {}

DVBTLocator::DVBTLocator(const LocatorRecord& record) : LocatorBase(record) {}

HRESULT DVBTLocator::get_Bandwidth(LONG* bandwidth)
{
    return com::Out(bandwidth, FRecord.Bandwidth);
}

HRESULT DVBTLocator::put_Bandwidth(LONG bandwidth)
{
    // Stored unchecked, so the setter succeeds for any number, including ones that are no real
    // channel width.
    FRecord.Bandwidth = bandwidth;
    return S_OK;
}
} // namespace dshow::bda
