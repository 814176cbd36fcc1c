/*
 * Routes an event code to its callback slot through one switch. The slot's type picks the Call
 * overload, so notify slots never see A and B. A callback's exception passes through Dispatch to
 * CEventsManager::FireEvent, which then drops the subscriber.
 */
#include "core/CEventsBase.h"

#include "core/AppEvents.h"

namespace
{
bool Call(const TEventsNotify& Slot)
{
    if (!Slot)
        return false;
    Slot();
    return true;
}

bool Call(const TEventsValue& Slot, std::int32_t A, std::int32_t B)
{
    if (!Slot)
        return false;
    Slot(A, B);
    return true;
}
} // namespace

bool CEventsBase::Dispatch(std::int32_t Code, std::int32_t A, std::int32_t B) const
{
    switch (Code)
    {
    case evTunerStarted:
        return Call(OnTunerStarted);
    case evDeviceListChanged:
        return Call(OnDeviceListChanged);
    case evFormatReady:
        return Call(OnFormatReady);
    case evSurfingSnapshot:
        return Call(OnSurfingSnapshot, A, B);
    case evSnapshotSaved:
        return Call(OnSnapshotSaved, A, B);
    case evFilePlayer:
        return Call(OnFilePlayer, A, B);
    case evTaskDue:
        return Call(OnTaskDue, A, B);
    // Both phases share this slot: A is 14 while the channel is changing and 15 once changed, so
    // the callback must test it.
    case evChannelChange:
        return Call(OnChannelChange, A, B);
    case evTunerStopped:
        return Call(OnTunerStopped);
    case evTunerRestarted:
        return Call(OnTunerRestarted);
    case evSurfingStarted:
        return Call(OnSurfingStarted);
    case evSurfingStopped:
        return Call(OnSurfingStopped);
    case evRecord:
        return Call(OnRecord, A, B);
    case evTimeshift:
        return Call(OnTimeshift, A, B);
    case evOperationStopped:
        return Call(OnOperationStopped, A, B);
    case evPreviewState:
        return Call(OnPreviewState, A, B);
    // A code without a case, such as 1026, gives the same false as an empty slot.
    default:
        return false;
    }
}
