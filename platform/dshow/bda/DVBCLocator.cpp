/*
 * Adds no accessors to the base: the constructors only choose between a fresh record of kind DVBC
 * and a given one.
 */
#include "dshow/bda/DVBCLocator.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBCLocator, DVBCLocator);

DVBCLocator::DVBCLocator() : LocatorBase(LocatorRecord{LocatorKind::DVBC}) {}

DVBCLocator::DVBCLocator(const LocatorRecord& record) : LocatorBase(record) {}
} // namespace dshow::bda
