#pragma once
// The events of a service's programme schedule: programmes of one length following each other from
// midnight UTC of the day the air started, cycling through the schedule's programmes.
#include <cstdint>
#include <vector>

#include "broadcast/BroadcastTypes.h"

namespace broadcast
{
struct GuideEvent
{
    uint16_t EventId = 0;
    int64_t StartUnix = 0; // UTC, seconds since 1970
    int DurationSeconds = 0;
    const std::vector<ProgrammeText>* Texts = nullptr;
};

class ProgrammeGuide
{
public:
    ProgrammeGuide(const ScheduleInfo& schedule, int64_t airStartUnix);

    int EventCount() const { return FCount; }
    GuideEvent Event(int index) const;
    // The event running at a time, or -1 outside the schedule.
    int EventAt(int64_t unixTime) const;
    int64_t FirstStart() const { return FFirstStart; }

private:
    const ScheduleInfo& FSchedule;
    int64_t FFirstStart;
    int FCount;
};
} // namespace broadcast
