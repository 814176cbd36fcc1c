/*
 * Exposes the system type, the two oscillator frequencies and the switch frequency of a satellite
 * tuning space, all kept in the base's record. Setters go through SetSpaceValue and return its
 * result. The requests it creates are of the same class as those of DVBTuningSpace and are given
 * this space as their owner space.
 */
#include "dshow/bda/DVBSTuningSpace.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/bda/DVBTuneRequest.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBSTuningSpace, DVBSTuningSpace);

namespace
{
// The base takes a finished record in the initializer list, so the system type is filled in here
// beforehand; the kind alone is all the record's constructor is given.
TuningSpaceRecord SatelliteRecord()
{
    TuningSpaceRecord record(TuningSpaceKind::DVBS);
    record.SystemType = DVB_Satellite;
    return record;
}
} // namespace

DVBSTuningSpace::DVBSTuningSpace() : TuningSpaceBase(SatelliteRecord()) {}

// Unlike the default constructor this does not set DVB_Satellite: the system type is the one in
// the given record.
DVBSTuningSpace::DVBSTuningSpace(const TuningSpaceRecord& record) : TuningSpaceBase(record) {}

HRESULT DVBSTuningSpace::CreateTuneRequest(ITuneRequest** request)
{
    // The null check has to precede the clearing of the result, which then stays null if creation
    // fails early.
    if (!request)
        return E_POINTER;
    *request = nullptr;
    return ComObject<DVBTuneRequest>::CreateInstance(IID_ITuneRequest, reinterpret_cast<void**>(request), Self());
}

HRESULT DVBSTuningSpace::get_SystemType(DVBSystemType* type)
{
    return com::Out(type, static_cast<DVBSystemType>(FRecord.SystemType));
}

HRESULT DVBSTuningSpace::put_SystemType(DVBSystemType type)
{
    return SetSpaceValue(FRecord.SystemType, type);
}
HRESULT DVBSTuningSpace::get_LowOscillator(LONG* frequency)
{
    return com::Out(frequency, FRecord.LowOscillator);
}
HRESULT DVBSTuningSpace::put_LowOscillator(LONG frequency)
{
    return SetSpaceValue(FRecord.LowOscillator, frequency);
}
HRESULT DVBSTuningSpace::get_HighOscillator(LONG* frequency)
{
    return com::Out(frequency, FRecord.HighOscillator);
}
HRESULT DVBSTuningSpace::put_HighOscillator(LONG frequency)
{
    return SetSpaceValue(FRecord.HighOscillator, frequency);
}
HRESULT DVBSTuningSpace::get_LNBSwitch(LONG* frequency)
{
    return com::Out(frequency, FRecord.LNBSwitch);
}
HRESULT DVBSTuningSpace::put_LNBSwitch(LONG frequency)
{
    return SetSpaceValue(FRecord.LNBSwitch, frequency);
}
} // namespace dshow::bda
