/*
 * Adds the signal polarisation to the members of the base and keeps it in the shared record.
 */
#include "dshow/bda/DVBSLocator.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBSLocator, DVBSLocator);

DVBSLocator::DVBSLocator() : LocatorBase(LocatorRecord{LocatorKind::DVBS}) {}

DVBSLocator::DVBSLocator(const LocatorRecord& record) : LocatorBase(record) {}

HRESULT DVBSLocator::get_SignalPolarisation(Polarisation* polarisation)
{
    // Cast without a range check, so a value that came in with a record is passed on as it is.
    return com::Out(polarisation, static_cast<Polarisation>(FRecord.Polarisation));
}

HRESULT DVBSLocator::put_SignalPolarisation(Polarisation polarisation)
{
    FRecord.Polarisation = polarisation;
    return S_OK;
}
} // namespace dshow::bda
