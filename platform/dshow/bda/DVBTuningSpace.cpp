/*
 * Serves both terrestrial and cable spaces with one class: only the system type in the record
 * tells them apart, and both create DVBTuneRequest objects tied to this space.
 */
#include "dshow/bda/DVBTuningSpace.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/bda/DVBTuneRequest.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_DVBTuningSpace, DVBTuningSpace);

// Only the kind is given here, so a caller that needs a certain system type sets it through
// put_SystemType.
DVBTuningSpace::DVBTuningSpace() : TuningSpaceBase(TuningSpaceRecord{TuningSpaceKind::DVB}) {}

DVBTuningSpace::DVBTuningSpace(const TuningSpaceRecord& record) : TuningSpaceBase(record) {}

HRESULT DVBTuningSpace::CreateTuneRequest(ITuneRequest** request)
{
    if (!request)
        return E_POINTER;
    *request = nullptr;
    // The request is created with this space as its argument and returned as ITuneRequest.
    return ComObject<DVBTuneRequest>::CreateInstance(IID_ITuneRequest, reinterpret_cast<void**>(request), Self());
}

HRESULT DVBTuningSpace::get_SystemType(DVBSystemType* type)
{
    return com::Out(type, static_cast<DVBSystemType>(FRecord.SystemType));
}

HRESULT DVBTuningSpace::put_SystemType(DVBSystemType type)
{
    FRecord.SystemType = type;
    return S_OK;
}
} // namespace dshow::bda
