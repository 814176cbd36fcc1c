#pragma once
// One subscriber of the event bus: sixteen callback slots, each selected by one event code. A
// notify slot is called without arguments, a value slot with the event's two integers. Slots
// start empty; an empty slot is skipped.

#include "vcl/Closure.h"

#include <cstdint>

using TEventsNotify = TClosure<void()>;
using TEventsValue = TClosure<void(std::int32_t A, std::int32_t B)>;

class CEventsBase
{
public:
    CEventsBase() = default;
    virtual ~CEventsBase() = default;
    CEventsBase(const CEventsBase&) = delete;
    CEventsBase& operator=(const CEventsBase&) = delete;

    TEventsNotify OnTunerStarted;      // evTunerStarted
    TEventsNotify OnDeviceListChanged; // evDeviceListChanged
    TEventsNotify OnFormatReady;       // evFormatReady
    TEventsValue OnSurfingSnapshot;    // evSurfingSnapshot
    TEventsValue OnSnapshotSaved;      // evSnapshotSaved
    TEventsValue OnFilePlayer;         // evFilePlayer
    TEventsValue OnTaskDue;            // evTaskDue
    TEventsValue OnChannelChange;      // evChannelChange
    TEventsNotify OnTunerStopped;      // evTunerStopped
    TEventsNotify OnTunerRestarted;    // evTunerRestarted
    TEventsNotify OnSurfingStarted;    // evSurfingStarted
    TEventsNotify OnSurfingStopped;    // evSurfingStopped
    TEventsValue OnRecord;             // evRecord
    TEventsValue OnTimeshift;          // evTimeshift
    TEventsValue OnOperationStopped;   // evOperationStopped
    TEventsValue OnPreviewState;       // evPreviewState

    // Calls the slot that the code selects, if it is set; false when the code selects no slot
    // or the slot is empty. Exceptions of the callback pass through.
    bool Dispatch(std::int32_t Code, std::int32_t A, std::int32_t B) const;
};
